// Importing exchange files into the lists: round trips on both engines, the numbers, and
// the files that must write nothing.
#include "list_fixture.h"

#include "records/editors/recordstore.h"
#include "records/lists/recordfiles.h"
#include "records/lists/recordimport.h"

#include "core/aescipher.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/xml/recordxml.h"

#include "support/mariadb.h"
#include "support/scripted_file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

using namespace bilu;
using test::ListSession;

namespace {

// Parameterised by kind and edition. fields() is the current edition's XML list, the elements that
// this list's exchange files carry.
class RecordImport : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    const KindDescription &kind() const { return GetParam().kind(); }
    EditionKind edition() const { return GetParam().edition; }
    EditionKind otherEdition() const
    {
        // The opposite edition, whose documents the cross-edition import reads.
        return edition() == EditionKind::Network ? EditionKind::Standalone : EditionKind::Network;
    }
    QList<RecordField> fields() const { return kind().list.xmlFields[edition()]; }

    // The series imports number in: the editor's, but the standalone statement list's own
    // without the kind letter.
    QString importSeries() const
    {
        // With importOwnSeries, the kind's number prefix is cut from the front of the editor's
        // series; a one-character prefix drops the first character.
        const QString series = GetParam().series();
        return kind().list.importOwnSeries[edition()] ? series.mid(kind().numberPrefix[edition()].size()) : series;
    }
    QString number(int serial) const
    {
        // The serial is padded with zeros to serialWidth: a width of 4 and serial 7 give the
        // series followed by "0007".
        return importSeries() + QString::number(serial).rightJustified(kind().serialWidth[edition()], u'0');
    }

    // A stored record with every exported column set; its id.
    QString addRecord(const ListSession &s) const
    {
        // BLBH is set once, here, to X0001, so the loop skips it; imports must replace it with a
        // new number.
        QStringList names{QStringLiteral("YHBH"), QStringLiteral("BLBH")};
        QVariantList values{QStringLiteral("admin"), QStringLiteral("X0001")};
        // The standalone field list drives the inserted columns on either edition.
        for (const RecordField &f : kind().list.xmlFields[EditionKind::Standalone]) {
            if (f.column == QLatin1String("BLBH"))
                continue;
            names << f.column;
            // AJMC mixes an apostrophe, double quotes, a backslash, a percent sign and an
            // underscore, all characters that SQL quoting and LIKE patterns treat specially.
            // Columns with no special value get a leading blank, for example " thdx_xb", so any
            // trimming on import would show.
            if (f.column == QLatin1String("THKSSJ"))
                values << QStringLiteral("2024-03-05 08:07:09");
            else if (f.column == QLatin1String("THJSSJ"))
                values << QVariant();
            else if (f.column == QLatin1String("THDX_CSRQ"))
                values << QStringLiteral("1980-07-01");
            else if (f.column == QLatin1String("AJMC"))
                values << QStringLiteral("it's \"q\" \\ 100% _x");
            else if (f.column == QLatin1String("BLMC"))
                values << QStringLiteral("原记录");
            else if (f.column == QLatin1String("THNR"))
                values << QStringLiteral("问：你好？\r\n答：好。");
            else if (f.column == QLatin1String("THCS"))
                values << QStringLiteral("3");
            else
                values << QStringLiteral(" ") + f.column.toLower();
        }
        execSql(s.db(),
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(kind().table, names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                values);
        return s.idOf(QStringLiteral("原记录"));
    }
    QSqlRecord fetch(const ListSession &s, const QString &id) const
    {
        // Unlike the fetch in the record files test, a missing record gives an empty QSqlRecord
        // without failing anything.
        return RecordStore(kind(), s.db(), edition()).fetch(id).value_or(QSqlRecord());
    }
    bool has(const char *column) const
    {
        for (const RecordField &f : fields()) {
            if (f.column == QLatin1String(column))
                return true;
        }
        return false;
    }
    // What an import stores for the column: a fixed text of the list's, else the file's.
    QString imported(const RecordField &f, const QString &fromFile) const
    {
        // importFixed holds (column, text) pairs. For those columns the import stores the list's
        // text, whatever the file says.
        for (const auto &[column, text] : kind().list.importFixed[edition()]) {
            if (f.column == column)
                return text;
        }
        return fromFile;
    }
    // The list's element whose column is the shortest text that the file sets, and its
    // length.
    std::pair<RecordField, int> shortestText() const
    {
        const schema::Table *table = schema::findTable(kind().table);
        RecordField shortest;
        int length = 0;
        for (const RecordField &f : fields()) {
            // Only free text columns qualify. BLBH is excluded because the import renumbers it,
            // and so is any column with a non-empty fixed text.
            if (f.form != RecordField::Form::Text || f.column == QLatin1String("BLBH") || imported(f, {}) != QString())
                continue;
            for (const schema::Column &c : table->columns) {
                // Columns are matched without regard to case, and a length of 0 is not a limit.
                // The smallest positive length wins; if there is none, the result is a default
                // field with length 0.
                if (c.name.compare(f.column, Qt::CaseInsensitive) == 0 && c.length > 0 && (!length || c.length < length)) {
                    length = c.length;
                    shortest = f;
                }
            }
        }
        return {shortest, length};
    }
    // The list kind after this one: its document is a file of another kind.
    const KindDescription &nextKind() const
    {
        QList<const KindDescription *> kinds;
        for (const KindDescription *k : RecordKinds()) {
            if (k->list.built)
                kinds << k;
        }
        // The order wraps around: with three built kinds, the one at index 2 is followed by index
        // 0.
        return *kinds.at((kinds.indexOf(&kind()) + 1) % kinds.size());
    }
    QList<QSqlRecord> rows(const ListSession &s) const
    {
        return selectRows(s.db(), QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(kind().table));
    }

    // Runs the list's import of a file with these bytes.
    void import(ListSession &s, const QByteArray &bytes, const QString &name = QStringLiteral("a.BL")) const
    {
        // The file goes under in/ in the session root. The dialog is scripted to return it, and
        // messages are cleared so that only this import's messages remain.
        const QString path = s.state.root.file(QStringLiteral("in/") + name);
        WriteWholeFile(path, bytes);
        dialogs->choose(path);
        s.state.messages.clear();
        s.click("btnImpBl");
    }

    // A fresh dialog script is made for each test, so scripted choices do not carry over between
    // tests.
    std::unique_ptr<test::ScriptedFileDialogs> dialogs = std::make_unique<test::ScriptedFileDialogs>();
};
BILU_LIST_KINDS(RecordImport);

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST_P(RecordImport, RoundTripsAcrossEditionsUnderNewNumbers)
{
    ListSession s(kind(), edition());
    RegisterRecordFileCommands();
    const QSqlRecord original = fetch(s, addRecord(s));
    s.open();

    // A read-only file imports; every column comes back but the number, the owner, the
    // department, the time and (on the network inquiry list) the count.
    const QString path = s.state.root.file(QStringLiteral("in/ro.BL"));
    WriteWholeFile(path, RecordExchangeBytes(kind(), edition(), original));
    // The file is made read-only, which shows that the import only reads it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    dialogs->choose(path);
    s.state.messages.clear();
    s.click("btnImpBl");
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("导入成功")});
    EXPECT_EQ(s.names().size(), 2);

    // The other edition's file, and an enciphered content.
    import(s, EncryptBytesAES(RecordXmlDocument(kind(), otherEdition(), original), QStringLiteral("tovkal")));
    EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("导入成功")});
    // THNR is overwritten with text in the cipher's form. The third import must therefore store
    // SFJM 1, while the first two store 0.
    execSql(s.db(), QStringLiteral("UPDATE %1 SET THNR = 'A1B2C3D4E5F6' WHERE id = ?").arg(kind().table),
            {original.value(QStringLiteral("id"))});
    const QSqlRecord enciphered = fetch(s, original.value(QStringLiteral("id")).toString());
    import(s, RecordExchangeBytes(kind(), edition(), enciphered));

    const QList<QSqlRecord> all = rows(s);
    // The table holds the original and the three imports, ordered by id.
    ASSERT_EQ(all.size(), 4);
    for (int i = 1; i <= 3; ++i) {
        const QSqlRecord &row = all[i];
        SCOPED_TRACE(i);
        // The imports take serials 1, 2 and 3 in order, not the file's X0001. The owner and
        // department come from the session.
        EXPECT_EQ(fieldText(row, QStringLiteral("BLBH")), number(i));
        EXPECT_EQ(fieldText(row, QStringLiteral("YHBH")), QStringLiteral("admin"));
        EXPECT_EQ(fieldText(row, QStringLiteral("BMBH")), Session().CurrentDeptNo);
        EXPECT_FALSE(fieldText(row, QStringLiteral("CJSJ")).isEmpty());
        // The original end time was null and stays null.
        EXPECT_TRUE(row.isNull(row.indexOf(QStringLiteral("THJSSJ"))));
        EXPECT_EQ(fieldText(row, QStringLiteral("SFJM")), i == 3 ? QStringLiteral("1") : QStringLiteral("0"));
        for (const RecordField &f : fields()) {
            if (f.column == QLatin1String("BLBH"))
                continue;
            // On the cross-edition import (i == 2), a field missing from the other edition's list
            // arrives empty.
            QString expected = imported(f, RecordFieldText(i == 3 ? enciphered : original, f));
            // Between the inquiry editions the identity document type and the postcode
            // do not travel.
            if (i == 2 && !kind().list.xmlFields[otherEdition()].contains(f))
                expected.clear();
            EXPECT_EQ(RecordFieldText(row, f), expected) << f.column.toStdString();
        }
    }
    if (has("AJMC")) {
        EXPECT_EQ(fieldText(all[1], QStringLiteral("AJMC")), QStringLiteral("it's \"q\" \\ 100% _x"));
    }
    if (has("THDX_XB")) {
        // Leading blanks survive the import.
        EXPECT_EQ(fieldText(all[1], QStringLiteral("THDX_XB")), QStringLiteral(" thdx_xb"));
    }
    if (has("THDX_CSRQ")) {
        EXPECT_EQ(fieldText(all[1], QStringLiteral("THDX_CSRQ")), QStringLiteral("1980-07-01"));
    }
    EXPECT_EQ(fieldText(all[1], QStringLiteral("THKSSJ")), QStringLiteral("2024-03-05 08:07:09"));
    // Importing puts nothing into the user's export folder.
    EXPECT_TRUE(filesIn(UserFolderPath(QStringLiteral("导出文件"))).isEmpty());
    RegisterRecordImporter({});
}

TEST_P(RecordImport, NumbersFollowTheEditorsOfTheDay)
{
    ListSession s(kind(), edition());
    const QHash<QString, QString> values = {{QStringLiteral("BLMC"), QStringLiteral("导入")}};
    const auto insert = [&] {
        // InsertImportedRecord returns the number it assigned to the new row.
        return InsertImportedRecord(kind(), edition(), s.db(), values, QStringLiteral("admin"), Session().CurrentDeptNo);
    };
    EXPECT_EQ(insert(), number(1));
    // The editor's record of the day ending in 7: the three lists that share its series go
    // on after it; the standalone statement list keeps its own series.
    const QString editorSeries = GetParam().series();
    // Stores a record in the editor's series ending in 7, for example the series followed by
    // "0007" at width 4. Lists that share that series go on at 8; a list with its own series
    // ignores it and takes 2.
    execSql(s.db(), QStringLiteral("INSERT INTO %1 (BLBH, YHBH) VALUES (?, 'admin')").arg(kind().table),
            {editorSeries + QStringLiteral("7").rightJustified(kind().serialWidth[edition()], u'0')});
    EXPECT_EQ(insert(), number(kind().list.importOwnSeries[edition()] ? 2 : 8));
}

// Exchange files whose document is written in another encoding than the peers' GB2312:
// each is read by its declaration, and one whose bytes do not match it writes nothing.
TEST_P(RecordImport, DocumentsAreReadInTheEncodingTheyDeclare)
{
    ListSession s(kind(), edition());
    RegisterRecordFileCommands();
    // The characters go into the case name, or the first other text the kind exports.
    QString column = QStringLiteral("AJMC");
    // Kinds without AJMC use the first text field outside BLBH, BLMC, BLLB and THNR. Once column
    // has changed it no longer reads "AJMC", so later fields leave it alone.
    for (const RecordField &f : fields()) {
        if (!has("AJMC") && column == QLatin1String("AJMC") && f.form == RecordField::Form::Text
            && !QStringList{"BLBH", "BLMC", "BLLB", "THNR"}.contains(f.column))
            column = f.column;
    }
    execSql(s.db(), QStringLiteral("INSERT INTO %1 (BLBH, YHBH, BLMC, %2, THNR) VALUES ('X1', 'admin', ?, ?, ?)").arg(kind().table, column),
            {QStringLiteral("笔录"), QStringLiteral("镕€\U00020000"), QStringLiteral("问：你好？\r\n答：好。")});
    const QByteArray gb2312 = RecordXmlDocument(kind(), edition(), fetch(s, s.idOf(QStringLiteral("笔录"))));
    s.open();
    const QByteArray declaration = "encoding=\"GB2312\"";
    // The writer declares GB2312, and each variant is made by rewriting this declaration.
    ASSERT_TRUE(gb2312.contains(declaration));
    // Replaces the declaration in a copy and enciphers the result with "tovkal", as the exchange
    // files are.
    const auto declared = [&](const QByteArray &encoding, const QByteArray &bytes) {
        return EncryptBytesAES(QByteArray(bytes).replace(declaration, "encoding=\"" + encoding + "\""), QStringLiteral("tovkal"));
    };
    // The UTF-8 variant is the same document decoded from GBK and re-encoded, so its bytes match
    // its new declaration.
    const QByteArray utf8 = Gbk::decode(gb2312).toUtf8();

    const struct
    {
        const char *what;
        QByteArray file;
    } read[] = {{"GB2312", declared("GB2312", gb2312)}, {"GBK", declared("GBK", gb2312)}, {"UTF-8", declared("UTF-8", utf8)}};
    // The count starts at 1 for the stored record, and each successful import adds one.
    int imported = 1;
    for (const auto &c : read) {
        SCOPED_TRACE(c.what);
        import(s, c.file);
        EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("导入成功")});
        const QList<QSqlRecord> all = rows(s);
        ASSERT_EQ(all.size(), ++imported);
        EXPECT_EQ(fieldText(all.last(), QStringLiteral("BLMC")), QStringLiteral("笔录"));
        EXPECT_EQ(fieldText(all.last(), column), QStringLiteral("镕€\U00020000"));
        EXPECT_EQ(fieldText(all.last(), QStringLiteral("THNR")), QStringLiteral("问：你好？\r\n答：好。"));
    }

    // GBK bytes that call themselves UTF-8: message 26, nothing written.
    import(s, declared("UTF-8", gb2312));
    // GBK bytes that declare UTF-8 must fail the encoding check, with one message and no new row.
    ASSERT_EQ(s.state.messages.texts().size(), 1);
    EXPECT_EQ(s.state.messages.lastText(), QStringLiteral("连接服务器失败，错误原因：XML文件的内容不是它声明的UTF-8编码"));
    EXPECT_EQ(rows(s).size(), imported);
    RegisterRecordImporter({});
}

// The content's form decides the imported flag: the string cipher's pairs, with the check
// digit that this program's editors add, or any other text.
TEST(RecordImportFlag, ContentInTheCiphersFormIsEnciphered)
{
    // Pairs of an upper-case letter and a digit count as enciphered, even with one extra trailing
    // letter, as in the 13-character case. "A1B", a lone "A1", lower case, a trailing blank,
    // leading other text, the letter G and empty text all give 0.
    const struct
    {
        const char *content;
        int flag;
    } cases[] = {
        {"A1B2", 1}, {"A1B2C3D4E5F6", 1}, {"A1B2C3D4E5F6D", 1}, {"A1B", 0},   {"A1", 0},
        {"a1b2c3", 0}, {"A1B2 ", 0},       {"问：A1B2", 0},     {"A1G2", 0}, {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContentEncipheredFlag(QString::fromUtf8(c.content)), c.flag) << c.content;
}

TEST(RecordImportNumbers, EightConnectionsImportingAtOnceGetDistinctNumbers)
{
    // A MariaDB test server is prepared with the network schema, and each worker opens its own
    // named connection to it.
    test::TestDatabase server;
    PrepareDatabase(server.connection(), EditionKind::Network);
    const ServerAddress address{server.socket(), server.name(), test::TestDatabase::user(), QString()};
    QMutex lock;
    QStringList numbers, errors;
    // ready and go form a barrier. The main thread waits until all eight workers have tried to
    // connect, then releases them together so that their inserts overlap.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < 8; ++w) {
        threads.emplace_back(QThread::create([&, w] {
            const QString name = QStringLiteral("bilu_import_%1").arg(w);
            {
                // The inner scope ends every QSqlDatabase handle before removeDatabase, which Qt
                // needs in order to drop a connection that is no longer in use.
                QString error;
                const bool open = openServerConnection(name, address, &error);
                ++ready;
                while (!go)
                    QThread::yieldCurrentThread();
                // Each worker makes ten inserts, or none when its connection failed.
                for (int i = 0; open && i < 10; ++i) {
                    try {
                        const QString n = InsertImportedRecord(InquiryKind(), EditionKind::Network,
                                                               QSqlDatabase::database(name, false),
                                                               {{QStringLiteral("BLMC"), QStringLiteral("导入")}},
                                                               QStringLiteral("admin"), QStringLiteral("3201"));
                        // numbers is shared by all workers, so each append holds the lock.
                        QMutexLocker locker(&lock);
                        numbers << n;
                    } catch (const Error &e) {
                        QMutexLocker locker(&lock);
                        errors << e.message();
                    }
                }
                if (!open)
                    errors << error;
                QSqlDatabase::database(name, false).close();
            }
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    while (ready < 8)
        QThread::yieldCurrentThread();
    go = true;
    for (auto &t : threads)
        t->wait();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u';').toStdString();
    // 8 workers times 10 inserts give 80 numbers. After duplicates are removed all 80 must remain,
    // and the table must hold 80 distinct BLBH values.
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 80);
    EXPECT_EQ(selectValue(server.connection(), QStringLiteral("SELECT COUNT(DISTINCT BLBH) FROM BLXX")).toInt(), 80);
}

TEST_P(RecordImport, BadFilesWriteNothing)
{
    ListSession s(kind(), edition());
    RegisterRecordFileCommands();
    const QSqlRecord original = fetch(s, addRecord(s));
    s.open();
    const QString temp = s.state.root.file(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    // TMPDIR points into the session, so the test can check at the end that no failed import left
    // temp files.
    qputenv("TMPDIR", temp.toLocal8Bit());

    const QByteArray document = RecordXmlDocument(kind(), edition(), original);
    const QByteArray good = EncryptBytesAES(document, QStringLiteral("tovkal"));
    const XmlElements elements = ReadRecordXml(document);
    // Returns the document with the named element's text replaced, serialised again and
    // enciphered.
    const auto changed = [&](const char *name, const QString &value) {
        XmlElements out = elements;
        for (auto &[element, text] : out) {
            if (element == QLatin1String(name))
                text = value;
        }
        return EncryptBytesAES(RecordXmlBytes(out), QStringLiteral("tovkal"));
    };
    // Another kind's document, and the first of its elements this kind does not expect.
    XmlElements otherKind;
    // Builds the next kind's element list with empty texts.
    for (const RecordField &f : nextKind().list.xmlFields[edition()])
        otherKind.append({f.name, QString()});
    QString unexpected;
    // Finds the first position where the next kind's element name differs from this kind's, or
    // where this kind has no element. That name must appear in the message.
    for (qsizetype i = 0; i < otherKind.size() && unexpected.isEmpty(); ++i) {
        if (i >= elements.size() || otherKind[i].first != elements[i].first)
            unexpected = otherKind[i].first;
    }
    const auto [shortest, shortestLength] = shortestText();
    QByteArray tampered = good;
    // Flips one byte in the second cipher block: offset 8 + 16 + 3 = 27 lies past the 8-byte
    // header and the first block.
    tampered[8 + 16 + 3] = char(tampered[8 + 16 + 3] ^ 0x5A);
    QByteArray longHeader = good.left(8 + 32);
    // Keeps the header and two blocks, but setting header byte 1 to 0x10 makes the little-endian
    // length at least 0x1000 = 4096, while only 32 bytes follow.
    longHeader[1] = 0x10; // says 4 KiB follow
    // A DOCTYPE that declares an external entity; the message must name DOCTYPE.
    const QByteArray doctype = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<!DOCTYPE Record [<!ENTITY x SYSTEM "
                               "\"file:///etc/passwd\">]><Record><AJMC>&x;</AJMC></Record>\n";

    // A Plain failure shows a message with no icon, and a Msg26 failure shows the server-failure
    // prefix.
    enum class Box { Plain, Msg26 };
    // "5.3.2024" is a date form the import does not read, and 2024-02-30 is a day that does not
    // exist. The over-long value is one character past the shortest bounded column.
    const struct
    {
        const char *name;
        QByteArray bytes;
        Box box;
        QString says; // part of the message
    } cases[] = {
        {"truncated", good.chopped(5), Box::Msg26, QStringLiteral("Invalid buffer size for decryption")},
        {"a header longer than the data", longHeader, Box::Msg26, QString()},
        {"random bytes", QByteArray("\x13\x88\x02\x7f random", 15), Box::Msg26, QString()},
        {"a tampered block", tampered, Box::Plain, QString()},
        {"the wrong password", EncryptBytesAES(document, QStringLiteral("abcdef")), Box::Plain, QString()},
        {"another kind's file", EncryptBytesAES(RecordXmlBytes(otherKind), QStringLiteral("tovkal")), Box::Plain,
         unexpected},
        {"a DOCTYPE with an external entity", EncryptBytesAES(doctype, QStringLiteral("tovkal")), Box::Plain,
         QStringLiteral("DOCTYPE")},
        {"a date in another form", changed("THKSSJ", QStringLiteral("5.3.2024")), Box::Plain, QStringLiteral("THKSSJ")},
        {"a date that is none", changed("THJSSJ", QStringLiteral("2024-02-30 08:00:00")), Box::Msg26,
         QStringLiteral("THJSSJ")},
        {"an over-long value", changed(qPrintable(shortest.name), QString(shortestLength + 1, u'男')), Box::Msg26,
         shortest.name},
    };
    // A snapshot of the export folder, compared at the end to show that no import added a file.
    const QStringList exported = filesIn(UserFolderPath(QStringLiteral("导出文件")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        import(s, c.bytes);
        ASSERT_EQ(s.state.messages.shown().size(), 1);
        const MessageRequest &shown = s.state.messages.shown().first();
        if (c.box == Box::Plain) {
            EXPECT_EQ(shown.icon, MsgIcon::None);
        } else {
            EXPECT_TRUE(shown.text.startsWith(QStringLiteral("连接服务器失败，错误原因："))) << shown.text.toStdString();
        }
        // An empty says matches any text.
        EXPECT_TRUE(shown.text.contains(c.says)) << shown.text.toStdString();
        // After each bad file only the original row remains.
        EXPECT_EQ(rows(s).size(), 1);
    }

    // A file too large to be an exchange file is not read; a failure inside the insert
    // keeps no row.
    if (edition() == EditionKind::Standalone) {
        import(s, QByteArray(MaxImportBytes + 8 + 16, 'x'));
        // The file is 24 bytes over MaxImportBytes and is refused, with a message naming the 64MB
        // limit.
        ASSERT_EQ(s.state.messages.texts().size(), 1);
        EXPECT_TRUE(s.state.messages.lastText().contains(QStringLiteral("64MB")));
        // Removes the large file so that it does not stay in the session.
        QFile::remove(s.state.root.file(QStringLiteral("in/a.BL")));

        // A SQLite trigger aborts every insert with 'forced'. The message carries that text, no
        // row is kept, and the trigger is then dropped.
        execSql(s.db(), QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'forced'); END")
                            .arg(kind().table));
        import(s, good);
        EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("连接服务器失败，错误原因：forced")});
        EXPECT_EQ(rows(s).size(), 1);
        execSql(s.db(), QStringLiteral("DROP TRIGGER refuse"));
    }
    // A missing schema.
    QFile::remove(ProgramFolder() + QStringLiteral("sys/") + kind().list.importSchema);
    import(s, good);
    // With the import schema deleted from the program's sys folder, the import fails with the
    // server-failure prefix and writes nothing.
    ASSERT_EQ(s.state.messages.texts().size(), 1);
    EXPECT_TRUE(s.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    EXPECT_EQ(rows(s).size(), 1);

    EXPECT_EQ(filesIn(UserFolderPath(QStringLiteral("导出文件"))), exported);
    EXPECT_TRUE(filesIn(temp).isEmpty());
    EXPECT_EQ(s.names().size(), 1);
    qunsetenv("TMPDIR");
    RegisterRecordImporter({});
}
