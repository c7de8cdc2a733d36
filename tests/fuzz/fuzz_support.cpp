#include "fuzz_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bilu::fuzz {
namespace {

std::unique_ptr<QTemporaryDir> g_folder;
std::unique_ptr<QCoreApplication> g_app;

void point(const char *variable, const QString &folder)
{
    QDir().mkpath(folder);
    qputenv(variable, QFile::encodeName(folder));
}

} // namespace

void setUp()
{
    if (g_folder)
        return;
    g_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/bilu-fuzz-XXXXXX"));
    if (!g_folder->isValid()) {
        std::fprintf(stderr, "fuzz: no private folder under %s\n", qPrintable(QDir::tempPath()));
        std::abort();
    }
    const QString base = g_folder->path();
    point("HOME", base + QStringLiteral("/home"));
    point("XDG_DATA_HOME", base + QStringLiteral("/home/.local/share"));
    point("XDG_CONFIG_HOME", base + QStringLiteral("/home/.config"));
    point("XDG_CACHE_HOME", base + QStringLiteral("/home/.cache"));
    point("BILU_HOME", base + QStringLiteral("/root"));
    point("TMPDIR", base + QStringLiteral("/tmp"));
    point("XDG_RUNTIME_DIR", base + QStringLiteral("/runtime"));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    g_app = std::make_unique<QCoreApplication>(argc, argv);
    // Removes the folder on a normal exit; a crashing input leaves it for a look.
    std::atexit([] {
        g_app.reset();
        g_folder.reset();
    });
}

QString privateFolder()
{
    return g_folder ? g_folder->path() : QString();
}

QList<QByteArray> split(const uint8_t *data, size_t size, int parts)
{
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> result;
    qsizetype start = 0;
    while (result.size() + 1 < parts) {
        const qsizetype at = all.indexOf("\n--\n", start);
        if (at < 0)
            break;
        result.append(all.mid(start, at - start));
        start = at + 4;
    }
    result.append(all.mid(start));
    while (result.size() < parts)
        result.append(QByteArray());
    return result;
}

void note(const QString &text)
{
    static const bool verbose = qEnvironmentVariableIsSet("BILU_FUZZ_VERBOSE");
    if (verbose)
        std::fprintf(stderr, "fuzz: %s\n", qPrintable(text));
}

void fail(const char *check, const QString &detail)
{
    std::fprintf(stderr, "fuzz: failed %s: %s\n", check, qPrintable(detail));
    std::abort();
}

} // namespace bilu::fuzz
