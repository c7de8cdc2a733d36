// Libraries opened on first use: a missing library or function is reported by name.
#include "core/lazylibrary.h"

#include "core/error.h"
#include "support/library_messages.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace bilu;

TEST(LazyLibrary, BindsFunctionsAndNamesWhatIsMissing)
{
    // The system zlib serves as a real library; zlib.h is included only for the function types
    // handed to bind.
    LazyLibrary zlib("libz.so.1");
    ASSERT_TRUE(zlib.open()) << zlib.error().toStdString();
    decltype(&zlibVersion) version = nullptr;
    ASSERT_TRUE(zlib.bind(version, "zlibVersion"));
    EXPECT_TRUE(QByteArray(version()).startsWith("1.")); // the library answers

    decltype(&zlibVersion) missing = nullptr;
    EXPECT_FALSE(zlib.bind(missing, "zlibNoSuchFunction"));
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(zlib.error().contains(QStringLiteral("zlibNoSuchFunction")));

    LazyLibrary absent("libbilu-no-such-library.so.7");
    EXPECT_FALSE(absent.open());
    EXPECT_TRUE(absent.error().contains(QStringLiteral("libbilu-no-such-library.so.7")));
    // A library that failed to open refuses a bind as well.
    EXPECT_FALSE(absent.bind(missing, "zlibVersion"));
}

// A feature's table: given whole, or the feature's own message with the loader's reason
// in the log alone, again on each use.
TEST(LazyApi, GivesTheTableOrTheFeaturesMessage)
{
    // The function table a LazyApi fills; both members stay null until the binder sets them.
    struct Zlib
    {
        decltype(&zlibVersion) version = nullptr;
        decltype(&zlibCompileFlags) flags = nullptr;
    };
    struct Case
    {
        const char *soname;
        const char *flagsName;
        const char *reason; // what the log names; null when the table binds
    };
    const Case cases[] = {
        {"libz.so.1", "zlibCompileFlags", nullptr},
        {"libz.so.1", "zlibNoSuchFunction", "zlibNoSuchFunction"},
        {"libbilu-no-such-library.so.7", "zlibCompileFlags", "libbilu-no-such-library.so.7"},
    };
    const QString message = QStringLiteral("无法压缩：压缩组件无法加载");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.soname) + " " + c.flagsName);
        // The binder returns true only when both functions bind; a false result, like a failed
        // open, makes get() throw what unavailable returns.
        const LazyApi<Zlib> api(c.soname, [&c](LazyLibrary &lib, Zlib &z) {
            return lib.bind(z.version, "zlibVersion") && lib.bind(z.flags, c.flagsName);
        });
        // The factory passed to get() makes the feature's own error, so the caller sees the
        // feature's message rather than the loader's wording.
        const auto unavailable = [&message] { return Error(message); };
        if (!c.reason) {
            EXPECT_TRUE(QByteArray(api.get(unavailable).version()).startsWith("1."));
            continue;
        }
        test::LogCapture log;
        // Two uses are made so that the count below can show one log entry per use.
        for (int use = 0; use < 2; ++use) {
            try {
                api.get(unavailable);
                ADD_FAILURE() << "no error on use " << use;
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), message);
            }
        }
        // Exactly two copies of the message mean one log line per use, and the loader's reason, a
        // missing library or function name, appears alongside.
        EXPECT_EQ(log.text().count(message), 2) << log.text().toStdString();
        EXPECT_TRUE(log.text().contains(QString::fromLatin1(c.reason))) << log.text().toStdString();
    }
}
