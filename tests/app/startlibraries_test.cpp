// What the program loads before its first line runs: the libraries only some features use
// are opened when first needed, so none of them may come in at start, directly or through
// another library.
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

TEST(StartLibraries, FeatureLibrariesAreNotLoadedAtStart)
{
    const QString loaded = loadedAtStart();
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets"))) << loaded.toStdString();
    for (const char *feature : {"libQt6Network", "libgssapi_krb5", "libespeak-ng", "libgstreamer", "bilu-media", "bilu-network"})
        EXPECT_FALSE(loaded.contains(QLatin1String(feature))) << feature << " is loaded at start";
}

} // namespace
