// Ending the program at the officer's request: the windows that hold work close through
// their own close, those that may ask first and in the order they were made, those that
// finish work last; one kept open keeps the program and the windows after it.
#include "widgets/programend.h"

#include "support/recorded_exit.h"
#include "support/scripted_messages.h"
#include "support/work_window.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <memory>

using namespace bilu;

using test::WorkWindow;

class ProgramEnd : public ::testing::Test
{
protected:
    test::ScriptedMessages messages;
    test::RecordedExit exit;
    QStringList log; // the windows' closes, in order
};

TEST_F(ProgramEnd, WindowsCloseInTurnAndOneKeptOpenKeepsTheProgram)
{
    WorkWindow recording(QStringLiteral("录像"), ClosingTurn::Finishes, log);
    WorkWindow first(QStringLiteral("询问"), ClosingTurn::Asks, log);
    // A window gone before the end takes no turn.
    std::make_unique<WorkWindow>(QStringLiteral("已关闭"), ClosingTurn::Asks, log).reset();
    WorkWindow second(QStringLiteral("检查"), ClosingTurn::Asks, log);
    WorkWindow third(QStringLiteral("勘验"), ClosingTurn::Asks, log); // made, never shown
    recording.show();
    first.show();
    second.showMinimized();

    // 确定 on the first, 取消 on the second: the later windows and the recording go on.
    messages.answer(IdOk);
    messages.answer(IdCancel);
    EXPECT_FALSE(EndProgramOnRequest());
    EXPECT_EQ(log, (QStringList{QStringLiteral("询问"), QStringLiteral("检查")}));
    EXPECT_FALSE(first.isVisible());
    // The window kept open is in front, where the officer finds it.
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(second.isMinimized());
    EXPECT_FALSE(third.isVisible());
    EXPECT_TRUE(recording.isVisible());
    EXPECT_FALSE(exit.requested());

    // The next ending asks the windows still open, the hidden one too, then finishes the
    // recording and ends the program.
    log.clear();
    messages.answer(IdOk);
    messages.answer(IdOk);
    EXPECT_TRUE(EndProgramOnRequest());
    EXPECT_EQ(log, (QStringList{QStringLiteral("检查"), QStringLiteral("勘验"), QStringLiteral("录像")}));
    EXPECT_EQ(messages.texts().last(), WorkWindow::question(QStringLiteral("勘验")));
    EXPECT_FALSE(recording.isVisible());
    EXPECT_EQ(exit.codes, QList<int>{0});
}

TEST_F(ProgramEnd, AWindowIsNotClosedUnderItsOwnDialog)
{
    WorkWindow editor(QStringLiteral("询问"), ClosingTurn::Asks, log);
    WorkWindow recording(QStringLiteral("录像"), ClosingTurn::Finishes, log);
    editor.show();
    recording.show();
    auto *picker = new QDialog(&editor);
    picker->setModal(true);
    picker->show();
    ASSERT_EQ(QApplication::activeModalWidget(), picker);

    EXPECT_FALSE(EndProgramOnRequest());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(exit.requested());

    picker->hide();
    EXPECT_TRUE(EndProgramOnRequest());
    EXPECT_EQ(log, (QStringList{QStringLiteral("询问"), QStringLiteral("录像")}));
}
