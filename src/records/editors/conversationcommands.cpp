/*
 * Gives a conversation editor its commands as actions with keyboard shortcuts: undo, selection,
 * find and replace, bookmarks, line jumps, colour toggling, and new, open, save and print of text
 * files. Each action is added to the editor widget and kept in m_actions, where action() finds it
 * by caption. Find and replace remember the last searched, replaced and replacement texts, which
 * the "next" commands reuse. Commands that swap the whole text go through replaceWholeText, which
 * asks before discarding non-empty content.
 */
#include "records/editors/conversationcommands.h"

#include "records/editors/conversationedit.h"

#include "core/error.h"
#include "core/textfile.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/filedialogs.h"
#include "widgets/printerchooser.h"

#include <QAction>
#include <QInputDialog>
#include <QPrinter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

namespace bilu {

namespace {

const QString TextFilter = QStringLiteral("文本文档 (*.txt)");

// A text file as an officer may have it on Linux: UTF-8 when its bytes are, else GBK as
// the system writes them. Line ends become LF; the editor leaves out control characters.
QString decodedText(const QByteArray &bytes)
{
    // The decoder is stateless, so hasError reports any invalid sequence in the whole buffer and a
    // file that is not wholly UTF-8 falls back to GBK.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return DecodeGbkText(bytes);
    // A leading byte order mark is dropped only on the UTF-8 path.
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    // CR LF goes first, then any lone CR, so "a\r\nb\rc" becomes "a\nb\nc" without doubled breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

ConversationCommands::ConversationCommands(ConversationEdit *editor, std::function<void()> toggleColours,
                                           QObject *parent)
    : QObject(parent), m_editor(editor), m_toggleColours(std::move(toggleColours))
{
    add(QStringLiteral("撒消(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { m_editor->undo(); });
    add(QStringLiteral("重做(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { m_editor->redo(); });
    add(QStringLiteral("全部选择(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] { m_editor->selectAll(); });
    add(QStringLiteral("剪切并附加"), QKeySequence(), [this] { m_editor->cutAppend(); });
    add(QStringLiteral("删除(&D)"), QKeySequence(), [this] { m_editor->deleteForward(); });
    add(QStringLiteral("查找(&F)..."), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { find(); });
    add(QStringLiteral("查找下一个"), QKeySequence(Qt::Key_F3), [this] { findNext(); });
    add(QStringLiteral("替换(&R)..."), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { replace(); });
    add(QStringLiteral("替换下一个"), QKeySequence(Qt::Key_F4), [this] { replaceNext(); });
    add(QStringLiteral("选择下一词"), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Right), [this] { m_editor->selectWord(true); });
    add(QStringLiteral("选择上一词"), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Left), [this] { m_editor->selectWord(false); });
    // For each digit 0 to 9, Ctrl+Shift+digit toggles bookmark n and Ctrl+digit jumps to it.
    for (int n = 0; n < 10; ++n) {
        const auto digit = Qt::Key(Qt::Key_0 + n);
        add(QStringLiteral("书签%1").arg(n), QKeySequence(Qt::CTRL | Qt::SHIFT | digit), [this, n] { m_editor->toggleBookmark(n); });
        add(QStringLiteral("跳转到书签%1").arg(n), QKeySequence(Qt::CTRL | digit), [this, n] { m_editor->jumpToBookmark(n); });
    }
    add(QStringLiteral("跳转到上次修改处"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G), [this] { m_editor->jumpToLastChange(); });
    add(QStringLiteral("跳转(&G)..."), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { goToLine(); });
    // The toggle function is optional; when it is empty, Ctrl+T does nothing.
    add(QStringLiteral("切换高亮语法(&H)..."), QKeySequence(Qt::CTRL | Qt::Key_T), [this] {
        if (m_toggleColours)
            m_toggleColours();
    });
    add(QStringLiteral("新建(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { newText(); });
    add(QStringLiteral("打开(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { openText(); });
    add(QStringLiteral("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveText(); });
    add(QStringLiteral("打印(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printText(); });
}

QAction *ConversationCommands::add(const QString &caption, const QKeySequence &keys, std::function<void()> run)
{
    auto *action = new QAction(caption, this);
    action->setShortcut(keys);
    // The keys act while the text has the focus; the text takes none of them itself.
    action->setShortcutContext(Qt::WidgetShortcut);
    // The function is moved into the connected lambda, which keeps it alive for as long as the
    // action exists.
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    // A widget-context shortcut fires only for an action added to the focused widget, hence it is
    // added to the editor.
    m_editor->addAction(action);
    m_actions.append(action);
    return action;
}

QAction *ConversationCommands::action(const QString &caption) const
{
    // Linear search by exact caption, including its "&" mnemonic marker; the first match is
    // returned, null when none.
    for (QAction *a : m_actions) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

void ConversationCommands::find()
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_editor->window(), QStringLiteral("查找"), QStringLiteral("查找内容:"),
                                               QLineEdit::Normal, m_searched, &ok);
    // Cancelling keeps the earlier search text; an accepted empty text is stored, and findNext
    // then does nothing.
    if (!ok)
        return;
    m_searched = text;
    findNext();
}

void ConversationCommands::findNext()
{
    if (m_searched.isEmpty())
        return;
    // When no match lies after the caret the search restarts at the top; if the text holds none at
    // all, the caret goes back to where it was.
    if (!m_editor->find(m_searched)) {
        // From the top again.
        const QTextCursor caret = m_editor->textCursor();
        m_editor->moveCursor(QTextCursor::Start);
        if (!m_editor->find(m_searched))
            m_editor->setTextCursor(caret);
    }
}

void ConversationCommands::replace()
{
    bool ok = false;
    const QString from = QInputDialog::getText(m_editor->window(), QStringLiteral("替换"), QStringLiteral("查找内容:"),
                                               QLineEdit::Normal, m_replaced, &ok);
    if (!ok || from.isEmpty())
        return;
    const QString to = QInputDialog::getText(m_editor->window(), QStringLiteral("替换"), QStringLiteral("替换为:"),
                                             QLineEdit::Normal, m_replacement, &ok);
    if (!ok)
        return;
    m_replaced = from;
    m_replacement = to;
    // Every place, as one step; the rest of the text, its bookmarks included, stays.
    QTextDocument *document = m_editor->document();
    // This cursor only brackets the edit block, so every insertion by the found cursors below
    // becomes a single undo step.
    QTextCursor step(document);
    step.beginEditBlock();
    // Each search resumes after the text just inserted, so a replacement that contains the
    // searched text is not matched again and the loop ends.
    for (QTextCursor found = document->find(from, 0, QTextDocument::FindCaseSensitively); !found.isNull();
         found = document->find(from, found, QTextDocument::FindCaseSensitively))
        found.insertText(to);
    step.endEditBlock();
}

void ConversationCommands::replaceNext()
{
    if (m_replaced.isEmpty()) {
        replace();
        return;
    }
    // The next place from the caret on, else from the top; it is replaced as one step and
    // the caret stays after it.
    const QTextDocument *document = m_editor->document();
    // The search starts at the selection start, so a match already selected, for example by
    // findNext, is the one replaced.
    QTextCursor found = document->find(m_replaced, m_editor->textCursor().selectionStart(), QTextDocument::FindCaseSensitively);
    if (found.isNull())
        found = document->find(m_replaced, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return;
    found.beginEditBlock();
    found.insertText(m_replacement);
    found.endEditBlock();
    m_editor->setTextCursor(found);
}

void ConversationCommands::goToLine()
{
    bool ok = false;
    // A document always has at least one block, so the dialog's range 1 to lines is never empty;
    // it offers the caret's line first.
    const int lines = m_editor->document()->blockCount();
    const int line = QInputDialog::getInt(m_editor->window(), QStringLiteral("跳转"),
                                          QStringLiteral("行号(1-%1):").arg(lines),
                                          m_editor->textCursor().blockNumber() + 1, 1, lines, 1, &ok);
    if (ok)
        m_editor->jumpToLine(line);
}

bool ConversationCommands::replaceWholeText(const QString &text, const QString &question)
{
    // Empty text is replaced without asking; a cancelled question returns false and leaves the
    // text untouched.
    if (!m_editor->toPlainText().isEmpty() && !ConfirmOkCancel(question, m_editor->window()))
        return false;
    // One step: undo brings the earlier text back.
    m_editor->replaceAll(text);
    return true;
}

void ConversationCommands::newText()
{
    replaceWholeText(QString(), QStringLiteral("真的要新建吗？新建后，当前输入的询问内容将会被清除！"));
}

void ConversationCommands::openText()
{
    FileDialogRequest request;
    request.parent = m_editor->window();
    request.caption = QStringLiteral("打开文件");
    request.folder = UserFolderPath(QStringLiteral("导出文件"));
    request.filter = TextFilter + QStringLiteral(";;所有文件 (*)");
    const QString path = fileDialogs().openFileName(request);
    if (path.isEmpty())
        return;
    QString text;
    try {
        // A read failure is reported and returns before the question, so the editor keeps its
        // text.
        text = decodedText(ReadChosenFile(path));
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, m_editor->window());
        return;
    }
    // Focus goes back to the editor only when the text was actually replaced.
    if (replaceWholeText(text,
                         QStringLiteral("真的要打开文件吗？打开后，当前输入的询问内容将会被清除！")))
        m_editor->setFocus();
}

void ConversationCommands::saveText()
{
    FileDialogRequest request;
    request.parent = m_editor->window();
    request.caption = QStringLiteral("保存文件");
    request.folder = UserFolderPath(QStringLiteral("导出文件"));
    request.filter = TextFilter;
    request.defaultSuffix = QStringLiteral("txt");
    const QString path = fileDialogs().saveFileName(request);
    if (path.isEmpty())
        return;
    try {
        // A write failure is reported and skips the success notice below.
        WriteWholeFile(path, GbkTextLines(m_editor->toPlainText()));
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, m_editor->window());
        return;
    }
    ShowMsg(24, QStringLiteral("保存成功"), 0, m_editor->window());
}

void ConversationCommands::printText()
{
    QPrinter printer(QPrinter::HighResolution);
    // A clone is printed so that setting its font and page size leaves the editor's document
    // unchanged; the page size is set first, so pageCount reflects the printer's paint area.
    const std::unique_ptr<QTextDocument> document(m_editor->document()->clone());
    document->setDefaultFont(m_editor->font());
    document->setPageSize(printer.pageLayout().paintRectPoints().size());
    // When the chooser returns false, nothing is printed.
    if (!printerChooser().choose(printer, document->pageCount(), m_editor->window()))
        return;
    document->print(&printer);
}

} // namespace bilu
