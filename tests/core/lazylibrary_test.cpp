// Libraries opened on first use: a missing library or function is reported by name.
#include "core/lazylibrary.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace bilu;

TEST(LazyLibrary, BindsFunctionsAndNamesWhatIsMissing)
{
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
    EXPECT_FALSE(absent.bind(missing, "zlibVersion"));
}
