// Times the preview of a 10-page inspection, survey and hearing record, pinned to one
// core: the shipped category layout, arranged on the grid, the report values, the body
// laid out and paginated, every page rendered. Goal: under 200 ms each, warm.
//
//   build/bench/kindpreview_bench            prints the median and best of five warm runs
//   build/bench/kindpreview_bench --pdf DIR  also writes each kind's three-page record as
//                                            DIR/<kind>.pdf, to be looked at

#include "platform/report/measurer.h"
#include "platform/report/renderer.h"
#include "print/previewdocument.h"
#include "print/previewprofile.h"

#include "print/previewtest_fixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <sched.h>

#include <algorithm>
#include <cstdio>

using namespace bilu;

namespace {

// The preview's work: compose (values, arrangement, body, pages) and draw every page.
int preview(const PreviewProfile &profile, const PrintRecordReader &reader, const report::TextMeasurer &measurer)
{
    PreviewDocument document(profile, reader, measurer);
    document.open();
    for (const report::DisplayPage &page : document.pages())
        report::renderPageImage(page);
    return int(document.pages().size());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    const QStringList args = app.arguments();
    const qsizetype pdfAt = args.indexOf(QStringLiteral("--pdf"));
    const QString pdfFolder = pdfAt > 0 ? args.value(pdfAt + 1) : QString();

    const report::QtTextMeasurer measurer;
    int failures = 0;
    for (const auto profile : {&InspectionPreviewProfile, &SurveyPreviewProfile, &HearingPreviewProfile}) {
        const PreviewProfile &p = profile();
        test::PreviewFixture f;
        f.setUnitInfo(QStringLiteral("print_ys"), QStringLiteral("1"));
        Session().PrintLayout.lb = p.kindName;
        f.record = test::KindRecord(p.kindName);
        if (!pdfFolder.isEmpty()) {
            PreviewDocument document(p, f.reader(), measurer);
            document.open();
            document.exportPdf(pdfFolder + u'/' + p.kindName + QStringLiteral(".pdf"));
        }
        // The conversation repeated until it fills ten pages.
        const QStringList conversation = f.record.bodyLines;
        int pages = 0;
        while ((pages = preview(p, f.reader(), measurer)) < 10)
            f.record.bodyLines += conversation;
        while (pages > 10) {
            f.record.bodyLines.removeLast();
            pages = preview(p, f.reader(), measurer);
        }
        QList<double> times;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            preview(p, f.reader(), measurer);
            times.append(t.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        const bool met = median < 200;
        failures += !met;
        std::printf("%s: %d pages, %d paragraphs, preview with every page rendered: median %.1f ms, best %.1f ms "
                    "(goal 200 ms: %s)\n",
                    qPrintable(p.kindName), pages, int(f.record.bodyLines.size()), median, times.first(),
                    met ? "met" : "missed");
    }
    return failures == 0 ? 0 : 1;
}
