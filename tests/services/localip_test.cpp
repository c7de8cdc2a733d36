#include "services/localip.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <gtest/gtest.h>

using namespace bilu;

TEST(LocalIp, IsANonLoopbackIpv4AddressOfThisMachine)
{
    const QString ip = GetLocalIP();
    if (ip.isEmpty()) {
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            EXPECT_TRUE(a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback()) << a.toString().toStdString();
        return;
    }
    const QHostAddress address(ip);
    EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);
    EXPECT_FALSE(address.isLoopback());
    EXPECT_TRUE(QNetworkInterface::allAddresses().contains(address));
}
