// The program's way to Qt Network: bilu-network.so opened on the first fetch. This test
// links no Qt Network of its own, as the program does not.
#include "platform/network/network.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace bilu;

namespace {

bool qtNetworkLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Network");
}

// The outcome of one fetch through the module, waited for.
FetchResult fetched(const QUrl &url, qint64 maxBytes)
{
    std::optional<FetchResult> result;
    const std::unique_ptr<UrlFetch> fetch =
        Network().fetch(url, 10000, maxBytes, [&](const FetchResult &r) { result = r; });
    EXPECT_FALSE(result) << "reported before the event loop ran";
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    return result.value_or(FetchResult());
}

TEST(NetworkModule, QtNetworkIsLoadedOnlyWhenTheFirstFetchStarts)
{
    ASSERT_FALSE(qtNetworkLoaded());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QWRT.inf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Update]\r\nVersion=12\r\n");
    file.close();

    const FetchResult whole = fetched(QUrl::fromLocalFile(path), 64);
    EXPECT_TRUE(qtNetworkLoaded());
    EXPECT_EQ(whole.status, FetchResult::Status::Done);
    EXPECT_EQ(whole.data, QByteArray("[Update]\r\nVersion=12\r\n"));

    // One byte over the limit is refused, its bytes dropped.
    const FetchResult large = fetched(QUrl::fromLocalFile(path), 21);
    EXPECT_EQ(large.status, FetchResult::Status::TooLarge);
    EXPECT_TRUE(large.data.isEmpty());

    const FetchResult missing = fetched(QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.inf"))), 64);
    EXPECT_EQ(missing.status, FetchResult::Status::Failed);
    EXPECT_FALSE(missing.error.isEmpty());

    // A fetch dropped before it ends reports nothing.
    bool called = false;
    Network().fetch(QUrl::fromLocalFile(path), 10000, 64, [&](const FetchResult &) { called = true; }).reset();
    QTest::qWait(200);
    EXPECT_FALSE(called);
}

} // namespace
