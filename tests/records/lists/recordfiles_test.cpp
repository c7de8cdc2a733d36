// The record files of the lists with their real writers: the record XML document, the
// exchange file, the XML and JSON exports, against golden files and from each list.
#include "list_fixture.h"

#include "records/editors/recordstore.h"
#include "records/lists/recordfiles.h"

#include "core/aescipher.h"
#include "core/gbk.h"
#include "platform/xml/recordxml.h"
#include "services/systeminfo.h"

#include "support/library_messages.h"
#include "support/scripted_file_dialogs.h"

#include "core/textfile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlField>
#include <QtEndian>

#include <iconv.h>

#include <map>
#include <set>

using namespace bilu;
using test::ListSession;
using test::Row;

namespace {

// Parameterised by kind and edition, and every helper reads GetParam(), so each test body runs
// once for every pairing that the instantiating macro supplies.
class RecordFiles : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    const KindDescription &kind() const { return GetParam().kind(); }
    EditionKind edition() const { return GetParam().edition; }
    bool networkInquiry() const { return test::isNetworkInquiry(GetParam()); }
    // The order of xmlFields is the order in which the document's elements must come back when the
    // XML is read again.
    QList<RecordField> xmlFields() const { return kind().list.xmlFields[edition()]; }
    QList<RecordField> jsonFields() const { return kind().list.jsonFields[edition()]; }

    // Stores the fixture record: every column the list writes holds its own name in lower
    // case, except the values that test the forms. Its id.
    QString addFixture(const ListSession &s) const
    {
        // These values exercise the writers: markup and quote characters in AJMC, leading blanks
        // in BLMC, a blank-only THDD, a CRLF in THNR and a character outside the BMP in THDX_JTZZ.
        // The date columns are null, so they must export as empty text.
        const QHash<QString, QVariant> special = {
            {QStringLiteral("AJMC"), QStringLiteral("a<b & \"c\" \\d")},
            {QStringLiteral("BLBH"), QStringLiteral("X3201202405060001")},
            {QStringLiteral("BLMC"), QStringLiteral("  询问笔录")},
            {QStringLiteral("THDD"), QStringLiteral(" \t ")},
            {QStringLiteral("THCS"), QStringLiteral("1")},
            {QStringLiteral("THDX_XM"), QStringLiteral("张镕")},
            {QStringLiteral("THDX_JTZZ"), QStringLiteral("路\U00020000号 ")},
            {QStringLiteral("THNR"), QStringLiteral("问：你好？\r\n答：好。")},
            {QStringLiteral("THKSSJ"), QVariant()},
            {QStringLiteral("THJSSJ"), QVariant()},
            {QStringLiteral("THDX_CSRQ"), QVariant()},
            {QStringLiteral("THDX_RDSJ"), QVariant()},
            {QStringLiteral("THDX_GZSJ"), QVariant()}};
        // The set drops any column named in both the XML and JSON lists, so each column is
        // inserted only once. It also sorts them, so the INSERT has the same column order on every
        // run.
        std::set<QString> columns;
        for (const RecordField &f : xmlFields() + jsonFields())
            columns.insert(f.column);
        // YHBH is in neither field list, so it is set here to "admin", ahead of the exported
        // columns.
        QStringList names{QStringLiteral("YHBH")};
        QVariantList values{QStringLiteral("admin")};
        for (const QString &c : columns) {
            names << c;
            // A column without a special value holds its own name in lower case; a column THDX_XB,
            // for example, would hold "thdx_xb".
            values << (special.contains(c) ? special.value(c) : QVariant(c.toLower()));
        }
        // One "?" is built per name, so the values bind in the same order in which the names were
        // appended.
        execSql(s.db(),
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(kind().table, names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                values);
        // The record is looked up by its BLMC text, leading blanks included.
        return s.idOf(QStringLiteral("  询问笔录"));
    }

    QSqlRecord fetch(const ListSession &s, const QString &id) const
    {
        // A missing record fails the expectation but still returns an empty QSqlRecord, so the
        // test goes on and reports its later mismatches too.
        const std::optional<QSqlRecord> record = RecordStore(kind(), s.db(), edition()).fetch(id);
        EXPECT_TRUE(record.has_value());
        return record.value_or(QSqlRecord());
    }

    // Compares with a reviewed file of tests/records/lists/golden; BILU_UPDATE_GOLDEN=1
    // writes it.
    void expectGolden(const QByteArray &bytes, const QString &extension) const
    {
        // The name joins the kind key, the edition name and the extension. An extension of
        // "export.xml" therefore gives "<key>_<edition>.export.xml".
        const QString path = QStringLiteral(BILU_LISTS_GOLDEN_DIR "/") + kind().key + u'_'
                             + test::editionName(edition()) + u'.' + extension;
        QFile file(path);
        // In update mode the bytes are written and nothing is compared, so the run passes whatever
        // the writer produced, and the new file has to be reviewed by hand.
        if (qEnvironmentVariableIsSet("BILU_UPDATE_GOLDEN")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            return;
        }
        // An ASSERT inside a void helper only returns from this helper; the calling test carries
        // on.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing " << path.toStdString()
                                                    << "; run with BILU_UPDATE_GOLDEN=1 and review it";
        EXPECT_EQ(bytes, file.readAll()) << path.toStdString();
    }
};
// Instantiates RecordFiles over the kind and edition pairs that BILU_EDITOR_KINDS supplies.
BILU_EDITOR_KINDS(RecordFiles);

// The documents of every list kind.
class RecordDocuments : public RecordFiles
{
};
// RecordDocuments adds no members. It lets the same fixture be instantiated a second time, over
// the pairs that BILU_LIST_KINDS supplies.
BILU_LIST_KINDS(RecordDocuments);

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a leftover dot-file in a folder that should be empty still
    // fails the check.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST_P(RecordDocuments, DocumentJsonAndExchangeFileOfTheFixtureRecord)
{
    ListSession s(kind(), edition());
    const QSqlRecord record = fetch(s, addFixture(s));

    const QByteArray xml = RecordXmlDocument(kind(), edition(), record);
    expectGolden(xml, QStringLiteral("xml"));
    // libxml2 reads every value back as the forms made it: blank-only empty, the rest
    // untrimmed.
    const XmlElements read = ReadRecordXml(xml);
    // The reader must return exactly one element per XML field, in list order. Each text must
    // equal what RecordFieldText gives for that field, so the writer and the reader agree on
    // trimming and date forms.
    ASSERT_EQ(read.size(), xmlFields().size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].first, xmlFields()[i].name);
        EXPECT_EQ(read[i].second, RecordFieldText(record, xmlFields()[i])) << read[i].first.toStdString();
    }
    // Two values are also checked against literals, so an escaping fault shared by the writer and
    // RecordFieldText would still show. These are the "<", "&", quotes and backslash in AJMC and
    // the leading blanks in BLMC.
    for (const auto &[name, text] : read) {
        if (name == QLatin1String("AJMC")) {
            EXPECT_EQ(text, QStringLiteral("a<b & \"c\" \\d"));
        }
        if (name == QLatin1String("BLMC")) {
            EXPECT_EQ(text, QStringLiteral("  询问笔录"));
        }
    }

    // The XML export: the exchange file's envelope around its own order, where it has one.
    const QByteArray xmlExport = DecryptBytesAES(RecordXmlExportBytes(kind(), edition(), record), QStringLiteral("tovkal"));
    // A list with no export order of its own must export the plain document byte for byte; any
    // other list gets a golden file of its own.
    if (kind().list.xmlExportFields[edition()].isEmpty()) {
        EXPECT_EQ(xmlExport, xml);
    } else {
        expectGolden(xmlExport, QStringLiteral("export.xml"));
    }

    // The exchange file: the length, then the document in whole enciphered blocks.
    const QByteArray exchange = RecordExchangeBytes(kind(), edition(), record);
    // The file is an 8-byte header followed by the document padded up to whole 16-byte blocks. A
    // 100-byte document gives (100 + 15) / 16 * 16 = 112 bytes of blocks, so 120 bytes in all.
    EXPECT_EQ(exchange.size(), 8 + (xml.size() + 15) / 16 * 16);
    // The header holds the unpadded document length as a little-endian 64-bit integer, so a reader
    // can strip the padding.
    EXPECT_EQ(qFromLittleEndian<qint64>(exchange.constData()), xml.size());
    EXPECT_EQ(DecryptBytesAES(exchange, QStringLiteral("tovkal"), 0), xml);
    // The exchange writer uses the password in SystemInfo at the time of the call: after this
    // assignment a new file deciphers with "qwerty".
    SystemInfo().ExchangePassword = QStringLiteral("qwerty");
    EXPECT_EQ(DecryptBytesAES(RecordExchangeBytes(kind(), edition(), record), QStringLiteral("qwerty"), 0), xml);

    // Kinds with no JSON fields write no JSON, so their test ends here.
    if (jsonFields().isEmpty())
        return;
    const QByteArray json = RecordJsonBytes(kind(), edition(), record);
    expectGolden(json, QStringLiteral("json"));
    // The body is a single line: the only '\n' is the one in the closing CRLF.
    EXPECT_TRUE(json.endsWith("}\r\n"));
    EXPECT_EQ(json.count('\n'), 1);
    // The bytes are GBK while QJsonDocument::fromJson reads UTF-8, so they are decoded and
    // re-encoded before parsing. The members sit under a "record" object.
    const QJsonObject members = QJsonDocument::fromJson(Gbk::decode(json).toUtf8()).object().value(QStringLiteral("record")).toObject();
    // The JSON must hold exactly one member per JSON field, each equal to that field's
    // RecordFieldText.
    ASSERT_EQ(members.size(), jsonFields().size());
    for (const RecordField &f : jsonFields())
        EXPECT_EQ(members.value(f.name).toString(), RecordFieldText(record, f)) << f.name.toStdString();
}

// An export that meets a stored time it cannot read tells the officer, in Chinese, which
// field holds what (message 26) and writes nothing; the English detail goes to the log.
// SQLite keeps any text; MariaDB keeps a zero date, which the driver cannot read.
TEST_P(RecordDocuments, AStoredTimeThatDoesNotParseIsNamedInChinese)
{
    // Maps each table to the Chinese word that the failure message must use for its THKSSJ field.
    const std::map<QString, const char *> words = {{QStringLiteral("BLXX"), "询问开始时间"},
                                                   {QStringLiteral("BLXX_CSBL"), "陈述开始时间"},
                                                   {QStringLiteral("BLXX_JCBL"), "检查开始时间"},
                                                   {QStringLiteral("BLXX_KYBL"), "勘验开始时间"},
                                                   {QStringLiteral("BLXX_TZBL"), "听证开始时间"}};
    ListSession s(kind(), edition());
    test::ScriptedFileDialogs dialogs;
    RegisterRecordFileCommands();
    s.add(Row{QStringLiteral("笔录")});
    // The engine decides the bad value. The network edition stores a zero datetime that the
    // MariaDB driver cannot read. The standalone edition stores text naming a day that February
    // does not have.
    const bool network = edition() == EditionKind::Network;
    execSql(s.db(), QStringLiteral("UPDATE %1 SET THKSSJ = ?").arg(kind().table),
            {network ? QStringLiteral("0000-00-00 00:00:00") : QStringLiteral("2024-02-30 08:00")});
    RecordListWindow *list = s.open();
    s.clickRow(0);
    const QString word = QString::fromUtf8(words.at(kind().table));
    // A zero date reaches the code with no text to quote, so the network message names only the
    // field. The standalone message also quotes the stored text.
    const QString told = network ? word + QStringLiteral("不是有效的日期") : word + QStringLiteral("“2024-02-30 08:00”不是有效的日期");
    const QString out = s.state.root.file(QStringLiteral("out"));
    QDir().mkpath(out);
    int tried = 0;
    // Buttons that a list lacks are skipped, and tried counts the ones that ran; the check after
    // the loop requires at least one.
    for (const char *button : {"btnEXPBL", "btnExpXML", "btnExpJSON"}) {
        if (!list->button(QLatin1String(button)))
            continue;
        ++tried;
        s.state.messages.clear();
        test::LogCapture log;
        // Each button is given its own target name, so a file written by any of them would show up
        // in the folder check.
        dialogs.choose(out + u'/' + QLatin1String(button));
        s.click(button);
        EXPECT_EQ(s.state.messages.texts(), QStringList{QStringLiteral("连接服务器失败，错误原因：") + told}) << button;
        // The shown text must hold no Latin words; the English detail is checked only in the log.
        EXPECT_TRUE(test::LatinWords(s.state.messages.lastText()).isEmpty()) << button;
        EXPECT_TRUE(log.text().contains(QStringLiteral("is not a valid date"))) << button;
    }
    EXPECT_GT(tried, 0);
    // None of the exports left a file behind.
    EXPECT_TRUE(filesIn(out).isEmpty());
    // Unregisters the three writers and clears the importer, so that later tests start without
    // them.
    for (const char *id : {"bl", "xml", "json"})
        UnregisterRecordWriter(QLatin1String(id));
    RegisterRecordImporter({});
}

// The word a message calls a field: its own, the editor's caption, else its name.
TEST(RecordFieldWord, OwnWordCaptionOrName)
{
    // Looks a field up by name in the network XML and JSON lists; an unknown name yields a default
    // RecordField.
    const auto field = [](const KindDescription &kind, const char *name) {
        for (const RecordField &f : kind.list.xmlFields.network + kind.list.jsonFields.network) {
            if (f.name == QLatin1String(name))
                return f;
        }
        return RecordField{};
    };
    // The last case expects the bare column name, the fallback when a field has neither a word of
    // its own nor a caption.
    const struct
    {
        const KindDescription &kind;
        RecordField field;
        const char *word;
    } cases[] = {{InquiryKind(), field(InquiryKind(), "THJSSJ"), "询问结束时间"},
                 {SurveyKind(), field(SurveyKind(), "THKSSJ"), "勘验开始时间"},
                 {InspectionKind(), field(InspectionKind(), "THDX_CSRQ"), "出生日期"},
                 {InquiryKind(), field(InquiryKind(), "THDX_RDSJ"), "入党时间"},
                 {InquiryKind(), field(InquiryKind(), "QTCYRY"), "其他人员"},
                 {InquiryKind(), field(InquiryKind(), "THDX_GZLL"), "THDX_GZLL"}};
    for (const auto &c : cases)
        EXPECT_EQ(RecordFieldWord(c.kind, c.field), QString::fromUtf8(c.word)) << c.field.name.toStdString();
}

TEST(RecordFieldText, FormsOfDatesTextsAndMissingColumns)
{
    QSqlRecord record;
    // Each field takes its type from its value's meta type, so an empty QDateTime QVariant makes a
    // null date-time field.
    const auto add = [&](const char *name, const QVariant &value) {
        QSqlField field(QLatin1String(name), value.metaType());
        field.setValue(value);
        record.append(field);
    };
    // T1 is a native date-time and T2 the same moment as text; both must format as "2024-03-05
    // 08:07:09". D1 and D2 do the same for dates.
    add("T1", QDateTime(QDate(2024, 3, 5), QTime(8, 7, 9)));
    add("T2", QStringLiteral("2024-03-05 08:07:09")); // as SQLite returns it
    add("T3", QVariant(QMetaType(QMetaType::QDateTime)));
    add("D1", QDate(1980, 7, 1));
    add("D2", QStringLiteral("1980-07-01"));
    add("D3", QStringLiteral("不是日期"));
    add("N", 7);
    add("S", QStringLiteral("\r\n "));
    using F = RecordField::Form;
    // The null T3 and the blank-only S both give empty text, and the integer in N is formatted as
    // "7".
    const struct
    {
        const char *column;
        F form;
        const char *text;
    } cases[] = {{"T1", F::DateTime, "2024-03-05 08:07:09"}, {"T2", F::DateTime, "2024-03-05 08:07:09"},
                 {"T3", F::DateTime, ""},                    {"D1", F::Date, "1980-07-01"},
                 {"D2", F::Date, "1980-07-01"},              {"N", F::Text, "7"},
                 {"S", F::Text, ""}};
    for (const auto &c : cases) {
        const QString column = QLatin1String(c.column);
        EXPECT_EQ(RecordFieldText(record, {column, column, c.form}), QString::fromUtf8(c.text)) << c.column;
    }

    // What fails is said in Chinese, naming the field; the English detail is logged.
    add("T4", QDateTime(QDate(), QTime(0, 0)));   // a zero date as the MariaDB driver gives it
    // With a word given, the message names the word and quotes the stored text, as in the D3 case.
    // With an empty word, the column name T4 stands in. A missing column has a message of its own.
    const struct
    {
        RecordField field;
        const char *word;
        const char *told;
        const char *logged;
    } failures[] = {{{QStringLiteral("D3"), QStringLiteral("D3"), F::Date}, "出生日期", "出生日期“不是日期”不是有效的日期",
                     "'不是日期' is not a valid date"},
                    {{QStringLiteral("T4"), QStringLiteral("T4"), F::DateTime}, "", "T4不是有效的日期", "is not a valid date"},
                    {{QStringLiteral("X"), QStringLiteral("X"), F::Text}, "", "笔录没有“X”字段", "Field 'X' not found"}};
    for (const auto &f : failures) {
        test::LogCapture log;
        try {
            RecordFieldText(record, f.field, QString::fromUtf8(f.word));
            // This line is reached only if no Error was thrown, which is itself a failure.
            ADD_FAILURE() << f.told;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(f.told));
            EXPECT_TRUE(log.text().contains(QString::fromUtf8(f.logged))) << log.text().toStdString();
        }
    }
}

// The JSON export is read by programs that know GBK alone (Windows' code page 936): a
// character whose GB18030 bytes they do not know travels as a \\u escape.
TEST(RecordJson, CharactersGbkReadersDoNotKnowAreEscaped)
{
    // The euro sign has no GBK code and U+20000 lies outside the BMP; the other characters are
    // written as GBK bytes.
    const QString text = QStringLiteral("价格€，镕\U00020000");
    QSqlRecord record;
    for (const RecordField &f : InquiryKind().list.jsonFields[EditionKind::Standalone]) {
        QSqlField field(f.column, QMetaType(QMetaType::QString));
        // Only Text-form fields carry the string; the rest stay null, so no date conversion can
        // fail.
        field.setValue(f.form == RecordField::Form::Text ? QVariant(text) : QVariant());
        record.append(field);
    }
    const QByteArray json = RecordJsonBytes(InquiryKind(), EditionKind::Standalone, record);
    EXPECT_TRUE(json.contains("\\u20ac")) << json.toStdString();
    // A character outside the BMP is escaped as a UTF-16 surrogate pair.
    EXPECT_TRUE(json.contains("\\ud840\\udc00"));
    // Characters that GBK knows, 镕 included, stay as raw GBK bytes, with the escape between them.
    EXPECT_TRUE(json.contains(Gbk::encode(u"价格") + "\\u20ac" + Gbk::encode(u"，镕")));

    // Code page 936 reads every byte.
    iconv_t cp936 = iconv_open("UTF-8", "CP936");
    // iconv_open returns (iconv_t)-1 when it cannot provide the conversion.
    ASSERT_NE(cp936, reinterpret_cast<iconv_t>(-1));
    QByteArray in = json;
    // Four output bytes per input byte is ample, because a two-byte GBK character becomes at most
    // three UTF-8 bytes.
    QByteArray out(json.size() * 4, Qt::Uninitialized);
    char *inPtr = in.data();
    char *outPtr = out.data();
    size_t inLeft = size_t(in.size());
    size_t outLeft = size_t(out.size());
    // iconv returns (size_t)-1 at the first sequence it cannot convert. inLeft then shows how far
    // it got, and the message reports that as an offset.
    const size_t converted = iconv(cp936, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cp936);
    ASSERT_NE(converted, size_t(-1)) << "a byte code page 936 does not know at " << (in.size() - qsizetype(inLeft));
    // Cuts off the unused tail, so only the converted UTF-8 reaches the parser.
    out.truncate(out.size() - qsizetype(outLeft));
    const QJsonObject members = QJsonDocument::fromJson(out).object().value(QStringLiteral("record")).toObject();
    // Once the escapes are parsed, the first JSON field gives back the original text.
    EXPECT_EQ(members.value(InquiryKind().list.jsonFields[EditionKind::Standalone].first().name).toString(), text);
}

TEST_P(RecordFiles, ExportsFromTheList)
{
    ListSession s(kind(), edition());
    test::ScriptedFileDialogs dialogs;
    RegisterRecordFileCommands();
    const QString temp = s.state.root.file(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    // TMPDIR is pointed at a folder inside the session, so the test can later check that no export
    // left temp files. The old value, or its absence, is restored at the end.
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toLocal8Bit());

    // No row: each export's own refusal.
    RecordListWindow *list = s.open();
    // The network inquiry list words its refusal differently from the other lists.
    const QString noRecord = networkInquiry() ? QStringLiteral("请选择谈话记录！") : QStringLiteral("请选择笔录记录！");
    for (const auto &[button, text] : {std::pair{"btnEXPBL", QStringLiteral("请选择笔录！")}, std::pair{"btnExpXML", noRecord},
                                       std::pair{"btnExpJSON", noRecord}}) {
        s.state.messages.clear();
        // The buttons stay enabled with no selection. The refusal comes as a message, and no file
        // dialog is asked for.
        ASSERT_TRUE(list->button(QLatin1String(button))->isEnabled());
        s.click(button);
        EXPECT_EQ(s.state.messages.texts(), QStringList{text}) << button;
    }
    EXPECT_TRUE(dialogs.requests().isEmpty());

    s.add(Row{QStringLiteral("询问笔录"), QStringLiteral("张三"), QStringLiteral("2024-03-05 08:07:09")});
    // Gives the row a birth date, so that a Date-form field has a value to export.
    execSql(s.db(), QStringLiteral("UPDATE %1 SET THDX_CSRQ = ?").arg(kind().table), {QStringLiteral("1980-07-01")});
    // Runs the search again, so the list shows the new row before it is clicked.
    s.search();
    s.clickRow(0);
    const QSqlRecord record = fetch(s, s.idOf(QStringLiteral("询问笔录")));
    const QString out = s.state.root.file(QStringLiteral("out"));
    QDir().mkpath(out);

    // The exchange file, over an existing file; "导出成功" except on the network inquiry list.
    const QString bl = out + QStringLiteral("/a.BL");
    // The target already exists with other content; the byte comparison below shows that the
    // export replaces it whole.
    WriteWholeFile(bl, "old");
    s.state.messages.clear();
    dialogs.choose(bl);
    s.click("btnEXPBL");
    // The proposed name joins the BLMC text, the person and a timestamp, with the BL extension.
    EXPECT_EQ(dialogs.requests().last().fileName, QStringLiteral("询问笔录-张三20240506093015.BL"));
    const QByteArray exchange = ReadFileBytes(bl).value_or(QByteArray());
    EXPECT_EQ(exchange, RecordExchangeBytes(kind(), edition(), record));
    // The file deciphers with "tovkal" to a document in which times are formatted and the null end
    // time is empty.
    const XmlElements document = ReadRecordXml(DecryptBytesAES(exchange, QStringLiteral("tovkal")));
    const auto value = [&](const char *name) {
        for (const auto &[element, text] : document) {
            if (element == QLatin1String(name))
                return text;
        }
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(value("THKSSJ"), QStringLiteral("2024-03-05 08:07:09"));
    EXPECT_EQ(value("THJSSJ"), QString());
    EXPECT_EQ(value("THDX_CSRQ"), QStringLiteral("1980-07-01"));
    EXPECT_EQ(value("THNR"), QStringLiteral("问：你好？\r\n答：好。"));
    EXPECT_EQ(s.state.messages.texts(), networkInquiry() ? QStringList() : QStringList{QStringLiteral("导出成功")});

    // The hidden XML export: the same bytes under its name; the JSON export; no message.
    s.state.messages.clear();
    const QString xml = out + QStringLiteral("/a.xml");
    dialogs.choose(xml);
    s.click("btnExpXML");
    EXPECT_EQ(dialogs.requests().last().fileName, QStringLiteral("询问笔录-张三20240506093015.xml"));
    EXPECT_EQ(dialogs.requests().last().filter, QStringLiteral("文件(*.xml *.XML)"));
    // The hidden XML export writes exactly the same bytes as the exchange file.
    EXPECT_EQ(ReadFileBytes(xml), exchange);
    const QString json = out + QStringLiteral("/a.json");
    dialogs.choose(json);
    s.click("btnExpJSON");
    EXPECT_EQ(dialogs.requests().last().fileName, QStringLiteral("询问笔录-张三20240506093015.json"));
    EXPECT_EQ(dialogs.requests().last().filter, QStringLiteral("文件(*.json)"));
    const QByteArray jsonBytes = ReadFileBytes(json).value_or(QByteArray());
    EXPECT_EQ(jsonBytes, RecordJsonBytes(kind(), edition(), record));
    // The JSON is compact, with no blanks after separators, and a null time becomes an empty
    // string.
    EXPECT_TRUE(jsonBytes.contains("\"THKSSJ\":\"2024-03-05 08:07:09\",\"THJSSJ\":\"\""));
    EXPECT_TRUE(s.state.messages.shown().isEmpty());

    // A target that cannot be made: message 26, no file, no success message.
    const QString blocked = out + QStringLiteral("/a.BL/b");
    for (const char *button : {"btnEXPBL", "btnExpXML", "btnExpJSON"}) {
        s.state.messages.clear();
        dialogs.choose(blocked + QLatin1String(button));
        s.click(button);
        ASSERT_EQ(s.state.messages.texts().size(), 1) << button;
        EXPECT_TRUE(s.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因："))) << button;
    }
    // Only the three successful exports remain. The user's export folder and the temp folder stay
    // empty.
    EXPECT_EQ(filesIn(out), (QStringList{"a.BL", "a.json", "a.xml"}));
    EXPECT_TRUE(filesIn(UserFolderPath(QStringLiteral("导出文件"))).isEmpty());
    EXPECT_TRUE(filesIn(temp).isEmpty());

    if (hadTemp)
        qputenv("TMPDIR", oldTemp);
    else
        qunsetenv("TMPDIR");
    // Unregisters the writers and clears the importer, so that later tests start without them.
    for (const char *id : {"bl", "xml", "json"})
        UnregisterRecordWriter(QLatin1String(id));
    RegisterRecordImporter({});
}
