#pragma once

#include "platform/db/dialect.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace bilu {

class ConversationEdit;

// Where the answer popup opens for a caret at a screen point on a screen of the given
// size: at the caret, pushed left and up so that it stays on the screen, 5 pixels below.
QPoint AnswerPopupPosition(const QPoint &caret, const QSize &screen);

// The small caption-less window that offers the suggested answers of a template question
// at the caret. A double-click on an answer inserts it into the target conversation (as
// one undo step, replacing a selection) and closes the popup; "X" closes it. It frees
// itself when it closes.
class AnswerPopup : public QWidget
{
    Q_OBJECT

public:
    AnswerPopup(EditionKind edition, const QStringList &suggestions, const QPoint &caret, const QSize &screen,
                ConversationEdit *target);

    QListWidget *myListbox() const { return m_list; }
    QPushButton *closeButton() const { return m_close; }
    // Inserts the answer of a row into the target and closes.
    void chooseAnswer(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QListWidget *m_list;
    QPushButton *m_close;
    QPointer<ConversationEdit> m_target;
};

// Opens a popup into the slot after closing the one it holds (at most one per edition).
void OpenAnswerPopup(QPointer<AnswerPopup> &slot, EditionKind edition, const QStringList &suggestions,
                     const QPoint &caret, const QSize &screen, ConversationEdit *target);
// Hides and frees the popup of the slot, if any (CloseAnswerPopup).
void CloseAnswerPopup(QPointer<AnswerPopup> &slot);

} // namespace bilu
