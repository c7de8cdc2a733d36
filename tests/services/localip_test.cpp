#include "services/localip.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Qt Network's view of the same rule: the first IPv4 address of the first running
// interface that is not a loopback one.
QString firstRunningIpv4()
{
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                return entry.ip().toString();
        }
    }
    return {};
}

} // namespace

TEST(LocalIp, IsTheFirstIpv4AddressOfTheFirstRunningInterface)
{
    const QString ip = GetLocalIP();
    EXPECT_EQ(ip.toStdString(), firstRunningIpv4().toStdString());
    if (!ip.isEmpty()) {
        const QHostAddress address(ip);
        EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);
        EXPECT_FALSE(address.isLoopback());
    }
}
