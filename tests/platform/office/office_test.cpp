/*
 * Exercises the office layer. Replacements, as a placeholder table, rewrites text. DocxDocument
 * loads, fills, indents and extends the main story of an in-memory .docx built with MakeDocx and
 * Para. LibreOffice and OpenTemplate/WriteDocument are used for .doc and .wps files. Results are
 * checked by pulling parts out with DocxPart and reading them as text or with pugixml. Tests on
 * office programs point the settings at scripts written into a temporary folder, and the last test
 * is skipped when LibreOffice is not installed.
 */
#include "platform/office/documentfill.h"
#include "platform/office/docxdocument.h"
#include "platform/office/docxpackage.h"
#include "platform/office/libreoffice.h"
#include "platform/office/officewindow.h"
#include "platform/office/officeerror.h"
#include "platform/office/replacements.h"
#include "support/docx_fixture.h"
#include "support/library_messages.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <csignal>
#include <functional>

using namespace bilu;
using namespace bilu::office;
using bilu::test::DocxPart;
using bilu::test::MakeDocx;
using bilu::test::Para;

namespace {

QString mainXml(const DocxDocument &doc)
{
    // Writes the whole document to bytes and returns its main part as text, for regular-expression
    // checks.
    return QString::fromUtf8(DocxPart(doc.toBytes(), QStringLiteral("word/document.xml")));
}

// The w:ind attributes of the main story's n-th paragraph (from 1): "name=value" pairs in
// name order, separated by blanks.
QString indentOf(const DocxDocument &doc, int n)
{
    const QByteArray xml = DocxPart(doc.toBytes(), QStringLiteral("word/document.xml"));
    pugi::xml_document parsed;
    parsed.load_buffer(xml.constData(), size_t(xml.size()));
    // Paragraphs inside text-box content are left out, so the numbering matches what
    // indentParagraph counts. pugixml matches names with their prefix, so the w: prefix is written
    // out in the path.
    pugi::xpath_node_set paragraphs = parsed.select_nodes("//w:p[not(ancestor::w:txbxContent)]");
    QStringList out;
    // An out-of-range n returns a marker instead of reading past the node set, so a comparison
    // against it fails visibly.
    if (n < 1 || size_t(n) > paragraphs.size())
        return QStringLiteral("(no paragraph)");
    // With no w:pPr or w:ind, pugixml's empty nodes yield no attributes, and the result is the
    // empty string.
    for (pugi::xml_attribute a : paragraphs[size_t(n) - 1].node().child("w:pPr").child("w:ind").attributes())
        out.append(QStringLiteral("%1=%2").arg(QString::fromUtf8(a.name()), QString::fromUtf8(a.value())));
    // Sorting makes the result independent of the attribute order in the XML.
    out.sort();
    return out.join(u' ');
}

LibreOfficeSettings testOffice()
{
    LibreOfficeSettings settings;
    settings.workFolder = QStringLiteral(BILU_TEST_OFFICE_DIR);
    return settings;
}

// Placeholders split over runs, in lower case, "#DW1" beside "#DW", in a table cell, in a
// text box (both the drawing and its VML fallback) and in the header.
QString mixedBody()
{
    // %1 is inserted twice, once in the drawing and once in its VML fallback, so the box's text
    // appears twice in the XML. The trailing run 正文#THDD belongs to the main-story paragraph that
    // holds the box.
    const QString textBox = QStringLiteral("<w:p><w:pPr><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:pPr>"
                                           "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor>"
                                           "<a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent>%1</w:txbxContent>"
                                           "</wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
                                           "<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>%1</w:txbxContent>"
                                           "</v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>"
                                           "<w:r><w:t>正文#THDD</w:t></w:r></w:p>")
                                .arg(Para(QStringLiteral("框内#THDD")));
    // #TH, D and d sit in three runs (bold, plain, italic) and together spell one #THDD
    // placeholder.
    return Para(QStringLiteral("#dw1 单位 #DW"))
           + QStringLiteral("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>询问地点：#TH</w:t></w:r><w:r><w:t>D</w:t></w:r>"
                            "<w:r><w:rPr><w:i/></w:rPr><w:t>d。</w:t></w:r></w:p>")
           + QStringLiteral("<w:tbl><w:tr><w:tc>%1</w:tc><w:tc>%2</w:tc></w:tr></w:tbl>")
                 .arg(Para(QStringLiteral("姓名")), Para(QStringLiteral("#THDX_XM（#thdx_xb）")))
           + textBox;
}

Replacements mixedValues()
{
    Replacements r;
    r.set(QStringLiteral("#DW"), QStringLiteral("应急管理局"));
    r.set(QStringLiteral("#DW1"), QStringLiteral("执法支队"));
    r.set(QStringLiteral("#THDD"), QStringLiteral("会议室"));
    r.set(QStringLiteral("#THDX_XM"), QStringLiteral("张三"));
    r.set(QStringLiteral("#THDX_XB"), QStringLiteral("男"));
    return r;
}

} // namespace

// Default mode: the longest name wins, letter case is ignored, and a match does not need to end at
// a word boundary. In #Dw1x, #DW1 takes precedence over #DW, giving B followed by the leftover x.
// In #DWQC#DWQ the kept #DWQC stays as written, and the #DW of #DWQ becomes A, giving AQ.
TEST(Replacements, OnePassLongestFirstIgnoringCase)
{
    Replacements r;
    r.set(QStringLiteral("#DW"), QStringLiteral("A"));
    r.set(QStringLiteral("#DW1"), QStringLiteral("B"));
    // Its value #dw shows that the text put in is not searched again.
    r.set(QStringLiteral("#XM"), QStringLiteral("#dw"));       // a value that looks like a placeholder
    r.set(QStringLiteral("#BADW"), QString());
    // keep registers the name so that it stays as written rather than being read as #DW plus QC.
    r.keep(QStringLiteral("#DWQC"));
    const struct
    {
        QString text, expected;
    } rows[] = {
        {QStringLiteral("#DW1 #dw #Dw1x"), QStringLiteral("B A Bx")},
        {QStringLiteral("#XM#DW"), QStringLiteral("#dwA")},          // inserted text is not scanned again
        {QStringLiteral("a#BADWb"), QStringLiteral("ab")},           // an empty value deletes
        {QStringLiteral("#DWQC#DWQ"), QStringLiteral("#DWQCAQ")},    // a kept one is no "#DW" + "QC"
        {QStringLiteral("##DW#"), QStringLiteral("#A#")},
        {QStringLiteral("无占位符"), QStringLiteral("无占位符")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(r.apply(row.text), row.expected) << qPrintable(row.text);

    // Adding a placeholder again in another case replaces the entry.
    r.set(QStringLiteral("#dw"), QStringLiteral("C"));
    EXPECT_EQ(r.apply(QStringLiteral("#DW")), QStringLiteral("C"));
    // Five names: #DW, #DW1, #XM, #BADW and the kept #DWQC. Setting #dw replaced #DW, so the count
    // stays at 5.
    EXPECT_EQ(r.size(), 5);
}

// Whole names: a placeholder followed by a further name character (letter, digit, "_") is
// part of a longer name and stays as written unless that longer name is one of its own.
TEST(Replacements, WholeNamesLeaveLongerWordsAlone)
{
    // In Whole mode #DWMC, #DW2, #DW_X, #DWmc and #DW1X stay as written, because a letter, digit
    // or _ follows a known name. #DW#DW becomes two values, since # is not a name character. The
    // full-width letters in ＭＣ do not count as name characters, so #DW before them is replaced.
    Replacements r(Qt::CaseInsensitive, Replacements::Names::Whole);
    r.set(QStringLiteral("#DW"), QStringLiteral("应急管理局"));
    r.set(QStringLiteral("#DW1"), QStringLiteral("执法支队"));
    // #THR_DW contains #DW after an underscore. #THR_DWZW stays as written, while #THR_DW followed
    // by a comma gets its own value.
    r.set(QStringLiteral("#THR_DW"), QStringLiteral("支队"));
    r.keep(QStringLiteral("#DWQC"));
    const struct
    {
        QString text, expected;
    } rows[] = {
        {QStringLiteral("#DWMC在#DW检查"), QStringLiteral("#DWMC在应急管理局检查")},
        {QStringLiteral("#dw1、#DW。#DW"), QStringLiteral("执法支队、应急管理局。应急管理局")},
        {QStringLiteral("#DW2 #DW_X #DWmc #DW1X"), QStringLiteral("#DW2 #DW_X #DWmc #DW1X")},
        {QStringLiteral("#THR_DWZW #THR_DW，#DW#DW"), QStringLiteral("#THR_DWZW 支队，应急管理局应急管理局")},
        {QStringLiteral("#DWQC#DW（#DW）"), QStringLiteral("#DWQC应急管理局（应急管理局）")},
        {QStringLiteral("全角#DWＭＣ"), QStringLiteral("全角应急管理局ＭＣ")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(r.apply(row.text), row.expected) << qPrintable(row.text);
}

TEST(Docx, ReplacesInTheMainStoryOnly)
{
    const QByteArray bytes = MakeDocx(mixedBody(), QStringLiteral("页眉#THDD"));
    DocxDocument doc = DocxDocument::fromBytes(bytes, QStringLiteral("fixture"));
    // Five main-story paragraphs: the #dw1 line, the split #THDD line, the two table cells and the
    // paragraph holding the text box. The box's own paragraphs are not counted.
    EXPECT_EQ(doc.paragraphCount(), 5);
    // Six replacements: #dw1, #DW, the split #THDD, #THDX_XM, #thdx_xb and the #THDD after the
    // box.
    EXPECT_EQ(doc.replace(mixedValues()), 6);
    EXPECT_EQ(doc.paragraphTexts(), (QStringList{QStringLiteral("执法支队 单位 应急管理局"), QStringLiteral("询问地点：会议室。"),
                                                 QStringLiteral("姓名"), QStringLiteral("张三（男）"),
                                                 QStringLiteral("正文会议室")}));

    const QString xml = mainXml(doc);
    // The value takes the formatting of the run holding the placeholder's first character.
    EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral("<w:b\\s*/></w:rPr><w:t xml:space=\"preserve\">询问地点：会议室</w:t>"))))
        << qPrintable(xml);
    // The italic run keeps only 。, because the d of the placeholder was taken out of it.
    EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral("<w:i\\s*/></w:rPr><w:t xml:space=\"preserve\">。</w:t>"))));
    // Text boxes and the header keep their placeholders; every other part is unchanged.
    EXPECT_EQ(xml.count(QStringLiteral("框内#THDD")), 2);
    const QByteArray written = doc.toBytes();
    // The parts compared are the header, styles, content types and relationships, each against the
    // original bytes.
    for (const QString &part : {QStringLiteral("word/header1.xml"), QStringLiteral("word/styles.xml"),
                                QStringLiteral("[Content_Types].xml"), QStringLiteral("word/_rels/document.xml.rels")})
        EXPECT_EQ(DocxPart(written, part), DocxPart(bytes, part)) << qPrintable(part);
    EXPECT_TRUE(DocxPart(written, QStringLiteral("word/header1.xml")).contains("页眉#THDD"));
}

TEST(Docx, ValuesWithTabsBreaksAndControlCharacters)
{
    DocxDocument doc = DocxDocument::fromBytes(MakeDocx(Para(QStringLiteral("地址：#A。"))), QStringLiteral("fixture"));
    Replacements r;
    // The value holds a tab, CRLF, a lone CR, the control character \x01 and the XML specials <&>.
    r.set(QStringLiteral("#A"), QStringLiteral("一\t二\r\n三\r四\x01<&>"));
    doc.replace(r);
    // CRLF and the lone CR each become one line break, and \x01 is dropped.
    EXPECT_EQ(doc.paragraphTexts(), QStringList{QStringLiteral("地址：一\t二\n三\n四<&>。")});
    const QString xml = mainXml(doc);
    // In the XML, <&> is escaped.
    EXPECT_TRUE(xml.contains(QStringLiteral("四&lt;&amp;&gt;。</w:t>")));
    // One break for CRLF and one for CR.
    EXPECT_EQ(xml.count(QStringLiteral("<w:br")), 2);
    EXPECT_EQ(xml.count(QStringLiteral("<w:tab")), 1);
    // The result opens again.
    EXPECT_EQ(DocxDocument::fromBytes(doc.toBytes(), QStringLiteral("again")).paragraphTexts(), doc.paragraphTexts());
}

TEST(Docx, IndentsTheParagraphInItsOwnCharacterSize)
{
    // Sizes are in half-points. The Body style has no size of its own and takes 28 from Base
    // through basedOn, while the document default is 24.
    const QString styles = QStringLiteral("<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"
                                          "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:rPr><w:sz w:val=\"28\"/></w:rPr></w:style>"
                                          "<w:style w:type=\"paragraph\" w:styleId=\"Body\"><w:basedOn w:val=\"Base\"/></w:style>");
    const struct
    {
        const char *name;
        QString second;   // the second paragraph
        QString styles;
        LineIndent indent;
        QString expected;
    } rows[] = {
        {"run size", QStringLiteral("<w:p><w:r><w:rPr><w:sz w:val=\"32\"/></w:rPr><w:t>正文</w:t></w:r></w:p>"), QString(),
         LineIndent::FirstLine, QStringLiteral("w:firstLine=640 w:firstLineChars=200")},
        {"style chain", QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Body\"/></w:pPr><w:r><w:t>正文</w:t></w:r></w:p>"), styles,
         LineIndent::Hanging,
         QStringLiteral("w:hanging=560 w:hangingChars=200 w:left=560")},
        {"document default", Para(QStringLiteral("正文")), styles, LineIndent::FirstLine,
         QStringLiteral("w:firstLine=480 w:firstLineChars=200")},
        {"nothing says: 10.5 pt", Para(QStringLiteral("正文")), QString(), LineIndent::FirstLine,
         QStringLiteral("w:firstLine=420 w:firstLineChars=200")},
        // A first-line indent gives way to the hanging one, and the left indent moves with it.
        {"replaces a first-line indent",
         QStringLiteral("<w:p><w:pPr><w:jc w:val=\"both\"/><w:ind w:left=\"100\" w:firstLine=\"420\" w:firstLineChars=\"200\"/></w:pPr>"
                        "<w:r><w:t>正文</w:t></w:r></w:p>"),
         QString(), LineIndent::Hanging,
         QStringLiteral("w:hanging=420 w:hangingChars=200 w:left=520")},
        // A hanging indent given again stays the same.
        {"hanging again",
         QStringLiteral("<w:p><w:pPr><w:ind w:left=\"420\" w:leftChars=\"200\" w:hanging=\"420\" w:hangingChars=\"200\"/></w:pPr>"
                        "<w:r><w:t>正文</w:t></w:r></w:p>"),
         QString(), LineIndent::Hanging,
         QStringLiteral("w:hanging=420 w:hangingChars=200 w:left=420 w:leftChars=200")},
        {"none leaves it", QStringLiteral("<w:p><w:pPr><w:ind w:firstLine=\"100\"/></w:pPr><w:r><w:t>正文</w:t></w:r></w:p>"),
         QString(), LineIndent::None, QStringLiteral("w:firstLine=100")},
    };
    for (const auto &row : rows) {
        // Paragraph 1 is always 标题; only the second paragraph's XML and the styles change from row
        // to row.
        DocxDocument doc = DocxDocument::fromBytes(MakeDocx(Para(QStringLiteral("标题")) + row.second, QString(), row.styles),
                                                   QStringLiteral("fixture"));
        doc.indentParagraph(2, row.indent);
        EXPECT_EQ(indentOf(doc, 2), row.expected) << row.name;
        // Only the paragraph that was asked for gets an indent.
        EXPECT_EQ(indentOf(doc, 1), QString()) << row.name;
    }

    // w:ind goes where the schema wants it: before w:jc.
    DocxDocument ordered = DocxDocument::fromBytes(
        MakeDocx(Para(QStringLiteral("标题")) + QStringLiteral("<w:p><w:pPr><w:spacing w:line=\"360\"/><w:jc w:val=\"both\"/></w:pPr></w:p>")),
        QStringLiteral("fixture"));
    ordered.indentParagraph(2, LineIndent::FirstLine);
    // In the output, w:ind must come after w:spacing and before w:jc.
    EXPECT_TRUE(mainXml(ordered).contains(QRegularExpression(QStringLiteral("<w:spacing [^>]*/><w:ind [^>]*/><w:jc "))));
}

TEST(Docx, OneParagraphTemplateHasNoSecondParagraph)
{
    DocxDocument doc = DocxDocument::fromBytes(MakeDocx(Para(QStringLiteral("只有一段"))), QStringLiteral("fixture"));
    // Asking for paragraph 2 throws even with LineIndent::None, so the paragraph number is checked
    // first.
    for (LineIndent indent : {LineIndent::None, LineIndent::FirstLine})
        EXPECT_THROW(doc.indentParagraph(2, indent), OfficeError);
    // Paragraphs of a text box do not count.
    DocxDocument boxed = DocxDocument::fromBytes(MakeDocx(mixedBody()), QStringLiteral("fixture"));
    // mixedBody has 5 main-story paragraphs, so a 6th exists only if text-box paragraphs were
    // counted.
    EXPECT_THROW(boxed.indentParagraph(6, LineIndent::FirstLine), OfficeError);
}

TEST(Docx, AppendsTheBodyInTheLastParagraphsFormatting)
{
    const QString last = QStringLiteral("<w:p><w:pPr><w:jc w:val=\"both\"/><w:rPr><w:sz w:val=\"28\"/></w:rPr></w:pPr>"
                                        "<w:r><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr><w:t>记录：</w:t></w:r>"
                                        "<w:r><w:rPr><w:rFonts w:eastAsia=\"仿宋\"/><w:sz w:val=\"32\"/></w:rPr><w:t>正文</w:t></w:r></w:p>");
    DocxDocument doc = DocxDocument::fromBytes(MakeDocx(Para(QStringLiteral("标题")) + last), QStringLiteral("fixture"));
    doc.indentParagraph(2, LineIndent::FirstLine);
    // The first line continues the last paragraph. Each further line opens a new paragraph, an
    // empty string gives an empty one, the tab stays, and CRLF becomes a break.
    doc.append({QStringLiteral("问：姓名？"), QStringLiteral("答：张三<&>"), QString(), QStringLiteral("问：\t地址\r\n二楼")});
    EXPECT_EQ(doc.paragraphTexts(), (QStringList{QStringLiteral("标题"), QStringLiteral("记录：正文问：姓名？"), QStringLiteral("答：张三<&>"),
                                                 QString(), QStringLiteral("问：\t地址\n二楼")}));
    // Every new paragraph carries the last one's paragraph formatting (its indent too) and
    // its text the last run's formatting; the section properties stay last.
    const QString xml = mainXml(doc);
    EXPECT_EQ(xml.count(QRegularExpression(QStringLiteral("<w:rFonts w:eastAsia=\"仿宋\"\\s*/><w:sz w:val=\"32\"\\s*/></w:rPr><w:t"))), 4);
    // The original last paragraph and its three new ones each carry w:jc both.
    EXPECT_EQ(xml.count(QStringLiteral("<w:jc w:val=\"both\"")), 4);
    // Paragraph 2 got the first-line indent (560) before the append, and paragraphs 3 to 5 copied
    // it.
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(indentOf(doc, n), QStringLiteral("w:firstLine=560 w:firstLineChars=200")) << n;
    // The section properties stay after the last paragraph, as the final child of the body.
    EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral("</w:p><w:sectPr>.*</w:sectPr></w:body>"))));

    // After a closing table the text goes into a new paragraph below it.
    DocxDocument table = DocxDocument::fromBytes(
        MakeDocx(Para(QStringLiteral("标题")) + QStringLiteral("<w:tbl><w:tr><w:tc>%1</w:tc></w:tr></w:tbl>").arg(Para(QStringLiteral("格")))),
        QStringLiteral("fixture"));
    // With a table last, no paragraph follows it, so both lines become new paragraphs.
    table.append({QStringLiteral("一"), QStringLiteral("二")});
    EXPECT_EQ(table.paragraphTexts(), (QStringList{QStringLiteral("标题"), QStringLiteral("格"), QStringLiteral("一"), QStringLiteral("二")}));
    EXPECT_TRUE(mainXml(table).contains(QRegularExpression(QStringLiteral("</w:tbl><w:p>.*一.*</w:p><w:p>.*二.*</w:p><w:sectPr>"))));
}

TEST(Docx, RefusesWhatIsNoPlainWordDocument)
{
    // A zip header followed by junk, no bytes at all and a macro-enabled main part are each
    // refused with OfficeError.
    EXPECT_THROW(DocxDocument::fromBytes(QByteArray("PK\x03\x04 not really"), QStringLiteral("x")), OfficeError);
    EXPECT_THROW(DocxDocument::fromBytes(QByteArray(), QStringLiteral("x")), OfficeError);
    EXPECT_THROW(DocxDocument::fromBytes(MakeDocx(Para(QStringLiteral("宏")), QString(), QString(),
                                                  QStringLiteral("application/vnd.ms-word.document.macroEnabled.main+xml")),
                                         QStringLiteral("x")),
                 OfficeError);
    // A Word template (.dotx) is filled and written back as a document.
    const QByteArray dotx = MakeDocx(Para(QStringLiteral("#A")), QString(), QString(),
                                     QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"));
    DocxDocument doc = DocxDocument::fromBytes(dotx, QStringLiteral("x"));
    // The written package declares the document content type, not the template one it was read
    // with.
    EXPECT_TRUE(DocxPart(doc.toBytes(), QStringLiteral("[Content_Types].xml"))
                    .contains("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
}

TEST(Office, WithoutLibreOfficeDocFilesAreRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    LibreOfficeSettings settings = testOffice();
    // The program path points at a file that does not exist, so available() is false.
    settings.program = dir.filePath(QStringLiteral("no-soffice"));
    LibreOffice office(settings);
    EXPECT_FALSE(office.available());
    const QString docTemplate = dir.filePath(QStringLiteral("模板.doc"));
    ASSERT_TRUE(test::WriteFileBytes(docTemplate, QByteArray("\xD0\xCF\x11\xE0 any")));
    // A .doc template needs LibreOffice whatever the target, and opening it throws
    // OfficeUnavailable.
    EXPECT_TRUE(NeedsLibreOffice(docTemplate, dir.filePath(QStringLiteral("a.docx"))));
    EXPECT_THROW(OpenTemplate(docTemplate, office), OfficeUnavailable);

    const QString docxTemplate = dir.filePath(QStringLiteral("模板.docx"));
    ASSERT_TRUE(test::WriteFileBytes(docxTemplate, MakeDocx(Para(QStringLiteral("#A")))));
    // The upper-case .WPS is recognized just like .doc, so the extension check ignores case.
    for (const char *name : {"导出.doc", "导出.WPS"}) {
        const QString target = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(NeedsLibreOffice(docxTemplate, target));
        DocxDocument doc = OpenTemplate(docxTemplate, office);
        EXPECT_THROW(WriteDocument(doc, target, office), OfficeUnavailable);
        EXPECT_FALSE(QFile::exists(target));
    }
    // Only the two templates remain in the folder; nothing was written for the failed exports.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // A .docx template written as .docx needs no LibreOffice.
    EXPECT_FALSE(NeedsLibreOffice(docxTemplate, dir.filePath(QStringLiteral("a.docx"))));
}

TEST(Office, AnOverrunningConverterIsEndedWithItsChildren)
{
    QTemporaryDir dir;
    const QString pids = dir.filePath(QStringLiteral("pids"));
    const QString script = dir.filePath(QStringLiteral("soffice"));
    // The script starts a background sleep, records its process id in the pids file and waits, so
    // it runs far longer than the timeout.
    ASSERT_TRUE(test::WriteFileBytes(script, QStringLiteral("#!/bin/sh\nsleep 60 &\necho $! > '%1'\nwait\n").arg(pids).toUtf8()));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LibreOfficeSettings settings;
    settings.program = script;
    settings.workFolder = dir.filePath(QStringLiteral("work"));
    // With 1500 ms allowed, docOf gives up and throws OfficeError.
    settings.timeoutMs = 1500;
    LibreOffice office(settings);
    EXPECT_THROW(office.docOf(MakeDocx(Para(QStringLiteral("x")))), OfficeError);

    QFile file(pids);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const int child = file.readAll().trimmed().toInt();
    ASSERT_GT(child, 0);
    // The child is gone (or a zombie waiting for its new parent) once the group was killed.
    bool ended = false;
    // Polls for up to 20 s, because the kill is not instant.
    for (const QDeadlineTimer deadline(20000); !ended && !deadline.hasExpired();) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        // A missing /proc entry means the process is gone. Otherwise the third field of stat is
        // the state, and Z counts as ended.
        ended = !stat.open(QIODevice::ReadOnly) || QString::fromLatin1(stat.readAll()).section(u' ', 2, 2) == u"Z";
        if (!ended)
            QThread::msleep(50);
    }
    EXPECT_TRUE(ended);
    // The job's files are gone; the private profile stays for the next conversion.
    EXPECT_EQ(QDir(settings.workFolder).entryList(QStringList{QStringLiteral("job-*")}, QDir::Dirs).size(), 0);
}

// A document or office program that fails says so in Chinese, naming the file or the
// program; what the zip and XML libraries and the process said goes to the log alone.
TEST(Office, FailuresReadInChineseAndTheLibrarysWordsGoToTheLog)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("模板.docx"));
    // The package whole, its main part cut short.
    DocxPackage package = DocxPackage::fromBytes(MakeDocx(Para(QStringLiteral("x"))), broken);
    // Keeping only the first half of the main part leaves its XML unclosed while the zip stays
    // whole.
    QByteArray main = package.entry(QStringLiteral("word/document.xml"));
    package.setEntry(QStringLiteral("word/document.xml"), main.left(main.size() / 2));
    const QByteArray badXml = package.toBytes();
    // A program that cannot start: its interpreter is missing.
    const QString notExecutable = dir.filePath(QStringLiteral("soffice-plain"));
    // Marked executable, but its interpreter path does not exist, so the process cannot start.
    ASSERT_TRUE(test::WriteFileBytes(notExecutable, "#!/nonexistent/interpreter\nexit 0\n"));
    QFile::setPermissions(notExecutable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString failing = dir.filePath(QStringLiteral("soffice-failing"));
    // Starts, prints a LibreOffice-style error and exits with status 1.
    ASSERT_TRUE(test::WriteFileBytes(failing, "#!/bin/sh\necho 'Error: source file could not be loaded'\nexit 1\n"));
    QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Each row gets a new LibreOffice from these settings; all of them share one work folder.
    auto officeWith = [&](const QString &program) {
        LibreOfficeSettings settings;
        settings.program = program;
        settings.workFolder = dir.filePath(QStringLiteral("work"));
        return settings;
    };
    const struct
    {
        const char *what;
        std::function<void()> action;
        QString message;
        const char *logged;   // a piece of the library's own words
    } rows[] = {
        {"no zip at all", [&] { DocxDocument::fromBytes("no zip at all", broken); },
         broken + QStringLiteral("：不是有效的Word文档（.docx），或已损坏"), "Not a zip archive"},
        {"a main part that is no XML", [&] { DocxDocument::fromBytes(badXml, broken); },
         broken + QStringLiteral("：不是有效的Word文档（.docx），或已损坏"), "at byte"},
        {"a file that is not there", [&] { DocxDocument::open(dir.filePath(QStringLiteral("没有.docx"))); },
         dir.filePath(QStringLiteral("没有.docx")) + QStringLiteral("：无法读取文件"), "No such file"},
        {"a converter that cannot start",
         [&] { LibreOffice(officeWith(notExecutable)).docOf(MakeDocx(Para(QStringLiteral("x")))); },
         QStringLiteral("无法启动LibreOffice（%1）").arg(notExecutable), "such file"},
        {"a converter that fails", [&] { LibreOffice(officeWith(failing)).docOf(MakeDocx(Para(QStringLiteral("x")))); },
         QStringLiteral("LibreOffice无法转换该文档"), "source file could not be loaded"},
        {"an office window that cannot start",
         [&] { LibreOfficeWindow(officeWith(notExecutable)).open(broken); },
         QStringLiteral("无法启动LibreOffice（%1）").arg(notExecutable), "such file"},
    };
    for (const auto &row : rows) {
        // A new capture for each row, so the library's words are looked for only in this row's
        // log.
        test::LogCapture log;
        try {
            row.action();
            // Reached only if the action returned without throwing.
            ADD_FAILURE() << row.what << ": no error";
        } catch (const OfficeError &e) {
            EXPECT_EQ(e.message(), row.message) << row.what;
            // Apart from the named paths, the message may contain no Latin words, so no library
            // text leaks into it.
            EXPECT_TRUE(test::LatinWords(e.message(), {notExecutable, dir.path()}).isEmpty()) << row.what << ": " << e.what();
            EXPECT_TRUE(log.text().contains(QString::fromUtf8(row.logged))) << row.what << ": " << qPrintable(log.text());
        }
    }
}

// A .doc template: converted once (and kept by content), filled, written as .doc, and what
// LibreOffice prints of the result shows the filled text.
TEST(Office, DocTemplateConvertedFilledAndRendered)
{
    LibreOffice office(testOffice());
    if (!office.available())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const QString body = Para(QStringLiteral("#DW")) + Para(QStringLiteral("询问人：#GTHR_XM 地点：#thdd"))
                         + QStringLiteral("<w:p><w:r><w:t>记录：</w:t></w:r></w:p>");
    // Makes a real .doc template by converting a generated .docx; its first bytes are checked on
    // the next line.
    const QByteArray docBytes = office.docOf(MakeDocx(body));
    ASSERT_TRUE(docBytes.startsWith("\xD0\xCF\x11\xE0"));
    const QString docTemplate = dir.filePath(QStringLiteral("调查询问笔录.doc"));
    ASSERT_TRUE(test::WriteFileBytes(docTemplate, docBytes));

    DocxDocument doc = OpenTemplate(docTemplate, office);
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(docBytes, QCryptographicHash::Sha256).toHex());
    // The converted template is cached under converted/ with the SHA-256 of the .doc bytes as its
    // name.
    EXPECT_TRUE(QFile::exists(office.workFolder() + QStringLiteral("/converted/") + hash + QStringLiteral(".docx")));
    FillPlan plan;
    // The template writes #thdd in lower case; setting #THDD fills it, since case is ignored.
    plan.replacements.set(QStringLiteral("#DW"), QStringLiteral("某某市应急管理局"));
    plan.replacements.set(QStringLiteral("#GTHR_XM"), QStringLiteral("李四、王五"));
    plan.replacements.set(QStringLiteral("#THDD"), QStringLiteral("第一会议室"));
    // Indents paragraph 2, the 询问人 line.
    plan.indentParagraph = 2;
    plan.indent = LineIndent::FirstLine;
    // The first body line continues the last paragraph 记录：, as the expected text 记录：问：你的姓名？ shows.
    plan.body = {QStringLiteral("问：你的姓名？"), QStringLiteral("答：张三。")};
    Fill(doc, plan);
    const QString target = dir.filePath(QStringLiteral("导出.doc"));
    WriteDocument(doc, target, office);

    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray output = written.readAll();
    EXPECT_TRUE(output.startsWith("\xD0\xCF\x11\xE0"));
    const QString pdf = dir.filePath(QStringLiteral("导出.pdf"));
    // The exported .doc is printed to PDF through LibreOffice, so its text can be read back.
    ASSERT_TRUE(test::WriteFileBytes(pdf, office.convert(output, QStringLiteral("doc"), QStringLiteral("pdf:writer_pdf_Export"))));
    const QString text = test::PdfText(pdf);
    for (const char *expected : {"某某市应急管理局", "询问人：李四、王五 地点：第一会议室", "记录：问：你的姓名？", "答：张三。"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
    // No # left means no placeholder went unfilled.
    EXPECT_FALSE(text.contains(u'#'));

    // The private profile keeps macros switched off.
    QFile profile(office.workFolder() + QStringLiteral("/profile/user/registrymodifications.xcu"));
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    const QByteArray settings = profile.readAll();
    // Both macro settings are fixed in the private profile, which is kept in the work folder.
    EXPECT_TRUE(settings.contains("<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value>"));
    EXPECT_TRUE(settings.contains("<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value>"));
}
