// The Word exports of the on-site inspection, survey and hearing records, from their
// previews and their lists: each kind's placeholders, templates and flavours on the one
// export path.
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
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// One stored row holding every kind's columns: a hearing of 5 March 2020, 9:07 to 11:30.
ExportValues storedRecord()
{
    // The values include padding and blank-only strings so the export's trimming shows. The "#KY"
    // typed inside a value shows that values are not scanned again. The \r\n inside the body text
    // shows how the body is split.
    return {
        {QStringLiteral("blmc"), QStringLiteral("关于某某公司的笔录")},
        {QStringLiteral("thkssj"), QStringLiteral("2020-03-05 09:07:00")},
        {QStringLiteral("thjssj"), QStringLiteral("2020-03-05 11:30:00")},
        {QStringLiteral("unitname"), QStringLiteral(" XX市应急管理局 ")},
        {QStringLiteral("unitshortname"), QStringLiteral(" XX应急局 ")},
        {QStringLiteral("unitfullname"), QString()},
        {QStringLiteral("layout.blmc"), QStringLiteral(" 现场检查记录")},
        {QStringLiteral("today"), QStringLiteral("2024-05-06 10:00:00")},
        // Inspection.
        {QStringLiteral("thr"), QStringLiteral("王强")},
        {QStringLiteral("thr1"), QStringLiteral("赵六")},
        {QStringLiteral("thr_dw"), QStringLiteral(" 执法支队 ")},
        {QStringLiteral("thr_zw"), QStringLiteral("科员 ")},
        {QStringLiteral("jlr"), QStringLiteral("李丽")},
        {QStringLiteral("dwmc"), QStringLiteral("某某有限公司")},
        {QStringLiteral("dwdz"), QStringLiteral("某路1号")},
        {QStringLiteral("thdx_xm"), QStringLiteral("张伟")},
        {QStringLiteral("thdx_dw"), QStringLiteral("某某有限公司")},
        {QStringLiteral("thdx_csrq"), QStringLiteral("1980-03-15")},
        // Survey.
        {QStringLiteral("kyr"), QStringLiteral("孙七")},
        {QStringLiteral("kyr1"), QStringLiteral("   ")},
        {QStringLiteral("tqqk"), QStringLiteral("晴，#KY级风")},
        // Hearing.
        {QStringLiteral("sjy"), QStringLiteral("  ")},
        {QStringLiteral("tzr_dwzw"), QStringLiteral("某公司经理")},
        {QStringLiteral("thnr"), QStringLiteral("问：有何意见？\r\n答：没有。")},
    };
}

// Turns a plan entry into comparable text: "(kept)" when the placeholder is left in the document,
// its value when one is set, "(missing)" when the plan has no entry at all.
QString filled(const office::FillPlan &plan, const QString &placeholder)
{
    if (plan.replacements.isKept(placeholder))
        return QStringLiteral("(kept)");
    const QString *value = plan.replacements.valueOf(placeholder);
    return value ? *value : QStringLiteral("(missing)");
}

// These two constants must match the strings filled returns, so a row can expect a kept or a
// missing placeholder.
const QString Kept = QStringLiteral("(kept)");
const QString Missing = QStringLiteral("(missing)");
// Many placeholders fill with a run of n spaces when their column is empty or absent; the rows
// give the count per kind and placeholder.
QString blanks(int n)
{
    return QString(n, u' ');
}

} // namespace

// Each kind's placeholders by its tables: fillers, joins, the time block of each switch
// state and flavour, and what another export of the kind fills into the shared template.
TEST(KindExport, PlaceholdersOfEachKindAndFlavour)
{
    using Values = QList<std::pair<const char *, QString>>;
    // An empty string, used both as a filled value and as a changed column blanked out of the
    // stored row.
    const QString none;
    // Each row builds one plan and checks one placeholder. The rows show that the same placeholder
    // fills differently by kind, preview or list, flavour and long-times setting. For example,
    // #JCWH gives seven blanks from the inspection preview and four from its list.
    const struct
    {
        const char *name;
        const DocumentExportDescription &(*description)();
        ExportFlavour flavour;
        // Sets ExportSettings::longDateTimes; without it several time placeholders are kept rather
        // than filled, and #THSJ shows the date alone.
        bool longTimes;
        // Columns inserted over the stored row before building; an empty value stands for a blank
        // column.
        Values changed;   // over the stored row
        const char *placeholder;
        QString value;
    } rows[] = {
        // Inspection from its preview: unit and post joined without a separator.
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#THR_DWZW", QStringLiteral("执法支队科员")},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {{"thr_dw", none}}, "#THR_DWZW", QStringLiteral("科员")},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#JLR_DWZW", blanks(6)},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#THR_ZJHM", blanks(6)},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#THDX_YB", blanks(6)},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#THDX_DW", QStringLiteral("某某有限公司")},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#BJCDWDZ", QStringLiteral("某路1号")},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#JCWH", blanks(7)},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#SFFC", blanks(7)},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#BADW", none},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#BLMC", QStringLiteral(" 现场检查记录")},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#THDX_CSRQ", QStringLiteral("1980年3月15日")},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#THKSSJ", QStringLiteral("2020年3月5日9时7分")},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {{"thkssj", none}}, "#THKSSJ", blanks(7)},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {{"thkssj", none}}, "#KF", blanks(3)},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {{"thkssj", none}}, "#DTHSJ", Kept},
        // ... and the list's placeholders the shared template also holds.
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#GTHR_XM", QStringLiteral("王强、赵六")},
        {"inspection", &InspectionDocumentExport, ExportFlavour::Word, true, {}, "#DW", QStringLiteral(" XX市应急管理局 ")},
        // Inspection from its list.
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Word, true, {}, "#JCWH", blanks(4)},
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Word, true, {}, "#DWMC", QStringLiteral("某某有限公司")},
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Word, true, {}, "#THDX_YB", blanks(3)},
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Word, true, {}, "#THR_ZJHM", blanks(3)},
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Word, true, {}, "#THDX_ZZMM", none},
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Word, true, {}, "#DW1", Kept},
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Word, true, {{"layout.dwmc1", QStringLiteral(" 执法支队 ")}}, "#DW1", QStringLiteral("执法支队")},
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Word, true, {}, "#GTHR_ZW", QStringLiteral("科员")},
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Word, true, {}, "#THR_DWZW", QStringLiteral("执法支队科员")},
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Wps, false, {}, "#THSJ", QStringLiteral("2020年3月5日")},
        {"inspection list", &InspectionListDocumentExport, ExportFlavour::Wps, false, {}, "#THKSSJ", Kept},
        // Survey: no start, all eleven seven blanks; no "#THKSSJ".
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, true, {}, "#DWJC", QStringLiteral(" XX应急局 ")},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, true, {{"unitshortname", none}}, "#DWJC", none},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, true, {}, "#KYR1_XM", blanks(4)},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, true, {}, "#KYR_XM", QStringLiteral("孙七")},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, true, {}, "#KYWH", blanks(4)},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, true, {}, "#THDD", blanks(7)},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, true, {}, "#THKSSJ", Missing},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, true, {}, "#THSJ", QStringLiteral("2020年3月5日9时7分至2020年3月5日11时30分")},
        {"survey", &SurveyDocumentExport, ExportFlavour::Wps, true, {}, "#DTHSJ", QStringLiteral("2020年3月5日9:7至11:30")},
        {"survey", &SurveyDocumentExport, ExportFlavour::Wps, true, {}, "#KS", QStringLiteral("9")},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, false, {}, "#THSJ", QStringLiteral("2020年3月5日")},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, false, {}, "#DTHSJ", Kept},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, false, {{"thkssj", none}}, "#DTHSJ", blanks(7)},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, true, {{"thkssj", QStringLiteral(" ")}}, "#JF", blanks(7)},
        {"survey", &SurveyDocumentExport, ExportFlavour::Word, true, {{"thkssj", QStringLiteral("2020-03-05")}, {"thjssj", QStringLiteral("2020-03-05")}}, "#JS", QStringLiteral("0")},
        {"survey list", &SurveyListDocumentExport, ExportFlavour::Word, true, {}, "#BLMC", QStringLiteral(" 现场检查记录")},
        // Hearing: its own blanks; two-digit split fields in the WPS flavour only.
        {"hearing", &HearingDocumentExport, ExportFlavour::Word, true, {}, "#TZY", none},
        {"hearing", &HearingDocumentExport, ExportFlavour::Word, true, {}, "#ZCR", blanks(3)},
        {"hearing", &HearingDocumentExport, ExportFlavour::Word, true, {}, "#SJY", blanks(3)},
        {"hearing", &HearingDocumentExport, ExportFlavour::Word, true, {}, "#AJMC", blanks(4)},
        {"hearing", &HearingDocumentExport, ExportFlavour::Word, true, {}, "#THDD", blanks(4)},
        {"hearing", &HearingDocumentExport, ExportFlavour::Word, true, {}, "#DLR_DWZW", blanks(7)},
        {"hearing", &HearingDocumentExport, ExportFlavour::Word, true, {}, "#TZR_DWZW", QStringLiteral("某公司经理")},
        {"hearing", &HearingDocumentExport, ExportFlavour::Word, true, {}, "#KY", QStringLiteral("3")},
        {"hearing", &HearingDocumentExport, ExportFlavour::Word, true, {}, "#KF", QStringLiteral("7")},
        {"hearing", &HearingDocumentExport, ExportFlavour::Wps, true, {}, "#KY", QStringLiteral("03")},
        {"hearing", &HearingDocumentExport, ExportFlavour::Wps, true, {}, "#KS", QStringLiteral("09")},
        {"hearing", &HearingDocumentExport, ExportFlavour::Wps, true, {}, "#JS", QStringLiteral("11")},
        {"hearing", &HearingDocumentExport, ExportFlavour::Wps, true, {}, "#DTHSJ", QStringLiteral("2020年3月5日9:7至11:30")},
        {"hearing", &HearingDocumentExport, ExportFlavour::Wps, true, {{"thkssj", none}}, "#KY", blanks(7)},
        {"hearing", &HearingDocumentExport, ExportFlavour::Wps, false, {}, "#KY", Kept},
        {"hearing list", &HearingListDocumentExport, ExportFlavour::Wps, true, {}, "#KF", QStringLiteral("07")},
    };
    // Each row starts from a fresh stored row, so the changes of one row never reach the next.
    for (const auto &row : rows) {
        ExportValues values = storedRecord();
        for (const auto &[key, value] : row.changed)
            values.insert(QString::fromLatin1(key), value);
        ExportSettings settings;
        settings.longDateTimes = row.longTimes;
        // The description comes from calling the row's function, which returns a reference to that
        // kind's description.
        const office::FillPlan plan = BuildExportPlan(row.description(), values, settings, row.flavour);
        // The failure message names the kind, placeholder, flavour and time setting, because many
        // rows share a placeholder.
        EXPECT_EQ(filled(plan, QString::fromLatin1(row.placeholder)), row.value)
            << row.name << " " << row.placeholder << (row.flavour == ExportFlavour::Wps ? " WPS" : " Word")
            << (row.longTimes ? " long" : "");
    }

    // One pass: lower-case placeholders are found, "#KYWH" is not "#KY" and "WH", and a value
    // holding a placeholder's name stays as typed.
    ExportSettings settings;
    settings.longDateTimes = true;
    // One survey plan, long times and Word flavour, checks how replacement scans a whole text.
    const office::FillPlan survey = BuildExportPlan(SurveyDocumentExport(), storedRecord(), settings, ExportFlavour::Word);
    // Placeholders match without regard to case, and the longest name wins: #KYWH gives four
    // blanks and #DWJC the short unit name, not #KY or #DW followed by letters. The "#KY" inside
    // the tqqk value stays as typed.
    EXPECT_EQ(survey.replacements.apply(QStringLiteral("#tqqk|#KYWH|#ky|#KYR_XM|#DWJC|#DW")),
              QStringLiteral("晴，#KY级风|    |3|孙七| XX应急局 | XX市应急管理局 "));
    // The body is the text split at \r\n. The first question loses its "问：" label here. In the
    // shipped-template test, setting dcthnrqz to "1" keeps it.
    EXPECT_EQ(survey.body, (QStringList{QStringLiteral("有何意见？"), QStringLiteral("答：没有。")}));
}

// A start without an end under long date-times stops each kind's export, in its own words.
TEST(KindExport, AStartWithoutAnEndFails)
{
    // Each export listed must stop with its own message, which names the kind of record whose end
    // time is missing.
    const struct
    {
        const DocumentExportDescription &(*description)();
        QString message;
    } rows[] = {
        {&InspectionDocumentExport, QStringLiteral("检查结束时间为空，无法导出")},
        {&InspectionListDocumentExport, QStringLiteral("检查结束时间为空，无法导出")},
        {&SurveyDocumentExport, QStringLiteral("勘验结束时间为空，无法导出")},
        {&HearingListDocumentExport, QStringLiteral("听证结束时间为空，无法导出")},
    };
    ExportValues values = storedRecord();
    // The start time stays set while the end is blank; this combination is what fails under long
    // date-times.
    values.insert(QStringLiteral("thjssj"), QString());
    ExportSettings settings;
    settings.longDateTimes = true;
    // Both flavours must throw ExportValueError; reaching ADD_FAILURE means the build returned
    // without throwing.
    for (const auto &row : rows) {
        for (ExportFlavour flavour : {ExportFlavour::Word, ExportFlavour::Wps}) {
            try {
                BuildExportPlan(row.description(), values, settings, flavour);
                ADD_FAILURE() << qPrintable(row.message);
            } catch (const ExportValueError &e) {
                EXPECT_EQ(e.message(), row.message);
            }
        }
    }
}

// Where each export looks for its template: the inspection list in the user's folder only,
// under its fixed category; the previews and the survey list also in local, the survey and
// the hearing preview then in local's 月谈话笔录; a category that is no file name is missing.
TEST(KindExport, TemplatePlacesOfEachExport)
{
    // CleanState gives each test an empty data root and its own session state; the session is
    // reached globally through Session().
    test::CleanState state;
    SessionState &s = Session();
    s.UserFolder = QStringLiteral("0101");
    // Under 带虚线 the templates found carry "_x" in their names; under 带实线 in the shipped-template
    // test they carry "_s".
    s.PrintLayout.thnr_gs = QStringLiteral("带虚线");
    // One small .docx serves as every template, the .doc names included; only where a file lies is
    // tested here.
    const QByteArray bytes = test::MakeDocx(test::Para(QStringLiteral("模板")));
    for (const char *file : {"local/导出模板/现场检查记录_x.doc", "local/导出模板/勘验笔录_x.docx", "0101/导出模板/听证笔录_x.doc",
                             "local/导出模板/月谈话笔录_x.doc", "local/导出模板/月谈话笔录_x_2z.doc"})
        state.root.writeBytes(QString::fromUtf8(file), bytes);
    const QString user = QStringLiteral("0101/导出模板/");
    const QString local = QStringLiteral("local/导出模板/");
    // Each category is looked up as a file-name part. Surrounding spaces are trimmed (" 勘验笔录 "
    // finds 勘验笔录_x.docx). A category with path separators or "..", or one with no file, gives a
    // fallback or nothing, depending on the export.
    const struct
    {
        const DocumentExportDescription &(*description)();
        QString category;
        QString found;   // under the data root; empty: none
    } rows[] = {
        {&InspectionListDocumentExport, QStringLiteral("现场检查记录"), QString()},   // not in local
        {&InspectionDocumentExport, QStringLiteral("现场检查记录"), local + QStringLiteral("现场检查记录_x.doc")},
        {&InspectionDocumentExport, QStringLiteral("听证笔录"), user + QStringLiteral("听证笔录_x.doc")},
        {&InspectionDocumentExport, QStringLiteral("勘验"), QString()},
        {&SurveyDocumentExport, QStringLiteral(" 勘验笔录 "), local + QStringLiteral("勘验笔录_x.docx")},
        {&SurveyListDocumentExport, QStringLiteral("勘验"), local + QStringLiteral("月谈话笔录_x.doc")},
        {&SurveyDocumentExport, QStringLiteral("../local/导出模板/勘验笔录"), local + QStringLiteral("月谈话笔录_x.doc")},
        {&HearingDocumentExport, QStringLiteral("听证笔录"), user + QStringLiteral("听证笔录_x.doc")},
        {&HearingDocumentExport, QStringLiteral("听证"), local + QStringLiteral("月谈话笔录_x.doc")},
        {&HearingListDocumentExport, QStringLiteral("听证"), QString()},
        {&HearingListDocumentExport, QStringLiteral("听证/../听证笔录"), QString()},
    };
    // The network edition is used here; findTemplate returns the full path under the data root, or
    // an empty string when nothing is found.
    for (const auto &row : rows) {
        const DocumentExport exporter(row.description(), EditionKind::Network);
        const ExportValues record{{QStringLiteral("bllb"), row.category}};
        EXPECT_EQ(exporter.findTemplate(record), row.found.isEmpty() ? QString() : state.root.file(row.found))
            << row.description().wpsUnit.toStdString() << " " << qPrintable(row.category);
    }
    // The inspection list takes its own category whatever the record's; in the user's folder.
    state.root.writeBytes(user + QStringLiteral("现场检查记录_x_2z.docx"), bytes);
    s.PrintLayout.dwmc1 = QStringLiteral("执法支队");
    // This export and the survey below use the standalone edition with dwmc1 set, and the paths
    // they find are the _2z variants.
    const DocumentExport list(InspectionListDocumentExport(), EditionKind::Standalone);
    // The record's category is ignored: the inspection list always reports 现场检查记录.
    EXPECT_EQ(list.category({{QStringLiteral("bllb"), QStringLiteral("勘验笔录")}}), QStringLiteral("现场检查记录"));
    EXPECT_EQ(list.findTemplate({{QStringLiteral("bllb"), QStringLiteral("勘验笔录")}}),
              state.root.file(user + QStringLiteral("现场检查记录_x_2z.docx")));
    const DocumentExport survey(SurveyDocumentExport(), EditionKind::Standalone);
    // An empty record has no category, and the survey falls back to local's 月谈话笔录 template.
    EXPECT_EQ(survey.findTemplate({}), state.root.file(local + QStringLiteral("月谈话笔录_x_2z.doc")));
}

// Once the WPS flavour was taken, each preview and each list of a kind keeps it for the run
// in its edition, apart from the others.
TEST(KindExport, EachPreviewAndListKeepsItsWpsFlavour)
{
    // Four exporters of the same edition and data root. They differ in kind, in preview or list,
    // or in edition, to show which of them shares a remembered flavour.
    test::CleanState state;
    const DocumentExport preview(SurveyDocumentExport(), EditionKind::Network);
    const DocumentExport list(SurveyListDocumentExport(), EditionKind::Network);
    const DocumentExport standalone(SurveyDocumentExport(), EditionKind::Standalone);
    const DocumentExport hearing(HearingDocumentExport(), EditionKind::Network);
    // Once the preview has chosen WPS, it keeps WPS even when called with false.
    EXPECT_EQ(preview.chooseFlavour(QString(), true), ExportFlavour::Wps);
    EXPECT_EQ(preview.chooseFlavour(QString(), false), ExportFlavour::Wps);
    // The survey list, the standalone survey and the network hearing preview are not affected and
    // still give Word.
    for (const DocumentExport *other : {&list, &standalone, &hearing})
        EXPECT_EQ(other->chooseFlavour(QString(), false), ExportFlavour::Word);
    // An explicit "Word" overrides the remembered choice.
    EXPECT_EQ(preview.chooseFlavour(QStringLiteral("Word"), false), ExportFlavour::Word);
}

// Each kind's shipped templates, filled from a stored row through the office layer: found
// under the layout's ruling and second unit line, no placeholder left, the conversation in
// the second paragraph; LibreOffice renders the values (one as a .doc written).
TEST(KindExport, ShippedTemplatesFilledWrittenAndRendered)
{
    test::CleanState state;
    // The clock is fixed so the survey's 制作日期 reads 2024年5月6日; it is reset at the end and before
    // the skip.
    setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(10, 0)); });
    // Installs the shipped local folder, so the templates found are the real shipped ones.
    InstallShippedFolder(QStringLiteral("local"), state.root.file(QStringLiteral("local")), false);
    SessionState &s = Session();
    s.UserFolder = QStringLiteral("local");   // the inspection list's own folder
    s.UnitInfo.UnitName = QStringLiteral("XX市应急管理局");
    s.UnitInfo.UnitShortName = QStringLiteral("XX应急局");
    // Long date-times on, so every kind shows the full start-to-end time.
    s.UserParams.longDatetime = QStringLiteral("1");
    s.PrintLayout.thnr_gs = QStringLiteral("带实线");
    s.PrintLayout.dwmc1 = QStringLiteral("执法支队");
    s.PrintLayout.blmc = QStringLiteral(" 笔录");
    // Setting dcthnrqz to "1" is why the second paragraph below starts with "问：".
    s.PrintLayout.dcthnrqz = QStringLiteral("1");   // the first question keeps its label
    QTemporaryDir dir;
    // One LibreOffice instance serves both the writes and the later PDF conversions.
    office::LibreOffice office;

    ExportValues record = storedRecord();
    // Two columns the stored row lacks, shown by the inspection list and the hearing.
    record.insert(QStringLiteral("thdx_sfzm"), QStringLiteral("320102198003150017"));
    record.insert(QStringLiteral("dcry"), QStringLiteral("周八"));
    const struct
    {
        const char *name;
        const DocumentExportDescription &(*description)();
        QString category;
        ExportFlavour flavour;
        // Texts each kind's first paragraph must contain, as placed by its shipped template.
        QStringList shown;   // in the first paragraph
    } rows[] = {
        {"inspection", &InspectionDocumentExport, QStringLiteral("现场检查记录"), ExportFlavour::Word,
         {QStringLiteral("被检查单位：某某有限公司"), QStringLiteral("检查人：王强、赵六"), QStringLiteral("检查人单位及职务：执法支队科员"),
          QStringLiteral("现依法对某某有限公司（地址：某路1号）进行现场检查"),
          QStringLiteral("检查时间：2020年3月5日9时7分至2020年3月5日11时30分")}},
        {"inspection list", &InspectionListDocumentExport, QStringLiteral("勘验笔录"), ExportFlavour::Wps,
         {QStringLiteral("证件号码：320102198003150017"), QStringLiteral("检查时间：2020年3月5日9时7分至2020年3月5日11时30分")}},
        {"survey", &SurveyDocumentExport, QStringLiteral("勘验笔录"), ExportFlavour::Wps,
         {QStringLiteral("制作单位：XX应急局　制作日期：2024年5月6日"), QStringLiteral("勘验人：孙七"), QStringLiteral("天气情况：晴，#KY级风"),
          QStringLiteral("勘验时间：2020年3月5日9时7分至2020年3月5日11时30分")}},
        {"hearing", &HearingDocumentExport, QStringLiteral("听证笔录"), ExportFlavour::Wps,
         {QStringLiteral("听证时间：2020年3月5日9时7分至2020年3月5日11时30分"), QStringLiteral("调查人员：周八"),
          QStringLiteral("申请人：       　性别：       　年龄：       　单位及职务：某公司经理")}},
    };
    QStringList documents;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const DocumentExport exporter(row.description(), EditionKind::Standalone);
        // The category is replaced on every row. The inspection list is given 勘验笔录 and still finds
        // its own 现场检查记录 template.
        record.insert(QStringLiteral("bllb"), row.category);
        const QString templatePath = exporter.findTemplate(record);
        // Under 带实线 with dwmc1 set, every kind resolves to local's "<category>_s_2z.docx".
        ASSERT_TRUE(templatePath.endsWith(QStringLiteral("local/导出模板/") + exporter.category(record) + QStringLiteral("_s_2z.docx")))
            << qPrintable(templatePath);
        const QString docx = dir.filePath(QString::fromLatin1(row.name) + QStringLiteral(".docx"));
        const ExportOutcome outcome = exporter.write(templatePath, record, docx, row.flavour, office);
        ASSERT_EQ(outcome.status, ExportOutcome::Status::Written) << qPrintable(outcome.message);
        // Three paragraphs: the filled header and fields first, then the conversation split into
        // one paragraph per line.
        const QStringList paragraphs = office::DocxDocument::open(docx).paragraphTexts();
        ASSERT_EQ(paragraphs.size(), 3);
        const QString text = paragraphs.join(u'\n');
        // "#" only where the officer typed it.
        EXPECT_EQ(text.count(u'#'), text.count(QStringLiteral("#KY级风"))) << qPrintable(text);
        // Tab-led lines: the unit name, dwmc1, then blmc with its leading space kept.
        EXPECT_TRUE(paragraphs[0].startsWith(QStringLiteral("\tXX市应急管理局\n\t执法支队\n\t 笔录\n"))) << qPrintable(paragraphs[0]);
        for (const QString &shown : row.shown)
            EXPECT_TRUE(paragraphs[0].contains(shown)) << qPrintable(shown) << "\n" << qPrintable(paragraphs[0]);
        EXPECT_EQ(paragraphs.mid(1), (QStringList{QStringLiteral("问：有何意见？"), QStringLiteral("答：没有。")}));
        documents << docx;
    }

    // Nothing is written when the fill fails.
    ExportValues noEnd = record;
    noEnd.insert(QStringLiteral("thjssj"), QString());
    const DocumentExport survey(SurveyDocumentExport(), EditionKind::Network);
    for (ExportFlavour flavour : {ExportFlavour::Word, ExportFlavour::Wps}) {
        const ExportOutcome outcome = survey.write(survey.findTemplate(record), noEnd, dir.filePath(QStringLiteral("失败.docx")),
                                                   flavour, office);
        EXPECT_EQ(outcome.status, ExportOutcome::Status::Failed);
        // Word's failure text gets ":wst:3" appended; the WPS text is the bare message.
        EXPECT_EQ(ExportFailureText(outcome, flavour),
                  QStringLiteral("勘验结束时间为空，无法导出") + (flavour == ExportFlavour::Word ? QStringLiteral(":wst:3") : QString()));
    }
    // A failed fill must leave no output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("失败.docx"))));

    // The clock is reset before GTEST_SKIP, because the skip returns from the test at once.
    if (!office.available()) {
        setClock({});
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    // The inspection written as .doc, the others rendered from their .docx.
    const DocumentExport inspection(InspectionDocumentExport(), EditionKind::Network);
    // The category goes back to the inspection's own before it is written as .doc.
    record.insert(QStringLiteral("bllb"), QStringLiteral("现场检查记录"));
    const QString doc = dir.filePath(QStringLiteral("现场检查记录.doc"));
    ASSERT_EQ(inspection.write(inspection.findTemplate(record), record, doc, ExportFlavour::Word, office).status,
              ExportOutcome::Status::Written);
    // The .doc replaces the inspection's .docx, so rendering covers a written .doc file.
    documents[0] = doc;
    const QStringList printed[] = {
        {QStringLiteral("被检查单位：某某有限公司"), QStringLiteral("张伟")},
        {QStringLiteral("320102198003150017")},
        {QStringLiteral("勘验人：孙七"), QStringLiteral("晴，#KY级风")},
        {QStringLiteral("调查人员：周八"), QStringLiteral("某公司经理")},
    };
    // The inspection list (index 1) is not rendered; its printed entry is never read.
    for (qsizetype i : {0, 2, 3}) {
        SCOPED_TRACE(rows[i].name);
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(i));
        // The file suffix, doc or docx, tells the conversion which format it reads.
        const QString from = QFileInfo(documents[i]).suffix();
        ASSERT_TRUE(test::WriteFileBytes(pdf, office.convert(test::ReadFileBytes(documents[i]), from, QStringLiteral("pdf:writer_pdf_Export"))));
        QString text = test::PdfText(pdf);
        // pdftotext puts spaces between Latin and Chinese text, so all whitespace is dropped from
        // both sides before searching.
        text.remove(QRegularExpression(QStringLiteral("\\s")));   // pdftotext spaces Latin from Chinese
        // Every rendered document must also show the unit name, dwmc1 and both conversation lines.
        for (QString expected : printed[i] + QStringList{QStringLiteral("XX市应急管理局"), QStringLiteral("执法支队"),
                                                          QStringLiteral("问：有何意见？"), QStringLiteral("答：没有。")}) {
            expected.remove(QRegularExpression(QStringLiteral("\\s")));
            EXPECT_TRUE(text.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(text);
        }
    }
    // Restores the default clock so later tests see real time.
    setClock({});
}
