// What the program loads before its first line runs: the program's own modules
// (bilu-media.so with GStreamer and espeak-ng, bilu-network.so with Qt Network) are opened
// when first needed, so neither they nor what they link may come in at start, directly or
// through another library.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The shared objects the dynamic loader maps for the program, as ldd lists them.
QString loadedAtStart()
{
    QProcess bilu;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    bilu.setProcessEnvironment(environment);
    bilu.start(QStringLiteral(BILU_PROGRAM), {});
    if (!bilu.waitForFinished(30000) || bilu.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(bilu.readAllStandardOutput());
}

TEST(StartLibraries, TheProgramsModulesAndTheirLibrariesAreNotLoadedAtStart)
{
    const QString loaded = loadedAtStart();
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets"))) << loaded.toStdString();
    for (const char *feature : {"libQt6Network", "libgssapi_krb5", "libespeak-ng", "libgstreamer", "bilu-media", "bilu-network"})
        EXPECT_FALSE(loaded.contains(QLatin1String(feature))) << feature << " is loaded at start";
}

// The libraries the program calls are linked, so that a package built from it declares them
// and a missing one stops the program at once rather than a feature later.
TEST(StartLibraries, TheLibrariesTheProgramCallsAreLinked)
{
    const QString loaded = loadedAtStart();
    for (const char *library : {"libcrypto.so", "libsqlite3.so", "libzip.so", "libxlsxwriter.so", "libxml2.so", "libgsf-1.so"})
        EXPECT_TRUE(loaded.contains(QLatin1String(library))) << library << " is not linked";
}

} // namespace
