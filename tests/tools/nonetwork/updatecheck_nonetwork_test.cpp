// The update check of a program whose network module is missing: built with the module's
// opener looking only where there is none.
#include "tools/updatecheck.h"

#include "support/library_messages.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace bilu;

TEST(UpdateCheckWithoutNetworkModule, TheCheckFailsWithAChineseMessageAndTheReasonIsLogged)
{
    test::LogCapture log;
    UpdateCheck check;
    QSignalSpy finished(&check, &UpdateCheck::finished);
    // Twice: the second check is told the same, the module is not looked for again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        check.start(QStringLiteral("http://127.0.0.1:9/update/QWRT.inf"));
        EXPECT_TRUE(finished.isEmpty()) << "reported before the caller could connect";
        ASSERT_TRUE(finished.wait(5000));
        const QList<QVariant> arguments = finished.takeFirst();
        EXPECT_EQ(arguments.at(0).value<UpdateCheck::Outcome>(), UpdateCheck::Outcome::Failed);
        EXPECT_EQ(arguments.at(2).toString(), QStringLiteral("无法加载网络组件bilu-network.so"));
        EXPECT_FALSE(check.isRunning());
    }
    EXPECT_TRUE(log.text().contains(QStringLiteral("bilu-network.so is missing beside the program"))) << log.text().toStdString();
}
