// A plug-in library that needs a symbol no library provides: bound lazily, its first call
// would end the process.
#include <vxoutputplugininterface/plugin.h>

extern "C" VxOutputPluginInterface::Plugin *zantiroSymbolNobodyDefines();

extern "C" __attribute__((visibility("default"))) VxOutputPluginInterface::Plugin *
getPluginInstance()
{
    return zantiroSymbolNobodyDefines();
}
