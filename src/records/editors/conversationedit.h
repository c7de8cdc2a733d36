#pragma once

#include "widgets/plaintextedit.h"

#include <QTextCursor>

#include <array>

namespace bilu {

// The question and answer labels of a conversation.
inline const QString QuestionLabel = QStringLiteral("问：");
inline const QString AnswerLabel = QStringLiteral("答：");

// The Enter rule: the label that the next line starts with, given the label the rule
// inserted last ("问", "答" or empty); updates lastLinePrefix to the new one. A record
// starts with a question, then questions and answers alternate.
QString NextTurnLabel(QString &lastLinePrefix);

// The conversation text of a record editor: a plain-text editor with double line spacing,
// an optional divider under every line, the caret's line in maroon, and the question and
// answer labels of the Enter rule. Text arriving in it (typed, pasted, committed by an
// input method, inserted by the editor) leaves out control characters other than tab and
// line breaks, as enciphered content cannot hold them; a vertical tab or form feed (a
// word processor's manual line or page break) becomes a line break.
class ConversationEdit : public PlainTextEdit
{
    Q_OBJECT

public:
    explicit ConversationEdit(QWidget *parent = nullptr);

    // Where the Enter rule keeps the label it inserted last. The value belongs to the
    // record kind and edition and outlives the editor; without one the rule keeps its own.
    void setTurnState(QString *lastLinePrefix);

    // Inserts text at the caret, replacing the selection, as one undo step.
    void insertAtCaret(const QString &text);
    // Breaks the line at the caret as Enter does (keeping the line's indentation), without
    // the Enter rule's label.
    void newLine();
    // F1/F2: a new line when the caret's line holds text, then the label.
    void startTurn(const QString &label);

    // Editing commands of the text.
    // Cuts the selection, appending it to the text the clipboard holds.
    void cutAppend();
    // Deletes the selection, or else the character after the caret.
    void deleteForward();
    // Bookmarks 0 to 9: set on the caret's place (set again on the same line, removed);
    // a jump puts the caret back there. They follow the text as it changes and go with it
    // when the whole text is replaced.
    void toggleBookmark(int number);
    bool jumpToBookmark(int number);
    // The line (from 0) a bookmark stands on; -1 when it is not set.
    int bookmarkLine(int number) const;
    // The caret to where the text last changed.
    void jumpToLastChange();
    // The caret to the start of a line (from 1); false when there is no such line.
    bool jumpToLine(int line);
    // Extends the selection by a word forwards or backwards.
    void selectWord(bool forward);

    void setDividersVisible(bool visible);
    bool dividersVisible() const { return m_dividers; }

    // The lines of the text (a last empty line included).
    QStringList lines() const;
    // Replaces the whole text as one undo step.
    void replaceAll(const QString &text);
    // setPlainText keeps the text as it is given: a stored record shows as stored.

    static QColor dividerColour();
    static QColor caretLineColour();

signals:
    // A key was released in the text (any key, after the Enter rule ran).
    void keyReleased();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertArrivedText(const QString &text) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void markCaretLine();
    void noteChange(int position, int removed, int added);

    QString m_ownTurnState;
    QString *m_turnState = &m_ownTurnState;
    bool m_dividers = false;
    bool m_enterDown = false;
    std::array<QTextCursor, 10> m_bookmarks;
    int m_lastChange = -1;
    int m_revision = 0;
    int m_characters = 1;
};

} // namespace bilu
