// The entry point of bilu-network.so: the Qt Network code behind platform/network/network.h.
#include "platform/network/network.h"

extern "C" __attribute__((visibility("default"))) const bilu::NetworkModule *bilu_network_module()
{
    static const bilu::NetworkModule module{bilu::NetworkModuleVersion, &bilu::QtNetworkFunctions()};
    return &module;
}
