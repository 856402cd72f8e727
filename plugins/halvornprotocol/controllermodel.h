#pragma once

#include <vxoutputplugininterface/output.h>
#include <vxoutputplugininterface/trigger.h>

#include <vector>

namespace Halvorn {

// What every Halvorn offers: its trigger input, its connectors, where they sit on its picture,
// and its audio memory.
class ControllerModel
{
public:
    // Rendered into the plug-in folder by the build, beside the plug-in libraries.
    static constexpr const char *ImageFile = "quillonKestra.png";
    static constexpr unsigned int AudioMemorySize = 7680000;

    static std::vector<VxOutputPluginInterface::Trigger> triggers();
    static std::vector<VxOutputPluginInterface::Output> outputs();
};

} // namespace Halvorn
