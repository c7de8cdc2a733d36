/*
 * Gives the conversation text double line spacing through its own document layout, which moves
 * each laid-out line into a slot twice its height. It paints an optional divider at the bottom of
 * each slot and colours the caret's whole block through one extra selection. Enter breaks the
 * line, keeping its indentation, and the key's release adds the next question or answer label from
 * a turn state owned elsewhere or by the editor. contentsChange keeps bookmarks and the
 * last-change position, and clears both when the whole text is replaced. Keys, input-method
 * commits and inserted text pass through WithoutStrayControls.
 */
#include "records/editors/conversationedit.h"

#include "core/textutils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

namespace bilu {

namespace {

// Used twice: for a slot's height in blockBoundingRect and for a slot's bottom in slotBottom, so
// the dividers stay on the slot edges whatever the factor.
constexpr qreal LineSpacing = 2.0; // double spacing
// A plain Tab pads with spaces to the next multiple of this column: at column 3 it inserts 5
// spaces, and at column 8 it inserts 8.
constexpr int TabWidth = 8;

// Plain-text blocks take their line height from the font alone, so the spacing is made
// here: every line gets a slot of twice its height with the text in its middle. The base
// class lays a block out lazily and again after each change; every user of the geometry
// (painting, caret, hit testing, scrolling) asks blockBoundingRect first, where the lines
// are moved into their slots.
class SpacedLayout final : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    QRectF blockBoundingRect(const QTextBlock &block) const override
    {
        // The base rect supplies the position and width; only its height is replaced below.
        QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
        if (!block.isValid() || !block.isVisible())
            return rect;
        QTextLayout *layout = block.layout();
        qreal y = 0;
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            const qreal slot = line.height() * LineSpacing;
            line.setPosition(QPointF(line.position().x(), y + (slot - line.height()) / 2));
            y += slot;
        }
        // With no lines the loop set nothing and y is still 0, so the base height is kept instead
        // of a zero-high block.
        if (layout->lineCount() == 0)
            return rect;
        // Only the last block carries the document's bottom margin in its height.
        if (!block.next().isValid())
            y += document()->documentMargin();
        rect.setHeight(y);
        return rect;
    }

    // The bottom of a line's slot, in block co-ordinates.
    static qreal slotBottom(const QTextLine &line)
    {
        // line.y() is the slot top plus half the spare height, so adding the line height and the
        // other half reaches the slot bottom. For a height of 16 in the first slot: 8 + 16 + 8 =
        // 32.
        return line.y() + line.height() + line.height() * (LineSpacing - 1) / 2;
    }
};

// Counts both the main Return key and the keypad Enter.
bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// Only a last label of "问" gives an answer; "答", empty or any other value gives a question. From
// empty the labels run question, answer, question, and the state becomes "问", "答", "问".
QString NextTurnLabel(QString &lastLinePrefix)
{
    if (lastLinePrefix == QStringLiteral("问")) {
        lastLinePrefix = QStringLiteral("答");
        return AnswerLabel;
    }
    lastLinePrefix = QStringLiteral("问");
    return QuestionLabel;
}

ConversationEdit::ConversationEdit(QWidget *parent) : PlainTextEdit(parent)
{
    setObjectName(QStringLiteral("SynEditor1"));
    // A document of the editor's own, because the spaced layout has to be installed on a document
    // before it is shown.
    auto *document = new QTextDocument(this);
    document->setDocumentLayout(new SpacedLayout(document));
    setDocument(document);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Both signals re-mark the caret line: a move changes which block is coloured, and an edit can
    // change that block's extent.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &ConversationEdit::markCaretLine);
    connect(this, &QPlainTextEdit::textChanged, this, &ConversationEdit::markCaretLine);
    connect(document, &QTextDocument::contentsChange, this, &ConversationEdit::noteChange);
    // Taken before anything is marked, so noteChange counts only changes that move the revision
    // past this one.
    m_revision = document->revision();
    markCaretLine();
}

void ConversationEdit::noteChange(int position, int removed, int added)
{
    // Colouring re-marks text without changing it; only an edit moves the revision.
    if (document()->revision() == m_revision)
        return;
    m_revision = document()->revision();
    const int before = m_characters;
    m_characters = document()->characterCount();
    // characterCount includes the closing paragraph separator, so text of n characters reports n +
    // 1. Text "abc" gives 4, and a change at 0 that removes at least 3 replaced all of it. An
    // empty text (1) never counts as replaced.
    if (position == 0 && removed >= before - 1 && before > 1) {
        // The whole text was replaced: its bookmarks and its last change went with it.
        for (QTextCursor &mark : m_bookmarks)
            mark = QTextCursor();
        m_lastChange = -1;
        // When the new text is empty there is no place to remember, so the last change stays
        // unset.
        if (added <= 1)
            return;
    }
    // The end of the inserted text: typing one character at 10 gives 11, and a pure deletion at 10
    // gives 10.
    m_lastChange = position + added;
}

void ConversationEdit::cutAppend()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    // selectedText separates lines with U+2029, so they are turned into '\n' before the clipboard
    // gets them.
    QString piece = cursor.selectedText();
    piece.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The piece is appended to the clipboard's text. An empty selection returned above and left
    // the clipboard untouched.
    clipboard->setText(clipboard->text() + piece);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void ConversationEdit::deleteForward()
{
    QTextCursor cursor = textCursor();
    // deleteChar removes the selection when there is one, and otherwise the next character. At the
    // end of the text it removes nothing.
    cursor.deleteChar();
    setTextCursor(cursor);
}

void ConversationEdit::toggleBookmark(int number)
{
    // Numbers outside 0..9 are ignored.
    if (number < 0 || number >= int(m_bookmarks.size()))
        return;
    QTextCursor &mark = m_bookmarks[number];
    const QTextCursor caret = textCursor();
    // Compares blocks, not positions, so pressing the same bookmark anywhere on its line removes
    // it.
    if (!mark.isNull() && mark.blockNumber() == caret.blockNumber()) {
        mark = QTextCursor();
        return;
    }
    // A cursor of its own on the document, placed at the caret's position and not at its anchor,
    // so it moves as text is edited before it.
    mark = QTextCursor(document());
    mark.setPosition(caret.position());
}

bool ConversationEdit::jumpToBookmark(int number)
{
    if (number < 0 || number >= int(m_bookmarks.size()) || m_bookmarks[number].isNull())
        return false;
    QTextCursor caret = textCursor();
    // setPosition moves the anchor too, so any selection is dropped.
    caret.setPosition(m_bookmarks[number].position());
    setTextCursor(caret);
    ensureCursorVisible();
    return true;
}

int ConversationEdit::bookmarkLine(int number) const
{
    if (number < 0 || number >= int(m_bookmarks.size()) || m_bookmarks[number].isNull())
        return -1;
    return m_bookmarks[number].blockNumber();
}

void ConversationEdit::jumpToLastChange()
{
    if (m_lastChange < 0)
        return;
    QTextCursor caret = textCursor();
    // Clamped to characterCount - 1, the last position a cursor can take.
    caret.setPosition(std::min(m_lastChange, document()->characterCount() - 1));
    setTextCursor(caret);
    ensureCursorVisible();
}

bool ConversationEdit::jumpToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid())
        return false;
    QTextCursor caret = textCursor();
    caret.setPosition(block.position());
    setTextCursor(caret);
    ensureCursorVisible();
    return true;
}

void ConversationEdit::selectWord(bool forward)
{
    QTextCursor caret = textCursor();
    // KeepAnchor keeps any existing anchor, so repeated calls keep widening the same selection.
    caret.movePosition(forward ? QTextCursor::NextWord : QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    setTextCursor(caret);
}

QColor ConversationEdit::dividerColour()
{
    return QColor(0xA6, 0xCA, 0xF0); // sky blue
}

QColor ConversationEdit::caretLineColour()
{
    return QColor(0x80, 0x00, 0x00); // maroon
}

void ConversationEdit::setTurnState(QString *lastLinePrefix)
{
    // A null pointer hands the Enter rule back to the editor's own state.
    m_turnState = lastLinePrefix ? lastLinePrefix : &m_ownTurnState;
}

void ConversationEdit::insertAtCaret(const QString &text)
{
    QTextCursor cursor = textCursor();
    // The edit block makes the filtered insertion, including the replaced selection, a single undo
    // step.
    cursor.beginEditBlock();
    cursor.insertText(WithoutStrayControls(text));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void ConversationEdit::newLine()
{
    QTextCursor cursor = textCursor();
    // Only the text left of the caret is scanned. In "  问：abc" with the caret at 5 the indent is
    // 2, so "\n  " is inserted. A caret inside the indent copies only the part before it.
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    int indent = 0;
    while (indent < before.size() && (before[indent] == u' ' || before[indent] == u'\t'))
        ++indent;
    insertAtCaret(QStringLiteral("\n") + before.left(indent));
}

void ConversationEdit::startTurn(const QString &label)
{
    // Tests the caret's whole line, not only the part before it. An empty line takes the label
    // where it stands.
    if (!textCursor().block().text().isEmpty())
        newLine();
    insertAtCaret(label);
}

void ConversationEdit::setDividersVisible(bool visible)
{
    // Unchanged visibility skips the repaint.
    if (m_dividers == visible)
        return;
    m_dividers = visible;
    viewport()->update();
}

QStringList ConversationEdit::lines() const
{
    QStringList result;
    // Each block gives one entry, so a text ending in a line break ends with an empty string.
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        result << block.text();
    return result;
}

void ConversationEdit::replaceAll(const QString &text)
{
    // A fresh cursor over the whole document, so the caret and its selection play no part.
    // Replacing all of it takes noteChange's whole-text path and clears the bookmarks.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(WithoutStrayControls(text));
    cursor.endEditBlock();
    // Leaves the caret at the end of the new text.
    setTextCursor(cursor);
}

void ConversationEdit::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        // Modifiers make no difference: always a plain line break.
        m_enterDown = true;
        // Enter with any modifiers breaks the line with the indentation kept. m_enterDown lets the
        // matching release add the label.
        newLine();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // the text's own: it never reaches the window
        return;
    }
    // A key whose text holds a control character among others (the base class would insert
    // all of it): the rest of it. A control character alone is no text for the base class.
    if (FindStrayControl(event->text()) > 0) {
        insertAtCaret(event->text());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        const int column = textCursor().positionInBlock();
        // Pads to the next multiple of TabWidth measured in characters. Shift+Tab and other
        // modified Tabs go to the base class.
        insertAtCaret(QString(TabWidth - column % TabWidth, u' '));
        event->accept();
        return;
    }
    PlainTextEdit::keyPressEvent(event);
}

void ConversationEdit::keyReleaseEvent(QKeyEvent *event)
{
    // The label follows the release of an Enter that this editor saw pressed; held down,
    // the key gives its line breaks and one label.
    if (isEnter(event) && !event->isAutoRepeat() && m_enterDown) {
        m_enterDown = false;
        // NextTurnLabel also updates the shared state, so the next release gets the other label.
        insertAtCaret(NextTurnLabel(*m_turnState));
    }
    PlainTextEdit::keyReleaseEvent(event);
    // keyReleased comes after the base class and the label, and once per real release.
    if (!event->isAutoRepeat())
        emit keyReleased();
}

void ConversationEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // A negative result means the commit holds no stray control, and the event passes through as
    // it came.
    if (FindStrayControl(event->commitString()) < 0) {
        PlainTextEdit::inputMethodEvent(event);
        return;
    }
    // Rebuilt with the same pre-edit text, attributes and replacement range; only the commit
    // string is filtered.
    QInputMethodEvent clean(event->preeditString(), event->attributes());
    clean.setCommitString(WithoutStrayControls(event->commitString()), event->replacementStart(),
                          event->replacementLength());
    PlainTextEdit::inputMethodEvent(&clean);
    // The caller sees whether the base class accepted the rebuilt event.
    event->setAccepted(clean.isAccepted());
}

void ConversationEdit::insertArrivedText(const QString &text)
{
    insertAtCaret(text);
    ensureCursorVisible();
}

void ConversationEdit::paintEvent(QPaintEvent *event)
{
    // The text is painted first so the dividers are drawn over it.
    PlainTextEdit::paintEvent(event);
    if (!m_dividers)
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(dividerColour(), 1, Qt::SolidLine));
    const QPointF offset = contentOffset();
    const int width = viewport()->width();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        // blockBoundingGeometry goes through blockBoundingRect, so the lines already sit in their
        // slots when slotBottom reads them.
        const QRectF rect = blockBoundingGeometry(block).translated(offset);
        // Blocks are walked down from the first visible one until one starts below the area being
        // repainted.
        if (rect.top() > event->rect().bottom())
            break;
        if (!block.isVisible())
            continue;
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            // Floored to a whole pixel and moved half a pixel up, so the one-pixel line is drawn
            // inside its slot, above the slot's bottom edge.
            const qreal y = qFloor(rect.top() + SpacedLayout::slotBottom(layout->lineAt(i))) - 0.5;
            painter.drawLine(QPointF(0, y), QPointF(width, y));
        }
    }
}

void ConversationEdit::markCaretLine()
{
    QTextEdit::ExtraSelection caretLine;
    caretLine.format.setForeground(caretLineColour());
    caretLine.cursor = textCursor();
    // Clearing the selection first keeps a selection's anchor from stretching the mark beyond the
    // caret's block.
    caretLine.cursor.clearSelection();
    caretLine.cursor.movePosition(QTextCursor::StartOfBlock);
    // Covers the whole block, every wrapped line of it, and colours only the text, not its
    // background.
    caretLine.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // Sets a list of one, replacing any extra selections set before.
    setExtraSelections({caretLine});
}

} // namespace bilu
