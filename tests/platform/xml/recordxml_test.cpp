#include "platform/xml/recordxml.h"

#include "core/gbk.h"

#include <gtest/gtest.h>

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
    const QByteArray bytes = RecordXmlBytes(elements);
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<Record><A> a&lt;b&amp;c\"d'\\ </A><B/><C>"
                                + Gbk::encode(u"问：一") + "&#13;\n" + Gbk::encode(u"答：二")
                                + "</C><D>&#38229;&#131072;&#8364;</D><E>   </E></Record>\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(ReadRecordXml(bytes), elements);

    // A character no XML file can hold is refused, not written into a file no reader takes.
    EXPECT_THROW(RecordXmlBytes({{QStringLiteral("A"), QStringLiteral("a\x01b")}}), XmlError);
}

TEST(RecordXml, ReadsGbkBytesUnderTheGb2312LabelAndRefusesWhatIsNoDocument)
{
    // Other programs write characters outside GB2312 as raw GBK bytes.
    const QByteArray gbk = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Record><X>" + Gbk::encode(u"镕") + "</X><Y/></Record>";
    EXPECT_EQ(ReadRecordXml(gbk), (XmlElements{{QStringLiteral("X"), QStringLiteral("镕")}, {QStringLiteral("Y"), QString()}}));
    for (const QByteArray &bad : {QByteArray(), QByteArray("<Record><X></Record>"), QByteArray("\x01\x02\x03", 3)})
        EXPECT_THROW(ReadRecordXml(bad), XmlError) << bad.toStdString();
}

TEST(RecordXml, UntrustedDocumentsAndTheSchemaCheck)
{
    // A DOCTYPE is refused before anything is read: no entity reaches a value.
    const QByteArray entity = "<?xml version=\"1.0\"?><!DOCTYPE Record [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                              "<Record><A>&x;</A></Record>";
    EXPECT_THROW(ReadRecordXml(entity), XmlRefused);

    const QByteArray schema = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Record\">"
                              "<xs:complexType><xs:sequence><xs:element name=\"A\" type=\"xs:string\"/>"
                              "<xs:element name=\"D\"><xs:simpleType><xs:restriction base=\"xs:string\">"
                              "<xs:pattern value=\"(\\d{4}-\\d{2}-\\d{2})?\"/></xs:restriction></xs:simpleType>"
                              "</xs:element></xs:sequence></xs:complexType></xs:element></xs:schema>";
    const XmlElements good = {{QStringLiteral("A"), QStringLiteral(" x ")}, {QStringLiteral("D"), QStringLiteral("2024-03-05")}};
    EXPECT_EQ(ReadCheckedRecordXml(RecordXmlBytes(good), schema), good);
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
    EXPECT_THROW(ReadCheckedRecordXml(entity, schema), XmlRefused);
    try {
        ReadCheckedRecordXml(RecordXmlBytes(good), "<xs:schema");
        ADD_FAILURE() << "a broken schema was used";
    } catch (const XmlRefused &) {
        ADD_FAILURE() << "a broken schema refused the document";
    } catch (const XmlError &) {
    }
}
