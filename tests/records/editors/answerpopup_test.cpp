/*
 * Tests the answer popup in two ways: the pure placement function, and then the popup's life cycle
 * on a conversation edit. The life cycle covers opening into a shared QPointer slot, being
 * replaced by a second popup, and inserting the chosen answer in place of the selection. It also
 * covers closing with the X button without inserting anything.
 */
#include "records/editors/answerpopup.h"
#include "records/editors/conversationedit.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace bilu;

TEST(AnswerPopup, PlacementKeepsThePopupOnTheScreen)
{
    const QSize screen(1366, 768);
    struct Case { QPoint caret; QPoint expected; };
    const QList<Case> cases = {
        {{100, 200}, {100, 205}},
        {{1366 - 100, 200}, {1366 - 454, 205}},  // 100 pixels from the right edge
        {{1366 - 454, 200}, {1366 - 454, 205}},  // exactly no room left: pushed (to the same place)
        {{1366 - 455, 200}, {1366 - 455, 205}},
        {{300, 768 - 50}, {300, 768 - 70}},      // 50 pixels above the bottom edge
        {{1300, 760}, {1366 - 454, 768 - 70}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnswerPopupPosition(c.caret, screen), c.expected) << c.caret.x() << "," << c.caret.y();
}

TEST(AnswerPopup, ChoosingInsertsAtTheCaretAndCloses)
{
    ConversationEdit edit;
    edit.setPlainText(QStringLiteral("答：不清楚"));
    QTextCursor cursor = edit.textCursor();
    // Positions 2 to 5 select the three characters after the two-character "答：" prefix.
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor); // "不清楚" selected
    edit.setTextCursor(cursor);

    QPointer<AnswerPopup> slot;
    OpenAnswerPopup(slot, EditionKind::Network, {QStringLiteral("是。"), QStringLiteral("知道。")}, QPoint(10, 20),
                    QSize(1366, 768), &edit);
    ASSERT_TRUE(slot);
    // The popup is opened 5 pixels below the caret passed in at (10, 20).
    EXPECT_EQ(slot->pos(), QPoint(10, 25));
    EXPECT_EQ(slot->size(), QSize(452, 85));
    EXPECT_TRUE(slot->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(slot->myListbox()->count(), 2);

    // A second popup replaces the first.
    QPointer<AnswerPopup> first = slot;
    // Opening into a slot that still holds a popup destroys the old one, so the first QPointer
    // becomes null. The Standalone edition sets the object name and title checked below.
    OpenAnswerPopup(slot, EditionKind::Standalone, {QStringLiteral("是。"), QStringLiteral("知道。")}, QPoint(10, 20),
                    QSize(1366, 768), &edit);
    EXPECT_FALSE(first);
    EXPECT_EQ(slot->objectName(), QStringLiteral("frmBLXX_DA_bd"));
    EXPECT_EQ(slot->windowTitle(), QStringLiteral("常见回答"));

    const QRect row = slot->myListbox()->visualItemRect(slot->myListbox()->item(1));
    // The click selects row 1 ("知道。") and the double-click chooses it.
    QTest::mouseClick(slot->myListbox()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(slot->myListbox()->viewport(), Qt::LeftButton, {}, row.center());
    QApplication::processEvents();
    // The popup is removed by deferred deletion, so posted DeferredDelete events are sent before
    // the slot is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(slot);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("答：知道。"));
    // One undo brings back the selected text, so the insertion is a single undoable step.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("答：不清楚"));

    // "X" closes without inserting; closing an empty slot does nothing.
    OpenAnswerPopup(slot, EditionKind::Network, {QStringLiteral("是。")}, QPoint(), QSize(1366, 768), &edit);
    QTest::mouseClick(slot->closeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(slot);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("答：不清楚"));
    // Closing an already empty slot must do nothing.
    CloseAnswerPopup(slot);
}
