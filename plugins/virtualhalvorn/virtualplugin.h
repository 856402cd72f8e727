#pragma once

#include <halvornprotocol/pluginbase.h>

// Offers the one Virtual Halvorn, always there.
class VirtualPlugin : public PluginBase
{
public:
    VirtualPlugin();

    // A fresh controller each time, reading its memory from its file again.
    std::vector<VxOutputPluginInterface::Controller *> &getControllers() override;
};
