// Enciphers and deciphers a 256 MiB file with the exchange-file routines; the goal is
// at least 1 GB/s each way on one core. The files live in a temporary folder under
// $BILU_BENCH_DIR (default: the system's temporary folder).
#include "core/aescipher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr qint64 FileSize = qint64(256) << 20;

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

Files &files()
{
    static Files f;
    return f;
}

void EncipherFile(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state)
        bilu::EncryptFileAES(f.plain(), f.output(), bilu::defaultExchangePassword());
    state.SetBytesProcessed(state.iterations() * FileSize);
}

void DecipherFile(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state)
        bilu::DecryptFileAES(f.enciphered(), f.output(), bilu::defaultExchangePassword());
    state.SetBytesProcessed(state.iterations() * FileSize);
}

} // namespace

BENCHMARK(EncipherFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecipherFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
