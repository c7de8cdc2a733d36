// Enciphers and deciphers a 256 MiB file with the exchange-file routines and copies the
// same file plainly, in turns, and prints each median with its ratio to the copy's.
// Goal: encipher and decipher each at most twice the copy. The files live in a temporary
// folder under $BILU_BENCH_DIR (default: the system's temporary folder).
//
// Run: build/bench/aescipher_bench [runs, default 10]
#include "core/aescipher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 FileSize = qint64(256) << 20;
constexpr double Goal = 2.0;

struct Files
{
    Files() : dir(qEnvironmentVariable("BILU_BENCH_DIR", QDir::tempPath()) + QStringLiteral("/bilu-aes-XXXXXX"))
    {
        QFile out(plain());
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(plain()));
        std::mt19937_64 random(42);
        QByteArray chunk(1 << 20, '\0');
        for (qint64 done = 0; done < FileSize; done += chunk.size()) {
            for (qsizetype i = 0; i < chunk.size(); i += 8) {
                const quint64 v = random();
                memcpy(chunk.data() + i, &v, 8);
            }
            out.write(chunk);
        }
        out.close();
        bilu::EncryptFileAES(plain(), enciphered(), bilu::defaultExchangePassword());
    }
    QString plain() const { return dir.filePath(QStringLiteral("plain.xml")); }
    QString enciphered() const { return dir.filePath(QStringLiteral("record.dat")); }
    QString output() const { return dir.filePath(QStringLiteral("out")); }

    QTemporaryDir dir;
};

// What `cp` does on this system: the kernel copies the bytes (copy_file_range) into a new
// file, here under a temporary name renamed at the end as the cipher's files are.
void plainCopy(const QString &from, const QString &to)
{
    const QByteArray temp = QFile::encodeName(to + QStringLiteral(".tmp"));
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0)
        qFatal("cannot copy %s", qPrintable(from));
    while (copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0) > 0) {
    }
    ::close(in);
    if (::close(out) != 0 || ::rename(temp.constData(), QFile::encodeName(to).constData()) != 0)
        qFatal("cannot copy %s", qPrintable(from));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10);
    Files files;
    const QString password = bilu::defaultExchangePassword();
    struct Step
    {
        const char *name;
        std::function<void()> run;
        std::vector<double> ms;
    } steps[] = {
        {"plain copy (baseline)", [&] { plainCopy(files.plain(), files.output()); }, {}},
        {"encipher", [&] { bilu::EncryptFileAES(files.plain(), files.output(), password); }, {}},
        {"decipher", [&] { bilu::DecryptFileAES(files.enciphered(), files.output(), password); }, {}},
    };
    // In turns, so that a change of the machine's load falls on every step alike.
    for (int r = 0; r < runs; ++r) {
        for (Step &s : steps) {
            QElapsedTimer clock;
            clock.start();
            s.run();
            s.ms.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    const double baseline = median(steps[0].ms);
    std::printf("%lld MiB, median of %d runs\n", FileSize >> 20, runs);
    bool met = true;
    for (const Step &s : steps) {
        const double ms = median(s.ms);
        if (&s == &steps[0]) {
            std::printf("  %-24s %8.1f ms  %6.1f MB/s\n", s.name, ms, FileSize / 1e3 / ms);
            continue;
        }
        const double ratio = ms / baseline;
        met = met && ratio <= Goal;
        std::printf("  %-24s %8.1f ms  %6.1f MB/s  %.2fx the copy (goal: at most %.1fx)%s\n", s.name, ms,
                    FileSize / 1e3 / ms, ratio, Goal, ratio <= Goal ? "" : "  GOAL MISSED");
    }
    return met ? 0 : 1;
}
