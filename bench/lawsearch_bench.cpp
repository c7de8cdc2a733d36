// A law search as the officer runs it: 5,000 law files in the law folder, the phrase in
// 50 of them; each search reads every file afresh, marks the hits and builds a tab per
// file with hits (offscreen). Goal: under 200 ms. Run: build/bench/lawsearch_bench
#include "laws/lawviewer.h"

#include "core/gbk.h"
#include "core/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// Files and FilesWithHits fix the hit spacing at 5000 / 50 = 100, so files 0, 100, …, 4900 contain
// the phrase and every search should give 50 tabs.
constexpr int Files = 5000;
constexpr int FilesWithHits = 50;
const QString Phrase = QStringLiteral("重大事故隐患排查");

// Articles of a made-up regulation, 20 to 100 of them, each a sentence of the usual kind.
QString lawText(int law, bool withHits, QRandomGenerator &random)
{
    // The clauses are picked at random, two per article. None of them contains the phrase, so hits
    // come only from the inserted sentence.
    static const QStringList clauses = {
        QStringLiteral("生产经营单位应当建立健全全员安全生产责任制和安全生产规章制度"),
        QStringLiteral("加大对安全生产资金、物资、技术、人员的投入保障力度"),
        QStringLiteral("改善安全生产条件，加强安全生产标准化、信息化建设"),
        QStringLiteral("构建安全风险分级管控和隐患排查治理双重预防机制"),
        QStringLiteral("县级以上地方各级人民政府应急管理部门依照本条例的规定实施监督检查"),
        QStringLiteral("从业人员应当接受安全生产教育和培训，掌握本职工作所需的安全生产知识"),
        QStringLiteral("危险物品的生产、储存单位应当设置安全生产管理机构或者配备专职安全生产管理人员"),
        QStringLiteral("违反本条例规定的，责令限期改正，处二万元以上十万元以下的罚款"),
    };
    QString text = QStringLiteral("第%1号规章\n").arg(law);
    // bounded(81) returns 0 to 80, giving 20 to 100 articles.
    const int articles = 20 + random.bounded(81);
    for (int a = 1; a <= articles; ++a) {
        text += QStringLiteral("第%1条　").arg(a);
        text += clauses[random.bounded(clauses.size())] + QStringLiteral("，");
        // In a file with hits, articles 15, 30, 45 and so on carry the phrase. A file of 20
        // articles has one hit, and a file of 100 has six (15 through 90).
        if (withHits && a % 15 == 0)
            text += QStringLiteral("并定期开展") + Phrase + QStringLiteral("工作，");
        text += clauses[random.bounded(clauses.size())] + QStringLiteral("。\n");
    }
    return text;
}

// Returns the user and system time of the whole process in milliseconds, so threads started by the
// search are counted as well.
double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void makeLibrary(const QString &root)
{
    // The fixed seed makes the library identical on every run, which keeps the timings comparable.
    QRandomGenerator random(20);
    const QString folder = root + QStringLiteral("法律法规/");
    QDir().mkpath(folder);
    QByteArray index = bilu::Gbk::encode(QStringLiteral("[法规类别]\r\n"));
    for (int i = 0; i < Files; ++i) {
        // The number is zero-padded to four digits. For example, i = 7 gives "安全生产管理规定0007.txt",
        // listed in the index under 1010007.
        const QString name = QStringLiteral("安全生产管理规定%1").arg(i, 4, 10, QLatin1Char('0'));
        index += bilu::Gbk::encode(QStringLiteral("%1=%2\r\n").arg(1010000 + i).arg(name));
        QFile file(folder + name + QStringLiteral(".txt"));
        file.open(QIODevice::WriteOnly);
        // The text is encoded to GBK first, and its line ends are then widened to "\r\n" in the
        // bytes.
        file.write(bilu::Gbk::encode(lawText(i, i % (Files / FilesWithHits) == 0, random)).replace("\n", "\r\n"));
    }
    // The index zdxx.ini is written after all 5,000 law files, with one entry per file.
    QFile file(folder + QStringLiteral("zdxx.ini"));
    file.open(QIODevice::WriteOnly);
    file.write(index);
}

// The view is built, sized and shown once. Each iteration then clicks Search with the phrase
// already typed and checks that there is one tab per file with hits.
void BM_LawSearch(benchmark::State &state)
{
    bilu::DockedLawSearch view(bilu::Edition::standalone());
    view.resize(1010, 569);
    view.show();
    view.edtWhere->setText(Phrase);
    // The CPU time read before the loop is subtracted afterwards and divided by the iteration
    // count, giving cpu_ms per search.
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        view.btnSearch->click();
        if (view.resultTabs()->count() != FilesWithHits)
            state.SkipWithError("wrong number of tabs");
    }
    qint64 bytes = 0;
    // MB sums every file in the law folder, including zdxx.ini.
    for (const QFileInfo &f : QDir(bilu::ProgramFolder() + QStringLiteral("法律法规")).entryInfoList(QDir::Files))
        bytes += f.size();
    // Every thread's processor time: the search reads the files on several threads.
    state.counters["cpu_ms"] = (processCpuMs() - cpuBefore) / double(state.iterations());
    state.counters["files"] = Files;
    state.counters["tabs"] = view.resultTabs()->count();
    state.counters["MB"] = double(bytes) / (1 << 20);
}
// MinTime(3) keeps the benchmark repeating for at least three seconds.
BENCHMARK(BM_LawSearch)->Unit(benchmark::kMillisecond)->MinTime(3);

// The files alone: reading, matching and marking, without the tabs.
void BM_LawFiles(benchmark::State &state)
{
    // The items searched are the values read from the library index, the same list the view
    // searches, but no widgets are built.
    QStringList items;
    for (const bilu::LibraryEntry &e : bilu::ReadLibraryIndex(bilu::LawLibrary::laws()))
        items << e.value;
    for (auto _ : state)
        benchmark::DoNotOptimize(bilu::SearchLibrary(bilu::LawLibrary::laws(), items, Phrase));
}
BENCHMARK(BM_LawFiles)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    // The platform and BILU_HOME are set before the QApplication is made. makeLibrary then asks
    // ProgramFolder where to write, and the library lands in the temporary folder.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("BILU_HOME", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    makeLibrary(bilu::ProgramFolder());
    // The library exists before Initialize, which takes the benchmark flags from argc/argv, so
    // every benchmark searches the same files.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
