// A plug-in library whose entry point throws instead of making a plug-in.
#include <vxoutputplugininterface/plugin.h>

#include <stdexcept>

extern "C" __attribute__((visibility("default"))) VxOutputPluginInterface::Plugin *
getPluginInstance()
{
    throw std::runtime_error("no controller bus");
}
