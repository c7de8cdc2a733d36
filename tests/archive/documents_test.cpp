/*
 * Checks the document store against the SFWGL table in both editions. Registration and change are
 * run under a fixed clock, and archiving overwrites only the archive fields. Text holding quotes,
 * percent and underscore must come back unchanged. Further cases: a number already in use refuses
 * a new row but not a change, another officer's rows stay unreachable through every call, and
 * attachment bytes round-trip and roll back with their row. Each test works through world.store()
 * and then reads the table directly through world.value and world.count to see what was really
 * written.
 */
#include "archive_fixture.h"

#include "support/stations.h"

#include "core/clock.h"
#include "core/error.h"

#include <QSqlQuery>

#include <atomic>
#include <memory>

using namespace bilu;
using namespace bilu::test;

namespace {

// Makes every write of attachment bytes fail, as a full disk or a dropped connection would.
void failAttachmentWrites(const ArchiveWorld &world)
{
    // The trigger is created on the test database, so every later store write that sets FJ in this
    // test meets it.
    QSqlQuery query(world.db());
    // The two editions need different trigger syntax: the network form checks NEW.FJ per row and
    // signals SQLSTATE 45000, while the local form fires on any update of FJ and aborts through
    // RAISE.
    const bool made = query.exec(
        world.network() ? QStringLiteral("CREATE TRIGGER fj_fails BEFORE UPDATE ON SFWGL FOR EACH ROW BEGIN "
                                         "IF NEW.FJ IS NOT NULL THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disk full'; "
                                         "END IF; END")
                        : QStringLiteral("CREATE TRIGGER fj_fails BEFORE UPDATE OF FJ ON SFWGL "
                                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ASSERT_TRUE(made);
}

} // namespace

// Each TEST_P below runs once per edition through BILU_BOTH_EDITIONS, and world.network() tells
// the running edition apart.
class Documents : public ArchiveTest
{
};
BILU_BOTH_EDITIONS(Documents);

TEST_P(Documents, RegistrationWritesItsColumnsAndArchivingOnlyTheArchivePlace)
{
    // A fixed clock makes the change stamp predictable, and the check further down shows that
    // registration alone leaves GXSJ null.
    setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(9, 30)); });
    const std::optional<qint64> id =
        world.store().add(DocumentDirection::Outgoing, sampleDocument(QStringLiteral("F-1")), std::nullopt);
    ASSERT_TRUE(id);
    // The store's other calls take the row id as text, so it is converted once here.
    const QString rowId = QString::number(*id);

    std::optional<StoredDocument> stored = world.store().load(rowId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->LB, QStringLiteral("发文"));
    EXPECT_EQ(stored->fields.SFWRQ.toDate(), QDate(2024, 5, 6));
    EXPECT_EQ(stored->fields.WJRQ.toDate(), QDate(2024, 5, 1));
    EXPECT_EQ(stored->fields.BZ, QStringLiteral("备注"));
    // Before any archiving, the archive fields are empty and GDSJ is null.
    EXPECT_FALSE(stored->archive.GDNF);
    EXPECT_TRUE(stored->GDSJ.isNull());
    EXPECT_EQ(world.value(QStringLiteral("SELECT BMBH FROM SFWGL")).toString(), QStringLiteral("010101"));
    EXPECT_EQ(world.value(QStringLiteral("SELECT YHBH FROM SFWGL")).toString(), Officer);
    // GXSJ is written only by a change, and FJ stays null because no bytes were given.
    EXPECT_TRUE(world.value(QStringLiteral("SELECT GXSJ FROM SFWGL")).isNull());
    EXPECT_TRUE(world.value(QStringLiteral("SELECT FJ FROM SFWGL")).isNull());

    Document changed = sampleDocument(QStringLiteral("F-1"));
    // A null QVariant must clear the stored date rather than keep the registered one.
    changed.WJRQ = QVariant(); // an empty date stays empty
    world.store().change(rowId, changed, std::nullopt);
    // The change stamps GXSJ with the fixed clock time set above.
    EXPECT_EQ(world.value(QStringLiteral("SELECT GXSJ FROM SFWGL")).toDateTime(), QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
    EXPECT_TRUE(world.store().load(rowId)->fields.WJRQ.isNull());
    EXPECT_EQ(world.value(QStringLiteral("SELECT LB FROM SFWGL")).toString(), QStringLiteral("发文"));

    // Archiving twice: the second place and time win; registration and change time stay.
    setClock([] { return QDateTime(QDate(2024, 7, 1), QTime(8, 0)); });
    // The four archive values load back, in order, as GDWJJH, GDHH, GDBGQX and GDNF.
    world.store().archive(rowId, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("永久"), QStringLiteral("2024")});
    setClock([] { return QDateTime(QDate(2024, 7, 2), QTime(8, 0)); });
    // An empty QString for the second value is stored as an empty text, as the comparison with
    // QString("") below shows.
    world.store().archive(rowId, {QStringLiteral("7"), QString(), QStringLiteral("定期10年"), QStringLiteral("2023")});
    // Clears the fixed clock before reading back.
    setClock({});
    stored = world.store().load(rowId);
    EXPECT_EQ(stored->archive.GDWJJH, QStringLiteral("7"));
    EXPECT_EQ(stored->archive.GDHH, QString(""));
    EXPECT_EQ(stored->archive.GDBGQX, QStringLiteral("定期10年"));
    EXPECT_EQ(stored->GDSJ.toDateTime(), QDateTime(QDate(2024, 7, 2), QTime(8, 0)));
    // Archiving leaves GXSJ at the change time rather than stamping it again.
    EXPECT_EQ(world.value(QStringLiteral("SELECT GXSJ FROM SFWGL")).toDateTime(), QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
    // The sample title does not depend on the number passed, so any sample gives the expected
    // WJTH.
    EXPECT_EQ(stored->fields.WJTH, sampleDocument(QString()).WJTH);
}

TEST_P(Documents, QuotesPercentAndUnderscoreAreStoredAsTheyAreInEveryField)
{
    Document d = sampleDocument(QStringLiteral("O'1%_"));
    // Member pointers list every text field checked, so storing and comparing run over one array.
    QString Document::*texts[] = {&Document::SFWDW, &Document::WJZH, &Document::WJTH, &Document::GWZL, &Document::WJYS,
                                  &Document::WJFS,  &Document::WJMJ, &Document::JJCD, &Document::ZTC,  &Document::FJMC,
                                  &Document::BZ};
    for (QString Document::*text : texts)
        d.*text += QStringLiteral(" O'Neil 5%_");
    const std::optional<qint64> id = world.store().add(DocumentDirection::Incoming, d, std::nullopt);
    ASSERT_TRUE(id);
    const QString rowId = QString::number(*id);
    // Each archive value starts or consists of the same three characters.
    world.store().archive(rowId, {QStringLiteral("'1"), QStringLiteral("%2"), QStringLiteral("_3"), QStringLiteral("'%_")});
    const std::optional<StoredDocument> stored = world.store().load(rowId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fields.SFWBH, d.SFWBH);
    for (QString Document::*text : texts)
        EXPECT_EQ(stored->fields.*text, d.*text);
    EXPECT_EQ(stored->archive.GDWJJH, QStringLiteral("'1"));
    EXPECT_EQ(stored->archive.GDNF, QStringLiteral("'%_"));
    // The number check compares the whole text, not a pattern.
    EXPECT_FALSE(world.store().add(DocumentDirection::Outgoing, sampleDocument(QStringLiteral("O'1%_")), std::nullopt));
    // Under a LIKE test against the stored O'1%_ this number would match, because % takes "x" and
    // _ the last "x", so acceptance shows the comparison is exact.
    EXPECT_TRUE(world.store().add(DocumentDirection::Outgoing, sampleDocument(QStringLiteral("O'1xx")), std::nullopt));
}

TEST_P(Documents, ANumberInUseAnywhereRefusesANewDocumentButNotAChange)
{
    // The existing rows belong to another officer and to the other direction, so the check spans
    // both.
    world.addRow(DocumentDirection::Outgoing, QStringLiteral("N-1"), OtherOfficer);
    world.addRow(DocumentDirection::Incoming, QStringLiteral("N-2"));

    // Refused even with attachment bytes given, and the count below confirms nothing was written.
    EXPECT_FALSE(world.store().add(DocumentDirection::Incoming, sampleDocument(QStringLiteral("N-1")), QByteArray("x")));
    EXPECT_FALSE(world.store().add(DocumentDirection::Incoming, sampleDocument(QStringLiteral("N-2")), std::nullopt));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM SFWGL")), 2);

    const std::optional<qint64> id =
        world.store().add(DocumentDirection::Incoming, sampleDocument(QStringLiteral("N-3")), std::nullopt);
    ASSERT_TRUE(id);
    // A change may take a number already in use, leaving two rows with N-1.
    world.store().change(QString::number(*id), sampleDocument(QStringLiteral("N-1")), std::nullopt);
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM SFWGL WHERE SFWBH = 'N-1'")), 2);
}

TEST_P(Documents, AnotherOfficersRowIsNeverLoadedChangedArchivedOrDeleted)
{
    const QString theirs = world.addRow(DocumentDirection::Incoming, QStringLiteral("T-1"), OtherOfficer);
    // The row gets bytes directly, so the checks below also show the attachment never leaks.
    execSql(world.db(), QStringLiteral("UPDATE SFWGL SET FJ = ? WHERE id = ?"), {QByteArray("secret"), theirs});

    // Candidates are the real id, an id with an injected condition, zero, non-numeric text and an
    // empty id; each must act as if no row matched.
    for (const QString &rowId : {theirs, theirs + QStringLiteral(" OR 1=1"), QStringLiteral("0"), QStringLiteral("x"),
                                 QString()}) {
        SCOPED_TRACE(rowId.toStdString());
        EXPECT_FALSE(world.store().load(rowId));
        EXPECT_FALSE(world.store().attachment(rowId));
        EXPECT_THROW(world.store().change(rowId, sampleDocument(QStringLiteral("T-9")), QByteArray("mine")), Error);
        EXPECT_THROW(world.store().archive(rowId, {}), Error);
        EXPECT_FALSE(world.store().remove(rowId));
    }
    // The other officer's number, bytes and empty archive time are all untouched.
    EXPECT_EQ(world.value(QStringLiteral("SELECT SFWBH FROM SFWGL")).toString(), QStringLiteral("T-1"));
    EXPECT_EQ(world.value(QStringLiteral("SELECT FJ FROM SFWGL")).toByteArray(), QByteArray("secret"));
    EXPECT_TRUE(world.value(QStringLiteral("SELECT GDSJ FROM SFWGL")).isNull());

    // The owner can still load and remove the row, so the refusals come from ownership and not
    // from a broken row.
    EXPECT_TRUE(world.store(OtherOfficer).load(theirs));
    EXPECT_TRUE(world.store(OtherOfficer).remove(theirs));
}

TEST_P(Documents, AttachmentsKeepEveryByteAndFailWithTheirRow)
{
    // 5 * 1024 * 1024 gives 5,242,880 bytes, large enough to cover a multi-megabyte round trip.
    const QByteArray bytes = everyByte(5 * 1024 * 1024);
    const std::optional<qint64> id =
        world.store().add(DocumentDirection::Incoming, sampleDocument(QStringLiteral("A-1")), bytes);
    ASSERT_TRUE(id);
    const QString rowId = QString::number(*id);
    EXPECT_EQ(world.store().attachment(rowId), bytes);

    // A change without new bytes keeps them; a name edited alone changes only the name.
    Document renamed = sampleDocument(QStringLiteral("A-1"));
    renamed.FJMC = QStringLiteral("改名.pdf");
    // std::nullopt keeps the stored bytes while FJMC alone changes.
    world.store().change(rowId, renamed, std::nullopt);
    EXPECT_EQ(world.store().attachment(rowId), bytes);
    EXPECT_EQ(world.store().load(rowId)->fields.FJMC, QStringLiteral("改名.pdf"));

    // Empty bytes are stored as such; a row without any gives an empty file's bytes.
    world.store().change(rowId, renamed, QByteArray(""));
    EXPECT_EQ(world.store().attachment(rowId), QByteArray());
    const QString bare = world.addRow(DocumentDirection::Incoming, QStringLiteral("A-2"));
    // A row whose FJ was never set still gives an empty array and not an absent result.
    EXPECT_EQ(world.store().attachment(bare), QByteArray());

    // When the bytes cannot be stored, neither the new row nor the change stays.
    failAttachmentWrites(world);
    EXPECT_THROW(world.store().add(DocumentDirection::Incoming, sampleDocument(QStringLiteral("A-3")), bytes), DbError);
    // No A-3 row remains, so the insert was undone together with the failed bytes.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM SFWGL WHERE SFWBH = 'A-3'")), 0);
    EXPECT_THROW(world.store().change(rowId, sampleDocument(QStringLiteral("A-9")), bytes), DbError);
    // The number is still A-1, so the whole change was undone, not just the bytes.
    EXPECT_EQ(world.store().load(rowId)->fields.SFWBH, QStringLiteral("A-1"));
}

TEST_P(Documents, TwoStationsRegisteringOneNumberLeaveOneRow)
{
    // The local edition has one database per station, so only the network edition can race.
    if (!world.network())
        GTEST_SKIP() << "one station per local database";
    constexpr int Stations = 4;
    constexpr int Numbers = 25;
    std::atomic<int> added{0};
    // Each station gets its own connection and a store for officer 090 to 093, and returns the
    // work run on it.
    const test::StationsRun run = test::RunStations(world.serverAddress(), Stations, [&](int s, const QSqlDatabase &db) {
        auto store = std::make_shared<DocumentStore>(db, EditionKind::Network, QStringLiteral("09%1").arg(s));
        return [store, &added](const test::StationReport &) {
            for (int n = 0; n < Numbers; ++n) {
                // Every station tries numbers C-0 to C-24; a refusal yields nothing and is not
                // counted.
                if (store->add(DocumentDirection::Incoming, sampleDocument(QStringLiteral("C-%1").arg(n)), std::nullopt))
                    ++added;
            }
        };
    });
    // Losing stations must be refused quietly rather than fail with an error.
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("; ")).toStdString();
    // 4 stations each trying 25 numbers give exactly 25 successes, one per number.
    EXPECT_EQ(added, Numbers);
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(DISTINCT SFWBH) FROM SFWGL")), Numbers);
}
