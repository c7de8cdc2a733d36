/*
 * Resolves the fetch functions from bilu-network.so, opened once by a function-local static on the
 * first call to Network. Every later call throws again with the stored reason when the open
 * failed.
 */
#include "platform/network/network.h"

#include "core/librarytext.h"
#include "core/programmodule.h"

namespace bilu {
namespace {

// The module's functions, or null with the reason in error.
const NetworkFunctions *openModule(QString &error)
{
    static const ProgramModule<NetworkModule> module("bilu-network.so", BILU_NETWORK_MODULE_BUILT, NetworkModuleEntry,
                                                     NetworkModuleVersion);
    error = module.error();
    return module.get() ? module.get()->functions : nullptr;
}

} // namespace

const NetworkFunctions &Network()
{
    QString error;
    const NetworkFunctions *functions = openModule(error);
    if (!functions)
        throw WithLibraryText(NetworkError(QStringLiteral("无法加载网络组件bilu-network.so")), error);
    return *functions;
}

} // namespace bilu
