#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace bilu {

// Qt Network, and the Kerberos, proxy and resolver libraries it loads, are mapped only
// when the program first fetches something: the code that uses it lives in the module
// bilu-network.so, opened on the first call to Network().

// The module cannot be opened; the message is the officer's, the reason is logged.
class NetworkError : public Error
{
public:
    using Error::Error;
};

// How a fetch ended.
struct FetchResult
{
    enum class Status { Done, TimedOut, TooLarge, Failed };
    Status status = Status::Failed;
    QByteArray data; // Done: the whole body
    QString error;   // Failed: the network stack's own words
};

// A fetch under way; destroying it drops the fetch, whose callback is then never called.
class UrlFetch
{
public:
    virtual ~UrlFetch() = default;
};

struct NetworkFunctions
{
    // Starts fetching the address (http, https or file) in the calling thread, which runs
    // an event loop; done follows once from that loop, also for an address that cannot be
    // fetched. A transfer that stalls for timeoutMs ends TimedOut; a body over maxBytes is
    // dropped unread and ends TooLarge. done may destroy the returned fetch.
    std::unique_ptr<UrlFetch> (*fetch)(const QUrl &url, int timeoutMs, qint64 maxBytes,
                                       std::function<void(const FetchResult &)> done);
};

// The module's functions; throws NetworkError when the module cannot be opened.
const NetworkFunctions &Network();

// The Qt Network code's own functions (bilu_platform_qtnetwork, inside the module).
const NetworkFunctions &QtNetworkFunctions();

// What the module's entry point hands back (its name: NetworkModuleEntry).
struct NetworkModule
{
    int version;
    const NetworkFunctions *functions;
};
inline constexpr int NetworkModuleVersion = 1;
inline constexpr const char *NetworkModuleEntry = "bilu_network_module";

} // namespace bilu
