// Backup, restore and clearing of the data management dialog, on real files and
// databases: a backup taken while the program runs comes back equal (rows and files),
// only complete sets are logged, and clearing checks before it deletes.
#include "tools/backupwindow.h"
#include "tools/databackup.h"

#include "shell/login_world.h"

#include "core/clock.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "services/shippedfiles.h"
#include "services/showmsg.h"

#include "support/recorded_exit.h"
#include "support/scripted_file_dialogs.h"
#include "support/work_window.h"

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sys/stat.h>

using namespace bilu;

namespace {

// A fixed backup time. Backup sets are named after it as yyyyMMddhhmmss, so this gives
// 20240506070809.
const QDateTime BackupTime(QDate(2024, 5, 6), QTime(7, 8, 9));

// Returns the permission bits, including setuid, setgid and sticky (mask 07777), or -1 if stat
// fails, so a missing path never matches an expected mode.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Every file below a folder, relative path -> bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are included. The keys are relative to the folder, so two trees compare equal
    // when they hold the same paths with the same bytes; empty folders leave no trace.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

QList<QStringList> recordRows(const QSqlDatabase &db)
{
    QList<QStringList> rows;
    // Ordered by BLBH, so two reads compare equal whatever order the rows are stored in.
    for (const QSqlRecord &r : selectRows(db, QStringLiteral("SELECT BLBH, BLMC, THNR FROM BLXX ORDER BY BLBH")))
        rows << QStringList{fieldText(r, QStringLiteral("BLBH")), fieldText(r, QStringLiteral("BLMC")),
                            fieldText(r, QStringLiteral("THNR"))};
    return rows;
}

void addRecord(const QSqlDatabase &db, const QString &number, const QString &name)
{
    // Every record gets the same question-and-answer text with CRLF line ends and belongs to
    // 'admin'.
    execSql(db, QStringLiteral("INSERT INTO BLXX (BLBH, BLMC, THNR, YHBH) VALUES (?, ?, ?, 'admin')"),
            {number, name, QStringLiteral("问：你叫什么名字？\r\n答：张三。")});
}

} // namespace

// A running standalone program of the administrator: his folder with settings and
// templates, the local database with records, the shipped defaults.
class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backups.isValid());
        Session().CurrentUserNo = QStringLiteral("admin");
        Session().UserFolder = QStringLiteral("local");
        // Installs the shipped sys folder, which holds among other files the defaults that
        // clearing reads.
        ASSERT_TRUE(InstallShippedFolder(QStringLiteral("sys"), ProgramFolder() + QStringLiteral("sys"), false));
        root().writeGbkText(QStringLiteral("local/sys/dwsz.ini"), QStringLiteral("[UnitInfo]\nUnitName=XX区应急管理局\n"));
        root().writeGbkText(QStringLiteral("local/提问模板/安全检查.txt"), QStringLiteral("问：单位名称？\n"));
        // 4000 bytes with NUL, 0xff and 0xfe in them, so any copy that is not byte-exact shows up
        // in the comparison.
        root().writeBytes(QStringLiteral("local/视频照片/2024/frame.bin"), QByteArray("\x00\x01\xff\xfe", 4).repeated(1000));
        addRecord(db(), QStringLiteral("20240506001"), QStringLiteral("关于张三的询问笔录"));
        addRecord(db(), QStringLiteral("20240506002"), QStringLiteral("关于李四的询问笔录"));
        // The lambda reads the member now each time, so a test could move the clock by changing
        // now. TearDown restores the default clock.
        setClock([this] { return now; });
    }
    void TearDown() override { setClock({}); }

    const test::TempDataRoot &root() const { return world.state.root; }
    test::ScriptedMessages &messages() { return world.state.messages; }
    QSqlDatabase db() const { return world.db(); }
    // With the trailing separator: the backup field shows the folder this way, while the restore
    // field shows a set without one.
    QString backupFolder() const { return backups.path() + QLatin1Char('/'); }
    QStringList logLines() const { return LoadBackupList(); }

    LoginWorld world{EditionKind::Standalone};
    test::RecordedExit exit;
    test::ScriptedFileDialogs dialogs;
    QTemporaryDir backups;
    QDateTime now = BackupTime;
};

TEST_F(BackupTest, ABackupTakenWhileRunningIsRestoredWithEqualRowsAndFiles)
{
    BackupWindow form(Edition::standalone());
    form.show();
    // Scripts the answer to the folder dialog that btn1 opens.
    dialogs.choose(backups.path());
    form.btn1->click();
    EXPECT_EQ(form.edtbackup->text(), backupFolder());
    ASSERT_TRUE(db().isOpen());
    const QList<QStringList> rowsAtBackup = recordRows(db());
    const QMap<QString, QByteArray> filesAtBackup = filesBelow(UserFolderPath());
    form.btnSave->click();
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("备份成功!")});

    const QString set = backupFolder() + QStringLiteral("20240506070809");
    // The log holds one GBK-encoded line per complete set, each ended by CRLF.
    EXPECT_EQ(root().readBytes(QStringLiteral("backuplog.txt")), Gbk::encode(set) + "\r\n");
    // Set folders get mode 0700 and copied files 0600, and so does the log file itself.
    for (const QString &path : {set, set + QStringLiteral("/data"), set + QStringLiteral("/local")})
        EXPECT_EQ(modeOf(path), 0700) << path.toStdString();
    for (const QString &path : {set + QStringLiteral("/data/local.db"), set + QStringLiteral("/local/sys/dwsz.ini"),
                                BackupLogFile()})
        EXPECT_EQ(modeOf(path), 0600) << path.toStdString();
    EXPECT_EQ(filesBelow(set + QStringLiteral("/local")), filesAtBackup);

    // Work goes on: records and files change.
    addRecord(db(), QStringLiteral("20240507001"), QStringLiteral("关于王五的询问笔录"));
    execSql(db(), QStringLiteral("DELETE FROM BLXX WHERE BLBH = '20240506001'"));
    execSql(db(), QStringLiteral("UPDATE BLXX SET BLMC = '改过的名称'"));
    root().writeGbkText(QStringLiteral("local/sys/dwsz.ini"), QStringLiteral("[UnitInfo]\nUnitName=改过的单位\n"));
    QFile::remove(root().file(QStringLiteral("local/提问模板/安全检查.txt")));
    root().writeBytes(QStringLiteral("local/temp/new.txt"), "new");

    // The list offers the logged set; picking it fills the restore folder without a separator.
    form.PageControl1->setCurrentIndex(1);
    ASSERT_EQ(form.ListView1->topLevelItemCount(), 1);
    QTreeWidgetItem *item = form.ListView1->topLevelItem(0);
    EXPECT_EQ(item->text(0), set);
    form.ListView1->setCurrentItem(item);
    form.ListView1Click();
    EXPECT_EQ(form.edtrest->text(), set);

    messages().clear();
    // The restore asks for confirmation, answered by the scripted default. After success it
    // requests program exit with code 0, seen in exit.codes.
    form.btnrestore->click();
    EXPECT_EQ(messages().texts(), (QStringList{QStringLiteral("真的要恢复吗，恢复后当前数据将会被覆盖？"),
                                              QStringLiteral("恢复成功！系统将关闭，关闭后请重新登录系统!")}));
    EXPECT_EQ(exit.codes, QList<int>{0});
    EXPECT_EQ(recordRows(db()), rowsAtBackup);
    QMap<QString, QByteArray> restored = filesBelow(UserFolderPath());
    EXPECT_EQ(restored.take(QStringLiteral("temp/new.txt")), QByteArray("new")); // a restore adds and replaces, it removes nothing
    EXPECT_EQ(restored, filesAtBackup);
    // A restored file gets mode 0600 again, not the mode it had before.
    EXPECT_EQ(modeOf(UserFolderPath(QStringLiteral("sys/dwsz.ini"))), 0600);
}

TEST_F(BackupTest, OnlyCompleteSetsAreLoggedAndOneSecondHoldsOneSet)
{
    EXPECT_EQ(BackupData(backupFolder(), now), BackupResult::Done);
    messages().clear();
    // A second backup in the same second finds its set folder already there. It reports SetNotMade
    // and adds no log line.
    EXPECT_EQ(BackupData(backupFolder(), now), BackupResult::SetNotMade);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().lastText().startsWith(QStringLiteral("无法建立备份文件夹")));
    EXPECT_EQ(logLines().size(), 1);

    EXPECT_EQ(BackupData(backupFolder(), now.addSecs(1)), BackupResult::Done);
    EXPECT_EQ(logLines(), (QStringList{backupFolder() + QStringLiteral("20240506070809"),
                                       backupFolder() + QStringLiteral("20240506070810")}));

    // A database that cannot be copied: the set is removed and not logged.
    CloseConnections();
    root().writeBytes(QStringLiteral("data/local.db"), QByteArray(4096, 'x'));
    messages().clear();
    EXPECT_EQ(BackupData(backupFolder(), now.addSecs(2)), BackupResult::CopyFailed);
    EXPECT_TRUE(messages().lastText().startsWith(QStringLiteral("备份失败")));
    // The incomplete set folder is deleted, and the log keeps its two lines.
    EXPECT_FALSE(QFileInfo::exists(backupFolder() + QStringLiteral("20240506070811")));
    EXPECT_EQ(logLines().size(), 2);

    messages().clear();
    // A folder that does not exist and an empty path give the same result and the same message,
    // and neither is logged.
    EXPECT_EQ(BackupData(backupFolder() + QStringLiteral("missing/"), now), BackupResult::NoFolder);
    EXPECT_EQ(BackupData(QString(), now), BackupResult::NoFolder);
    EXPECT_EQ(messages().texts(), QStringList(2, QStringLiteral("文件夹不存在，备份失败！")));
    EXPECT_EQ(logLines().size(), 2);
}

TEST_F(BackupTest, ABackupIntoTheUsersOwnFolderLeavesItselfOut)
{
    // The backup target lies inside the user's folder, which is itself copied into the set.
    const QString inside = UserFolderPath(QStringLiteral("备份/"));
    ASSERT_TRUE(QDir().mkpath(inside));
    EXPECT_EQ(BackupData(inside, now), BackupResult::Done);
    const QString set = inside + QStringLiteral("20240506070809");
    EXPECT_TRUE(QFileInfo::exists(set + QStringLiteral("/local/sys/dwsz.ini")));
    // The copy keeps the 备份 folder but not the set being written, so it never copies into itself.
    EXPECT_TRUE(QFileInfo(set + QStringLiteral("/local/备份")).isDir());
    EXPECT_FALSE(QFileInfo::exists(set + QStringLiteral("/local/备份/20240506070809")));
}

TEST_F(BackupTest, TheRestoreListFollowsTheLog)
{
    BackupWindow form(Edition::standalone());
    form.PageControl1->setCurrentIndex(1);
    // With no log file the list is empty.
    EXPECT_EQ(form.ListView1->topLevelItemCount(), 0);
    form.PageControl1->setCurrentIndex(0);
    root().writeBytes(QStringLiteral("backuplog.txt"), QByteArray());
    form.PageControl1->setCurrentIndex(1);
    // A log file with no bytes still yields one line, shown as an empty item.
    ASSERT_EQ(form.ListView1->topLevelItemCount(), 1); // an empty log shows one empty line
    EXPECT_EQ(form.ListView1->topLevelItem(0)->text(0), QString());
    root().writeBytes(QStringLiteral("backuplog.txt"), Gbk::encode(QStringLiteral("/media/备份/20240101080000\r\n/media/备份/20240102080000")));
    // Every tab change rereads the log, even one to the third tab.
    form.PageControl1->setCurrentIndex(2);
    ASSERT_EQ(form.ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(form.ListView1->topLevelItem(1)->text(0), QStringLiteral("/media/备份/20240102080000"));
}

TEST_F(BackupTest, ARestoreThatCannotBeCompleteChangesNothing)
{
    ASSERT_EQ(BackupData(backupFolder(), now), BackupResult::Done);
    const QString set = backupFolder() + QStringLiteral("20240506070809");
    addRecord(db(), QStringLiteral("20240507001"), QStringLiteral("关于王五的询问笔录"));
    const QList<QStringList> rows = recordRows(db());
    messages().clear();

    // The scripted Cancel answers the restore question, so RestoreData returns before copying
    // anything.
    messages().answer(IdCancel);
    EXPECT_EQ(RestoreData(set), RestoreResult::Cancelled);
    // An empty path is refused with its own message before any question.
    EXPECT_EQ(RestoreData(QString()), RestoreResult::NoFolder);
    EXPECT_EQ(messages().lastText(), QStringLiteral("文件夹不存在，恢复失败！"));
    // Another user: the set holds no folder of his, so not even the data is copied back.
    Session().UserFolder = QStringLiteral("0101");
    ASSERT_TRUE(QDir().mkpath(UserFolderPath()));
    // Incomplete is returned before the database is touched. The message names the user folder the
    // set lacks.
    EXPECT_EQ(RestoreData(set), RestoreResult::Incomplete);
    EXPECT_TRUE(messages().lastText().contains(set + QStringLiteral("/0101")));
    EXPECT_EQ(recordRows(db()), rows);
    EXPECT_FALSE(exit.requested());

    // An open window that holds work, kept open by its own question: nothing is copied.
    Session().UserFolder = QStringLiteral("local");
    QStringList asked;
    test::WorkWindow editor(QStringLiteral("询问"), ClosingTurn::Asks, asked);
    editor.show();
    messages().clear();
    // The first answer confirms the restore, and the second refuses the work window's own closing
    // question.
    messages().answer(IdOk);
    messages().answer(IdCancel);
    EXPECT_EQ(RestoreData(set), RestoreResult::WindowKept);
    EXPECT_EQ(messages().texts(), (QStringList{QStringLiteral("真的要恢复吗，恢复后当前数据将会被覆盖？"),
                                               test::WorkWindow::question(QStringLiteral("询问"))}));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(recordRows(db()), rows);
    EXPECT_FALSE(exit.requested());
}

// Clearing in both editions, with the list file of the administrator and of an officer.
class ClearTest : public ::testing::TestWithParam<EditionKind>
{
protected:
    void SetUp() override
    {
        // The shipped sys folder provides zdxx_mr.ini, the defaults that clearing copies for an
        // officer.
        ASSERT_TRUE(InstallShippedFolder(QStringLiteral("sys"), ProgramFolder() + QStringLiteral("sys"), false));
        world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("pw"));
        // One record in BLXX and one in BLXX_CSBL. Clearing empties only BLXX, so the second table
        // shows what is kept.
        addRecord(world.db(), QStringLiteral("20240506001"), QStringLiteral("关于张三的询问笔录"));
        world.exec(QStringLiteral("INSERT INTO BLXX_CSBL (BLBH, BLMC) VALUES ('C001', '陈述申辩笔录')"));
        Session().CurrentUserNo = QStringLiteral("admin");
    }

    int count(const QString &table) const
    {
        return selectValue(world.db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // Writes an old list file into the folder, so its deletion or replacement afterwards can be
    // seen.
    void useFolder(const QString &folder)
    {
        Session().UserFolder = folder;
        world.state.root.writeBytes(folder + QStringLiteral("/sys/zdxx.ini"), "[old]\r\nkept=1\r\n");
    }

    LoginWorld world{GetParam()};
    test::RecordedExit exit;
};

TEST_P(ClearTest, RecordsAreDeletedAndTheListFileIsReset)
{
    struct Case
    {
        QString folder;
        bool replaced; // by the shipped defaults; else deleted
    };
    // For the administrator's folder "local" the list file is deleted, and for officer 0101 it is
    // replaced by the shipped defaults. Each round adds a record, so BLXX holds at least one row
    // before clearing.
    for (const Case &c : {Case{QStringLiteral("local"), false}, Case{QStringLiteral("0101"), true}}) {
        SCOPED_TRACE(c.folder.toStdString());
        world.state.messages.clear();
        useFolder(c.folder);
        addRecord(world.db(), QStringLiteral("20240506002"), QStringLiteral("关于李四的询问笔录"));
        BackupWindow form(world.edition());
        ASSERT_TRUE(form.btnrest->isEnabled());
        form.btnrest->click();
        EXPECT_EQ(world.state.messages.texts(), (QStringList{QStringLiteral("真的要清除吗，清除后当前数据将会被删除？"),
                                                             QStringLiteral("清除成功！系统将关闭，关闭后请重新登录系统!")}));
        EXPECT_EQ(count(QStringLiteral("BLXX")), 0);
        EXPECT_EQ(count(QStringLiteral("BLXX_CSBL")), 1);
        const QString lists = UserFolderPath(QStringLiteral("sys/zdxx.ini"));
        if (c.replaced) {
            QFile defaults(ProgramFolder() + QStringLiteral("sys/zdxx_mr.ini"));
            ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
            EXPECT_EQ(world.state.root.readBytes(c.folder + QStringLiteral("/sys/zdxx.ini")), defaults.readAll());
        } else {
            EXPECT_FALSE(QFileInfo::exists(lists));
        }
    }
    // One exit request per successful clear, both with code 0.
    EXPECT_EQ(exit.codes, (QList<int>{0, 0}));
}

TEST_P(ClearTest, NothingIsDeletedWithoutTheDefaultsFileOrTheAnswer)
{
    useFolder(QStringLiteral("0101"));
    // Cancel on the clearing question leaves everything and requests no exit.
    world.state.messages.answer(IdCancel);
    EXPECT_EQ(ClearTestData(world.edition()), ClearResult::Cancelled);
    EXPECT_FALSE(exit.requested());

    // An open window that holds work, kept open by its own question, and so is every record.
    {
        QStringList asked;
        test::WorkWindow editor(QStringLiteral("询问"), ClosingTurn::Asks, asked);
        world.state.messages.answer(IdOk);
        world.state.messages.answer(IdCancel);
        EXPECT_EQ(ClearTestData(world.edition()), ClearResult::WindowKept);
        EXPECT_EQ(asked, QStringList{QStringLiteral("询问")});
        EXPECT_FALSE(exit.requested());
        EXPECT_EQ(count(QStringLiteral("BLXX")), 1);
    }

    QFile::remove(ProgramFolder() + QStringLiteral("sys/zdxx_mr.ini"));
    world.state.messages.clear();
    // The defaults are checked only after the question is confirmed. Their absence ends the
    // program with code 0, but no record and no list file has been touched.
    EXPECT_EQ(ClearTestData(world.edition()), ClearResult::NoDefaults);
    EXPECT_EQ(world.state.messages.texts(), (QStringList{QStringLiteral("真的要清除吗，清除后当前数据将会被删除？"),
                                                         QStringLiteral("参数文件不存在，程序退出！")}));
    EXPECT_EQ(exit.codes, QList<int>{0});
    EXPECT_EQ(count(QStringLiteral("BLXX")), 1);
    EXPECT_EQ(world.state.root.readBytes(QStringLiteral("0101/sys/zdxx.ini")), QByteArray("[old]\r\nkept=1\r\n"));
}

TEST_P(ClearTest, OnlyAdminOrAGrantedUserMayClear)
{
    useFolder(QStringLiteral("0101"));
    Session().CurrentUserNo = QStringLiteral("0101");
    {
        BackupWindow form(world.edition());
        EXPECT_FALSE(form.btnrest->isEnabled());
    }
    // Called directly, the clearing is refused too, not just hidden behind the disabled button.
    EXPECT_EQ(ClearTestData(world.edition()), ClearResult::NotAllowed);
    EXPECT_EQ(count(QStringLiteral("BLXX")), 1);
    if (!world.network())
        return; // the standalone edition grants nothing
    // In the network edition a YHQX row with menu number 0707 grants the officer clearing.
    world.exec(QStringLiteral("INSERT INTO YHQX (YHBH, CDBH) VALUES ('0101', '0707')"));
    BackupWindow form(world.edition());
    EXPECT_TRUE(form.btnrest->isEnabled());
    form.btnrest->click();
    EXPECT_EQ(count(QStringLiteral("BLXX")), 0);
}

// Every ClearTest runs in both editions, named by editionName.
INSTANTIATE_TEST_SUITE_P(Editions, ClearTest, ::testing::Values(EditionKind::Network, EditionKind::Standalone), editionName);

TEST(Clear, ADatabaseErrorIsReportedRolledBackAndClosesTheDialog)
{
    LoginWorld world(EditionKind::Standalone);
    test::RecordedExit exit;
    ASSERT_TRUE(InstallShippedFolder(QStringLiteral("sys"), ProgramFolder() + QStringLiteral("sys"), false));
    Session().CurrentUserNo = QStringLiteral("admin");
    Session().UserFolder = QStringLiteral("local");
    addRecord(world.db(), QStringLiteral("20240506001"), QStringLiteral("关于张三的询问笔录"));
    addRecord(world.db(), QStringLiteral("20240506002"), QStringLiteral("关于李四的询问笔录"));
    // The trigger aborts the delete of one record with a database error, partway through the
    // clearing.
    world.exec(QStringLiteral("CREATE TRIGGER keep_one BEFORE DELETE ON BLXX WHEN old.BLBH = '20240506002' "
                              "BEGIN SELECT RAISE(ABORT, 'record is kept'); END"));
    world.state.root.writeBytes(QStringLiteral("local/sys/zdxx.ini"), "[old]\r\n");
    BackupWindow form(Edition::standalone());
    form.show();
    form.btnrest->click();
    ASSERT_EQ(world.state.messages.shown().size(), 2);
    // The two messages are the confirmation and error 26 carrying the database's own text.
    EXPECT_EQ(world.state.messages.lastText(), MessageText(26, QStringLiteral("record is kept")));
    EXPECT_FALSE(form.isVisible());
    // Both records are still there, so the deletes made before the error were rolled back. The
    // list file is kept and no exit is requested.
    EXPECT_EQ(selectValue(world.db(), QStringLiteral("SELECT COUNT(*) FROM BLXX")).toInt(), 2);
    EXPECT_TRUE(QFileInfo::exists(ProgramFolder() + QStringLiteral("local/sys/zdxx.ini")));
    EXPECT_FALSE(exit.requested());
}
