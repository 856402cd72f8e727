#pragma once

#include <vxoutputplugininterface/types.h>

namespace Halvorn {

// Ends the running pass at once; caught where the pass ends and turned into its result, so it
// never leaves the library.
struct DeploymentAbort
{
    VxOutputPluginInterface::PluginError error;
};

} // namespace Halvorn
