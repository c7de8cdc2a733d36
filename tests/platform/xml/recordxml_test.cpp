/*
 * Tests the record XML layer: RecordXmlBytes turns an ordered list of element name and value pairs
 * into a document labelled GB2312, ReadRecordXml parses such bytes back into the same list, and
 * ReadCheckedRecordXml also checks the document against an XML schema. Failures come in two kinds
 * that the tests tell apart by catch order: XmlRefused for input that is no acceptable document or
 * that the schema rejects, and any other XmlError for failures such as undecodable bytes or a
 * broken schema. The last test also pins the exact Chinese messages and requires the parser's own
 * text to reach the log.
 */
#include "platform/xml/recordxml.h"

#include "core/gbk.h"
#include "support/library_messages.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bilu;

TEST(RecordXml, BytesAsPeersReadThemAndBackUnchanged)
{
    // Markup, CR LF, a blank-only value, a character of GBK but not GB2312 (镕) and one
    // outside GBK: references where GB2312 has no bytes, raw GB2312 bytes otherwise.
    const XmlElements elements = {{QStringLiteral("A"), QStringLiteral(" a<b&c\"d'\\ ")},
                                  {QStringLiteral("B"), QString()},
                                  {QStringLiteral("C"), QStringLiteral("问：一\r\n答：二")},
                                  {QStringLiteral("D"), QStringLiteral("镕\U00020000") + QChar(0x20AC)},
                                  {QStringLiteral("E"), QStringLiteral("   ")}};
    // Only < and & are escaped; quotes, apostrophes and backslashes stay raw. An empty value is
    // written as a self-closing element. The CR becomes &#13; so that a reader's line-end
    // normalisation cannot turn CR LF into LF. Characters GB2312 cannot encode become decimal
    // references.
    const QByteArray bytes = RecordXmlBytes(elements);
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<Record><A> a&lt;b&amp;c\"d'\\ </A><B/><C>"
                                + Gbk::encode(u"问：一") + "&#13;\n" + Gbk::encode(u"答：二")
                                + "</C><D>&#38229;&#131072;&#8364;</D><E>   </E></Record>\n";
    EXPECT_EQ(bytes, expected);
    // Reading back must give the identical list, so the edge spaces, the blank-only value and the
    // CR all survive the round trip.
    EXPECT_EQ(ReadRecordXml(bytes), elements);

    // A character no XML file can hold is refused, not written into a file no reader takes.
    EXPECT_THROW(RecordXmlBytes({{QStringLiteral("A"), QStringLiteral("a\x01b")}}), XmlError);
}

TEST(RecordXml, ReadsGbkBytesUnderTheGb2312LabelAndRefusesWhatIsNoDocument)
{
    // Other programs write characters outside GB2312 as raw GBK bytes.
    const QByteArray gbk = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Record><X>" + Gbk::encode(u"镕") + "</X><Y/></Record>";
    // Raw GBK bytes under a GB2312 label decode as GBK, and an empty element reads as an empty
    // value rather than being dropped.
    EXPECT_EQ(ReadRecordXml(gbk), (XmlElements{{QStringLiteral("X"), QStringLiteral("镕")}, {QStringLiteral("Y"), QString()}}));
    // Empty input, a mismatched end tag and binary bytes each throw.
    for (const QByteArray &bad : {QByteArray(), QByteArray("<Record><X></Record>"), QByteArray("\x01\x02\x03", 3)})
        EXPECT_THROW(ReadRecordXml(bad), XmlError) << bad.toStdString();
}

TEST(RecordXml, UntrustedDocumentsAndTheSchemaCheck)
{
    // A DOCTYPE is refused before anything is read: no entity reaches a value.
    const QByteArray entity = "<?xml version=\"1.0\"?><!DOCTYPE Record [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                              "<Record><A>&x;</A></Record>";
    // The DOCTYPE with an external entity must throw XmlRefused, so the entity's text never ends
    // up in A.
    EXPECT_THROW(ReadRecordXml(entity), XmlRefused);

    // The schema requires A and then D, in that order, with D either empty or in a dddd-dd-dd
    // pattern.
    const QByteArray schema = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Record\">"
                              "<xs:complexType><xs:sequence><xs:element name=\"A\" type=\"xs:string\"/>"
                              "<xs:element name=\"D\"><xs:simpleType><xs:restriction base=\"xs:string\">"
                              "<xs:pattern value=\"(\\d{4}-\\d{2}-\\d{2})?\"/></xs:restriction></xs:simpleType>"
                              "</xs:element></xs:sequence></xs:complexType></xs:element></xs:schema>";
    const XmlElements good = {{QStringLiteral("A"), QStringLiteral(" x ")}, {QStringLiteral("D"), QStringLiteral("2024-03-05")}};
    EXPECT_EQ(ReadCheckedRecordXml(RecordXmlBytes(good), schema), good);
    // A badly formatted D, A and D out of order, and a missing D must each be XmlRefused with a
    // non-empty message.
    for (const XmlElements &bad : {XmlElements{{QStringLiteral("A"), QString()}, {QStringLiteral("D"), QStringLiteral("5.3.2024")}},
                                   XmlElements{{QStringLiteral("D"), QString()}, {QStringLiteral("A"), QString()}},
                                   XmlElements{{QStringLiteral("A"), QString()}}}) {
        try {
            ReadCheckedRecordXml(RecordXmlBytes(bad), schema);
            ADD_FAILURE() << "accepted";
        } catch (const XmlRefused &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // The checked reader refuses a DOCTYPE too, whatever the schema allows.
    EXPECT_THROW(ReadCheckedRecordXml(entity, schema), XmlRefused);
    // A truncated schema must throw an XmlError that is not an XmlRefused, so a broken schema is
    // never blamed on the document.
    try {
        ReadCheckedRecordXml(RecordXmlBytes(good), "<xs:schema");
        ADD_FAILURE() << "a broken schema was used";
    } catch (const XmlRefused &) {
        ADD_FAILURE() << "a broken schema refused the document";
    } catch (const XmlError &) {
    }
}

// A document is read in the encoding it declares; bytes that do not decode under it are
// refused as a failure (not as a document the schema refuses), while bytes that are no
// document at all stay refused as such.
TEST(RecordXml, DecodesByTheDeclaredEncoding)
{
    // The name mixes GB2312 characters with 镕, the euro sign and a character beyond the BMP, so
    // every decoding path is tested.
    const QString name = QStringLiteral("笔录镕€\U00020000");
    const auto document = [](const QByteArray &declaration, const QByteArray &text) {
        return declaration + "<Record><X>" + text + "</X></Record>";
    };
    const QByteArray utf8 = name.toUtf8();
    const QByteArray gb = Gbk::encode(name);
    const struct
    {
        const char *what;
        QByteArray bytes;
    } read[] = {
        {"UTF-8", document("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", utf8)},
        {"utf-8 in single quotes", document("<?xml version='1.0' encoding='utf-8' standalone='yes'?>", utf8)},
        {"no declaration", document(QByteArray(), utf8)},
        {"a declaration without encoding", document("<?xml version=\"1.0\"?>", utf8)},
        {"a byte order mark", document("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>", utf8)},
        {"GB2312", document("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n", gb)},
        {"GBK", document("<?xml version=\"1.0\" encoding=\"gbk\"?>\n", gb)},
        {"GB18030", document("<?xml version=\"1.0\" encoding=\"GB18030\"?>\n", gb)},
    };
    // UTF-8 read with or without a declaration or BOM, and gb read under any of the three GB
    // labels, must yield the same single X element.
    for (const auto &c : read)
        EXPECT_EQ(ReadRecordXml(c.bytes), (XmlElements{{QStringLiteral("X"), name}})) << c.what;

    const struct
    {
        const char *what;
        QByteArray bytes;
        QString says;
    } refused[] = {
        {"GBK bytes declared UTF-8", document("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", gb), QStringLiteral("UTF-8")},
        {"GBK bytes without a declaration", document(QByteArray(), gb), QStringLiteral("UTF-8")},
        {"no GB18030 bytes declared GB2312", document("<?xml version=\"1.0\" encoding=\"GB2312\"?>", "\x80\xFF"),
         QStringLiteral("GB2312")},
        {"an encoding this program does not read", document("<?xml version=\"1.0\" encoding=\"Big5\"?>", "abc"),
         QStringLiteral("Big5")},
    };
    // Each case must be an XmlError that is not an XmlRefused, and its message must name the
    // encoding it was read under.
    for (const auto &c : refused) {
        try {
            ReadRecordXml(c.bytes);
            ADD_FAILURE() << c.what << ": read";
        } catch (const XmlRefused &e) {
            ADD_FAILURE() << c.what << ": refused as no document: " << e.message().toStdString();
        } catch (const XmlError &e) {
            EXPECT_TRUE(e.message().contains(c.says)) << c.what << ": " << e.message().toStdString();
        }
    }
    // Bytes that decode under no declaration and form no document either.
    EXPECT_THROW(ReadRecordXml(QByteArray("\x80\xFF<Record", 9)), XmlRefused);
}

// What the officer reads of a refused document is Chinese and names the line or the
// element; libxml2's own words go to the log.
TEST(RecordXml, RefusalsReadInChineseAndLibxmlsWordsGoToTheLog)
{
    // THDX_XM is limited to three characters, so the four-character value in the cases below
    // breaks the schema.
    const QByteArray schema = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Record\">"
                              "<xs:complexType><xs:sequence><xs:element name=\"THDX_XM\"><xs:simpleType>"
                              "<xs:restriction base=\"xs:string\"><xs:maxLength value=\"3\"/></xs:restriction>"
                              "</xs:simpleType></xs:element></xs:sequence></xs:complexType></xs:element></xs:schema>";
    // Over the parser's limit for one text node (10 MB): libxml2 ends with "Extra content".
    const QByteArray huge = "<?xml version=\"1.0\"?>\n<Record>\n<THDX_XM>" + QByteArray(11 * 1000 * 1000, 'a')
                            + "</THDX_XM></Record>";
    // Each case pairs a read that must fail with the exact message the user is shown.
    const struct
    {
        const char *what;
        std::function<void()> read;
        QString message;
    } cases[] = {
        {"a broken element", [] { ReadRecordXml("<?xml version=\"1.0\"?>\n<Record>\n<A></B></Record>"); },
         QStringLiteral("文件不是有效的XML文档，第3行有误")},
        {"an over-long text", [&] { ReadRecordXml(huge); }, QStringLiteral("文件不是有效的XML文档，第3行有误")},
        {"a value the schema refuses",
         [&] { ReadCheckedRecordXml(RecordXmlBytes({{QStringLiteral("THDX_XM"), QStringLiteral("张三丰是")}}), schema); },
         QStringLiteral("文件中“THDX_XM”的内容不符合要求，不能导入")},
        {"an element missing", [&] { ReadCheckedRecordXml(RecordXmlBytes({}), schema); },
         QStringLiteral("文件的内容不符合导入格式，不能导入")},
        {"a broken schema", [] { ReadCheckedRecordXml(RecordXmlBytes({{QStringLiteral("A"), QString()}}), "<xs:schema"); },
         QStringLiteral("导入格式说明文件（XML架构）已损坏，无法检查文件")},
    };
    // Each case gets its own log capture, so "nothing logged" refers to that case alone.
    for (const auto &c : cases) {
        test::LogCapture log;
        try {
            c.read();
            ADD_FAILURE() << c.what << ": read";
        } catch (const XmlError &e) {
            EXPECT_EQ(e.message(), c.message) << c.what << ": " << e.message().toStdString();
            // The message may contain the element name but no other Latin-script words, which
            // keeps libxml2's English text out of it.
            EXPECT_TRUE(test::LatinWords(e.message(), {QStringLiteral("THDX_XM")}).isEmpty()) << c.what;
            // libxml2's own description must appear in the log instead.
            EXPECT_FALSE(log.text().trimmed().isEmpty()) << c.what << ": nothing logged";
        }
    }
}
