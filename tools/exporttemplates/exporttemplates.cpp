// Writes Bilu's export templates of the inquiry (调查询问笔录), statement-and-defence
// (陈述申辩笔录), on-site inspection (现场检查记录), survey (勘验笔录) and hearing (听证笔录)
// records, and the blank sheets' templates of every
// installed category (导出模板/<category>_s.docx):
//
//   bilu_exporttemplates <resources folder>
//
// writes the submission report template local/呈报模板/呈请报告书.docx (every report
// placeholder) with its index, and local/导出模板/<category><suffix>.docx for the ruling suffixes "" "_x" "_s" "_w",
// each also with "_2z" (a second unit line). An A4 record form: the title block and the
// fixed content in the first paragraph (title lines centred on a tab stop), every
// placeholder of the record's export in it, and an empty second and last paragraph, which
// the export indents and fills with the conversation (its labels come from the conversation
// alone). The ruling suffixes differ in how the conversation is underlined: dashed (_x),
// solid (_s), not at all ("" and _w).
//
// A template holds only placeholders that every export filling it replaces, in every
// edition, flavour and setting: the talk's times are "#THSJ" alone, since the short
// date-times leave the split times and the start and end placeholders in the document.
#include "platform/office/docxpackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

// Escapes the characters XML markup reserves (&, <, > and the double quote), so a caption,
// placeholder or sheet text can go straight into a w:t element or an attribute without breaking
// the part's markup.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The look of one run. The East Asian face is set per font, while Latin text always gets Times New
// Roman (see runProps). An empty underline writes no w:u, so the run is not underlined.
struct Font
{
    QString face;
    // Size in half-points, as WordprocessingML's w:sz counts it: 28 gives 14 pt, 36 gives 18 pt,
    // 44 gives 22 pt.
    int halfPoints;
    bool bold = false;
    QString underline = QString();   // w:u value; empty: none
};

// Builds a w:rPr from a Font. The eastAsia face decides how the Chinese text is set. Bold and
// underline are added only when asked for, so a plain run carries neither element.
QString runProps(const Font &f)
{
    QString props = QStringLiteral("<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"%1\"/>").arg(f.face);
    if (f.bold)
        props += QStringLiteral("<w:b/>");
    if (!f.underline.isEmpty())
        props += QStringLiteral("<w:u w:val=\"%1\"/>").arg(f.underline);
    // szCs gets the same value as sz, so complex-script text in the run matches the size of the
    // rest.
    props += QStringLiteral("<w:sz w:val=\"%1\"/><w:szCs w:val=\"%1\"/>").arg(f.halfPoints);
    return QStringLiteral("<w:rPr>%1</w:rPr>").arg(props);
}

QString run(const Font &f, const QString &text)
{
    return QStringLiteral("<w:r>%1<w:t xml:space=\"preserve\">%2</w:t></w:r>").arg(runProps(f), escaped(text));
}

// A run holding only a tab. It carries the same properties as the line it starts, so the jump to
// the centre stop is made in that line's font.
QString tab(const Font &f)
{
    return QStringLiteral("<w:r>%1<w:tab/></w:r>").arg(runProps(f));
}

// A run holding only a line break, in the font of the line it ends. Every title and fixed line
// stays inside one paragraph and is separated by these breaks rather than by new paragraphs.
QString lineBreak(const Font &f)
{
    return QStringLiteral("<w:r>%1<w:br/></w:r>").arg(runProps(f));
}

// A value of the fixed content: a placeholder, or blanks to write on by hand.
bool isValue(const QString &piece)
{
    return piece.startsWith(u'#') || piece.trimmed().isEmpty();
}

// A line of the fixed content: captions plain, values underlined, so that a blank value
// still shows its line.
QString fixedLine(const QStringList &pieces, bool underlined = true)
{
    // Captions and values share face and size; the only difference is the underline.
    const Font caption{QStringLiteral("仿宋"), 28};
    // When underlined is false, the value font ends up equal to the caption font, and the whole
    // line reads as one plain sentence.
    const Font value{QStringLiteral("仿宋"), 28, false, underlined ? QStringLiteral("single") : QString()};
    QString out;
    for (const QString &piece : pieces)
        out += run(isValue(piece) ? value : caption, piece);
    return out;
}

// What one record kind's form holds besides the title: the count line under the title,
// the lines of fixed content (captions and placeholders), and the signature line of the
// page footer. A line starting with the notice word is a sentence: its values are not
// underlined.
struct RecordForm
{
    // Used as the file name stem of every template written for the form and as the package's
    // dc:title.
    QString category;
    // Two placeholders in one run on the first title line. The survey and hearing forms and every
    // blank sheet replace it with "#DW" alone.
    QString unitLine = QStringLiteral("#DW#BADW");
    // Blank sheets set this to the category's own literal text instead of a placeholder.
    QString title = QStringLiteral("#BLMC");   // the title line
    // Split on '\n'. Each part becomes a run, and a line break is written between parts. Left
    // empty, it gives a paragraph with no runs.
    QString bodyStart;   // the second paragraph's text: empty where the conversation goes
    // Written centred under the title in the plain font, never underlined, even where a piece is a
    // placeholder such as "#THCS".
    QStringList countLine;
    // One inner list per printed line. Its first piece decides whether the line is a notice
    // sentence, so every line needs at least one piece.
    QList<QStringList> lines;
    // Printed right-aligned in the page footer. The runs of spaces leave room for a handwritten
    // signature and date.
    QString footerSignature;
};

// The inquiry form spells this word out in its notice text, while the other forms prepend this
// constant. Either way the line starts with it, and document() tests for that start.
const QString NoticeWord = QStringLiteral("告知");

// Builds word/document.xml. The first paragraph holds the title block, the count line and the
// fixed lines, all joined by line breaks. The second paragraph holds the conversation or the ruled
// blanks. secondUnitLine adds the "#DW1" line, and ruling is the w:u value used for the second
// paragraph.
QString document(const RecordForm &form, bool secondUnitLine, const QString &ruling)
{
    const Font unit{QStringLiteral("宋体"), 36, true};
    const Font title{QStringLiteral("黑体"), 44, true};
    const Font plain{QStringLiteral("仿宋"), 28};

    // Text width of A4 less the margins 2.8 cm and 2.2 cm: 11906 - 1587 - 1247 twips.
    const int middle = (11906 - 1587 - 1247) / 2;
    // Worked through: (11906 - 1587 - 1247) / 2 = 9072 / 2 = 4536 twips. A centre tab stop there
    // centres each title line on the text block. The paragraph itself is left-aligned so the fixed
    // lines start at the margin. Line spacing 312 auto is 312/240, 1.3 lines.
    QString head = QStringLiteral("<w:p><w:pPr><w:tabs><w:tab w:val=\"center\" w:pos=\"%1\"/></w:tabs>"
                                  "<w:spacing w:line=\"312\" w:lineRule=\"auto\"/><w:jc w:val=\"left\"/></w:pPr>")
                       .arg(middle);
    // Each title line is tab, text, break, so the text sits centred on the 4536 stop. The break
    // after the last title line opens the count line.
    head += tab(unit) + run(unit, form.unitLine) + lineBreak(unit);
    // Only the "_2z" templates get this second unit line, placed between the first unit line and
    // the title.
    if (secondUnitLine)
        head += tab(unit) + run(unit, QStringLiteral("#DW1")) + lineBreak(unit);
    head += tab(title) + run(title, form.title) + lineBreak(title);
    // The count line is also centred by the tab, and its pieces are set in the plain font with no
    // underline.
    head += tab(plain);
    for (const QString &piece : form.countLine)
        head += run(plain, piece);
    head += lineBreak(plain);

    const QList<QStringList> &lines = form.lines;
    // Breaks go only between fixed lines, so the last line ends the paragraph. The date line is
    // last in every form.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The notice is a sentence: its values are not underlined.
        head += fixedLine(lines[i], !lines[i].first().startsWith(NoticeWord));
        if (i + 1 < lines.size())
            head += lineBreak(plain);
    }
    // The first paragraph closes here. The conversation always follows as a separate paragraph,
    // which the export locates and fills.
    head += QStringLiteral("</w:p>");

    // The conversation's paragraph: justified, one and a half lines, ruled as the suffix says.
    const Font body{QStringLiteral("仿宋"), 28, false, ruling};
    QString bodyRuns;
    // An empty bodyStart splits into one empty string. That writes neither a run nor a break,
    // leaving an empty paragraph. A blank sheet's 14 rows give 14 runs and 13 breaks.
    const QStringList bodyLines = form.bodyStart.split(u'\n');
    for (qsizetype i = 0; i < bodyLines.size(); ++i) {
        if (i > 0)
            bodyRuns += lineBreak(body);
        // An empty row still gets its break above, so the row count is kept, but it adds no empty
        // text run.
        if (!bodyLines[i].isEmpty())
            bodyRuns += run(body, bodyLines[i]);
    }
    const QString conversation = QStringLiteral("<w:p><w:pPr><w:spacing w:before=\"120\" w:line=\"360\" w:lineRule=\"auto\"/>"
                                                "<w:jc w:val=\"both\"/>%1</w:pPr>%2</w:p>")
                                     .arg(runProps(body), bodyRuns);

    // footerReference rId3 must name the footer relationship in DocumentRels. The page size 11906
    // × 16838 twips and the left and right margins 1587 and 1247 are the ones the tab stop above
    // was worked from.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                          "<w:body>%1%2<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rId3\"/>"
                          "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                          "<w:pgMar w:top=\"2098\" w:right=\"1247\" w:bottom=\"1928\" w:left=\"1587\" w:header=\"851\" "
                          "w:footer=\"992\" w:gutter=\"0\"/><w:docGrid w:linePitch=\"312\"/></w:sectPr>"
                          "</w:body></w:document>")
        .arg(head, conversation);
}

// The page footer: the signature line of the person heard and the page number.
QString footer(const RecordForm &form)
{
    // 24 half-points is 12 pt. The first footer paragraph is the signature line, aligned right.
    // The second is "第 N 页", centred, with N a PAGE field.
    const Font f{QStringLiteral("仿宋"), 24};
    // The field is a begin, instruction, separate, result and end sequence of runs, all in the
    // footer font. The result "1" is the text shown until the viewer updates the field.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:ftr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                          "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr>%1</w:p>"
                          "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>%2"
                          "<w:r>%3<w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>%3<w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
                          "<w:r>%3<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r>%3<w:t>1</w:t></w:r>"
                          "<w:r>%3<w:fldChar w:fldCharType=\"end\"/></w:r>%4</w:p></w:ftr>")
        .arg(run(f, form.footerSignature), run(f, QStringLiteral("第 ")), runProps(f),
             run(f, QStringLiteral(" 页")));
}

// Document defaults: Times New Roman for Latin text and 仿宋 for Chinese, 14 pt, zh-CN as the East
// Asian language, paragraphs justified. Any run or paragraph without its own properties falls back
// to these.
const char *const Styles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
    "w:eastAsia=\"仿宋\" w:cs=\"Times New Roman\"/><w:kern w:val=\"2\"/><w:sz w:val=\"28\"/><w:szCs w:val=\"28\"/>"
    "<w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:widowControl w:val=\"0\"/><w:jc w:val=\"both\"/></w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Footer\"><w:name w:val=\"footer\"/><w:basedOn w:val=\"Normal\"/>"
    "<w:rPr><w:sz w:val=\"18\"/></w:rPr></w:style>"
    "</w:styles>";

// A default tab every 420 twips, compressed punctuation, and compatibility switches for East Asian
// layout. Among them, ulTrailSpace has trailing spaces underlined too, which matters for values
// and ruled rows made only of blanks.
const char *const Settings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:defaultTabStop w:val=\"420\"/><w:characterSpacingControl w:val=\"compressPunctuation\"/>"
    "<w:compat><w:spaceForUL/><w:balanceSingleByteDoubleByteWidth/><w:doNotLeaveBackslashAlone/><w:ulTrailSpace/>"
    "<w:doNotExpandShiftReturn/><w:adjustLineHeightInTable/><w:useFELayout/></w:compat></w:settings>";

// One override per XML part written. The footer override is removed again for the report package,
// which has no footer part.
const char *const ContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/settings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "<Override PartName=\"/word/footer1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

// The package's relationships: rId1 points to the main document and rId2 to the core properties.
// Both targets must match the entry names passed to writePackage.
const char *const PackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
    "Target=\"docProps/core.xml\"/></Relationships>";

// The document's relationships. rId3 is the one the record forms' footerReference names. The
// report removes it, together with its footer part.
const char *const DocumentRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
    "Target=\"settings.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
    "Target=\"footer1.xml\"/></Relationships>";

// The form's category becomes the package title, and the creator is fixed text. The category is
// put in unescaped, which works for these Chinese category names.
QString coreProperties(const RecordForm &form)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>%1</dc:title><dc:creator>笔录</dc:creator>"
                          "</cp:coreProperties>")
        .arg(form.category);
}

// The inquiry record. The times are the single "#THSJ", and the notice line names two officers,
// each with unit, post, name and certificate number.
RecordForm inquiryForm()
{
    RecordForm form;
    form.category = QStringLiteral("调查询问笔录");
    form.countLine = {QStringLiteral("（第"), QStringLiteral("#THCS"), QStringLiteral("次询问）")};
    form.lines = {
        {QStringLiteral("询问时间："), QStringLiteral("#THSJ")},
        {QStringLiteral("询问地点："), QStringLiteral("#THDD")},
        {QStringLiteral("被询问人："), QStringLiteral("#THDX_XM"), QStringLiteral("　曾用名："), QStringLiteral("#THDX_CYM"),
         QStringLiteral("　性别："), QStringLiteral("#THDX_XB"), QStringLiteral("　年龄："), QStringLiteral("#THDX_NL")},
        {QStringLiteral("出生日期："), QStringLiteral("#THDX_CSRQ"), QStringLiteral("　民族："), QStringLiteral("#THDX_MZ"),
         QStringLiteral("　国籍："), QStringLiteral("#THDX_GJ"), QStringLiteral("　籍贯："), QStringLiteral("#THDX_JG")},
        {QStringLiteral("文化程度："), QStringLiteral("#THDX_XL"), QStringLiteral("　政治面貌："), QStringLiteral("#THDX_ZZMM"),
         QStringLiteral("　婚姻状况："), QStringLiteral("#THDX_HYZK"), QStringLiteral("　健康状况："), QStringLiteral("#THDX_JKZK")},
        {QStringLiteral("证件种类："), QStringLiteral("#THDX_ZJLX"), QStringLiteral("　证件号码："), QStringLiteral("#THDX_SFZH")},
        {QStringLiteral("工作单位："), QStringLiteral("#THDX_GZDW"), QStringLiteral("　职务："), QStringLiteral("#THDX_ZW")},
        {QStringLiteral("住址："), QStringLiteral("#THDX_JTZZ"), QStringLiteral("　邮编："), QStringLiteral("#THDX_YB")},
        {QStringLiteral("户籍地址："), QStringLiteral("#THDX_HJDZ"), QStringLiteral("　联系电话："), QStringLiteral("#THDX_LXFS")},
        {QStringLiteral("询问人："), QStringLiteral("#GTHR_XM"), QStringLiteral("　执法证号："), QStringLiteral("#GTHR_ZJHM")},
        {QStringLiteral("工作单位："), QStringLiteral("#GTHR_DW"), QStringLiteral("　职务："), QStringLiteral("#GTHR_ZW")},
        {QStringLiteral("记录人："), QStringLiteral("#JLR_XM"), QStringLiteral("　执法证号："), QStringLiteral("#JLR_ZJHM"),
         QStringLiteral("　单位："), QStringLiteral("#JLR_DW"), QStringLiteral("　职务："), QStringLiteral("#JLR_ZW")},
        {QStringLiteral("在场人员："), QStringLiteral("#QTCYRY")},
        {QStringLiteral("告知：我们是"), QStringLiteral("#THR_DW"), QStringLiteral("#THR_ZW"), QStringLiteral("#THR_XM"),
         QStringLiteral("（执法证号："), QStringLiteral("#THR_ZJHM"), QStringLiteral("）和"), QStringLiteral("#THR1_DW"),
         QStringLiteral("#THR1_ZW"), QStringLiteral("#THR1_XM"), QStringLiteral("（执法证号："), QStringLiteral("#THR1_ZJHM"),
         QStringLiteral("），这是我们的执法证件。现依法向你询问调查，你应当如实回答，不得作伪证或者隐匿证据，"
                        "否则将承担相应的法律责任。你有权申请执法人员回避。")},
        {QStringLiteral("制作日期："), QStringLiteral("#yyyymmdd")},
    };
    // The spaces inside the text are where the person writes their name, then the year, month and
    // day.
    form.footerSignature = QStringLiteral("被询问人签名：              年    月    日");
    return form;
}

// A party's statement and defence before an administrative penalty is decided.
RecordForm statementForm()
{
    // The statement form adds a document number line, "#CSWH", ahead of the time. Its notice is
    // built from NoticeWord, so its values print without underline like the inquiry's.
    RecordForm form;
    form.category = QStringLiteral("陈述申辩笔录");
    form.countLine = {QStringLiteral("（第"), QStringLiteral("#THCS"), QStringLiteral("次陈述申辩）")};
    form.lines = {
        {QStringLiteral("文书编号："), QStringLiteral("#CSWH")},
        {QStringLiteral("陈述申辩时间："), QStringLiteral("#THSJ")},
        {QStringLiteral("陈述申辩地点："), QStringLiteral("#THDD")},
        {QStringLiteral("陈述申辩人："), QStringLiteral("#THDX_XM"), QStringLiteral("　曾用名："), QStringLiteral("#THDX_CYM"), QStringLiteral("　性别："), QStringLiteral("#THDX_XB"), QStringLiteral("　年龄："), QStringLiteral("#THDX_NL")},
        {QStringLiteral("出生日期："), QStringLiteral("#THDX_CSRQ"), QStringLiteral("　民族："), QStringLiteral("#THDX_MZ"), QStringLiteral("　国籍："), QStringLiteral("#THDX_GJ"), QStringLiteral("　籍贯："), QStringLiteral("#THDX_JG")},
        {QStringLiteral("文化程度："), QStringLiteral("#THDX_XL"), QStringLiteral("　政治面貌："), QStringLiteral("#THDX_ZZMM"), QStringLiteral("　婚姻状况："), QStringLiteral("#THDX_HYZK"), QStringLiteral("　健康状况："),
         QStringLiteral("#THDX_JKZK")},
        {QStringLiteral("证件种类："), QStringLiteral("#THDX_ZJLX"), QStringLiteral("　证件号码："), QStringLiteral("#THDX_SFZH")},
        {QStringLiteral("工作单位："), QStringLiteral("#THDX_GZDW"), QStringLiteral("　职务："), QStringLiteral("#THDX_ZW")},
        {QStringLiteral("住址："), QStringLiteral("#THDX_JTZZ"), QStringLiteral("　邮编："), QStringLiteral("#THDX_YB")},
        {QStringLiteral("户籍地址："), QStringLiteral("#THDX_HJDZ"), QStringLiteral("　联系电话："), QStringLiteral("#THDX_LXFS")},
        {QStringLiteral("承办人："), QStringLiteral("#GTHR_XM"), QStringLiteral("　执法证号："), QStringLiteral("#GTHR_ZJHM")},
        {QStringLiteral("承办单位："), QStringLiteral("#GTHR_DW"), QStringLiteral("　职务："), QStringLiteral("#GTHR_ZW")},
        {QStringLiteral("记录人："), QStringLiteral("#JLR_XM"), QStringLiteral("　执法证号："), QStringLiteral("#JLR_ZJHM"), QStringLiteral("　单位："), QStringLiteral("#JLR_DW"), QStringLiteral("　职务："), QStringLiteral("#JLR_ZW")},
        {QStringLiteral("其他在场人员："), QStringLiteral("#QTCYRY")},
        {NoticeWord + QStringLiteral("：我们是"), QStringLiteral("#THR_DW"), QStringLiteral("#THR_ZW"), QStringLiteral("#THR_XM"), QStringLiteral("（执法证号："), QStringLiteral("#THR_ZJHM"), QStringLiteral("）和"),
         QStringLiteral("#THR1_DW"), QStringLiteral("#THR1_ZW"), QStringLiteral("#THR1_XM"), QStringLiteral("（执法证号："), QStringLiteral("#THR1_ZJHM"),
         QStringLiteral("），这是我们的执法证件。依照《中华人民共和国行政处罚法》的规定，当事人有权进行陈述和申辩，"
           "现依法听取你（单位）对拟作出的行政处罚的陈述和申辩意见。你应当如实陈述事实、说明理由，"
           "不得隐瞒或者作虚假陈述。行政机关不因当事人陈述申辩而加重处罚。")},
        {QStringLiteral("制作日期："), QStringLiteral("#yyyymmdd")},
    };
    // Same layout as the other signature lines, with the statement maker named.
    form.footerSignature = QStringLiteral("陈述申辩人签名：            年    月    日");
    return form;
}

// An on-site inspection of a unit. The list and the preview fill different placeholders,
// so the form holds both sets: a value named twice appears once in the fixed lines and
// once in the notice.
RecordForm inspectionForm()
{
    // The inspection form has a document number and recheck line first, and the unit's name and
    // address lines before the person's details.
    RecordForm form;
    form.category = QStringLiteral("现场检查记录");
    form.countLine = {QStringLiteral("（第"), QStringLiteral("#THCS"), QStringLiteral("次检查）")};
    // "#JCWH" and "#SFFC" share one line. Both are values, so both are underlined.
    form.lines = {
        {QStringLiteral("文书编号："), QStringLiteral("#JCWH"), QStringLiteral("　复查："), QStringLiteral("#SFFC")},
        {QStringLiteral("检查时间："), QStringLiteral("#THSJ")},
        {QStringLiteral("检查地点："), QStringLiteral("#THDD")},
        {QStringLiteral("被检查单位："), QStringLiteral("#DWMC")},
        {QStringLiteral("单位地址："), QStringLiteral("#DWDZ")},
        {QStringLiteral("法定代表人（负责人）："), QStringLiteral("#THDX_XM"), QStringLiteral("　曾用名："), QStringLiteral("#THDX_CYM"), QStringLiteral("　性别："), QStringLiteral("#THDX_XB"), QStringLiteral("　年龄："), QStringLiteral("#THDX_NL")},
        {QStringLiteral("出生日期："), QStringLiteral("#THDX_CSRQ"), QStringLiteral("　民族："), QStringLiteral("#THDX_MZ"), QStringLiteral("　国籍："), QStringLiteral("#THDX_GJ"), QStringLiteral("　籍贯："), QStringLiteral("#THDX_JG")},
        {QStringLiteral("文化程度："), QStringLiteral("#THDX_XL"), QStringLiteral("　政治面貌："), QStringLiteral("#THDX_ZZMM"), QStringLiteral("　婚姻状况："), QStringLiteral("#THDX_HYZK"), QStringLiteral("　健康状况："), QStringLiteral("#THDX_JKZK")},
        {QStringLiteral("证件种类："), QStringLiteral("#THDX_ZJLX"), QStringLiteral("　证件号码："), QStringLiteral("#THDX_SFZH")},
        {QStringLiteral("工作单位："), QStringLiteral("#THDX_GZDW"), QStringLiteral("　职务："), QStringLiteral("#THDX_ZW")},
        {QStringLiteral("住址："), QStringLiteral("#THDX_JTZZ"), QStringLiteral("　邮编："), QStringLiteral("#THDX_YB")},
        {QStringLiteral("户籍地址："), QStringLiteral("#THDX_HJDZ"), QStringLiteral("　联系电话："), QStringLiteral("#THDX_LXFS")},
        {QStringLiteral("检查人："), QStringLiteral("#GTHR_XM"), QStringLiteral("　执法证号："), QStringLiteral("#GTHR_ZJHM")},
        {QStringLiteral("工作单位："), QStringLiteral("#GTHR_DW"), QStringLiteral("　职务："), QStringLiteral("#GTHR_ZW")},
        {QStringLiteral("记录人："), QStringLiteral("#JLR_XM"), QStringLiteral("　执法证号："), QStringLiteral("#JLR_ZJHM"), QStringLiteral("　单位："), QStringLiteral("#JLR_DW"), QStringLiteral("　职务："), QStringLiteral("#JLR_ZW")},
        {QStringLiteral("其他在场人员："), QStringLiteral("#QTCYRY")},
        {NoticeWord + QStringLiteral("：我们是"), QStringLiteral("#THR_DW"), QStringLiteral("#THR_ZW"), QStringLiteral("#THR_XM"),
         QStringLiteral("（执法证号："), QStringLiteral("#THR_ZJHM"), QStringLiteral("）和"), QStringLiteral("#THR1_DW"),
         QStringLiteral("#THR1_ZW"), QStringLiteral("#THR1_XM"), QStringLiteral("（执法证号："), QStringLiteral("#THR1_ZJHM"),
         QStringLiteral("），这是我们的执法证件。现依法对"), QStringLiteral("#BJCDWMC"), QStringLiteral("（地址："),
         QStringLiteral("#BJCDWDZ"), QStringLiteral("）进行现场检查，请予配合。在场人："), QStringLiteral("#THDX_DW"),
         QStringLiteral("#THDX_XM"), QStringLiteral("。")},
        {QStringLiteral("检查人单位及职务："), QStringLiteral("#THR_DWZW"), QStringLiteral("　记录人单位及职务："), QStringLiteral("#JLR_DWZW")},
        {QStringLiteral("制作日期："), QStringLiteral("#yyyymmdd")},
    };
    // Signed by the inspected unit's responsible person.
    form.footerSignature = QStringLiteral("被检查单位负责人签名：            年    月    日");
    return form;
}

// A survey of a scene, with its surveyors, parties and an invited witness.
RecordForm surveyForm()
{
    // The survey form has no notice line, so every value line is underlined.
    RecordForm form;
    form.category = QStringLiteral("勘验笔录");
    // Only "#DW" here, not the default "#DW#BADW".
    form.unitLine = QStringLiteral("#DW");
    // The count line is the survey's document number placeholder alone, centred and not
    // underlined.
    form.countLine = {QStringLiteral("#KYWH")};
    form.lines = {
        {QStringLiteral("勘验时间："), QStringLiteral("#THSJ")},
        {QStringLiteral("勘验地点："), QStringLiteral("#THDD"), QStringLiteral("　天气情况："), QStringLiteral("#TQQK")},
        {QStringLiteral("勘验人："), QStringLiteral("#KYR_XM"), QStringLiteral("　执法证号："), QStringLiteral("#KYR_ZJHM"), QStringLiteral("　单位及职务："), QStringLiteral("#KYR_DWZW")},
        {QStringLiteral("勘验人："), QStringLiteral("#KYR1_XM"), QStringLiteral("　执法证号："), QStringLiteral("#KYR1_ZJHM"), QStringLiteral("　单位及职务："), QStringLiteral("#KYR1_DWZW")},
        {QStringLiteral("当事人："), QStringLiteral("#DSR_XM"), QStringLiteral("　联系方式："), QStringLiteral("#DSR_LXFS"), QStringLiteral("　单位及职务："), QStringLiteral("#DSR_DWZW")},
        {QStringLiteral("当事人："), QStringLiteral("#DSR1_XM"), QStringLiteral("　联系方式："), QStringLiteral("#DSR1_LXFS"), QStringLiteral("　单位及职务："), QStringLiteral("#DSR1_DWZW")},
        {QStringLiteral("被邀请人："), QStringLiteral("#BYQR_XM"), QStringLiteral("　单位及职务："), QStringLiteral("#BYQR_DWZW")},
        {QStringLiteral("记录人："), QStringLiteral("#JLR_XM"), QStringLiteral("　执法证号："), QStringLiteral("#JLR_ZJHM"), QStringLiteral("　单位及职务："), QStringLiteral("#JLR_DWZW")},
        {QStringLiteral("制作单位："), QStringLiteral("#DWJC"), QStringLiteral("　制作日期："), QStringLiteral("#yyyymmdd")},
    };
    // Signed by the party.
    form.footerSignature = QStringLiteral("当事人签名：              年    月    日");
    return form;
}

// A hearing before an administrative penalty, with its officers, applicants and agents.
RecordForm hearingForm()
{
    // The hearing form also has no notice line.
    RecordForm form;
    form.category = QStringLiteral("听证笔录");
    form.unitLine = QStringLiteral("#DW");
    // "#DWJC" is followed by literal text whose ideographic spaces inside the brackets are left
    // for a handwritten year and number.
    form.countLine = {QStringLiteral("#DWJC"), QStringLiteral("听字〔　　〕号")};
    form.lines = {
        {QStringLiteral("案件名称："), QStringLiteral("#AJMC")},
        {QStringLiteral("听证机关："), QStringLiteral("#TZJG")},
        {QStringLiteral("听证时间："), QStringLiteral("#THSJ")},
        {QStringLiteral("听证地点："), QStringLiteral("#THDD")},
        {QStringLiteral("主持人："), QStringLiteral("#ZCR"), QStringLiteral("　听证员："), QStringLiteral("#TZY"), QStringLiteral("　书记员："), QStringLiteral("#SJY")},
        {QStringLiteral("调查人员："), QStringLiteral("#DCRY_XM"), QStringLiteral("　执法证号："), QStringLiteral("#DCRY_ZJHM"), QStringLiteral("　单位及职务："), QStringLiteral("#DCRY_DWZW")},
        {QStringLiteral("调查人员："), QStringLiteral("#DCRY1_XM"), QStringLiteral("　执法证号："), QStringLiteral("#DCRY1_ZJHM"), QStringLiteral("　单位及职务："), QStringLiteral("#DCRY1_DWZW")},
        {QStringLiteral("申请单位："), QStringLiteral("#TZR1_DW"), QStringLiteral("　法定代表人："), QStringLiteral("#TZR1_XM"), QStringLiteral("　性别："), QStringLiteral("#TZR1_XB"), QStringLiteral("　年龄："), QStringLiteral("#TZR1_NL"), QStringLiteral("　职务："), QStringLiteral("#TZR1_ZW")},
        {QStringLiteral("申请人："), QStringLiteral("#TZR_XM"), QStringLiteral("　性别："), QStringLiteral("#TZR_XB"), QStringLiteral("　年龄："), QStringLiteral("#TZR_NL"), QStringLiteral("　单位及职务："), QStringLiteral("#TZR_DWZW")},
        {QStringLiteral("委托代理人："), QStringLiteral("#DLR_XM"), QStringLiteral("　性别："), QStringLiteral("#DLR_XB"), QStringLiteral("　年龄："), QStringLiteral("#DLR_NL"), QStringLiteral("　单位及职务："), QStringLiteral("#DLR_DWZW")},
        {QStringLiteral("委托代理人："), QStringLiteral("#DLR1_XM"), QStringLiteral("　性别："), QStringLiteral("#DLR1_XB"), QStringLiteral("　年龄："), QStringLiteral("#DLR1_NL"), QStringLiteral("　单位及职务："), QStringLiteral("#DLR1_DWZW")},
        {QStringLiteral("第三人："), QStringLiteral("#DSR")},
        {QStringLiteral("其他参与人："), QStringLiteral("#QTRY")},
        {QStringLiteral("制作日期："), QStringLiteral("#yyyymmdd")},
    };
    form.footerSignature = QStringLiteral("听证申请人签名：            年    月    日");
    return form;
}

// A blank sheet of a category, filled in by hand: the blank export turns every field into
// a run of blanks, so the form's fields carry the placeholders it fills in every edition and
// flavour, and its second paragraph is a page of empty ruled lines. The place is blanks of
// the sheet's own: the network edition's two flavours fill it under different names.
RecordForm blankForm(const QString &category, const QString &talk, const QString &person, const QString &officer)
{
    // The caller supplies the talk's name (for captions such as 询问时间), the person heard and the
    // officer. They are used both in the captions and in the footer signature.
    RecordForm form;
    form.category = category;
    form.title = category;
    form.unitLine = QStringLiteral("#DW");
    form.countLine = {QStringLiteral("（第"), QStringLiteral("#THCS"), QStringLiteral("次）")};
    // The time line splits into its own pieces: start year, month, day, hour and minute, then
    // "分至", then the end's month, day, hour and minute. The end has no year placeholder.
    form.lines = {
        {talk + QStringLiteral("时间："), QStringLiteral("#KN"), QStringLiteral("年"), QStringLiteral("#KY"), QStringLiteral("月"),
         QStringLiteral("#KR"), QStringLiteral("日"), QStringLiteral("#KS"), QStringLiteral("时"), QStringLiteral("#KF"),
         QStringLiteral("分至"), QStringLiteral("#JY"), QStringLiteral("月"), QStringLiteral("#JR"), QStringLiteral("日"),
         QStringLiteral("#JS"), QStringLiteral("时"), QStringLiteral("#JF"), QStringLiteral("分")},
        {talk + QStringLiteral("地点："), QString(12, QChar(0x3000))},
        {person + QStringLiteral("："), QStringLiteral("#THDX_XM"), QStringLiteral("　性别："), QStringLiteral("#THDX_XB"),
         QStringLiteral("　年龄："), QStringLiteral("#THDX_NL"), QStringLiteral("　出生日期："), QStringLiteral("#THDX_CSRQ")},
        {QStringLiteral("民族："), QStringLiteral("#THDX_MZ"), QStringLiteral("　文化程度："), QStringLiteral("#THDX_XL"),
         QStringLiteral("　籍贯："), QStringLiteral("#THDX_JG"), QStringLiteral("　政治面貌："), QStringLiteral("#THDX_ZZMM")},
        {QStringLiteral("身份证号码："), QStringLiteral("#THDX_SFZH"), QStringLiteral("　联系电话："), QStringLiteral("#THDX_LXFS")},
        {QStringLiteral("工作单位："), QStringLiteral("#THDX_GZDW"), QStringLiteral("　职务："), QStringLiteral("#THDX_ZW")},
        {QStringLiteral("住址："), QStringLiteral("#THDX_JTZZ")},
        {officer + QStringLiteral("："), QStringLiteral("#GTHR_XM"), QStringLiteral("　执法证号："), QStringLiteral("#GTHR_ZJHM")},
        {QStringLiteral("工作单位："), QStringLiteral("#GTHR_DW"), QStringLiteral("　职务："), QStringLiteral("#GTHR_ZW")},
        {QStringLiteral("记录人："), QStringLiteral("#JLR_XM"), QStringLiteral("　执法证号："), QStringLiteral("#JLR_ZJHM"),
         QStringLiteral("　单位："), QStringLiteral("#JLR_DW")},
        {QStringLiteral("制作日期："), QStringLiteral("#yyyymmdd")},
    };
    // 14 rows of 28 ideographic spaces. At 14 pt each space is 280 twips, so a row is 28 × 280 =
    // 7840 twips, less than the 9072-twip text width. The rows become ruled lines only when the
    // template's ruling underlines them, which main does with "single".
    QStringList ruled;
    for (int i = 0; i < 14; ++i)
        ruled << QString(28, QChar(0x3000));
    form.bodyStart = ruled.join(u'\n');
    // The signature line names the same person as the person caption above it.
    form.footerSignature = person + QStringLiteral("签名：              年    月    日");
    return form;
}

// One blank sheet per record category, with the same category names the filled forms use. This
// keeps each sheet's file name and title matched to its category.
QList<RecordForm> blankForms()
{
    return {
        blankForm(QStringLiteral("调查询问笔录"), QStringLiteral("询问"), QStringLiteral("被询问人"), QStringLiteral("询问人")),
        blankForm(QStringLiteral("现场检查记录"), QStringLiteral("检查"), QStringLiteral("被检查单位负责人"), QStringLiteral("检查人")),
        blankForm(QStringLiteral("勘验笔录"), QStringLiteral("勘验"), QStringLiteral("当事人"), QStringLiteral("勘验人")),
        blankForm(QStringLiteral("陈述申辩笔录"), QStringLiteral("陈述申辩"), QStringLiteral("陈述申辩人"), QStringLiteral("承办人")),
        blankForm(QStringLiteral("听证笔录"), QStringLiteral("听证"), QStringLiteral("当事人"), QStringLiteral("听证主持人")),
    };
}

// A fixed time keeps the files the same from run to run.
const QDateTime Stamp(QDate(2024, 1, 1), QTime(0, 0));

// Writes a package of these parts, with the fixed time.
bool writePackage(const QString &path, const QList<QPair<const char *, QByteArray>> &parts)
{
    // Every part is added under its path inside the package with the fixed stamp. That stamp keeps
    // repeated runs from producing differing files.
    bilu::office::DocxPackage package;
    for (const auto &[name, bytes] : parts)
        package.setEntry(QString::fromUtf8(name), bytes, Stamp);
    QFile file(path);
    // write is reached only if open succeeds, and a negative result means failure. Either way the
    // path goes to stderr, and main stops with exit code 1.
    if (!file.open(QIODevice::WriteOnly) || file.write(package.toBytes()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    // Each written path is echoed to stdout, one per line.
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Writes the eight parts of a record template. The content types, package and document
// relationships, styles and settings are the same for every form; core properties, document and
// footer come from the form. second and ruling only change word/document.xml.
bool writeTemplate(const RecordForm &form, const QString &path, bool second, const QString &ruling)
{
    return writePackage(path, {{"[Content_Types].xml", ContentTypes},
                               {"_rels/.rels", PackageRels},
                               {"docProps/core.xml", coreProperties(form).toUtf8()},
                               {"word/document.xml", document(form, second, ruling).toUtf8()},
                               {"word/_rels/document.xml.rels", DocumentRels},
                               {"word/styles.xml", Styles},
                               {"word/settings.xml", Settings},
                               {"word/footer1.xml", footer(form).toUtf8()}});
}

// The submission report template: a report on an inspected enterprise with every report
// placeholder, the enterprise's values underlined.
QString reportDocument()
{
    // The report uses larger sizes than the records: an 18 pt bold unit line, a 20 pt bold title,
    // and 16 pt headings and text.
    const Font unit{QStringLiteral("宋体"), 36, true};
    const Font title{QStringLiteral("黑体"), 40, true};
    const Font heading{QStringLiteral("黑体"), 32};
    const Font plain{QStringLiteral("仿宋"), 32};
    const auto paragraph = [](const QString &alignment, const QString &runs, int indent = 0) {
        return QStringLiteral("<w:p><w:pPr><w:spacing w:line=\"480\" w:lineRule=\"auto\"/>%1<w:jc w:val=\"%2\"/></w:pPr>%3</w:p>")
            .arg(indent > 0 ? QStringLiteral("<w:ind w:firstLineChars=\"%1\" w:firstLine=\"%2\"/>").arg(indent * 100).arg(indent * 320)
                            : QString(),
                 alignment, runs);
    };
    // Here a piece is a value only if it starts with '#'. The blank-value rule of isValue does not
    // apply. Every line is justified with the two-character indent.
    const auto line = [&](const QStringList &pieces) {
        const Font value{QStringLiteral("仿宋"), 32, false, QStringLiteral("single")};
        QString runs;
        for (const QString &piece : pieces)
            runs += run(piece.startsWith(u'#') ? value : plain, piece);
        return paragraph(QStringLiteral("both"), runs, 2);
    };
    QString body;
    // Like the record forms' title block, but as separate centred paragraphs, with "#DWMC" and
    // "#DW1" always present.
    body += paragraph(QStringLiteral("center"), run(unit, QStringLiteral("#DWMC")));
    body += paragraph(QStringLiteral("center"), run(unit, QStringLiteral("#DW1")));
    body += paragraph(QStringLiteral("center"), run(title, QStringLiteral("呈请报告书")));
    // The placeholder sits inside a longer text run, so it is neither split out nor underlined.
    // The ideographic spaces leave room for the year and number.
    body += paragraph(QStringLiteral("right"), run(plain, QStringLiteral("#DWJC〔　　〕　号")));
    // The addressee's placeholder followed by its colon, as one plain run.
    body += paragraph(QStringLiteral("both"), run(plain, QStringLiteral("#DWQC：")));
    body += paragraph(QStringLiteral("both"), run(heading, QStringLiteral("一、企业基本情况")), 2);
    body += line({QStringLiteral("企业名称："), QStringLiteral("#QYMC"), QStringLiteral("；统一社会信用代码："), QStringLiteral("#JGDM"),
                  QStringLiteral("；登记日期："), QStringLiteral("#DJRQ"), QStringLiteral("；成立日期："), QStringLiteral("#CLRQ"),
                  QStringLiteral("。")});
    body += line({QStringLiteral("所属行业："), QStringLiteral("#SSHY"), QStringLiteral("；经济类型："), QStringLiteral("#JJLX"),
                  QStringLiteral("；安全级别："), QStringLiteral("#AQJB"), QStringLiteral("；企业地址："), QStringLiteral("#QYDZ"),
                  QStringLiteral("。")});
    body += line({QStringLiteral("法定代表人（负责人）："), QStringLiteral("#QYFR"), QStringLiteral("，职务："), QStringLiteral("#FR_ZW"),
                  QStringLiteral("，联系电话："), QStringLiteral("#FR_LXDH"), QStringLiteral("。")});
    body += line({QStringLiteral("职工人数："), QStringLiteral("#ZGRS"), QStringLiteral("人，其中特种作业人员："),
                  QStringLiteral("#TSGZRS"), QStringLiteral("人。")});
    body += line({QStringLiteral("安全管理机构："), QStringLiteral("#AQGLJG"), QStringLiteral("，人数："), QStringLiteral("#JG_RS"),
                  QStringLiteral("人，联系电话："), QStringLiteral("#JG_LXDH"), QStringLiteral("。")});
    body += line({QStringLiteral("安全管理负责人："), QStringLiteral("#AQJG_FZR"), QStringLiteral("，联系电话："),
                  QStringLiteral("#JG_FZRDH"), QStringLiteral("，从事安全管理工作年限："), QStringLiteral("#JG_FZRGZNX"),
                  QStringLiteral("年。")});
    // Sections two and three hold bracketed instructions only, for the writer to replace by hand.
    body += paragraph(QStringLiteral("both"), run(heading, QStringLiteral("二、检查发现的问题")), 2);
    body += paragraph(QStringLiteral("both"), run(plain, QStringLiteral("（请在此填写检查中发现的事故隐患和违法行为。）")), 2);
    body += paragraph(QStringLiteral("both"), run(heading, QStringLiteral("三、处理意见")), 2);
    body += paragraph(QStringLiteral("both"), run(plain, QStringLiteral("（请在此填写拟采取的处理措施及依据。）")), 2);
    body += paragraph(QStringLiteral("both"), run(plain, QStringLiteral("当否，请批示。")), 2);
    // The closing block is right-aligned: handling unit, issuing unit, then the date placeholder.
    body += paragraph(QStringLiteral("right"), run(plain, QStringLiteral("承办单位：#BADW")));
    body += paragraph(QStringLiteral("right"), run(plain, QStringLiteral("#DW")));
    body += paragraph(QStringLiteral("right"), run(plain, QStringLiteral("#yyyymmdd")));
    // No footerReference: the report has no footer part. Its right margin is 1474 twips rather
    // than the records' 1247.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                          "<w:body>%1<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                          "<w:pgMar w:top=\"2098\" w:right=\"1474\" w:bottom=\"1984\" w:left=\"1587\" w:header=\"851\" "
                          "w:footer=\"992\" w:gutter=\"0\"/><w:docGrid w:linePitch=\"312\"/></w:sectPr>"
                          "</w:body></w:document>")
        .arg(body);
}

bool writeReportTemplate(const QString &folder)
{
    // The removed text must match the entries in ContentTypes and DocumentRels byte for byte. If
    // those strings change and stop matching, replace removes nothing, and the package keeps
    // entries for a footer part it does not contain.
    const QByteArray contentTypes = QByteArray(ContentTypes).replace(
        "<Override PartName=\"/word/footer1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>",
        "");
    const QByteArray documentRels = QByteArray(DocumentRels).replace(
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
        "Target=\"footer1.xml\"/>",
        "");
    // A bare form used only to give the core properties their title.
    RecordForm form;
    form.category = QStringLiteral("呈请报告书");
    // Seven parts: the record parts less the footer, with the report's own document.
    return writePackage(folder + QStringLiteral("/呈请报告书.docx"),
                        {{"[Content_Types].xml", contentTypes},
                         {"_rels/.rels", PackageRels},
                         {"docProps/core.xml", coreProperties(form).toUtf8()},
                         {"word/document.xml", reportDocument().toUtf8()},
                         {"word/_rels/document.xml.rels", documentRels},
                         {"word/styles.xml", Styles},
                         {"word/settings.xml", Settings}});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument, the resources folder, is accepted. Anything else prints the usage and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: bilu_exporttemplates <resources folder>\n");
        return 2;
    }
    // The record templates go under local/导出模板 in the given folder, created with any missing
    // parents.
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/local/导出模板");
    QDir().mkpath(folder);
    // Four rulings. "" and "_w" both carry an empty underline value, so their documents come out
    // the same and differ only in file name.
    const QList<QPair<QString, QString>> rulings = {{QString(), QString()},
                                                    {QStringLiteral("_x"), QStringLiteral("dash")},
                                                    {QStringLiteral("_s"), QStringLiteral("single")},
                                                    {QStringLiteral("_w"), QString()}};
    // 5 forms × 4 rulings × 2 unit-line choices = 40 files. For example, the inquiry form with
    // ruling "_x" and a second unit line is written as 调查询问笔录_x_2z.docx. The first write that
    // fails stops the run, and files already written stay.
    for (const RecordForm &form : {inquiryForm(), statementForm(), inspectionForm(), surveyForm(), hearingForm()}) {
        for (const auto &[suffix, ruling] : rulings) {
            for (bool second : {false, true}) {
                const QString path = folder + u'/' + form.category + suffix + (second ? QStringLiteral("_2z") : QString())
                                     + QStringLiteral(".docx");
                if (!writeTemplate(form, path, second, ruling))
                    return 1;
            }
        }
    }
    // The report template goes under local/呈报模板, a sibling of the record templates' folder.
    const QString reportFolder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/local/呈报模板");
    QDir().mkpath(reportFolder);
    if (!writeReportTemplate(reportFolder))
        return 1;
    // The blank sheets' templates, under the name the default layout (带实线, one unit
    // line) looks for.
    const QString blankFolder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/导出模板");
    // The blank sheets go in 导出模板 directly under the resources folder, not under local.
    QDir().mkpath(blankFolder);
    // Five more files. Each has one unit line and solid underlining, named "<category>_s.docx".
    // The report and these make 46 files in all.
    for (const RecordForm &form : blankForms()) {
        if (!writeTemplate(form, blankFolder + u'/' + form.category + QStringLiteral("_s.docx"), false, QStringLiteral("single")))
            return 1;
    }
    // 0 is returned only after every template has been written.
    return 0;
}
