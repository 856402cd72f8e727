#pragma once

#include <halvornprotocol/pluginbase.h>

// The Halvorn plug-in: every getControllers call rediscovers the controllers on USB.
class QuillonPlugin : public PluginBase
{
public:
    QuillonPlugin();
    ~QuillonPlugin() override;

    std::vector<VxOutputPluginInterface::Controller *> &getControllers() override;
};
