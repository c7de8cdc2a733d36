// Times laying out and rendering a 200-page record to PDF, pinned to one core, and, in the
// same run, LibreOffice headless converting the same text as a plain text file to PDF.
//
//   build/bench/print_bench            prints the times and the ratio
//
// The first Bilu run pays for loading the fonts; the figure that counts is the warm one.

#include "platform/report/paginator.h"
#include "platform/report/renderer.h"
#include "print/bodylayout.h"
#include "print/fontsize.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace bilu;
using namespace bilu::report;

namespace {

// Builds a record of alternating paragraphs from a fixed seed. Even paragraphs are questions of
// one part ending in "？". Odd paragraphs are answers of one to six parts joined by "，" and ending
// in "。". For example, i = 1 with n = 3 gives "答：" followed by part，part，part。.
QStringList recordText(int paragraphs)
{
    const QStringList parts = {
        QStringLiteral("我们是应急管理局的执法人员，现依法向你调查了解有关情况"),
        QStringLiteral("你应当如实回答，对与本案无关的问题有权拒绝回答"),
        QStringLiteral("事故发生在2024年5月6日上午9时30分左右"),
        QStringLiteral("作业前没有按照《有限空间作业安全管理规定》进行通风和检测"),
        QStringLiteral("车间主任李明（电话13912345678）当时在现场指挥"),
        QStringLiteral("公司制定了“安全生产责任制”，文件编号AQ-2023-015"),
        QStringLiteral("我们每月组织一次隐患排查，排查记录由安全部保存"),
        QStringLiteral("受伤人员被送往市第一人民医院救治"),
        QStringLiteral("设备的日常维护由外包单位负责，合同期限为三年"),
        QStringLiteral("以上情况属实"),
    };
    // The seed is fixed, so a longer call repeats the shorter one's paragraphs as its beginning,
    // and regrowing the record only adds at the end.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> count(1, 6);
    std::uniform_int_distribution<int> pick(0, int(parts.size()) - 1);
    QStringList out;
    for (int i = 0; i < paragraphs; ++i) {
        QString p = i % 2 == 0 ? QStringLiteral("问：") : QStringLiteral("答：");
        const int n = i % 2 == 0 ? 1 : count(rng);
        for (int k = 0; k < n; ++k)
            p += parts[pick(rng)] + (k + 1 < n ? QStringLiteral("，") : (i % 2 == 0 ? QStringLiteral("？") : QStringLiteral("。")));
        out.append(p);
    }
    return out;
}

// Describes an A4-style record page: margins in millimetres, a centred title and a footer of six
// right-aligned pieces.
PageModel recordPage()
{
    PageModel model;
    model.marginsMm = QMarginsF(28, 37, 22, 34);
    Memo title;
    title.text = QStringLiteral("调查询问笔录");
    title.font = FontDescription{QStringLiteral("仿宋"), 16, true};
    title.width = 604;
    title.height = 30;
    title.hAlign = HAlign::Center;
    model.title.objects.append(title);
    model.title.height = 60;
    model.pageFooter.height = 40;
    for (const char16_t *text : {u"页", u"[TotalPages#]", u" 共", u"页", u"[Page#]", u"第"}) {
        Memo part;
        part.text = QString::fromUtf16(text);
        part.font = FontDescription{QStringLiteral("宋体"), 14, false};
        part.top = 15;
        part.height = 21;
        part.width = 32;
        part.alignRight = true;
        // Only the literal pieces size themselves. The two bracketed page fields keep their fixed
        // width of 32.
        part.autoWidth = !part.text.startsWith(u'[');
        model.pageFooter.objects.append(part);
    }
    model.body.pitch = 40;
    return model;
}

// Layout, pagination and PDF: what a preview's export does.
int renderRecord(const QStringList &paragraphs, const QString &pdf)
{
    // Renders the record in three stages. The paginator first reports how many body lines fit on
    // the first and later pages. The body is then justified to those counts, and its line width
    // and lines go into the model, which is paginated and written as PDF. It returns the page
    // count that the sizing loops in main depend on.
    const QtTextMeasurer measurer;
    PageModel model = recordPage();
    const Paginator paginator(measurer);
    const BodyCapacity capacity = paginator.capacity(model);
    BodySettings settings;
    settings.firstPageLines = capacity.firstPage;
    settings.laterPageLines = capacity.laterPage;
    const BodyLayout body = LayoutBodyJustified(paragraphs, settings, measurer);
    model.body.width = body.lineWidth;
    model.body.lines = body.lines;
    const QList<DisplayPage> pages = paginator.paginate(model);
    writePdf(pdf, pages, QStringLiteral("调查询问笔录"));
    return int(pages.size());
}

double seconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;

    // Pin to the core we run on.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    sched_setaffinity(0, sizeof one, &one);

    // Grow the record until it fills 200 pages.
    QStringList paragraphs = recordText(1400);
    QElapsedTimer first;
    first.start();
    int pages = renderRecord(paragraphs, dir.filePath(QStringLiteral("probe.pdf")));
    // This first render includes font loading and is reported separately as the cold figure.
    const double cold = seconds(first);
    // The paragraph count is scaled by 200 / pages, plus 10 to overshoot. For example, 1,400
    // paragraphs on 175 pages gives 1400 × 200 / 175 + 10 = 1,610.
    while (pages < 200) {
        paragraphs = recordText(int(paragraphs.size() * 200.0 / pages) + 10);
        pages = renderRecord(paragraphs, dir.filePath(QStringLiteral("probe.pdf")));
    }
    // Dropping one paragraph at a time stops at the first count whose layout has at most 200
    // pages.
    while (pages > 200) {
        paragraphs.removeLast();
        pages = renderRecord(paragraphs, dir.filePath(QStringLiteral("probe.pdf")));
    }

    // There are five warm runs, and after sorting, times[2] is their median.
    QList<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        renderRecord(paragraphs, dir.filePath(QStringLiteral("bilu.pdf")));
        times.append(seconds(t));
    }
    std::sort(times.begin(), times.end());
    const double bilu = times[times.size() / 2];
    std::printf("bilu: %d paragraphs, %d pages, layout + render to PDF: median %.3f s, best %.3f s (one core; "
                "the first run in the process, fonts loading, %.3f s)\n",
                int(paragraphs.size()), pages, bilu, times.first(), cold);

    // Restores the saved affinity, so the LibreOffice conversion is not held to one core.
    sched_setaffinity(0, sizeof all, &all);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without soffice on the PATH the bench ends successfully, having printed only its own
    // figures.
    if (soffice.isEmpty()) {
        std::printf("libreoffice: soffice not found, no comparison\n");
        return 0;
    }
    QFile text(dir.filePath(QStringLiteral("record.txt")));
    if (!text.open(QIODevice::WriteOnly))
        return 1;
    // The text file holds one paragraph per line in UTF-8.
    text.write(paragraphs.join(u'\n').toUtf8());
    text.close();
    // A separate user profile inside the temporary folder keeps the runs away from any existing
    // LibreOffice profile.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("lo-profile"))).toString();
    const QStringList args = {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                              QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                              QStringLiteral("--outdir"), dir.filePath(QStringLiteral("lo")), text.fileName()};
    // Waits up to 300,000 ms (five minutes) and returns the elapsed seconds whether or not the
    // conversion succeeded.
    auto convert = [&] {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(soffice, args);
        p.waitForFinished(300000);
        return seconds(t);
    };
    // The first conversion is kept apart because it also builds the new profile.
    const double loCold = convert();   // creates the profile
    // After sorting the three warm runs, lo[1] is their median.
    QList<double> lo{convert(), convert(), convert()};
    std::sort(lo.begin(), lo.end());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("lo/record.pdf"))});
    info.waitForFinished();
    // Takes the text after "Pages:" up to the end of its line. For example, "Pages:          212"
    // gives "212". If pdfinfo prints nothing, the page count shown is empty.
    const QString loPages = QString::fromUtf8(info.readAllStandardOutput()).section(QStringLiteral("Pages:"), 1).section(u'\n', 0, 0).trimmed();
    std::printf("libreoffice: same text as .txt to PDF (%s pages): median %.3f s (first run with a new profile %.3f s)\n",
                qPrintable(loPages), lo[1], loCold);
    // Values above 1 mean LibreOffice's median is slower than the bench's own median.
    std::printf("ratio: libreoffice / bilu = %.1f\n", lo[1] / bilu);
    return 0;
}
