// User management in both editions, against the edition's real database.
#include "admin_fixture.h"

#include "admin/useraccounts.h"
#include "admin/usermanagement.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "platform/db/schema.h"
#include "services/connections.h"
#include "services/systeminfo.h"
#include "shell/login.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace bilu;
using namespace bilu::test;

namespace {

// Base fixture for one edition. In the network edition the scripted picker returns the top
// department, under a name with an apostrophe, whenever btnBM is clicked.
class UserManagementTest : public ::testing::Test
{
protected:
    explicit UserManagementTest(EditionKind kind) : world(kind)
    {
        if (world.network())
            pickers.department = PickedDepartment{world.topDepartment(), QStringLiteral("XX区'应急管理局"), QString()};
    }
    // The column name is spliced in with arg() and the account number is bound as a parameter.
    QString column(const QString &number, const QString &name) const
    {
        return world.text(QStringLiteral("SELECT %1 FROM YHXX WHERE YHBH = ?").arg(name), {number});
    }
    QStringList messages() const { return world.state.messages.texts(); }

    AdminWorld world;
    ScriptedPickers pickers;
};

// Runs each TEST_P once per edition, as instantiated at the end of the file.
class UserManagement : public UserManagementTest, public ::testing::WithParamInterface<EditionKind>
{
protected:
    UserManagement() : UserManagementTest(GetParam()) {}
};

// Fixtures with a fixed edition, for behaviour only one edition has.
class NetworkUsers : public UserManagementTest
{
protected:
    NetworkUsers() : UserManagementTest(EditionKind::Network) {}
};

class StandaloneUsers : public UserManagementTest
{
protected:
    StandaloneUsers() : UserManagementTest(EditionKind::Standalone) {}
};

} // namespace

TEST_P(UserManagement, AddingStartsEmptyAndSavesTheTextsAsTheyArrived)
{
    // Set before the form opens: the note must end with this password quoted, and a new account's
    // YHMM must verify against it.
    SystemInfo().InitialPassword = QStringLiteral("135790");
    // Fills admin's row so the test can see that none of these values are carried into the new
    // account.
    world.exec(QStringLiteral("UPDATE YHXX SET BZ = '管理员的备注', ZJHM = 'Z-1', GZDW = '市局', ZW = '科长' WHERE YHBH = 'admin'"));
    OpenForm<UserManagementForm> form(world.edition());
    // The note names the initial password of the settings.
    EXPECT_TRUE(form->Label5->text().endsWith(QStringLiteral("'135790'")));
    // An account shows its own remark.
    EXPECT_EQ(form->edtUserNo->text(), QStringLiteral("admin"));
    EXPECT_EQ(form->mMemo->text(), QStringLiteral("管理员的备注"));
    EXPECT_TRUE(form->btnRePass->isEnabled());

    // Adding clears every field. In the network edition that includes the department and the extra
    // fields.
    form->TbtnAdd->click();
    EXPECT_EQ(form->editState(), ListEditForm::EditInsert);
    // Nothing of the account shown before is carried into the new one.
    QList<QLineEdit *> fields{form->edtUserNo, form->edtUserName, form->mMemo};
    if (world.network())
        fields << form->edtbmmc << form->edtBMBH << form->edtZJHM << form->edtGZDW << form->edtZW;
    for (QLineEdit *field : fields)
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    // A new account starts active, with its number editable and password reset unavailable.
    EXPECT_TRUE(form->chkActive->isChecked());
    EXPECT_FALSE(form->edtUserNo->isReadOnly());
    EXPECT_FALSE(form->btnRePass->isEnabled());

    // The required fields, in their order.
    form->TbtnEdit->click();
    // The first save, with all fields empty, gives the first message. After the number is entered,
    // the second save gives the next one. The network edition asks for the department both times,
    // since that is checked first; the standalone edition asks for the number and then the name.
    enterText(form->edtUserNo, QStringLiteral("0101"));
    form->TbtnEdit->click();
    const QStringList expected = world.network() ? QStringList{QStringLiteral("部门名称不允许为空，请输入!"),
                                                               QStringLiteral("部门名称不允许为空，请输入!")}
                                                 : QStringList{QStringLiteral("用户编号不允许为空，请输入!"),
                                                               QStringLiteral("用户名称不允许为空，请输入!")};
    EXPECT_EQ(messages(), expected);
    world.state.messages.clear();

    if (world.network()) {
        // The scripted picker fills the department name, apostrophe included.
        form->btnBM->click();
        EXPECT_EQ(form->edtbmmc->text(), QStringLiteral("XX区'应急管理局"));
        form->TbtnEdit->click();
        EXPECT_EQ(messages(), QStringList{QStringLiteral("用户名称不允许为空，请输入!")});
        // After the name message, focus moves to the name field.
        EXPECT_EQ(form->focusWidget(), form->edtUserName);
        world.state.messages.clear();
        // The pasted line break in ZW is stored as a blank, and the apostrophes in all three
        // fields are kept.
        enterText(form->edtZW, QStringLiteral("科'长\n一级"), Arrival::Pasted);
        enterText(form->edtGZDW, QStringLiteral("应急'局"), Arrival::InputMethod);
        enterText(form->edtZJHM, QStringLiteral("A'001"));
    }
    enterText(form->edtUserName, QStringLiteral("O'Brien李明"));
    // The pasted remark keeps its leading and trailing blanks.
    enterText(form->mMemo, QStringLiteral(" 备'注 "), Arrival::Pasted);
    form->TbtnEdit->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(form->editState(), ListEditForm::EditBrowse);
    EXPECT_EQ(form->edtUserNo->text(), QStringLiteral("0101")); // the new account is shown

    EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("YHMC")), QStringLiteral("O'Brien李明"));
    EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("BZ")), QStringLiteral(" 备'注 "));
    EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("SFYX")), QStringLiteral("1"));
    // The new account's stored YHMM verifies against the initial password set above.
    EXPECT_EQ(VerifyPassword(QStringLiteral("135790"), column(QStringLiteral("0101"), QStringLiteral("YHMM"))),
              PasswordCheck::Right);
    if (world.network()) {
        EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("BMBH")), world.topDepartment());
        EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("BMMC")), QStringLiteral("XX区'应急管理局"));
        EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("ZW")), QStringLiteral("科'长 一级"));
        EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("GZDW")), QStringLiteral("应急'局"));
        EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("ZJHM")), QStringLiteral("A'001"));
    } else {
        // A standalone account is given StandaloneDepartmentNo as its department.
        EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("BMBH")), StandaloneDepartmentNo());
    }

    // A number in use: refused, the input stays for correcting.
    form->TbtnAdd->click();
    // In the network edition the department is picked again, so that the only error left is the
    // duplicate number.
    if (world.network())
        form->btnBM->click();
    enterText(form->edtUserNo, QStringLiteral("0101"));
    enterText(form->edtUserName, QStringLiteral("王芳"));
    form->TbtnEdit->click();
    // Exactly one Stop message appears. The form stays in insert mode with the typed name kept,
    // and no second 0101 row is written.
    ASSERT_EQ(world.state.messages.shown().size(), 1);
    EXPECT_EQ(world.state.messages.shown().front().text, QStringLiteral("用户编号重复，请重新输入!"));
    EXPECT_EQ(world.state.messages.shown().front().icon, MsgIcon::Stop);
    EXPECT_EQ(form->editState(), ListEditForm::EditInsert);
    EXPECT_EQ(form->edtUserName->text(), QStringLiteral("王芳"));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM YHXX WHERE YHBH = '0101'")), 1);

    // 取消 brings the list back.
    form->TbtnCancel->click();
    EXPECT_EQ(form->editState(), ListEditForm::EditBrowse);
}

TEST_P(UserManagement, EditingKeepsTheNumberAndChangesTheRest)
{
    // The network edition places the user in the top department; the standalone edition passes an
    // empty department.
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), world.network() ? world.topDepartment() : QString());
    world.exec(QStringLiteral("UPDATE YHXX SET BZ = '旧备注', BMMC = '市局' WHERE YHBH = '0101'"));
    OpenForm<UserManagementForm> form(world.edition());
    ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("0101")));
    EXPECT_EQ(form->mMemo->text(), QStringLiteral("旧备注"));

    form->TbtnEdit->click();
    EXPECT_EQ(form->editState(), ListEditForm::EditEdit);
    EXPECT_TRUE(form->edtUserNo->isReadOnly());
    EXPECT_FALSE(form->edtUserName->isReadOnly());
    // Editing puts the focus on the name field.
    EXPECT_EQ(form->focusWidget(), form->edtUserName);
    // The network remark can be changed; the standalone one keeps what it holds.
    EXPECT_EQ(form->mMemo->isReadOnly(), !world.network());
    // The network edition also changes the remark; in the standalone edition the remark box is
    // read-only and keeps its value.
    retype(form->edtUserName, QStringLiteral("李'明"));
    form->chkActive->setChecked(false);
    if (world.network())
        retype(form->mMemo, QStringLiteral("新'备注"));
    form->edtUserNo->setText(QStringLiteral("9999")); // whatever the box holds, the account keeps its number
    form->TbtnEdit->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("YHMC")), QStringLiteral("李'明"));
    EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("SFYX")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("0101"), QStringLiteral("BZ")), world.network() ? QStringLiteral("新'备注") : QStringLiteral("旧备注"));
    // Still two rows, admin and 0101, so the save updated and did not insert.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM YHXX")), 2);
    // After the save, the grid's current row is still 0101.
    EXPECT_EQ(form->DBGrid->model()->index(form->DBGrid->currentIndex().row(), 0).data().toString(), QStringLiteral("0101"));
}

TEST_P(UserManagement, OnlyTheAdministratorChangesTheAdministratorsAccount)
{
    Session().CurrentUserNo = QStringLiteral("0101"); // granted user management
    // The stored hash is kept so the test can show that the refused reset did not change it.
    const QString stored = column(QStringLiteral("admin"), QStringLiteral("YHMM"));
    OpenForm<UserManagementForm> form(world.edition());
    ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("admin")));
    // The reset and the editing attempt by a user other than admin each give the same refusal, two
    // messages in all. Neither the hash nor the name changes.
    form->btnRePass->click();
    form->TbtnEdit->click();
    retype(form->edtUserName, QStringLiteral("别人"));
    form->TbtnEdit->click();
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("管理员账户只能由管理员本人修改!")));
    EXPECT_EQ(column(QStringLiteral("admin"), QStringLiteral("YHMM")), stored);
    EXPECT_NE(column(QStringLiteral("admin"), QStringLiteral("YHMC")), QStringLiteral("别人"));
}

TEST_P(UserManagement, DeletingSparesTheAdministratorAndAccountsThatLoggedIn)
{
    const QString dept = world.network() ? world.topDepartment() : QString();
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), dept);
    world.addUser(QStringLiteral("0102"), QStringLiteral("王芳"), dept);
    // A DLRZ row marks 0101 as an account that has logged in.
    world.exec(QStringLiteral("INSERT INTO DLRZ (YHBH, YHMC) VALUES ('0101', '李明')"));
    if (world.network())
        world.exec(QStringLiteral("INSERT INTO YHQX (YHBH, CDBH) VALUES ('0102', '0706')"));
    OpenForm<UserManagementForm> form(world.edition());

    // Each case gives the row to select, the answer scripted for the question, the expected last
    // message and icon, and whether the row is gone afterwards.
    struct Case
    {
        QString number;
        int answer;
        QString message;
        MsgIcon icon;
        bool deleted;
    };
    // Admin is refused without a question. 0101 is asked and then refused with a Stop. 0102 stays
    // on Cancel and goes on Ok.
    const QList<Case> cases = {
        {QStringLiteral("admin"), IdOk, QStringLiteral("管理员不能删除!"), MsgIcon::Information, false},
        {QStringLiteral("0101"), IdOk, QStringLiteral("该用户已使用,不能删除!"), MsgIcon::Stop, false},
        {QStringLiteral("0102"), IdCancel, QString(), MsgIcon::None, false},
        {QStringLiteral("0102"), IdOk, QString(), MsgIcon::None, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        world.state.messages.clear();
        ASSERT_TRUE(selectRow(form->DBGrid, c.number));
        // Deleting admin asks nothing, so no answer is scripted for it.
        if (c.number != QLatin1String("admin"))
            world.state.messages.answer(c.answer);
        form->TbtnDelete->click();
        const QList<MessageRequest> &shown = world.state.messages.shown();
        if (c.number != QLatin1String("admin")) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.front().text, QStringLiteral("真的要删除吗？"));
            EXPECT_EQ(shown.front().buttons, MsgButtons::OkCancel);
        }
        // Cases with no message expect only the question to be shown.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(shown.back().text, c.message);
            EXPECT_EQ(shown.back().icon, c.icon);
        }
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM YHXX WHERE YHBH = ?"), {c.number}), c.deleted ? 0 : 1);
    }
    // The deleted account also leaves the grid.
    EXPECT_FALSE(gridColumn(form->DBGrid).contains(QStringLiteral("0102")));
    // In the network edition, rows in xtyhcs, dysz and YHQX are checked as well. The YHQX grant
    // was seeded for 0102 above.
    if (world.network()) {
        // Nothing made for the deleted account is left for a later one of the same number.
        for (const QString &table : {QStringLiteral("xtyhcs"), QStringLiteral("dysz"), QStringLiteral("YHQX")})
            EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE yhbh = '0102'").arg(table)), 0);
    }
}

TEST_P(UserManagement, AResetPasswordIsTheOneOfTheNextLogin)
{
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), world.network() ? world.topDepartment() : QString());
    {
        // The form lives in its own scope so it closes before the logins below.
        OpenForm<UserManagementForm> form(world.edition());
        ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("0101")));
        // Exactly one Information message confirms the reset.
        form->btnRePass->click();
        ASSERT_EQ(world.state.messages.shown().size(), 1);
        EXPECT_EQ(world.state.messages.lastText(), QStringLiteral("密码重置成功!"));
        EXPECT_EQ(world.state.messages.shown().front().icon, MsgIcon::Information);
    }
    world.state.messages.clear();
    // Some other password fails after the reset, while the initial password logs in.
    EXPECT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), QStringLiteral("abc123")), LoginResult::WrongPassword);
    EXPECT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), SystemInfo().InitialPassword), LoginResult::LoggedIn)
        << messages().join(u'|').toStdString();
}

TEST_P(UserManagement, NumbersThatCannotNameAFolderAreRefused)
{
    OpenForm<UserManagementForm> form(world.edition());
    form->TbtnAdd->click();
    // In the network edition the number box filters input as it arrives. The standalone edition
    // instead checks the number when the account is saved.
    if (world.network()) {
        // Digits only, whichever way they come.
        enterText(form->edtUserNo, QStringLiteral("12ab34"));
        // Typed letters are dropped and the digits around them kept.
        EXPECT_EQ(form->edtUserNo->text(), QStringLiteral("1234"));
        // Pasted text or input-method text containing a non-digit, including the full-width digit,
        // is rejected whole, so the box stays at 1234.
        enterText(form->edtUserNo, QStringLiteral("5x"), Arrival::Pasted);
        enterText(form->edtUserNo, QStringLiteral("７"), Arrival::InputMethod);
        EXPECT_EQ(form->edtUserNo->text(), QStringLiteral("1234"));
        enterText(form->edtUserNo, QStringLiteral("5678"));
        // Appending 5678 to 1234 stops at six characters: 123456.
        EXPECT_EQ(form->edtUserNo->text(), QStringLiteral("123456")); // six at most
        return;
    }
    // The name is filled first so that the number is the only error.
    enterText(form->edtUserName, QStringLiteral("张三"));
    // Among them the program's own folders in the data root: a user of such a number would
    // share it.
    const QStringList numbers = {QStringLiteral("local"), QStringLiteral("LOCAL"), QStringLiteral("a/b"),
                                 QStringLiteral(".."),    QStringLiteral("a\\b"),  QStringLiteral("sys"),
                                 QStringLiteral("data"),  QStringLiteral("Data")};
    // Each number is refused with a message that names it, and the form stays in insert mode. The
    // list covers case variants, both path separators and the parent folder.
    for (const QString &number : std::as_const(numbers)) {
        SCOPED_TRACE(number.toStdString());
        world.state.messages.clear();
        retype(form->edtUserNo, number);
        form->TbtnEdit->click();
        EXPECT_EQ(messages(), QStringList{QStringLiteral("用户编号“%1”不能用作文件夹名称，请重新输入!").arg(number)});
        EXPECT_EQ(form->editState(), ListEditForm::EditInsert);
    }
    // Only admin's row remains, and no folder "a" was made from "a/b".
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM YHXX")), 1);
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("a")));

    // Longer names than the field takes, and whatever else a set-up data root holds.
    QStringList entries = QDir(ProgramFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Checks that the data root is set up before its entries are used as numbers. Names that may
    // not exist yet are then added.
    ASSERT_TRUE(entries.contains(QStringLiteral("类案指导"))) << entries.join(u' ').toStdString();
    entries << QStringLiteral("导出模板") << QStringLiteral("导出文件") << QStringLiteral("法律法规") << QStringLiteral("bilu.ini");
    // The store is used directly, as admin. Every entry is refused as a number, and SeedUserFolder
    // refuses it too.
    UserAccounts accounts(world.edition(), QStringLiteral("admin"));
    for (const QString &entry : std::as_const(entries)) {
        UserAccount account;
        account.number = entry;
        account.name = QStringLiteral("张三");
        EXPECT_EQ(accounts.insert(account), AccountWrite::UnusableNumber) << entry.toStdString();
        QString error;
        EXPECT_FALSE(SeedUserFolder(entry, &error)) << entry.toStdString();
    }
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM YHXX")), 1);
}

TEST_F(StandaloneUsers, ANewUserGetsTheAdministratorsFolderOnce)
{
    OpenForm<UserManagementForm> form(world.edition());
    form->TbtnAdd->click();
    enterText(form->edtUserNo, QStringLiteral("u01"));
    enterText(form->edtUserName, QStringLiteral("李明"));
    form->TbtnEdit->click();
    ASSERT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    // An empty remark is stored as one blank.
    EXPECT_EQ(column(QStringLiteral("u01"), QStringLiteral("BZ")), QStringLiteral(" "));

    // The new user's lists are a byte-for-byte copy of the administrator's local list file.
    const QString lists = ProgramFolder() + QStringLiteral("u01/sys/zdxx.ini");
    QFile original(ProgramFolder() + QStringLiteral("local/sys/zdxx.ini"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QFile seeded(lists);
    ASSERT_TRUE(seeded.open(QIODevice::ReadOnly));
    EXPECT_EQ(seeded.readAll(), original.readAll());
    seeded.close();
    // The four folders are created for the new user.
    for (const QString &folder : {QStringLiteral("sys"), QStringLiteral("呈报模板"), QStringLiteral("导出模板"), QStringLiteral("提问模板")})
        EXPECT_TRUE(QFileInfo(ProgramFolder() + QStringLiteral("u01/") + folder).isDir()) << folder.toStdString();

    // The user's own lists survive an edit of his account.
    ASSERT_TRUE(WriteIniString(lists, QStringLiteral("人员类型"), QStringLiteral("99"), QStringLiteral("自己的")));
    // An edit of the account after the user has written his own entry leaves that entry in place,
    // so the folder is not seeded again.
    ASSERT_TRUE(selectRow(form->DBGrid, QStringLiteral("u01")));
    form->TbtnEdit->click();
    retype(form->edtUserName, QStringLiteral("李明明"));
    form->TbtnEdit->click();
    EXPECT_EQ(column(QStringLiteral("u01"), QStringLiteral("YHMC")), QStringLiteral("李明明"));
    EXPECT_EQ(ReadIniString(lists, QStringLiteral("人员类型"), QStringLiteral("99")), QStringLiteral("自己的"));
}

// Without the local database the form says why and stays open, with no rows.
TEST_F(StandaloneUsers, AFailedLocalConnectionKeepsTheFormOpenWithoutRows)
{
    // Connections are closed before the rename so the form cannot reuse an open one, and closed
    // again after so the file can be moved back.
    CloseConnections();
    ASSERT_TRUE(QFile::rename(LocalDatabaseFile(), LocalDatabaseFile() + QStringLiteral(".away")));
    OpenForm<UserManagementForm> form(world.edition());
    // A single message explains the failure, and the form stays open.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(form.stillOpen());
    // The grid may have no model at all, which counts as zero rows.
    EXPECT_EQ(form->DBGrid->model() ? form->DBGrid->model()->rowCount() : 0, 0);
    CloseConnections();
    // The file is put back for later tests.
    ASSERT_TRUE(QFile::rename(LocalDatabaseFile() + QStringLiteral(".away"), LocalDatabaseFile()));
}

TEST_F(NetworkUsers, ANewUserLogsInWithTheAdministratorsSettings)
{
    // Values the administrator chose, among them columns a fixed copy list would miss.
    world.exec(QStringLiteral("UPDATE xtyhcs SET fontName = '楷体', print_line_zs = '30', SJSC = '1' WHERE yhbh = 'admin'"));
    // Layout values set on admin's dysz rows must reach the copy unchanged.
    world.exec(QStringLiteral("UPDATE dysz SET header_font = '黑体', leftmargin = '2.5', footer_ym_gs = '2', "
                              "thnr_linespace = '14', dwmc1_font = '楷体' WHERE yhbh = 'admin'"));
    // A later row of a category the administrator has already: only the first is copied.
    world.exec(QStringLiteral("INSERT INTO dysz (yhbh, lb, dwmc) SELECT 'admin', lb, '后来的行' FROM dysz "
                              "WHERE yhbh = 'admin' AND lb = '现场检查记录'"));
    // The extra admin row in the 现场检查记录 category must not be copied, since only the first row of
    // each category is.
    OpenForm<UserManagementForm> form(world.edition());
    form->TbtnAdd->click();
    form->btnBM->click();
    enterText(form->edtUserNo, QStringLiteral("0101"));
    enterText(form->edtUserName, QStringLiteral("李明"));
    form->TbtnEdit->click();
    ASSERT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();

    // The parameter row, and the first layout row of each of the administrator's
    // categories (the uniform one first), equal to his but for the owner.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM xtyhcs WHERE yhbh = '0101'")), 1);
    // Admin's rows minus that later one, in id order, line up one-to-one with the copies, which
    // are also in id order.
    const auto admin = selectRows(world.db(), QStringLiteral("SELECT * FROM dysz WHERE yhbh = 'admin' AND dwmc <> '后来的行' ORDER BY id"));
    const auto copies = selectRows(world.db(), QStringLiteral("SELECT * FROM dysz WHERE yhbh = '0101' ORDER BY id"));
    ASSERT_EQ(copies.size(), admin.size());
    // Five copies, the first of them with an empty lb.
    ASSERT_EQ(copies.size(), 5);
    EXPECT_EQ(fieldText(copies.first(), QStringLiteral("lb")), QString());
    for (qsizetype i = 0; i < copies.size(); ++i) {
        // Every dysz column in the schema is compared except id, yhbh and GXSJ.
        for (const schema::Column &c : schema::findTable(QStringLiteral("dysz"))->columns) {
            if (c.name != QLatin1String("id") && c.name != QLatin1String("yhbh") && c.name != QLatin1String("GXSJ")) {
                EXPECT_EQ(fieldText(copies[i], c.name), fieldText(admin[i], c.name)) << c.name.toStdString();
            }
        }
    }
    // The upload switch is the user's own.
    EXPECT_EQ(world.text(QStringLiteral("SELECT COALESCE(SJSC, '') FROM xtyhcs WHERE yhbh = '0101'")), QString());

    // The session is reset so that the login loads 0101's settings afresh.
    ResetSession();
    Session().LoginType = QStringLiteral("1");
    ASSERT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), SystemInfo().InitialPassword), LoginResult::LoggedIn)
        << messages().join(u'|').toStdString();
    const SessionState &s = Session();
    // The user's folder is named after his number.
    EXPECT_EQ(s.UserFolder, QStringLiteral("0101"));
    EXPECT_EQ(s.UserParams.fontName, QStringLiteral("楷体"));
    EXPECT_EQ(s.UserParams.print_line_zs, QStringLiteral("30"));
    EXPECT_EQ(s.PrintLayout.header_font, QStringLiteral("黑体"));
    EXPECT_EQ(s.PrintLayout.dwmc1_font, QStringLiteral("楷体"));
    // leftmargin is read from the text "2.5" as a double.
    EXPECT_DOUBLE_EQ(s.PrintLayout.leftmargin, 2.5);
    // The first login copies the settings into the user's own folder, one layout per
    // category as the administrator keeps them.
    EXPECT_EQ(ReadIniString(ProgramFolder() + QStringLiteral("0101/sys/dwsz.ini"), QStringLiteral("docInfo"),
                            QStringLiteral("fontName")),
              QStringLiteral("楷体"));
    EXPECT_EQ(s.UserParams.print_ys, QStringLiteral("1"));
    // The first login writes one file per category into the user's folder. Here that file holds
    // the stored text for key 0.
    EXPECT_EQ(ReadIniString(ProgramFolder() + QStringLiteral("0101/sys/dysz_现场检查记录_gdnr.ini"),
                            QStringLiteral("笔录规定内容文字显示设置"), QStringLiteral("0")),
              QStringLiteral("WSR{[jcwh]}-600"));
}

TEST_F(NetworkUsers, TheSearchTakesItsTextLiterally)
{
    const QString top = world.topDepartment();
    world.addDepartment(QStringLiteral("B1"), QStringLiteral("一科"), top);
    // 二科 is created with a trailing 0 and is then not offered by the filter.
    world.addDepartment(QStringLiteral("B2"), QStringLiteral("二科"), top, 0);
    world.addUser(QStringLiteral("0101"), QStringLiteral("五折50%"), top);
    world.addUser(QStringLiteral("0102"), QStringLiteral("A_B"), QStringLiteral("B1"));
    world.addUser(QStringLiteral("0103"), QStringLiteral("AxB"), QStringLiteral("B1"));
    world.addUser(QStringLiteral("0104"), QStringLiteral("A'B"), QStringLiteral("B1"));
    OpenForm<UserManagementForm> form(world.edition());
    AdminSearchBar *bar = form->searchBar;
    // The filter offers the valid departments.
    QStringList offered;
    for (int i = 0; i < bar->cmbZDLB1->count(); ++i)
        offered << bar->cmbZDLB1->itemText(i);
    EXPECT_FALSE(offered.contains(QStringLiteral("二科")));
    EXPECT_EQ(offered.front(), QStringLiteral("全部"));
    // Five rows match before any search: admin and the four users added here.
    EXPECT_EQ(bar->lblResult->text(), QStringLiteral("5条匹配记录"));

    struct Case
    {
        QString name;
        QStringList found;
    };
    // %, _ and the apostrophe each match only the name that holds them literally. A name no one
    // has matches nothing.
    for (const Case &c : QList<Case>{{QStringLiteral("%"), {QStringLiteral("0101")}},
                                     {QStringLiteral("_"), {QStringLiteral("0102")}},
                                     {QStringLiteral("'"), {QStringLiteral("0104")}},
                                     {QStringLiteral("无此人"), {}}}) {
        SCOPED_TRACE(c.name.toStdString());
        bar->edtMC->setText(c.name);
        bar->btnLogin->click();
        EXPECT_EQ(gridColumn(form->DBGrid), c.found);
    }
    // After a search with no match, the label shows a zero count and no account is shown in the
    // form.
    EXPECT_EQ(bar->lblResult->text(), QStringLiteral(" 0 条匹配记录"));
    EXPECT_TRUE(form->edtUserNo->text().isEmpty());

    // The department filter runs as it is chosen; an emptied limit becomes 30.
    bar->edtMC->clear();
    // The emptied limit becomes 30 when choosing a department runs the search.
    bar->edttk->clear();
    bar->cmbZDLB1->setCurrentIndex(bar->cmbZDLB1->findText(QStringLiteral("一科")));
    EXPECT_EQ(gridColumn(form->DBGrid), (QStringList{QStringLiteral("0102"), QStringLiteral("0103"), QStringLiteral("0104")}));
    EXPECT_EQ(bar->edttk->text(), QStringLiteral("30"));
    // A limit of 2 cuts the three 一科 users down to two rows.
    bar->edttk->setText(QStringLiteral("2"));
    bar->btnLogin->click();
    EXPECT_EQ(gridColumn(form->DBGrid).size(), 2);

    // A limit that is not a whole number is said and the screen closes.
    bar->edttk->setText(QStringLiteral("2x"));
    // A limit that is not a whole number is reported in a server-error message, and the form
    // closes.
    bar->btnLogin->click();
    EXPECT_EQ(world.state.messages.lastText(), QStringLiteral("连接服务器失败，错误原因：'2x' is not a valid integer value"));
    EXPECT_FALSE(form.stillOpen());
}

// Runs every UserManagement test for both editions, with test names taken from editionName.
INSTANTIATE_TEST_SUITE_P(Editions, UserManagement, ::testing::Values(EditionKind::Network, EditionKind::Standalone), editionName);
