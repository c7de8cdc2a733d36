// Fills the shipped export templates (every placeholder of the kind) with a stored record
// whose conversation has 2,000 paragraphs and writes the .docx: template read, values,
// replacements, indent, body, zip and file; the inquiry's, and the inspection's, survey's
// and hearing's from their lists and previews. The goal is under 50 ms each.
#include "platform/office/documentfill.h"
#include "print/documentexport.h"
#include "services/shippedfiles.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace bilu;

// Builds the values of one stored record: twenty fixed keys for the header and the people, plus
// "thnr", which holds the whole conversation as a single value.
ExportValues record()
{
    ExportValues v = {
        {QStringLiteral("blmc"), QStringLiteral("张伟询问笔录")},
        {QStringLiteral("bllb"), QStringLiteral("调查询问笔录")},
        {QStringLiteral("thcs"), QStringLiteral("1")},
        {QStringLiteral("thkssj"), QStringLiteral("2024-01-02 08:05:00")},
        {QStringLiteral("thjssj"), QStringLiteral("2024-01-02 09:30:00")},
        {QStringLiteral("thdd"), QStringLiteral("XX市应急管理局第三询问室")},
        {QStringLiteral("thr"), QStringLiteral("王强")},
        {QStringLiteral("thr1"), QStringLiteral("李丽")},
        {QStringLiteral("thr_zjhm"), QStringLiteral("32010001")},
        {QStringLiteral("thr1_zjhm"), QStringLiteral("32010002")},
        {QStringLiteral("jlr"), QStringLiteral("赵敏")},
        {QStringLiteral("thdx_xm"), QStringLiteral("张伟")},
        {QStringLiteral("thdx_xb"), QStringLiteral("男")},
        {QStringLiteral("thdx_csrq"), QStringLiteral("1980-03-15")},
        {QStringLiteral("thdx_sfzm"), QStringLiteral("320102198003150017")},
        {QStringLiteral("thdx_jtzz"), QStringLiteral("南京市玄武区中山路18号")},
        {QStringLiteral("unitname"), QStringLiteral("XX市应急管理局")},
        {QStringLiteral("layout.dwmc1"), QStringLiteral("执法支队")},
        {QStringLiteral("layout.blmc"), QStringLiteral("调查询问笔录")},
        {QStringLiteral("today"), QStringLiteral("2024-05-06 10:00:00")},
    };
    // Each of the 1,000 turns adds a question line and an answer line, so "thnr" carries 2,000
    // lines.
    QStringList lines;
    for (int i = 0; i < 1000; ++i) {
        lines << QStringLiteral("问：第%1个问题，作业前是否办理了有限空间作业审批，是否进行了通风和气体检测？").arg(i + 1)
              << QStringLiteral("答：没有办理审批，只打开人孔通风了十几分钟，没有用检测仪检测，作业人员配了防毒面具。");
    }
    // The lines are joined with "\r\n" into the one string that the template's body placeholder
    // receives.
    v.insert(QStringLiteral("thnr"), lines.join(QStringLiteral("\r\n")));
    return v;
}

// Everything before the loop (the values, the settings, the target folder and the LibreOffice
// object) is set up once, so each iteration times only opening the template, filling it and
// writing the file.
void fillTemplate(benchmark::State &state, const DocumentExportDescription &description, const QString &category)
{
    // The template is found by its category. For example, "调查询问笔录" gives
    // "local/导出模板/调查询问笔录_s_2z.docx", which is passed to ShippedPath.
    const QString templatePath = ShippedPath(QStringLiteral("local/导出模板/") + category + QStringLiteral("_s_2z.docx"));
    ExportValues values = record();
    // The other kinds' columns, so that no placeholder takes its blanks.
    for (const char *key : {"jcwh", "dwmc", "dwdz", "sffc", "thr_dw", "thr_zw", "kywh", "tqqk", "kyr", "kyr_zjhm", "kyr_dwzw",
                            "dsr", "dsr_lxfs", "byqr", "ajmc", "tzjg", "zcr", "tzy", "sjy", "dcry", "tzr", "tzr1_dw", "dlr"})
        values.insert(QString::fromLatin1(key), QStringLiteral("某某有限公司安全生产科"));
    // Long date times and the hanging indent are switched on, so the indent work is part of what
    // is timed.
    ExportSettings settings;
    settings.longDateTimes = true;
    settings.indent = office::LineIndent::Hanging;
    QTemporaryDir dir;
    // Every iteration writes to this same path and replaces the previous .docx.
    const QString target = dir.filePath(QStringLiteral("导出.docx"));
    // One LibreOffice object is shared by OpenTemplate and WriteDocument in every iteration.
    office::LibreOffice office;
    for (auto _ : state) {
        // The template is opened afresh on each pass, so Fill always works on an unfilled document
        // and not on the previous iteration's result.
        office::DocxDocument document = office::OpenTemplate(templatePath, office);
        office::Fill(document, BuildExportPlan(description, values, settings, ExportFlavour::Word));
        office::WriteDocument(document, target, office);
    }
    state.SetLabel("every placeholder, 2,000 body paragraphs, .docx written");
}

void FillInquiryTemplate(benchmark::State &state)
{
    fillTemplate(state, InquiryDocumentExport(), QStringLiteral("调查询问笔录"));
}
BENCHMARK(FillInquiryTemplate)->Unit(benchmark::kMillisecond);

void FillInspectionTemplates(benchmark::State &state)
{
    // range(0) chooses the export. With Arg(0) it is the single-record one, and with Arg(1) it is
    // the list one; both fill the same category's template.
    fillTemplate(state, state.range(0) ? InspectionListDocumentExport() : InspectionDocumentExport(), QStringLiteral("现场检查记录"));
}
// The two Args register two runs of this benchmark, labelled list/0 and list/1.
BENCHMARK(FillInspectionTemplates)->ArgName("list")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FillSurveyTemplates(benchmark::State &state)
{
    fillTemplate(state, state.range(0) ? SurveyListDocumentExport() : SurveyDocumentExport(), QStringLiteral("勘验笔录"));
}
BENCHMARK(FillSurveyTemplates)->ArgName("list")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FillHearingTemplates(benchmark::State &state)
{
    fillTemplate(state, state.range(0) ? HearingListDocumentExport() : HearingDocumentExport(), QStringLiteral("听证笔录"));
}
BENCHMARK(FillHearingTemplates)->ArgName("list")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main, which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
