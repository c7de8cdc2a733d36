// Standalone unit information (every file and row it writes, then the program's end) and
// the disc-burner path with its opener.
#include "tools/unitsettings.h"
#include "tools/unitwindows.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/session.h"
#include "services/showmsg.h"

#include "support/clean_state.h"
#include "support/recorded_exit.h"
#include "support/scripted_file_dialogs.h"
#include "support/work_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Reads one key from the UnitInfo section of the user folder's sys/dwsz.ini, the file the unit
// form loads from and saves to.
QString unitValue(const QString &key)
{
    return ReadIniString(UserFolderPath(QStringLiteral("sys/dwsz.ini")), QStringLiteral("UnitInfo"), key);
}

void commitText(QLineEdit *edit, const QString &text)
{
    // Focus comes first so the event reaches the edit a real input method would target. The event
    // carries only a commit string, so the text is inserted as finished text.
    edit->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(edit, &event);
}

} // namespace

// Each test starts from a fresh local database holding one extra user row, plus a dwsz.ini with
// old unit values.
class UnitSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // The data folder must exist before CreateLocalDatabase runs. Its error text is printed
        // when creation fails.
        ASSERT_TRUE(QDir().mkpath(ProgramFolder() + QStringLiteral("data")));
        ASSERT_TRUE(CreateLocalDatabase(&error)) << error.toStdString();
        // This row's department name is the old unit name. departmentNames later shows whether a
        // save rewrote it.
        execSql(GetLocalConnection(),
                QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, YHMM, SFYX, BMBH, BMMC) VALUES ('0101', '李明', '', 1, 'L000000', '旧单位')"));
        Session().CurrentUserNo = QStringLiteral("0101");
        // User number and folder are both 0101, so the ini written below under 0101/sys is the one
        // UserFolderPath reads.
        Session().UserFolder = QStringLiteral("0101");
        // The docInfo section and the reask key lie outside what the form edits. They let a test
        // check that saving keeps them.
        state.root.writeGbkText(QStringLiteral("0101/sys/dwsz.ini"),
                                QStringLiteral("[docInfo]\nfontName=宋体\n[UnitInfo]\nUnitName=旧单位\nXQMC=旧区\nAdminNo=340100\n"
                                               "longDatetime=1\nreask=1\n"));
    }

    // Returns BMMC for every user ordered by user number. That covers the row added in SetUp and
    // the one other row the database starts with, whose department is empty.
    QStringList departmentNames() const
    {
        QStringList names;
        for (const QSqlRecord &row : selectRows(GetLocalConnection(), QStringLiteral("SELECT BMMC FROM YHXX ORDER BY YHBH")))
            names << fieldText(row, QStringLiteral("BMMC"));
        return names;
    }

    test::CleanState state;
    // Exit requests are recorded as codes instead of ending the test process.
    test::RecordedExit exit;
};

TEST_F(UnitSettingsTest, SavingWritesEveryFileRowAndSessionValueThenEndsTheProgram)
{
    UnitSettingsForm form;
    form.show();
    EXPECT_EQ(form.edtDWQC->text(), QStringLiteral("旧单位"));
    EXPECT_EQ(form.edtXQMC->text(), QStringLiteral("旧区"));
    EXPECT_EQ(form.edtSZMC->text(), QString());
    EXPECT_TRUE(form.rad1->isChecked());
    // rad1 starts checked but is not visible inside the form.
    EXPECT_FALSE(form.rad1->isVisibleTo(&form));

    // The ways text arrives: an input method, typed keys, a paste with its line break.
    form.edtDWQC->clear();
    commitText(form.edtDWQC, QStringLiteral("新区应急管理局"));
    // The blanks around the text are gone in the saved XQMC further down.
    form.edtXQMC->setText(QStringLiteral(" 新区 "));
    // The clipboard text ends in a line break, and the saved SZMC has none.
    QApplication::clipboard()->setText(QStringLiteral("南江市\n"));
    form.edtSZMC->setFocus();
    form.edtSZMC->paste();
    form.edtXWDD->setText(QStringLiteral("询问室"));
    form.edtWHJC->setText(QStringLiteral("新应急"));
    form.edtDWTT->setText(QStringLiteral("新区应急管理局"));
    form.edtXZBH->clear();
    // keyClicks types every character, blanks included. AdminNo is still saved as 340101.
    QTest::keyClicks(form.edtXZBH, QStringLiteral(" 340101 "));
    // One click checks the required fields, writes both ini files and the user rows, updates the
    // session, shows one message and asks to exit with code 0.
    form.btnLogin->click();

    EXPECT_EQ(state.messages.texts(), QStringList{QStringLiteral("保存成功！系统将关闭，关闭后请重新登录系统!")});
    EXPECT_EQ(exit.codes, QList<int>{0});
    // The "?" default makes a missing key show as "?" rather than pass as an empty value.
    const IniFile unit(UserFolderPath(QStringLiteral("sys/dwsz.ini")));
    const QString section = QStringLiteral("UnitInfo");
    const QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("UnitName"), QStringLiteral("新区应急管理局")}, {QStringLiteral("XQMC"), QStringLiteral("新区")},
        {QStringLiteral("SZMC"), QStringLiteral("南江市")},           {QStringLiteral("AskAddress"), QStringLiteral("询问室")},
        {QStringLiteral("FileShort"), QStringLiteral("新应急")},      {QStringLiteral("FileUnit"), QStringLiteral("新区应急管理局")},
        {QStringLiteral("AdminNo"), QStringLiteral("340101")},        {QStringLiteral("longDatetime"), QStringLiteral("1")}};
    for (const auto &[key, value] : expected)
        EXPECT_EQ(unit.value(section, key, QStringLiteral("?")), value) << key.toStdString();
    // The docInfo section written in SetUp survives the rewrite of the file.
    EXPECT_EQ(unit.value(QStringLiteral("docInfo"), QStringLiteral("fontName"), QString()), QStringLiteral("宋体"));
    // A second file, sys/dysz.ini, receives the unit name under its own section and key.
    EXPECT_EQ(ReadIniString(UserFolderPath(QStringLiteral("sys/dysz.ini")), QStringLiteral("单位名称设置"), QStringLiteral("dwmc")),
              QStringLiteral("新区应急管理局"));

    const UnitInfo &session = Session().UnitInfo;
    EXPECT_EQ(session.UnitName, QStringLiteral("新区应急管理局"));
    EXPECT_EQ(session.XQMC, QStringLiteral("新区"));
    EXPECT_EQ(session.SZMC, QStringLiteral("南江市"));
    EXPECT_EQ(session.AskAddress, QStringLiteral("询问室"));
    // Both user rows now carry the new unit name, including the one whose department was empty
    // before.
    EXPECT_EQ(departmentNames(), (QStringList{QStringLiteral("新区应急管理局"), QStringLiteral("新区应急管理局")}));
}

// The values are stored before the end; an open window that holds work, kept open by its
// own question, keeps the program running on them.
TEST_F(UnitSettingsTest, AWindowKeptOpenKeepsTheProgramOnTheSavedValues)
{
    QStringList asked;
    // A work window that asks its own question when asked to close. Its question text appears as
    // the second message below.
    test::WorkWindow editor(QStringLiteral("询问"), ClosingTurn::Asks, asked);
    editor.show();
    UnitSettingsForm form;
    form.edtDWQC->setText(QStringLiteral("新区应急管理局"));
    // Answers are used in order: IdOk for the save notice, then IdCancel for the work window's
    // question, which refuses its close.
    state.messages.answer(IdOk);
    state.messages.answer(IdCancel);
    form.btnLogin->click();
    EXPECT_EQ(state.messages.texts(), (QStringList{QStringLiteral("保存成功！系统将关闭，关闭后请重新登录系统!"),
                                                   test::WorkWindow::question(QStringLiteral("询问"))}));
    EXPECT_TRUE(editor.isVisible());
    // The refused close means no exit is recorded. The values were already written and put in the
    // session before the close was tried.
    EXPECT_FALSE(exit.requested());
    EXPECT_EQ(unitValue(QStringLiteral("UnitName")), QStringLiteral("新区应急管理局"));
    EXPECT_EQ(Session().UnitInfo.UnitName, QStringLiteral("新区应急管理局"));
}

TEST_F(UnitSettingsTest, TheTimeSwitchIsSavedBackAsOneOrZero)
{
    // Only a stored "1" stays 1. "0", an empty value and "2" are all saved as 0.
    for (const auto &[storedValue, saved] : {std::pair{QStringLiteral("1"), QStringLiteral("1")},
                                             std::pair{QStringLiteral("0"), QStringLiteral("0")},
                                             std::pair{QString(), QStringLiteral("0")},
                                             std::pair{QStringLiteral("2"), QStringLiteral("0")}}) {
        SCOPED_TRACE(storedValue.toStdString());
        // The value is rewritten before each form is built, so each new form loads this round's
        // value.
        WriteIniString(UserFolderPath(QStringLiteral("sys/dwsz.ini")), QStringLiteral("UnitInfo"), QStringLiteral("longDatetime"),
                       storedValue);
        // The form's name and division edits keep the values loaded from the file, so the required
        // checks pass.
        UnitSettingsForm form;
        // Only the two required values: the others are written empty.
        form.edtXQMC->clear();
        form.btnLogin->click();
        EXPECT_EQ(unitValue(QStringLiteral("longDatetime")), saved);
        EXPECT_EQ(unitValue(QStringLiteral("XQMC")), QString());
        EXPECT_EQ(unitValue(QStringLiteral("SZMC")), QString());
    }
    // Each of the four saves requested an exit, giving four recorded codes.
    EXPECT_EQ(exit.codes.size(), 4);
}

TEST_F(UnitSettingsTest, TheUnitNameAndDivisionAreRequiredAndARefusalWritesNothing)
{
    // The raw bytes are kept to prove a refused save leaves the file exactly as it was.
    const QByteArray before = state.root.readBytes(QStringLiteral("0101/sys/dwsz.ini"));
    // Member pointers let one loop blank each required edit in turn, paired with the label its
    // message names.
    for (const auto &[edit, name] : {std::pair{&UnitSettingsForm::edtDWQC, QStringLiteral("单位名称")},
                                     std::pair{&UnitSettingsForm::edtXZBH, QStringLiteral("本地行政区划")}}) {
        SCOPED_TRACE(name.toStdString());
        state.messages.clear();
        UnitSettingsForm form;
        form.show();
        (form.*edit)->setText(QStringLiteral("  "));
        form.btnLogin->click();
        // Blanks alone count as empty. The only message is MessageText number 1 with the field's
        // label.
        EXPECT_EQ(state.messages.texts(), QStringList{MessageText(1, name)});
        // Focus goes back to the refused edit. The form is shown so that focus can move at all.
        EXPECT_EQ(form.focusWidget(), form.*edit);
    }
    EXPECT_EQ(state.root.readBytes(QStringLiteral("0101/sys/dwsz.ini")), before);
    // A refused save writes neither ini file, leaves both user rows unchanged and requests no
    // exit.
    EXPECT_FALSE(QFileInfo::exists(UserFolderPath(QStringLiteral("sys/dysz.ini"))));
    EXPECT_EQ(departmentNames(), (QStringList{QStringLiteral("旧单位"), QString()}));
    EXPECT_FALSE(exit.requested());
}

// The burner path is kept in the program folder's dwsz.ini, not the user's. The session's
// UnitInfo.KPWZ is set only by saving.
TEST(DiscBurner, ThePathIsStoredForEveryUserButKnownOnlyOnceSavedInTheRun)
{
    test::CleanState state;
    test::ScriptedFileDialogs dialogs;
    const QString programFile = ProgramFolder() + QStringLiteral("sys/dwsz.ini");
    // Written before the form is built: the form shows it, while the session field stays empty.
    WriteIniString(programFile, QStringLiteral("UnitInfo"), QStringLiteral("KPWZ"), QStringLiteral("/usr/bin/xfburn"));
    DiscBurnerSettingsForm form;
    form.show();
    EXPECT_EQ(form.edtWJWZ->text(), QStringLiteral("/usr/bin/xfburn"));
    EXPECT_TRUE(Session().UnitInfo.KPWZ.isEmpty());

    // Saving with an empty path gives message 1 and puts focus back on the path edit.
    form.edtWJWZ->clear();
    form.btnKP->click();
    EXPECT_EQ(state.messages.texts(), QStringList{MessageText(1, QStringLiteral("请选择刻盘程序EXE执行文件路径"))});
    EXPECT_EQ(form.focusWidget(), form.edtWJWZ);

    // One chosen file is queued. FlatButton2 opens a file dialog captioned 打开文件 and puts the
    // choice into the edit.
    dialogs.choose(QStringLiteral("/usr/bin/brasero"));
    form.FlatButton2->click();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().front().caption, QStringLiteral("打开文件"));
    EXPECT_EQ(form.edtWJWZ->text(), QStringLiteral("/usr/bin/brasero"));
    form.FlatButton2->click(); // cancelled: the text stays
    EXPECT_EQ(form.edtWJWZ->text(), QStringLiteral("/usr/bin/brasero"));
    // Saving keeps the window open, sets the session value and writes the program-folder file.
    form.btnKP->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Session().UnitInfo.KPWZ, QStringLiteral("/usr/bin/brasero"));
    EXPECT_EQ(ReadIniString(programFile, QStringLiteral("UnitInfo"), QStringLiteral("KPWZ")), QStringLiteral("/usr/bin/brasero"));

    // The next run: the window shows the path, the session does not know it yet.
    ResetSession();
    DiscBurnerSettingsForm next;
    EXPECT_EQ(next.edtWJWZ->text(), QStringLiteral("/usr/bin/brasero"));
    EXPECT_TRUE(Session().UnitInfo.KPWZ.isEmpty());
}

TEST(DiscBurner, TheOpenerKeepsOneWindowUntilItCloses)
{
    test::CleanState state;
    // The opener returns a visible, modeless top-level window with no parent.
    DiscBurnerSettingsForm *first = ShowDiscBurnerSettings();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->parentWidget(), nullptr);
    first->showMinimized();
    // Calling again while the window exists returns the same window, restored from minimized.
    EXPECT_EQ(ShowDiscBurnerSettings(), first);
    EXPECT_FALSE(first->isMinimized());
    // The QPointer turns null once the window is deleted. FlatButton1 closes it, and the deletion
    // is deferred, so DeferredDelete events are sent before checking.
    const QPointer<DiscBurnerSettingsForm> closed = first;
    first->FlatButton1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    // After that deletion, the opener builds a new window.
    DiscBurnerSettingsForm *second = ShowDiscBurnerSettings();
    ASSERT_NE(second, nullptr);
    // Closed and its deferred deletion run, so no window outlives the test.
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
