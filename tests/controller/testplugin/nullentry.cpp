// A plug-in library whose entry point makes no plug-in.
#include <vxoutputplugininterface/plugin.h>

extern "C" __attribute__((visibility("default"))) VxOutputPluginInterface::Plugin *
getPluginInstance()
{
    return nullptr;
}
