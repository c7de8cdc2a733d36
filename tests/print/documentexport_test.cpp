/*
 * Tests for the document export. They build fill plans from stored record values, covering
 * placeholders, times, investigator joins and body markers, and they check template suffixes,
 * template look-up, suggested file names and the choice between the Word and WPS flavours. Most
 * plan tests run once for each entry of Kinds, so the inquiry and statement descriptions must
 * behave alike. The ExportWrite fixture writes real documents from shipped or hand-made templates
 * and, when LibreOffice is present, renders them to PDF. Session state and the clock are
 * process-wide, so each test sets them up and calls setClock({}) when it is done.
 */
#include "print/documentexport.h"

#include "core/clock.h"
#include "platform/office/docxdocument.h"
#include "platform/office/libreoffice.h"
#include "services/session.h"
#include "services/shippedfiles.h"

#include "support/clean_state.h"
#include "support/docx_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bilu;
using office::LineIndent;
using test::MakeDocx;
using test::Para;

namespace {

// The stored inquiry of 2 January 2024, 8:05 to 9:30, as the record query reads it.
ExportValues storedInquiry()
{
    // The record values keyed by field name. "blmc" is the record's own name and "layout.blmc" is
    // the layout's title, and the two are filled separately. The place carries blanks at both ends
    // so that trimming can be seen, and the conversation uses CRLF breaks, the form ExportBody has
    // to split.
    return {
        {QStringLiteral("blmc"), QStringLiteral("张伟询问笔录")},
        {QStringLiteral("bllb"), QStringLiteral("调查询问笔录")},
        {QStringLiteral("thcs"), QStringLiteral("1")},
        {QStringLiteral("thkssj"), QStringLiteral("2024-01-02 08:05:00")},
        {QStringLiteral("thjssj"), QStringLiteral("2024-01-02 09:30:00")},
        {QStringLiteral("thdd"), QStringLiteral(" XX市应急管理局第三询问室 ")},
        {QStringLiteral("thr"), QStringLiteral("王强")},
        {QStringLiteral("thr1"), QStringLiteral("李丽")},
        {QStringLiteral("thr_zjhm"), QStringLiteral("32010001")},
        {QStringLiteral("thr1_zjhm"), QStringLiteral("32010002")},
        {QStringLiteral("thdx_xm"), QStringLiteral("张伟")},
        {QStringLiteral("thdx_csrq"), QStringLiteral("1980-03-15")},
        {QStringLiteral("thdx_sfzm"), QStringLiteral("320102198003150017")},
        {QStringLiteral("unitname"), QStringLiteral("XX市应急管理局")},
        {QStringLiteral("layout.blmc"), QStringLiteral("询问笔录")},
        {QStringLiteral("today"), QStringLiteral("2024-05-06 10:00:00")},
        {QStringLiteral("thnr"), QStringLiteral("问：你叫什么名字？\r\n答：张伟。")},
    };
}

// The two kinds on the one export path: the statement's is the inquiry's plan on its own
// table, its times called the statement's.
struct Kind
{
    // Used only in traces and failure messages, so renaming a kind changes no expectation.
    const char *name;
    // A function rather than a reference, so each test reads the description afresh through
    // kind.description().
    const DocumentExportDescription &(*description)();
    QString category;
    QString timeWord;   // what a message calls the talk's times
    // This value is the expected size of both the description's placeholder list and a full plan's
    // replacements. stored() also reads it to tell the statement apart, so the two counts must
    // stay distinct.
    int placeholders;   // the statement's also fills its document number
};
// The order matters: other tests index Kinds[0] as the inquiry and Kinds[1] as the statement.
const Kind Kinds[] = {
    {"inquiry", &InquiryDocumentExport, QStringLiteral("调查询问笔录"), QStringLiteral("询问"), 57},
    {"statement", &StatementDocumentExport, QStringLiteral("陈述申辩笔录"), QStringLiteral("陈述"), 58},
};

// A stored record of the kind: the inquiry's values under the kind's category.
ExportValues stored(const Kind &kind)
{
    // Only the category changes per kind, so every kind is filled from the same values and the
    // same expected rows apply to both.
    ExportValues values = storedInquiry();
    values.insert(QStringLiteral("bllb"), kind.category);
    // The count of 58 is the one thing here that marks the statement. It alone gets a document
    // number, for the extra placeholder it fills.
    if (kind.placeholders == 58)
        values.insert(QStringLiteral("cswh"), QStringLiteral("陈字5号"));
    return values;
}

// Only the long date-times switch is turned on and every other setting keeps its default. Without
// this switch most of the time placeholders are kept, as TimeRulesWithAndWithoutLongTimesAndStart
// shows.
ExportSettings longTimes()
{
    ExportSettings s;
    s.longDateTimes = true;
    return s;
}

// What the plan puts in place of a placeholder: its value, or "(kept)".
QString filled(const office::FillPlan &plan, const char *placeholder)
{
    // The result has three outcomes. It is the filled value, which may be empty or blanks, or
    // "(kept)" when the plan leaves the placeholder as written, or "(missing)" when the plan has
    // no entry at all.
    const QString name = QString::fromUtf8(placeholder);
    // Kept is checked first, so a kept placeholder is never reported as missing even if the plan
    // also has no value for it.
    if (plan.replacements.isKept(name))
        return QStringLiteral("(kept)");
    const QString *value = plan.replacements.valueOf(name);
    // "(missing)" is this file's own marker. BlankSheetPerFlavourAndEdition maps it to kept for
    // placeholders that an edition does not list.
    return value ? *value : QStringLiteral("(missing)");
}

// A thin wrapper that defaults to the Word flavour; the flavour matters only where a test names
// it.
office::FillPlan plan(const Kind &kind, const ExportValues &values, const ExportSettings &settings,
                      ExportFlavour flavour = ExportFlavour::Word)
{
    return BuildExportPlan(kind.description(), values, settings, flavour);
}

} // namespace

TEST(DocumentExport, EveryPlaceholderOfEachKindIsFilled)
{
    // The statement's description works on its own table, while its placeholders follow the
    // inquiry's plan.
    EXPECT_EQ(StatementDocumentExport().table, QStringLiteral("BLXX_CSBL"));
    const struct
    {
        const char *placeholder;
        QString value;
    } rows[] = {
        {"#THKSSJ", QStringLiteral("2024年1月2日8时5分")},
        {"#THJSSJ", QStringLiteral("2024年1月2日9时30分")},
        {"#THSJ", QStringLiteral("2024年1月2日8时5分至2024年1月2日9时30分")},
        {"#DTHSJ", QStringLiteral("2024年1月2日8:5至9:30")},
        {"#KN", QStringLiteral("2024")}, {"#KY", QStringLiteral("1")}, {"#KR", QStringLiteral("2")},
        {"#KS", QStringLiteral("8")}, {"#KF", QStringLiteral("5")},
        {"#JY", QStringLiteral("1")}, {"#JR", QStringLiteral("2")}, {"#JS", QStringLiteral("9")},
        {"#JF", QStringLiteral("30")},
        {"#THDX_CSRQ", QStringLiteral("1980年3月15日")},
        {"#THDD", QStringLiteral("XX市应急管理局第三询问室")},   // trimmed
        {"#GTHR_XM", QStringLiteral("王强、李丽")},
        {"#GTHR_ZJHM", QStringLiteral("32010001、32010002")},
        {"#THDX_SFZH", QStringLiteral("320102198003150017")},
        {"#DW", QStringLiteral("XX市应急管理局")},
        {"#BLMC", QStringLiteral("询问笔录")},
        {"#yyyymmdd", QStringLiteral("2024年5月6日")},
        // Missing values: their blank runs, or nothing.
        {"#THDX_MZ", QStringLiteral("   ")},
        {"#THDX_ZZMM", QString()},
        {"#THDX_JTZZ", QStringLiteral("       ")},
        {"#GTHR_DW", QStringLiteral("    ")},
        {"#JLR_XM", QStringLiteral("      ")},
        {"#BADW", QString()},
        {"#DW1", QString()},   // no second unit line: nothing, never "#DW" and "1"
    };
    // Every row must hold for both kinds. If the statement described a placeholder differently,
    // the shared rows would catch it.
    for (const Kind &kind : Kinds) {
        SCOPED_TRACE(kind.name);
        // The plan has exactly one entry per described placeholder, filled or kept, so a
        // placeholder the plan skips or adds shows up as a size mismatch.
        EXPECT_EQ(kind.description().placeholders.size(), kind.placeholders);
        const office::FillPlan p = plan(kind, stored(kind), longTimes());
        EXPECT_EQ(p.replacements.size(), kind.placeholders);
        // Worked example: the short form "#DTHSJ" writes the hour and minute as 8:5, not 8:05, and
        // it drops the end date. Each of the split fields "#KN" to "#JF" holds one unpadded
        // number. Missing values become blank runs of a fixed width per placeholder, three to
        // seven blanks, or an empty string.
        for (const auto &row : rows)
            EXPECT_EQ(filled(p, row.placeholder), row.value) << row.placeholder;

        // A second record tests the layout-driven values. The second unit line has blanks at both
        // ends.
        ExportValues second = stored(kind);
        second.insert(QStringLiteral("layout.dwmc1"), QStringLiteral(" 执法支队 "));
        second.insert(QStringLiteral("layout.blmc"), QStringLiteral(" 询问笔录"));   // the title as the layout has it
        // In p2, "#DW1" is filled from the trimmed layout line, "#BLMC" keeps the layout title's
        // leading blank untrimmed, and apply() matches case-insensitively and tries the longer
        // name first. That is why "#DW1" is not read as "#DW" followed by "1", and why the empty
        // "#THDX_ZZMM" leaves the full stop directly after the slash.
        const office::FillPlan p2 = plan(kind, second, longTimes());
        EXPECT_EQ(filled(p2, "#DW1"), QStringLiteral("执法支队"));
        EXPECT_EQ(filled(p2, "#BLMC"), QStringLiteral(" 询问笔录"));
        // Placeholders are found in any case, the longer one first.
        EXPECT_EQ(p2.replacements.apply(QStringLiteral("#DW1/#DW/#thdd/#Thdx_Zzmm.")),
                  QStringLiteral("执法支队/XX市应急管理局/XX市应急管理局第三询问室/."));
    }
}

TEST(DocumentExport, TimeRulesWithAndWithoutLongTimesAndStart)
{
    // The order of this list fixes the order of the expected rows below, so the two lists must
    // change together.
    const char *times[] = {"#THSJ", "#THKSSJ", "#THJSSJ", "#DTHSJ", "#KN", "#KY", "#KR", "#KS", "#KF", "#JY", "#JR", "#JS", "#JF"};
    auto row = [&](const office::FillPlan &p) {
        QStringList out;
        for (const char *t : times)
            out << filled(p, t);
        return out;
    };
    // "(kept)" marks placeholders left as written, and three and seven blanks are the two widths a
    // missing time field takes.
    const QString kept = QStringLiteral("(kept)");
    const QString three(3, u' ');
    const QString seven(7, u' ');

    for (const Kind &kind : Kinds) {
        SCOPED_TRACE(kind.name);
        // Long times off: only "#THSJ" takes the start date.
        EXPECT_EQ(row(plan(kind, stored(kind), ExportSettings())),
                  (QStringList{QStringLiteral("2024年1月2日"), kept, kept, kept, kept, kept, kept, kept, kept, kept, kept, kept, kept}));
        // No start: blanks, and the end and short forms stay, in both switch states.
        for (bool longDateTimes : {true, false}) {
            // An empty start is written as an empty string, not removed, so the plan sees the key
            // with no value.
            ExportValues noStart = stored(kind);
            noStart.insert(QStringLiteral("thkssj"), QString());
            ExportSettings s;
            s.longDateTimes = longDateTimes;
            // Worked mapping for a missing start: "#THSJ", "#THKSSJ" and the year "#KN" get seven
            // blanks, and every other split field gets three. The end "#THJSSJ" and the short form
            // "#DTHSJ" stay kept, whichever way the switch is set.
            EXPECT_EQ(row(plan(kind, noStart, s)),
                      (QStringList{seven, seven, kept, kept, seven, three, three, three, three, three, three, three, three}))
                << longDateTimes;
        }
        // A start without an end is fine as long as the end is not written.
        ExportValues noEnd = stored(kind);
        // With long times off, an empty end throws nothing, and "#THSJ" takes the start date
        // alone. Under long times the same empty end stops the export, as the next test shows.
        noEnd.insert(QStringLiteral("thjssj"), QString());
        EXPECT_EQ(filled(plan(kind, noEnd, ExportSettings()), "#THSJ"), QStringLiteral("2024年1月2日"));
    }
}

// Each message names the field and the value. Time fields are called by the kind's time word, so
// the inquiry and the statement word the same failure differently.
TEST(DocumentExport, ValuesThatCannotBeWrittenStopTheExport)
{
    const struct
    {
        const Kind &kind;
        const char *key;
        QString value;
        QString message;
    } rows[] = {
        {Kinds[0], "thjssj", QString(), QStringLiteral("询问结束时间为空，无法导出")},
        {Kinds[1], "thjssj", QString(), QStringLiteral("陈述结束时间为空，无法导出")},
        {Kinds[0], "thjssj", QStringLiteral("昨天"), QStringLiteral("询问结束时间“昨天”不是有效的日期")},
        {Kinds[1], "thkssj", QStringLiteral("2024-02-30 08:00:00"), QStringLiteral("陈述开始时间“2024-02-30 08:00:00”不是有效的日期")},
        {Kinds[0], "thdx_csrq", QStringLiteral("1980-13-45"), QStringLiteral("出生日期“1980-13-45”不是有效的日期")},
        {Kinds[1], "thdx_csrq", QStringLiteral("1980-13-45"), QStringLiteral("出生日期“1980-13-45”不是有效的日期")},
    };
    // Each row replaces one value of an otherwise valid record, so the error can come only from
    // that key.
    for (const auto &row : rows) {
        ExportValues values = stored(row.kind);
        values.insert(QString::fromLatin1(row.key), row.value);
        // Both flavours must refuse the value. The check happens when the plan is built, before
        // any flavour-specific output.
        for (ExportFlavour flavour : {ExportFlavour::Word, ExportFlavour::Wps}) {
            try {
                plan(row.kind, values, longTimes(), flavour);
                // ADD_FAILURE rather than FAIL, so that a plan built without an error still lets
                // the other flavour and rows run.
                ADD_FAILURE() << row.kind.name << " " << row.key << " " << qPrintable(row.value);
            } catch (const ExportValueError &e) {
                // The message must match in full, including the quoted bad value. For the
                // statement's start time the value is a day the month does not have.
                EXPECT_EQ(e.message(), row.message);
            }
        }
    }
}

TEST(DocumentExport, InvestigatorJoins)
{
    const struct
    {
        // "joined" is the expected "#GTHR_XM" and "firstAlone" the expected "#THR_XM", each taken
        // from the same two inputs.
        QString first, second, joined, firstAlone;
    } rows[] = {
        {QStringLiteral("王强"), QStringLiteral("李丽"), QStringLiteral("王强、李丽"), QStringLiteral("王强")},
        {QString(), QStringLiteral(" 李丽 "), QStringLiteral("李丽"), QStringLiteral("      ")},
        {QStringLiteral("王强"), QString(), QStringLiteral("王强"), QStringLiteral("王强")},
        {QString(), QString(), QStringLiteral("    "), QStringLiteral("      ")},
    };
    // Worked cases: two names join with "、". A missing first name leaves the trimmed second alone,
    // with no separator. Both missing give four blanks for the joint field, and a missing first
    // name gives six blanks for "#THR_XM" even when the second is present.
    for (const Kind &kind : Kinds) {
        for (const auto &row : rows) {
            ExportValues values = stored(kind);
            values.insert(QStringLiteral("thr"), row.first);
            values.insert(QStringLiteral("thr1"), row.second);
            const office::FillPlan p = plan(kind, values, longTimes());
            EXPECT_EQ(filled(p, "#GTHR_XM"), row.joined) << kind.name << qPrintable(row.first + u'|' + row.second);
            EXPECT_EQ(filled(p, "#THR_XM"), row.firstAlone) << kind.name;
        }
    }
}

TEST(DocumentExport, BodyMarkersOfBothFlavours)
{
    // Three settings are tested. Plain drops the first line's marker, firstMarker keeps it, and
    // linePrefix names a prefix that typed lines may carry.
    ExportSettings plain;
    ExportSettings first;
    first.firstMarker = true;
    ExportSettings prefixed;
    prefixed.linePrefix = QStringLiteral("★");
    // A body with no line breaks and no marker. It must come back unchanged as a single line in
    // both flavours.
    const QString cipher = QStringLiteral("8F3A9C0D1E2B4F5A");
    const struct
    {
        const char *name;
        QString content;
        ExportSettings settings;
        // Expected lines per flavour. They differ only where an answer line holds a second "答：":
        // Word drops the repeat and WPS keeps it.
        QStringList word, wps;
    } rows[] = {
        {"first question without its marker", QStringLiteral("问：姓名？\r\n答：张伟。\r\n问:年龄？\n答:44。"), plain,
         {QStringLiteral("姓名？"), QStringLiteral("答：张伟。"), QStringLiteral("问:年龄？"), QStringLiteral("答:44。")},
         {QStringLiteral("姓名？"), QStringLiteral("答：张伟。"), QStringLiteral("问:年龄？"), QStringLiteral("答:44。")}},
        {"first question with its marker", QStringLiteral("问：姓名？\r\n答：张伟。"), first,
         {QStringLiteral("问：姓名？"), QStringLiteral("答：张伟。")}, {QStringLiteral("问：姓名？"), QStringLiteral("答：张伟。")}},
        {"a marker inside a line is text", QStringLiteral("问：说了什么？\r\n他说答：不知道。\r\n"), plain,
         {QStringLiteral("说了什么？"), QStringLiteral("他说答：不知道。")}, {QStringLiteral("说了什么？"), QStringLiteral("他说答：不知道。")}},
        {"a second marker in an answer", QStringLiteral("问：？\r\n答：是。答：对。"), plain,
         {QStringLiteral("？"), QStringLiteral("答：是。对。")}, {QStringLiteral("？"), QStringLiteral("答：是。答：对。")}},
        {"a prefixed line and one without the prefix", QStringLiteral("开始\r\n★问：姓名？\r\n问：年龄？"), prefixed,
         // "★问：" is no marker line (its trimmed text starts with the prefix); "问：" without the
         // prefix, as the keys write it, keeps its marker once in both flavours.
         {QStringLiteral("开始"), QStringLiteral("★问：姓名？"), QStringLiteral("问：年龄？")},
         {QStringLiteral("开始"), QStringLiteral("★问：姓名？"), QStringLiteral("问：年龄？")}},
        {"typed lines under a prefix", QStringLiteral("问：姓名？\r\n答：张伟。答：是。"), prefixed,
         {QStringLiteral("姓名？"), QStringLiteral("答：张伟。答：是。")}, {QStringLiteral("姓名？"), QStringLiteral("答：张伟。答：是。")}},
        {"blank lines and blanks before a marker", QStringLiteral("  问：甲\r\n\r\n答：乙"), plain,
         {QStringLiteral("  甲"), QString(), QStringLiteral("答：乙")}, {QStringLiteral("  甲"), QString(), QStringLiteral("答：乙")}},
        {"enciphered content as stored", cipher, plain, {cipher}, {cipher}},
        {"no content", QString(), plain, {}, {}},
    };
    // The markers come from each kind's description. Since the expected lines are shared, both
    // kinds must list markers that give the same result on these rows.
    for (const Kind &kind : Kinds) {
        const QStringList &markers = kind.description().markers;
        for (const auto &row : rows) {
            // Other rules the rows pin down: only a marker at a line's start counts, and blanks
            // before the first marker stay in front of its text. A trailing CRLF adds no empty
            // line, a blank line inside stays as an empty entry, and an empty body gives an empty
            // list.
            EXPECT_EQ(ExportBody(row.content, markers, row.settings, ExportFlavour::Word), row.word) << kind.name << row.name;
            EXPECT_EQ(ExportBody(row.content, markers, row.settings, ExportFlavour::Wps), row.wps) << kind.name << row.name;
        }
    }
}

TEST(DocumentExport, TemplateSuffixesAndLookUp)
{
    const struct
    {
        // The ruling and the second unit line are the two layout values the template suffix is
        // built from.
        QString ruling, second, suffix;
    } suffixes[] = {
        {QStringLiteral("带虚线"), QString(), QStringLiteral("_x")},
        {QStringLiteral("带实线"), QStringLiteral("执法支队"), QStringLiteral("_s_2z")},
        {QStringLiteral("空白"), QString(), QStringLiteral("_w")},
        {QStringLiteral("不带线"), QStringLiteral(" "), QStringLiteral("_w")},
        {QStringLiteral("其他"), QString(), QString()},
        {QString(), QStringLiteral("二"), QStringLiteral("_2z")},
    };
    // Worked mapping: dashed ruling gives "_x", solid gives "_s", and blank or unlined gives "_w",
    // while any other ruling gives no suffix. A second unit line that is not blank appends "_2z",
    // so a line of only a blank adds nothing and an empty ruling with a second line gives "_2z"
    // alone.
    for (const auto &row : suffixes)
        EXPECT_EQ(ExportTemplateSuffix(row.ruling, row.second), row.suffix) << qPrintable(row.ruling);

    // CleanState gives a fresh root for the files written below.
    test::CleanState state;
    // The user folder "0101" is the one searched ahead of the shared "local" folder.
    Session().UserFolder = QStringLiteral("0101");
    const QByteArray bytes = MakeDocx(Para(QStringLiteral("模板")));
    // The files are laid out so that each look-up row has one right answer. Some names appear in
    // both folders, and one exists as both .doc and .docx.
    state.root.writeBytes(QStringLiteral("local/导出模板/调查询问笔录_s.doc"), bytes);
    state.root.writeBytes(QStringLiteral("local/导出模板/调查询问笔录_x.doc"), bytes);
    state.root.writeBytes(QStringLiteral("0101/导出模板/调查询问笔录_x.doc"), bytes);
    state.root.writeBytes(QStringLiteral("0101/导出模板/调查询问笔录_x.docx"), bytes);
    state.root.writeBytes(QStringLiteral("local/导出模板/陈述申辩笔录_s_2z.doc"), bytes);
    state.root.writeBytes(QStringLiteral("0101/导出模板/陈述申辩笔录_s_2z.doc"), bytes);
    state.root.writeBytes(QStringLiteral("local/导出模板/陈述申辩笔录_x.doc"), bytes);
    state.root.writeBytes(QStringLiteral("local/导出模板/_w.doc"), bytes);
    const struct
    {
        QString category, suffix, found;
    } rows[] = {
        {QStringLiteral("调查询问笔录"), QStringLiteral("_x"), QStringLiteral("0101/导出模板/调查询问笔录_x.docx")},
        {QStringLiteral("调查询问笔录"), QStringLiteral("_s"), QStringLiteral("local/导出模板/调查询问笔录_s.doc")},
        {QStringLiteral("调查询问笔录"), QStringLiteral("_w"), QString()},
        {QStringLiteral("../0101/导出模板/调查询问笔录"), QStringLiteral("_x"), QString()},
        {QStringLiteral("陈述申辩笔录"), QStringLiteral("_s_2z"), QStringLiteral("0101/导出模板/陈述申辩笔录_s_2z.doc")},
        {QStringLiteral("陈述申辩笔录"), QStringLiteral("_x"), QStringLiteral("local/导出模板/陈述申辩笔录_x.doc")},
        {QStringLiteral("陈述申辩笔录"), QString(), QString()},
        {QString(), QStringLiteral("_w"), QStringLiteral("local/导出模板/_w.doc")},   // no category: the suffix alone
    };
    // Rules the rows pin down: the user folder wins over "local", and .docx wins over .doc in the
    // same folder. A category that looks like a path finds nothing, and so does an empty suffix. A
    // given category never falls back to a file named by the suffix alone, while an empty category
    // does use it.
    for (const auto &row : rows)
        EXPECT_EQ(FindExportTemplate(row.category, row.suffix), row.found.isEmpty() ? QString() : state.root.file(row.found))
            << qPrintable(row.category + row.suffix);
}

// The proposed name: the stored record's name, "-", the person's name as the editor shows
// it, the second's time stamp.
TEST(DocumentExport, SuggestedNames)
{
    test::CleanState state;
    // A fixed clock, so the time stamp in each name is known to the second.
    setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(10, 0, 7)); });
    const struct
    {
        QString recordName, person, name;
    } rows[] = {
        {QStringLiteral(" 刘建国陈述申辩笔录 "), QStringLiteral(" 刘建国"), QStringLiteral("刘建国陈述申辩笔录-刘建国20240506100007.doc")},
        {QStringLiteral("刘建国陈述申辩笔录"), QString(), QStringLiteral("刘建国陈述申辩笔录-20240506100007.doc")},
        {QString(), QStringLiteral("刘建国"), QStringLiteral("-刘建国20240506100007.doc")},
        {QStringLiteral("a/b"), QStringLiteral("刘建国"), QString()},   // no file name: the user types one
        {QStringLiteral("笔录"), QStringLiteral(".."), QStringLiteral("笔录-..20240506100007.doc")},
    };
    for (const Kind &kind : Kinds) {
        const DocumentExport exporter(kind.description(), EditionKind::Standalone);
        for (const auto &row : rows) {
            ExportValues record = stored(kind);
            record.insert(QStringLiteral("blmc"), row.recordName);
            // The name is the trimmed record name, "-", the trimmed person and the clock's date
            // and time as fourteen digits, then the extension. A record name holding "/" gives an
            // empty name, while ".." as a person is taken as it stands.
            EXPECT_EQ(exporter.suggestedName(record, row.person, QStringLiteral(".doc")), row.name)
                << kind.name << qPrintable(row.recordName + u'|' + row.person);
        }
    }
    // Resets the clock for later tests. EXPECT failures do not return early, so this line is
    // always reached.
    setClock({});
}

// The statement's export keeps the WPS flavour for the rest of the run once it took it, in
// each edition on its own; the inquiry chooses at every export; a setting always decides.
TEST(DocumentExport, TheStatementKeepsTheWpsFlavour)
{
    // The calls below run in order and share the state that chooseFlavour keeps, so each
    // expectation depends on the ones before it.
    test::CleanState state;
    // Two statement exporters of different editions and one inquiry exporter. Only the statement
    // exporters keep a WPS choice, and each keeps its own.
    const DocumentExport network(StatementDocumentExport(), EditionKind::Network);
    const DocumentExport standalone(StatementDocumentExport(), EditionKind::Standalone);
    const DocumentExport inquiry(InquiryDocumentExport(), EditionKind::Network);
    // Nothing has chosen WPS yet, so a false second argument gives Word. A "Word" setting
    // overrides even a true one, and choosing Word that way latches nothing.
    EXPECT_EQ(network.chooseFlavour(QString(), false), ExportFlavour::Word);
    EXPECT_EQ(network.chooseFlavour(QStringLiteral("Word"), true), ExportFlavour::Word);
    EXPECT_EQ(network.chooseFlavour(QString(), false), ExportFlavour::Word);

    // This is the first time the network statement exporter gets WPS, and from here on it keeps
    // it.
    EXPECT_EQ(network.chooseFlavour(QString(), true), ExportFlavour::Wps);
    // The inquiry also gets WPS here but keeps nothing, as its later false call shows.
    EXPECT_EQ(inquiry.chooseFlavour(QString(), true), ExportFlavour::Wps);
    // LibreOffice gone: the statement stays with WPS, the inquiry and the other edition do not.
    EXPECT_EQ(network.chooseFlavour(QString(), false), ExportFlavour::Wps);
    // A setting is compared after trimming and without regard to case.
    EXPECT_EQ(network.chooseFlavour(QStringLiteral(" wps "), false), ExportFlavour::Wps);
    EXPECT_EQ(inquiry.chooseFlavour(QString(), false), ExportFlavour::Word);
    // The standalone statement exporter has not taken WPS yet, so the network one's latch does not
    // reach it.
    EXPECT_EQ(standalone.chooseFlavour(QString(), false), ExportFlavour::Word);
    // An explicit "Word" setting still wins over the latch.
    EXPECT_EQ(network.chooseFlavour(QStringLiteral("Word"), false), ExportFlavour::Word);
    // A forced WPS is taken, and kept, too.
    EXPECT_EQ(standalone.chooseFlavour(QStringLiteral("WPS"), false), ExportFlavour::Wps);
    EXPECT_EQ(standalone.chooseFlavour(QString(), false), ExportFlavour::Wps);
}

TEST(DocumentExport, FlavoursAndTheirMessages)
{
    // The free function keeps no state: a non-empty setting decides, read trimmed and
    // case-insensitively, and otherwise the second argument does.
    EXPECT_EQ(ChooseExportFlavour(QString(), true), ExportFlavour::Wps);
    EXPECT_EQ(ChooseExportFlavour(QString(), false), ExportFlavour::Word);
    EXPECT_EQ(ChooseExportFlavour(QStringLiteral(" word "), true), ExportFlavour::Word);
    EXPECT_EQ(ChooseExportFlavour(QStringLiteral("WPS"), false), ExportFlavour::Wps);

    // A failed outcome carries its message and the step it stopped at.
    const ExportOutcome failed{ExportOutcome::Status::Failed, QStringLiteral("询问结束时间为空，无法导出"), 3};
    // Word appends ":wst:" and the step to the message, while WPS shows the message alone.
    EXPECT_EQ(ExportFailureText(failed, ExportFlavour::Word), QStringLiteral("询问结束时间为空，无法导出:wst:3"));
    EXPECT_EQ(ExportFailureText(failed, ExportFlavour::Wps), QStringLiteral("询问结束时间为空，无法导出"));
    // The missing-office outcome gives one fixed text in both flavours. Its step is not shown.
    const ExportOutcome noOffice{ExportOutcome::Status::NoOffice, QString(), 298};
    for (ExportFlavour flavour : {ExportFlavour::Word, ExportFlavour::Wps})
        EXPECT_EQ(ExportFailureText(noOffice, flavour), QStringLiteral("请先安装Microsoft office 2010 或者 WPS 2013 软件!"));
}

// The shipped templates, filled from a stored record with the user's settings: every
// placeholder filled, the conversation appended in the second paragraph's hanging indent.
class ExportWrite : public ::testing::Test
{
protected:
    // Sets the session the shipped templates are filled under. The solid ruling makes the look-up
    // use "_s" files, the hanging indent setting is what the hangingChars check looks for, and
    // dcthnrqz "1" asks for the first label.
    ExportWrite()
    {
        setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(10, 0)); });
        // The shipped "local" folder is installed into the clean root, so findTemplate finds the
        // real templates there.
        InstallShippedFolder(QStringLiteral("local"), state.root.file(QStringLiteral("local")), false);
        SessionState &s = Session();
        s.UserFolder = QStringLiteral("local");
        s.UnitInfo.UnitName = QStringLiteral("XX市应急管理局");
        s.UserParams.longDatetime = QStringLiteral("1");
        s.PrintLayout.thnr_gs = QStringLiteral("带实线");
        s.PrintLayout.thnr_sj = QStringLiteral("悬挂缩进");
        s.PrintLayout.blmc = QStringLiteral("调查询问笔录");
        s.PrintLayout.dcthnrqz = QStringLiteral("1");
    }
    // Resets the clock that the constructor fixed, even when a test fails.
    ~ExportWrite() override { setClock({}); }

    // All written files go to the temporary directory, which is removed with the fixture.
    QString target(const QString &name) const { return dir.filePath(name); }
    // Hidden files are listed too, so a leftover temporary file from a failed write would show up.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // Declared before dir, so the session's clean state outlives the temporary directory.
    test::CleanState state;
    QTemporaryDir dir;
};

// Each kind's shipped templates: found under the layout's ruling and second unit line,
// filled without a placeholder left, and rendered by LibreOffice with the record's values.
TEST_F(ExportWrite, ShippedTemplatesFilledAndRendered)
{
    const struct
    {
        const Kind &kind;
        // Each heading line of the first paragraph starts with a tab. Matching the start of the
        // paragraph checks the order of the unit, second unit line, title and session lines.
        QString heading;     // the first paragraph's start
        QString officers;
        QStringList printed; // besides the shared values
        QString footer;
    } rows[] = {
        {Kinds[0],
         QStringLiteral("\tXX市应急管理局\n\t执法支队\n\t调查询问笔录\n\t（第1次询问）\n询问时间：2024年1月2日8时5分至2024年1月2日9时30分\n"),
         QStringLiteral("询问人：王强、李丽　执法证号：32010001、32010002"), {QStringLiteral("被询问人：张伟")},
         QStringLiteral("被询问人签名：")},
        {Kinds[1],
         QStringLiteral("\tXX市应急管理局\n\t执法支队\n\t陈述申辩笔录\n\t（第1次陈述申辩）\n"
                        "文书编号：陈字5号\n陈述申辩时间：2024年1月2日8时5分至2024年1月2日9时30分\n"),
         QStringLiteral("承办人：王强、李丽　执法证号：32010001、32010002"),
         {QStringLiteral("陈述申辩人：张伟"), QStringLiteral("陈述申辩地点：XX市应急管理局第三询问室")},
         QStringLiteral("陈述申辩人签名：")},
    };
    // The office object is constructed even without LibreOffice installed. Writing a .docx from a
    // .docx needs no conversion, so the checks up to the PDF pass run everywhere.
    office::LibreOffice office;
    // The written documents are collected so the PDF pass can render them after every kind has
    // been checked.
    QStringList documents;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.kind.name);
        const DocumentExport exporter(row.kind.description(), EditionKind::Standalone);
        const ExportValues record = stored(row.kind);
        // The layout title is set to the kind's category before the look-up, since the template's
        // name is built from it.
        Session().PrintLayout.blmc = row.kind.category;
        // Without a second unit line the look-up must find the plain "_s" template; with one, the
        // next lines expect "_s_2z".
        Session().PrintLayout.dwmc1.clear();
        EXPECT_TRUE(exporter.findTemplate(record).endsWith(QStringLiteral("local/导出模板/") + row.kind.category + QStringLiteral("_s.docx")));
        Session().PrintLayout.dwmc1 = QStringLiteral("执法支队");
        const QString templatePath = exporter.findTemplate(record);
        EXPECT_TRUE(templatePath.endsWith(row.kind.category + QStringLiteral("_s_2z.docx"))) << qPrintable(templatePath);

        const QString docx = target(row.kind.category + QStringLiteral(".docx"));
        // Written in the Word flavour under the fixture's session. The outcome message is shown if
        // the status is anything but Written.
        const ExportOutcome outcome = exporter.write(templatePath, record, docx, ExportFlavour::Word, office);
        ASSERT_EQ(outcome.status, ExportOutcome::Status::Written) << qPrintable(outcome.message);
        const QStringList paragraphs = office::DocxDocument::open(docx).paragraphTexts();
        // Three paragraphs in all: the template's first paragraph plus the two conversation lines
        // appended after it.
        ASSERT_EQ(paragraphs.size(), 3);
        // Any '#' left would mean a placeholder went unfilled.
        EXPECT_FALSE(paragraphs.join(u'\n').contains(u'#')) << qPrintable(paragraphs.join(u'\n'));
        EXPECT_TRUE(paragraphs[0].startsWith(row.heading)) << qPrintable(paragraphs[0]);
        EXPECT_TRUE(paragraphs[0].contains(row.officers));
        for (const QString &printed : row.printed)
            EXPECT_TRUE(paragraphs[0].contains(printed)) << qPrintable(printed);
        // Both labels stay because the fixture asks for the first label.
        EXPECT_EQ(paragraphs.mid(1), (QStringList{QStringLiteral("问：你叫什么名字？"), QStringLiteral("答：张伟。")}));
        const QString xml = QString::fromUtf8(test::DocxPart(test::ReadFileBytes(docx), QStringLiteral("word/document.xml")));
        // Two hanging indents of 200 in the document part, as many as the conversation lines
        // appended.
        EXPECT_EQ(xml.count(QRegularExpression(QStringLiteral("<w:ind [^>]*w:hangingChars=\"200\""))), 2);
        documents << docx;
    }

    // The skip comes after the document checks, so those still count when LibreOffice is absent.
    if (!office.available())
        GTEST_SKIP() << "LibreOffice is not installed";
    for (qsizetype i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(rows[i].kind.name);
        const QString pdf = target(QStringLiteral("导出%1.pdf").arg(i));
        ASSERT_TRUE(test::WriteFileBytes(pdf, office.convert(test::ReadFileBytes(documents[i]), QStringLiteral("docx"),
                                                             QStringLiteral("pdf:writer_pdf_Export"))));
        QString text = test::PdfText(pdf);
        // All whitespace is removed before searching, so the extracted spacing cannot break a
        // match.
        text.remove(QRegularExpression(QStringLiteral("\\s")));   // pdftotext spaces Latin from Chinese
        // The values common to both kinds; the per-kind printed values and footer are added next.
        QStringList expected{QStringLiteral("XX市应急管理局"), QStringLiteral("执法支队"), rows[i].kind.category,
                             QStringLiteral("320102198003150017"), QStringLiteral("问：你叫什么名字？"), QStringLiteral("答：张伟。")};
        expected << rows[i].printed << rows[i].footer;
        for (const QString &e : expected)
            EXPECT_TRUE(text.contains(e)) << qPrintable(e) << "\n" << qPrintable(text);
        EXPECT_FALSE(text.contains(u'#'));
    }
}

// Every shipped export template through every export that fills it: the previews' and the
// lists' record exports in both editions and the blank sheets', each flavour, short and long
// date-times, with and without the first label asked for. Read back from the written
// document, no placeholder is left, the person's unit and the older table's values are
// there, and the conversation's labels are its own: none dropped (no shipped template ends
// with a label), none added, none doubled.
TEST_F(ExportWrite, EveryShippedTemplateThroughEveryExportThatFillsIt)
{
    // The program's own export template folder is installed as well, since blank sheets look only
    // there.
    InstallShippedFolder(QStringLiteral("导出模板"), state.root.file(QStringLiteral("导出模板")), false);
    // What the first paragraph shows of the record: the person's values, or (survey and
    // hearing) the times and the place.
    const QStringList person{QStringLiteral("（第2次"), QStringLiteral("2024年1月2日"), QStringLiteral("张伟"),
                             QStringLiteral("某某化工有限公司"), QStringLiteral("居民身份证"), QStringLiteral("210000")};
    // Survey and hearing show the times and the place instead of the person's values.
    const QStringList place{QStringLiteral("2024年1月2日"), QStringLiteral("XX市应急管理局第三询问室")};
    const struct
    {
        const char *name;
        const DocumentExportDescription &description;
        EditionKind edition;
        // An empty category is fine for exports that do not read a record, since they take each
        // category found below.
        QString category;   // of the record; a blank sheet takes each category of its templates
        QStringList shown;
    } exports[] = {
        {"inquiry preview, network", InquiryDocumentExport(), EditionKind::Network, QStringLiteral("调查询问笔录"), person},
        {"inquiry preview, standalone", InquiryDocumentExport(), EditionKind::Standalone, QStringLiteral("调查询问笔录"), person},
        {"inquiry list, network", InquiryListDocumentExport(EditionKind::Network), EditionKind::Network,
         QStringLiteral("调查询问笔录"), person},
        {"inquiry list, standalone", InquiryListDocumentExport(EditionKind::Standalone), EditionKind::Standalone,
         QStringLiteral("调查询问笔录"), person},
        {"statement preview, network", StatementDocumentExport(), EditionKind::Network, QStringLiteral("陈述申辩笔录"), person},
        {"statement preview, standalone", StatementDocumentExport(), EditionKind::Standalone, QStringLiteral("陈述申辩笔录"), person},
        {"statement list, network", StatementListDocumentExport(), EditionKind::Network, QStringLiteral("陈述申辩笔录"), person},
        {"statement list, standalone", StatementListDocumentExport(), EditionKind::Standalone, QStringLiteral("陈述申辩笔录"), person},
        {"inspection preview", InspectionDocumentExport(), EditionKind::Network, QStringLiteral("现场检查记录"), person},
        {"inspection list", InspectionListDocumentExport(), EditionKind::Standalone, QString(), person},
        {"survey preview", SurveyDocumentExport(), EditionKind::Standalone, QStringLiteral("勘验笔录"), place},
        {"survey list", SurveyListDocumentExport(), EditionKind::Network, QStringLiteral("勘验笔录"), place},
        {"hearing preview", HearingDocumentExport(), EditionKind::Network, QStringLiteral("听证笔录"), place},
        {"hearing list", HearingListDocumentExport(), EditionKind::Standalone, QStringLiteral("听证笔录"), place},
        {"blank sheet, network", BlankDocumentExport(), EditionKind::Network, QString(), {}},
        {"blank sheet, standalone", BlankDocumentExport(), EditionKind::Standalone, QString(), {}},
    };
    // Worked example: a shipped file named after a category followed by "_w" and an extension
    // gives that category, the text before the first underscore.
    QStringList blankCategories;
    for (const QString &file : ShippedFiles(QStringLiteral("导出模板")))
        blankCategories << QFileInfo(file).completeBaseName().section(u'_', 0, 0);
    // Several templates of one category share the category, so duplicates are dropped before
    // looping.
    blankCategories.removeDuplicates();
    ASSERT_FALSE(blankCategories.isEmpty());

    // Conversations that start with a question, an answer and a plain line; the body each
    // gives.
    const struct
    {
        QString content;
        // The expected body keeps every label as typed, including a first line that opens with an
        // answer or no label at all.
        QStringList body;
    } talks[] = {
        {QStringLiteral("问：你叫什么名字？\r\n答：张伟。"), {QStringLiteral("问：你叫什么名字？"), QStringLiteral("答：张伟。")}},
        {QStringLiteral("答：我先说明情况。\r\n问：请讲。"), {QStringLiteral("答：我先说明情况。"), QStringLiteral("问：请讲。")}},
        {QStringLiteral("情况说明如下。\r\n问：还有吗？"), {QStringLiteral("情况说明如下。"), QStringLiteral("问：还有吗？")}},
    };
    // Four rulings, each with and without a second unit line, cover every suffix the look-up can
    // form.
    const std::pair<QString, QString> layouts[] = {
        {QStringLiteral("带虚线"), QString()}, {QStringLiteral("带实线"), QString()}, {QStringLiteral("空白"), QString()},
        {QStringLiteral("其他"), QString()},  {QStringLiteral("带虚线"), QStringLiteral("执法支队")},
        {QStringLiteral("带实线"), QStringLiteral("执法支队")}, {QStringLiteral("空白"), QStringLiteral("执法支队")},
        {QStringLiteral("其他"), QStringLiteral("执法支队")},
    };

    office::LibreOffice office;
    // Canonical paths of every template reached, compared at the end with the shipped set.
    QSet<QString> used;
    // Numbers the written files and picks the conversation in turn, so each template meets
    // different conversations over its four writes.
    int written = 0;
    for (const auto &path : exports) {
        const DocumentExport exporter(path.description, path.edition);
        // Record exports use their own category, and blank sheets try every category that has
        // shipped templates.
        const QStringList categories = exporter.readsRecord() ? QStringList{path.category} : blankCategories;
        for (const QString &category : categories) {
            ExportValues record = storedInquiry();
            record.insert(QStringLiteral("bllb"), category);
            // Values the first paragraphs are checked for: the talk count, the person's unit,
            // document type and postal code.
            record.insert(QStringLiteral("thcs"), QStringLiteral("2"));
            record.insert(QStringLiteral("thdx_dw"), QStringLiteral("某某化工有限公司"));
            record.insert(QStringLiteral("thdx_zjlx"), QStringLiteral("居民身份证"));
            record.insert(QStringLiteral("thdx_yb"), QStringLiteral("210000"));
            record.insert(QStringLiteral("cswh"), QStringLiteral("陈字5号"));
            for (const auto &[ruling, second] : layouts) {
                // A copy of the session layout, changed per iteration and passed to findTemplate
                // and write, so the session's own layout stays as the fixture set it.
                PrintLayout layout = Session().PrintLayout;
                layout.thnr_gs = ruling;
                layout.dwmc1 = second;
                layout.lb = category;
                layout.blmc = category;
                const QString templatePath = exporter.findTemplate(record, layout);
                // Only blank sheets may lack a template for a layout.
                if (templatePath.isEmpty()) {
                    // Blank sheets ship for the default layout alone.
                    EXPECT_FALSE(exporter.readsRecord()) << path.name << " " << qPrintable(ruling + second);
                    continue;
                }
                // Canonical paths make the same file reached through different folders count once.
                used.insert(QFileInfo(templatePath).canonicalFilePath());
                // Every pair of date-times, flavour and first label, in four writes.
                const struct
                {
                    // These four writes cover every pair of values of any two of the three
                    // switches, which needs only four writes instead of eight.
                    bool longTimes;
                    ExportFlavour flavour;
                    bool firstLabel;
                } settings[] = {{true, ExportFlavour::Word, false}, {true, ExportFlavour::Wps, true},
                                {false, ExportFlavour::Word, true}, {false, ExportFlavour::Wps, false}};
                for (const auto &[longTimes, flavour, firstLabel] : settings) {
                    // The long date-times switch is read from the session, while the first label
                    // is read from the layout copy.
                    Session().UserParams.longDatetime = longTimes ? QStringLiteral("1") : QStringLiteral("0");
                    layout.dcthnrqz = firstLabel ? QStringLiteral("1") : QStringLiteral("0");
                    // The talk is chosen before written is incremented, so the file name and the
                    // talk both follow the same count.
                    const auto &talk = talks[written % std::size(talks)];
                    record.insert(QStringLiteral("thnr"), talk.content);
                    const QString docx = target(QStringLiteral("导出%1.docx").arg(written++));
                    SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2 long %3 flavour %4 first label %5")
                                                .arg(QString::fromUtf8(path.name), QFileInfo(templatePath).fileName())
                                                .arg(longTimes)
                                                .arg(int(flavour))
                                                .arg(firstLabel)));
                    const ExportOutcome outcome = exporter.write(templatePath, record, docx, flavour, office, layout);
                    ASSERT_EQ(outcome.status, ExportOutcome::Status::Written) << qPrintable(outcome.message);
                    const QStringList paragraphs = office::DocxDocument::open(docx).paragraphTexts();
                    // Each document is removed once read, so the temporary directory does not grow
                    // with every write.
                    QFile::remove(docx);
                    const QString text = paragraphs.join(u'\n');
                    EXPECT_FALSE(text.contains(u'#')) << qPrintable(text);
                    // A doubled label in any paragraph would show as two question labels in a row.
                    EXPECT_FALSE(text.contains(QStringLiteral("问：问：")));
                    // A blank sheet has no record or conversation, so only the unit name is
                    // checked.
                    if (!exporter.readsRecord()) {
                        EXPECT_TRUE(paragraphs.value(0).contains(QStringLiteral("XX市应急管理局")));
                        continue;
                    }
                    for (const QString &value : path.shown)
                        EXPECT_TRUE(paragraphs.value(0).contains(value)) << qPrintable(value);
                    // The body must equal the talk's lines exactly, with no label dropped, added
                    // or doubled, whatever the first-label setting.
                    EXPECT_EQ(paragraphs.mid(1), talk.body);
                }
            }
        }
    }
    // Every shipped template is one of these exports' (the folder's index is no template).
    QSet<QString> shipped;
    // Both folders count, and only .docx files are templates.
    for (const QString &folder : {QStringLiteral("local/导出模板"), QStringLiteral("导出模板")}) {
        for (const QString &file : ShippedFiles(folder)) {
            if (file.endsWith(QStringLiteral(".docx")))
                shipped.insert(QFileInfo(state.root.file(folder + u'/' + file)).canonicalFilePath());
        }
    }
    // Equality means every shipped template was reached by some export and nothing outside the
    // shipped set was used.
    EXPECT_EQ(used, shipped);
}

// The first line's label is left to a template whose last paragraph ends with it (blanks
// after it aside), unless the layout asks for it; any other template gets it, so the label
// is neither lost nor doubled. Placeholders are filled as whole names only.
TEST_F(ExportWrite, TheFirstLabelIsLeftOnlyToATemplateThatWritesIt)
{
    const struct
    {
        const char *name;
        QString lastParagraph;
        QString content;
        // Stands for dcthnrqz "1" in the layout copy passed to write.
        bool asked;   // dcthnrqz "1"
        // The expected second paragraph: the template's last paragraph followed by the first body
        // line.
        QString firstParagraph;
    } rows[] = {
        {"empty last paragraph", QString(), QStringLiteral("问：你叫什么？\r\n答：张伟。"), false, QStringLiteral("问：你叫什么？")},
        {"template asks", QStringLiteral("问："), QStringLiteral("问：你叫什么？\r\n答：张伟。"), false, QStringLiteral("问：你叫什么？")},
        {"template asks, blanks after", QStringLiteral("记录：问：　 "), QStringLiteral("问：你叫什么？"), false,
         QStringLiteral("记录：问：　 你叫什么？")},
        {"asked for all the same", QStringLiteral("问："), QStringLiteral("问：你叫什么？"), true, QStringLiteral("问：问：你叫什么？")},
        {"another label", QStringLiteral("问："), QStringLiteral("答：我叫张伟。"), false, QStringLiteral("问：答：我叫张伟。")},
        {"half-width label", QStringLiteral("正文"), QStringLiteral("  问:你叫什么？"), false, QStringLiteral("正文问:  你叫什么？")},
        {"plain first line", QStringLiteral("问："), QStringLiteral("情况如下。"), false, QStringLiteral("问：情况如下。")},
    };
    // One exporter serves every row; the template file is rewritten for each row under the same
    // name.
    const DocumentExport exporter(InquiryDocumentExport(), EditionKind::Standalone);
    office::LibreOffice office;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString templatePath = target(QStringLiteral("模板.docx"));
        // The first paragraph holds "#DWMC" and "#DW1x", which contain "#DW" but are not whole
        // placeholder names. The second is the row's last paragraph.
        ASSERT_TRUE(test::WriteFileBytes(templatePath, MakeDocx(Para(QStringLiteral("#DWMC：#DW，#DW1x")) + Para(row.lastParagraph))));
        PrintLayout layout = Session().PrintLayout;
        layout.dcthnrqz = row.asked ? QStringLiteral("1") : QStringLiteral("0");
        ExportValues record = storedInquiry();
        record.insert(QStringLiteral("thnr"), row.content);
        const QString docx = target(QStringLiteral("导出.docx"));
        const ExportOutcome outcome = exporter.write(templatePath, record, docx, ExportFlavour::Word, office, layout);
        ASSERT_EQ(outcome.status, ExportOutcome::Status::Written) << qPrintable(outcome.message);
        const QStringList paragraphs = office::DocxDocument::open(docx).paragraphTexts();
        // Only "#DW" is replaced. "#DWMC" and "#DW1x" stay as written because placeholders are
        // matched as whole names.
        EXPECT_EQ(paragraphs.value(0), QStringLiteral("#DWMC：XX市应急管理局，#DW1x"));
        // Worked cases: a template ending in "问：", blanks after it included, takes the line
        // without its label. A layout that asks for the label doubles it, and a different label or
        // a plain line is appended after the template's label. Leading blanks before a half-width
        // label move to after it.
        EXPECT_EQ(paragraphs.value(1), row.firstParagraph);
    }
}

// Each label stands exactly once in either flavour, whether the office sets a line prefix
// and whether a line was typed with it (the first, and the later ones), and whether the template's
// last paragraph already ends with the label; a first line that is no question is written
// as typed, no label put in front of it.
TEST_F(ExportWrite, TheFirstLabelStandsOnceInEachFlavourWithAndWithoutTheLinePrefix)
{
    // The loops run 2 flavours, 2 prefixes, 3 first lines and 2 template endings, 24 writes in
    // all.
    const DocumentExport exporter(InquiryDocumentExport(), EditionKind::Standalone);
    office::LibreOffice office;
    PrintLayout layout = Session().PrintLayout;
    // The first label is not asked for, so only the template and the content decide it.
    layout.dcthnrqz = QStringLiteral("0");
    const QString question = QStringLiteral("你叫什么名字？");
    const QString plain = QStringLiteral("现场情况如下。");
    int written = 0;
    for (const ExportFlavour flavour : {ExportFlavour::Word, ExportFlavour::Wps}) {
        for (const QString &prefix : {QString(), QStringLiteral("  ")}) {
            // The prefix is read from the session, so it is set before each batch of writes.
            Session().UserParams.g_thqzkg = prefix;
            const struct
            {
                const char *name;
                QString line;
                // What follows the template's last paragraph. A question loses its label, while a
                // plain line keeps its prefix and text.
                QString appended;   // after the template's last paragraph, which may hold the label
            } firstLines[] = {
                {"a question with the prefix", prefix + QStringLiteral("问：") + question, question},
                {"a question without the prefix", QStringLiteral("问：") + question, question},
                {"no question", prefix + plain, prefix + plain},
            };
            for (const auto &first : firstLines) {
                for (const bool templateLabel : {true, false}) {
                    SCOPED_TRACE(qPrintable(QStringLiteral("%1, prefix \"%2\", %3, template %4 the label")
                                                .arg(flavour == ExportFlavour::Word ? QStringLiteral("Word") : QStringLiteral("WPS"),
                                                     prefix, QString::fromUtf8(first.name),
                                                     templateLabel ? QStringLiteral("ending with") : QStringLiteral("without"))));
                    // The template's last paragraph, with or without a trailing question label.
                    const QString lastParagraph = templateLabel ? QStringLiteral("笔录：问：") : QStringLiteral("笔录：");
                    // A new template file per write, numbered with the output files.
                    const QString templatePath = target(QStringLiteral("模板%1.docx").arg(written));
                    ASSERT_TRUE(test::WriteFileBytes(templatePath, MakeDocx(Para(QStringLiteral("#DW")) + Para(lastParagraph))));
                    ExportValues record = storedInquiry();
                    // The answer as the keys type it, without the prefix; the question after it with it.
                    record.insert(QStringLiteral("thnr"), first.line + QStringLiteral("\r\n答：张伟。\r\n") + prefix
                                                              + QStringLiteral("问：多大？"));
                    const QString docx = target(QStringLiteral("导出%1.docx").arg(written++));
                    const ExportOutcome outcome = exporter.write(templatePath, record, docx, flavour, office, layout);
                    ASSERT_EQ(outcome.status, ExportOutcome::Status::Written) << qPrintable(outcome.message);

                    const QStringList paragraphs = office::DocxDocument::open(docx).paragraphTexts();
                    // A question's label is written once, either by the template or in front of
                    // the appended text; a plain line gets a label only from the template.
                    const bool asked = first.appended == question;
                    const QString label = asked || templateLabel ? QStringLiteral("问：") : QString();
                    EXPECT_EQ(paragraphs.value(1).toStdString(), (QStringLiteral("笔录：") + label + first.appended).toStdString());
                    EXPECT_EQ(paragraphs.value(2).toStdString(), "答：张伟。");
                    EXPECT_EQ(paragraphs.value(3).toStdString(), "问：多大？");
                    // Four paragraphs: the unit, the merged first line, and one paragraph for each
                    // later line.
                    EXPECT_EQ(paragraphs.size(), 4);
                }
            }
        }
    }
}

TEST_F(ExportWrite, FailuresLeaveNoFile)
{
    const DocumentExport exporter(InquiryDocumentExport(), EditionKind::Standalone);
    office::LibreOffice office;
    // The shipped template for the fixture's layout, whose long date-times make an empty end fail.
    const QString shipped = exporter.findTemplate(storedInquiry());
    ExportValues noEnd = storedInquiry();
    noEnd.insert(QStringLiteral("thjssj"), QString());
    // A template of one paragraph has no last paragraph of its own to follow the first, and it
    // fails at the same step as the missing end.
    const QString onePara = target(QStringLiteral("一段.docx"));
    ASSERT_TRUE(test::WriteFileBytes(onePara, MakeDocx(Para(QStringLiteral("#THDD")))));
    const QString broken = target(QStringLiteral("坏.docx"));
    // Bytes that are not a zip, so the template cannot be opened as a document.
    ASSERT_TRUE(test::WriteFileBytes(broken, QByteArray("no zip at all")));
    const struct
    {
        const char *name;
        QString templatePath;
        ExportValues record;
        // The step each failure must report; it differs between the value errors and the
        // unreadable template.
        int step;
    } rows[] = {
        {"end time missing under long times", shipped, noEnd, 3},
        {"a template of one paragraph", onePara, storedInquiry(), 3},
        {"a template that is no document", broken, storedInquiry(), 2988},
    };
    for (const auto &row : rows) {
        for (ExportFlavour flavour : {ExportFlavour::Word, ExportFlavour::Wps}) {
            const QString out = target(QStringLiteral("导出.docx"));
            const ExportOutcome outcome = exporter.write(row.templatePath, row.record, out, flavour, office);
            EXPECT_EQ(outcome.status, ExportOutcome::Status::Failed) << row.name;
            EXPECT_EQ(outcome.step, row.step) << row.name;
            EXPECT_FALSE(outcome.message.isEmpty()) << row.name;
            // No partial output may be left behind in either flavour.
            EXPECT_FALSE(QFile::exists(out)) << row.name;
        }
    }
    // Only the two hand-written templates remain, so no failed write left a temporary file, hidden
    // ones included.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("一段.docx"), QStringLiteral("坏.docx")}));

    // Without LibreOffice a .doc template or target writes nothing.
    office::LibreOfficeSettings none;
    // A program path that does not exist, so this office instance cannot convert.
    none.program = target(QStringLiteral("no-soffice"));
    office::LibreOffice missing(none);
    const QString docTemplate = target(QStringLiteral("模板.doc"));
    // A .doc template whose content is never read, since its conversion cannot run.
    ASSERT_TRUE(test::WriteFileBytes(docTemplate, QByteArray("\xD0\xCF\x11\xE0")));
    // A .doc target, a .doc template and a .wps target each need a conversion, so each must end as
    // NoOffice with no file written.
    for (const auto &[from, to] : {std::pair{shipped, QStringLiteral("导出.doc")}, std::pair{docTemplate, QStringLiteral("导出.docx")},
                                   std::pair{shipped, QStringLiteral("导出.wps")}}) {
        EXPECT_EQ(exporter.write(from, storedInquiry(), target(to), ExportFlavour::Word, missing).status,
                  ExportOutcome::Status::NoOffice)
            << qPrintable(to);
        EXPECT_FALSE(QFile::exists(target(to)));
    }
}

// A blank sheet's fill: no record, the record placeholders blanks to write on by hand, the
// unit and layout texts filled; which of "#THDD", "#THDX_THDD" and "#THJSSJ" is filled
// depends on the flavour and the edition, and the unit's full and short names come from
// the unit settings in the network edition only.
TEST(DocumentExport, BlankSheetPerFlavourAndEdition)
{
    test::CleanState state;
    SessionState &s = Session();
    // The blank sheet fills the unit and layout values from the session alone.
    s.UnitInfo.UnitName = QStringLiteral("XX市应急管理局");
    s.UnitInfo.UnitShortName = QStringLiteral("XX应急局");
    s.PrintLayout.dwmc1 = QStringLiteral(" 执法支队 ");
    s.PrintLayout.blmc = QStringLiteral("询问笔录");
    s.PrintLayout.lb = QStringLiteral("调查询问笔录");
    // Fixed so that "#yyyymmdd" and the suggested name are known.
    setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(10, 0, 7)); });
    const QString kept = QStringLiteral("(kept)");
    const QString seven(7, u' ');
    const struct
    {
        EditionKind edition;
        ExportFlavour flavour;
        // Each row expects one of three states per placeholder: seven blanks, kept, or a unit
        // name.
        QString thdd, thdxThdd, end, fullName, shortName;
    } rows[] = {
        {EditionKind::Network, ExportFlavour::Word, kept, seven, kept, QStringLiteral("XX市应急管理局"), QStringLiteral("XX应急局")},
        {EditionKind::Network, ExportFlavour::Wps, seven, kept, seven, QStringLiteral("XX市应急管理局"), QStringLiteral("XX应急局")},
        {EditionKind::Standalone, ExportFlavour::Word, seven, kept, kept, QString(), QString()},
        {EditionKind::Standalone, ExportFlavour::Wps, seven, kept, seven, QString(), QString()},
    };
    for (const auto &row : rows) {
        // One number per row identifies the edition and flavour in the trace.
        SCOPED_TRACE(int(row.edition) * 2 + int(row.flavour));
        const DocumentExport exporter(BlankDocumentExport(), row.edition);
        EXPECT_FALSE(exporter.readsRecord());
        // The standalone edition uses the description's separate standalone plan, and the network
        // edition the main one.
        const DocumentExportDescription &description = row.edition == EditionKind::Standalone ? *BlankDocumentExport().standalone
                                                                                 : BlankDocumentExport();
        ExportValues values;
        // No record values, only those added from the session.
        AddSessionExportValues(values);
        const office::FillPlan p = BuildExportPlan(description, values, longTimes(), row.flavour);
        // A placeholder the edition does not fill stays as written, like a kept one.
        auto stays = [&](const char *placeholder) {
            const QString value = filled(p, placeholder);
            // A placeholder the edition's plan does not list is treated as kept, since neither
            // plan replaces it.
            return value == u"(missing)" ? kept : value;
        };
        EXPECT_EQ(stays("#THDD"), row.thdd);
        EXPECT_EQ(stays("#THDX_THDD"), row.thdxThdd);
        EXPECT_EQ(stays("#THJSSJ"), row.end);
        EXPECT_EQ(filled(p, "#DWQC"), row.fullName);
        // The unit's full and short names are filled only in the network edition; the standalone
        // rows expect them empty.
        EXPECT_EQ(filled(p, "#DWJC"), row.shortName);
        const std::pair<const char *, QString> same[] = {
            {"#DW", QStringLiteral("XX市应急管理局")}, {"#BADW", QStringLiteral("XX市应急管理局")},
            {"#DW1", QStringLiteral("执法支队")},       {"#BLMC", QStringLiteral("询问笔录")},
            {"#yyyymmdd", QStringLiteral("2024年5月6日")}, {"#THDX_ZZMM", QString()},
            {"#THCS", QString(4, u' ')},                {"#THDX_XM", QString(4, u' ')},
            {"#THR_XM", QString(6, u' ')},              {"#GTHR_XM", QString(3, u' ')},
            {"#THDX_RDNY", seven},                      {"#THDX_RDN", seven},
            {"#KN", seven},                             {"#KY", QString(3, u' ')},
            {"#THSJ", seven},                           {"#THKSSJ", seven},
        };
        // Values that are the same in every edition and flavour: the unit and layout texts filled,
        // and the record fields as blank runs of fixed widths.
        for (const auto &[placeholder, value] : same)
            EXPECT_EQ(filled(p, placeholder), value) << placeholder;
        // With no record there is no body to append and no paragraph to indent.
        EXPECT_TRUE(p.body.isEmpty());
        EXPECT_EQ(p.indentParagraph, 0);
        // "#DW" inside "#DWQC" and "#DW1" is never read as itself.
        EXPECT_EQ(p.replacements.apply(QStringLiteral("#DW1|#DWQC|#DW|#THDX_RDN年")),
                  QStringLiteral("执法支队|") + row.fullName + QStringLiteral("|XX市应急管理局|") + seven + QStringLiteral("年"));
        // A blank sheet's name ignores the record and person and uses its own fixed prefix with
        // the time stamp.
        EXPECT_EQ(exporter.suggestedName({}, QString(), QStringLiteral(".doc")), QStringLiteral("空白笔录20240506100007.doc"));
    }

    // The template of the layout's category, in the program's 导出模板 only.
    state.root.writeBytes(QStringLiteral("导出模板/调查询问笔录_w.doc"), "x");
    state.root.writeBytes(QStringLiteral("local/导出模板/调查询问笔录_w_2z.doc"), "x");
    state.root.writeBytes(QStringLiteral("0101/导出模板/调查询问笔录_w_2z.doc"), "x");
    // The current user and the user folder are both set, so the user folders hold the "_w_2z"
    // files.
    s.CurrentUserNo = s.UserFolder = QStringLiteral("0101");
    // The blank ruling together with the session's second unit line gives "_w_2z".
    s.PrintLayout.thnr_gs = QStringLiteral("空白");
    const DocumentExport blank(BlankDocumentExport(), EditionKind::Network);
    // Nothing is found for "_w_2z" because a blank sheet searches the program's folder alone.
    EXPECT_EQ(blank.findTemplate({}), QString());   // "_w_2z" is only in the user folders
    s.PrintLayout.dwmc1.clear();
    // With the second unit line cleared the suffix is "_w", which the program's folder has.
    EXPECT_EQ(blank.findTemplate({}), state.root.file(QStringLiteral("导出模板/调查询问笔录_w.doc")));
    // A category written as a relative path finds nothing, even though it points at an existing
    // file.
    s.PrintLayout.lb = QStringLiteral("../导出模板/调查询问笔录");
    EXPECT_EQ(blank.findTemplate({}), QString());
    // Resets the clock set above for the tests that follow.
    setClock({});
}
