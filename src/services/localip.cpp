#include "services/localip.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <map>

namespace bilu {

// Read with getifaddrs rather than Qt Network, which would be loaded at every start
// for this one look-up.
QString GetLocalIP()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    // The first interface in index order, as the kernel numbers them.
    std::map<unsigned, QString> byInterface;
    for (const ifaddrs *a = list; a; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(flags & IFF_UP) || !(flags & IFF_RUNNING)
            || (flags & IFF_LOOPBACK))
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in *>(a->ifa_addr)->sin_addr;
        if ((ntohl(address.s_addr) >> 24) == 127)
            continue;
        const unsigned index = if_nametoindex(a->ifa_name);
        if (byInterface.count(index))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address, text, sizeof text))
            byInterface.emplace(index, QString::fromLatin1(text));
    }
    freeifaddrs(list);
    return byInterface.empty() ? QString() : byInterface.begin()->second;
}

} // namespace bilu
