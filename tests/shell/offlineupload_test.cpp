// The upload of standalone records at a network login: the local SQLite file and the
// suite's MariaDB.
#include "login_world.h"

#include "shell/offlineupload.h"

#include "platform/db/connection.h"

#include <QDeadlineTimer>
#include <QSqlRecord>

#include <atomic>
#include <thread>

using namespace bilu;

namespace {

// Fixture: every test gets a network-edition LoginWorld with user 0101 (password abc123), that
// user's SJSC parameter set to '1', and the server's current date for building the numbers the
// server should assign.
class OfflineUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("abc123"));
        // SJSC '1' on the user's parameter row lets the login upload local records. The second
        // test sets it to '0' and to '' and sees nothing go up.
        world.exec(QStringLiteral("INSERT INTO xtyhcs (yhbh, SJSC) VALUES ('0101', '1')"));
        // The date comes from the server's NOW() because number() builds the expected server
        // numbers from it, e.g. 20240305 on 5 March 2024.
        today = world.text(QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y%m%d')"));
    }

    // A record written in the standalone edition.
    void addLocal(const QString &number, const QString &person, const QString &user = QStringLiteral("0101"),
                  int uploaded = 0, int enciphered = 0, const QVariant &birth = QStringLiteral("1980-02-03"))
    {
        // The local row holds values that the upload has to normalise: a start time with seconds,
        // a unit and address split by \r\n, and content ending in '。' plus two blanks. SFJM takes
        // `enciphered` and SCBJ takes `uploaded`. A null `birth` is written as a NULL birth date.
        execSql(GetLocalConnection(),
                QStringLiteral("INSERT INTO BLXX (BLBH, BLMC, BLLB, AJMC, THKSSJ, THJSSJ, THDD, THR, thdx_xm, thdx_csrq, "
                               "thdx_dw, thdx_jtzz, YHBH, BMBH, CJSJ, THNR, SFJM, SCBJ) VALUES (?, '询问笔录', '调查询问笔录', "
                               "'某公司未落实安全生产责任制案', '2024-03-05 09:30:15', '2024-03-05 10:45:00', '询问室', "
                               "'张警官', ?, ?, ?, '和平路1号\r\n2单元', ?, 'L000000', '2024-03-05 09:30:00', ?, ?, ?)"),
                {number, person, birth, QStringLiteral("某公司\r\n安全部"), user, QStringLiteral("问：姓名？\r\n答：") + person + QStringLiteral("。  "),
                 enciphered, uploaded});
    }
    // Reads SCBJ of the local row: 1 once the record stands on the server, 0 while it still waits.
    int uploadedFlag(const QString &number) const
    {
        return selectValue(GetLocalConnection(), QStringLiteral("SELECT SCBJ FROM BLXX WHERE BLBH = ?"), {number}).toInt();
    }
    QList<QSqlRecord> serverRecords() const
    {
        return selectRows(world.db(), QStringLiteral("SELECT * FROM BLXX ORDER BY BLBH"));
    }
    // Builds the server number for the serial-th record of the day: L, department 340100, the
    // server date, then the serial padded to four digits. number(3) on 2024-03-05 gives
    // L340100202403050003.
    QString number(int serial) const
    {
        return QStringLiteral("L340100") + today + QString::number(serial).rightJustified(4, u'0');
    }

    LoginWorld world{EditionKind::Network};
    QString today;
};

} // namespace

TEST_F(OfflineUploadTest, RecordsTheServerRefusesStayUnmarkedAndGoUpAtTheNextLogin)
{
    // Five local records: an enciphered one, one the trigger below refuses, one without a birth
    // date, one owned by user 0102, and one already marked uploaded.
    addLocal(QStringLiteral("L000000202403050001"), QStringLiteral("王一"), QStringLiteral("0101"), 0, 1);
    addLocal(QStringLiteral("L000000202403050002"), QStringLiteral("王二"));
    addLocal(QStringLiteral("L000000202403050003"), QStringLiteral("王三"), QStringLiteral("0101"), 0, 0, QVariant());
    addLocal(QStringLiteral("L000000202403050004"), QStringLiteral("别人"), QStringLiteral("0102"));
    addLocal(QStringLiteral("L000000202403050005"), QStringLiteral("已传"), QStringLiteral("0101"), 1);
    // The trigger makes the server reject the insert of 王二 with SQLSTATE 45000, so the test can
    // check that a refused record stays unmarked while the others still go up.
    world.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON BLXX FOR EACH ROW "
                              "IF NEW.thdx_xm = '王二' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF"));

    QStringList progress;
    Session().LoginType = QStringLiteral("1");
    ASSERT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), QStringLiteral("abc123"),
                        [&progress](const QString &text) { progress << text; }),
              LoginResult::LoggedIn);
    // Three 数据上传中... texts for the three unmarked records of user 0101, refused one included, then
    // one closing text. The other user's record and the marked record are not attempted.
    EXPECT_EQ(progress, (QStringList{QStringLiteral("数据上传中..."), QStringLiteral("数据上传中..."),
                                     QStringLiteral("数据上传中..."), QStringLiteral("数据上传完毕...")}));
    // The refusal reaches the user as a single message carrying the server's error text, and the
    // login still succeeds.
    EXPECT_EQ(world.state.messages.texts(), QStringList{QStringLiteral("连接服务器失败，错误原因：refused by test")});

    auto rows = serverRecords();
    // The refused record is absent. Serials are drawn per successful insert, so 王三 gets serial 2,
    // not 3.
    ASSERT_EQ(rows.size(), 2);
    const QSqlRecord &first = rows[0];
    EXPECT_EQ(fieldText(first, QStringLiteral("BLBH")), number(1));
    EXPECT_EQ(fieldText(first, QStringLiteral("thdx_xm")), QStringLiteral("王一"));
    EXPECT_EQ(fieldText(first, QStringLiteral("BLLB")), QStringLiteral("调查询问笔录"));
    // THCS is not set on the local row but arrives as 1.
    EXPECT_EQ(fieldText(first, QStringLiteral("THCS")), QStringLiteral("1"));
    EXPECT_EQ(fieldText(first, QStringLiteral("YHBH")), QStringLiteral("0101"));
    // The department comes from the session (340100), not from the local row's L000000.
    EXPECT_EQ(fieldText(first, QStringLiteral("BMBH")), QStringLiteral("340100"));
    EXPECT_EQ(fieldText(first, QStringLiteral("AJMC")), QStringLiteral("某公司未落实安全生产责任制案"));
    EXPECT_EQ(fieldText(first, QStringLiteral("THKSSJ")), QStringLiteral("2024-03-05 09:30:00")); // to the minute
    EXPECT_EQ(fieldText(first, QStringLiteral("THJSSJ")), QStringLiteral("2024-03-05 10:45:00"));
    EXPECT_EQ(fieldText(first, QStringLiteral("thdx_csrq")), QStringLiteral("1980-02-03"));
    // Multi-line values arrive on one line; the content keeps its lines, not its trailing blanks.
    EXPECT_EQ(fieldText(first, QStringLiteral("thdx_dw")), QStringLiteral("某公司安全部"));
    EXPECT_EQ(fieldText(first, QStringLiteral("thdx_jtzz")), QStringLiteral("和平路1号2单元"));
    // The \r\n inside the content survives, while the trailing '。  ' blanks are trimmed.
    EXPECT_EQ(fieldText(first, QStringLiteral("THNR")), QStringLiteral("问：姓名？\r\n答：王一。"));
    EXPECT_EQ(fieldText(first, QStringLiteral("SFJM")), QStringLiteral("1"));
    const QSqlRecord &third = rows[1];
    EXPECT_EQ(fieldText(third, QStringLiteral("BLBH")), number(2));
    EXPECT_EQ(fieldText(third, QStringLiteral("thdx_xm")), QStringLiteral("王三"));
    // A NULL birth date is carried over as NULL instead of causing the record to be refused.
    EXPECT_TRUE(third.value(QStringLiteral("thdx_csrq")).isNull()); // no birth date is no reason to refuse
    EXPECT_EQ(fieldText(third, QStringLiteral("THNR")), QStringLiteral("问：姓名？\r\n答：王三。"));

    EXPECT_EQ(uploadedFlag(QStringLiteral("L000000202403050001")), 1);
    EXPECT_EQ(uploadedFlag(QStringLiteral("L000000202403050002")), 0);
    EXPECT_EQ(uploadedFlag(QStringLiteral("L000000202403050003")), 1);
    EXPECT_EQ(uploadedFlag(QStringLiteral("L000000202403050004")), 0); // another user's

    // With the trigger gone, the next login uploads only 王二, which takes the next free serial, 3,
    // and gets marked.
    world.exec(QStringLiteral("DROP TRIGGER refuse"));
    world.state.messages.clear();
    ResetSession();
    ASSERT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), QStringLiteral("abc123")), LoginResult::LoggedIn);
    EXPECT_TRUE(world.state.messages.shown().isEmpty());
    rows = serverRecords();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(fieldText(rows[2], QStringLiteral("BLBH")), number(3));
    EXPECT_EQ(fieldText(rows[2], QStringLiteral("thdx_xm")), QStringLiteral("王二"));
    EXPECT_EQ(uploadedFlag(QStringLiteral("L000000202403050002")), 1);

    // Nothing left: no statement, no progress text.
    progress.clear();
    ResetSession();
    ASSERT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), QStringLiteral("abc123"),
                        [&progress](const QString &text) { progress << text; }),
              LoginResult::LoggedIn);
    // With no unmarked record left, the callback is never called and the server keeps its three
    // rows.
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(serverRecords().size(), 3);
}

TEST_F(OfflineUploadTest, NothingGoesUpUnlessTheUserParameterAsks)
{
    addLocal(QStringLiteral("L000000202403050001"), QStringLiteral("王一"));
    // SJSC '0' and an empty SJSC both block the upload. The local record stays unmarked and the
    // server table stays empty.
    for (const char *sjsc : {"0", ""}) {
        SCOPED_TRACE(sjsc);
        world.exec(QStringLiteral("UPDATE xtyhcs SET SJSC = ? WHERE yhbh = '0101'"), {QString::fromLatin1(sjsc)});
        ResetSession();
        ASSERT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), QStringLiteral("abc123")), LoginResult::LoggedIn);
        EXPECT_TRUE(serverRecords().isEmpty());
        EXPECT_EQ(uploadedFlag(QStringLiteral("L000000202403050001")), 0);
    }
}

TEST_F(OfflineUploadTest, ANumberTakenMeanwhileIsDrawnAgain)
{
    addLocal(QStringLiteral("L000000202403050001"), QStringLiteral("王一"));
    // UploadOneRecord is called without a login, so the session's user and department are set by
    // hand. The department supplies the 340100 in the drawn numbers.
    Session().CurrentUserNo = QStringLiteral("0101");
    Session().CurrentDeptNo = QStringLiteral("340100");
    const QSqlRecord local =
        *selectRow(GetLocalConnection(), QStringLiteral("SELECT * FROM BLXX WHERE BLBH = 'L000000202403050001'"));

    // Another workstation inserts the day's first number and commits it while this
    // upload, having drawn the same number, waits for it.
    std::atomic<bool> inserted{false};
    // Serial 1 is the number the upload draws first on an empty server table.
    const QString taken = number(1);
    // The other thread holds an uncommitted insert of the same key. The upload's insert blocks on
    // that lock until COMMIT, then finds the number taken and has to draw again.
    std::thread other([&] {
        const QSqlDatabase db = world.server->openConnection(QStringLiteral("other_workstation"));
        execSql(db, QStringLiteral("START TRANSACTION"));
        execSql(db, QStringLiteral("INSERT INTO BLXX (BLBH, thdx_xm) VALUES (?, '别处')"), {taken});
        inserted = true;
        // Commit once the upload waits for a lock this transaction holds.
        const auto uploadWaits = [&db] {
            // Counts InnoDB lock waits blocked by this connection's transaction. A count above 0
            // means the upload is now waiting on it.
            return selectValue(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_LOCK_WAITS w "
                                                  "JOIN information_schema.INNODB_TRX t ON t.trx_id = w.blocking_trx_id "
                                                  "WHERE t.trx_mysql_thread_id = CONNECTION_ID()"))
                       .toInt()
                   > 0;
        };
        // The loop is bounded at 20 s, so the thread still commits and the test ends even if the
        // wait is never observed.
        const QDeadlineTimer deadline(20000);
        while (!uploadWaits() && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        execSql(db, QStringLiteral("COMMIT"));
    });
    // The upload starts only after the competing row exists, so its first drawn number collides.
    while (!inserted)
        std::this_thread::yield();
    const QString drawn = UploadOneRecord(local);
    other.join();
    // The connection name is removed only after the thread, and the QSqlDatabase it held, are
    // gone.
    QSqlDatabase::removeDatabase(QStringLiteral("other_workstation"));

    // After the collision the upload returns the next serial, and each number keeps its own row.
    EXPECT_EQ(drawn, number(2));
    EXPECT_EQ(world.text(QStringLiteral("SELECT thdx_xm FROM BLXX WHERE BLBH = ?"), {drawn}), QStringLiteral("王一"));
    EXPECT_EQ(world.text(QStringLiteral("SELECT thdx_xm FROM BLXX WHERE BLBH = ?"), {taken}), QStringLiteral("别处"));
}
