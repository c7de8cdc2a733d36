#pragma once

#include <QPlainTextEdit>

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
// answer labels of the Enter rule.
class ConversationEdit : public QPlainTextEdit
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

    void setDividersVisible(bool visible);
    bool dividersVisible() const { return m_dividers; }

    // The lines of the text (a last empty line included).
    QStringList lines() const;
    // Replaces the whole text as one undo step.
    void replaceAll(const QString &text);

    static QColor dividerColour();
    static QColor caretLineColour();

signals:
    // A key was released in the text (any key, after the Enter rule ran).
    void keyReleased();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void markCaretLine();

    QString m_ownTurnState;
    QString *m_turnState = &m_ownTurnState;
    bool m_dividers = false;
    bool m_enterDown = false;
};

} // namespace bilu
