#pragma once

#include <vxoutputplugininterface/plugin.h>

#include <string>
#include <vector>

// Offers the one Virtual Halvorn, always there.
class VirtualPlugin : public VxOutputPluginInterface::Plugin
{
public:
    VirtualPlugin();
    VirtualPlugin(const VirtualPlugin &) = delete;
    VirtualPlugin &operator=(const VirtualPlugin &) = delete;
    ~VirtualPlugin() override;

    void free() override;
    const std::string &getName() override;
    // A fresh controller each time, reading its memory from its file again.
    std::vector<VxOutputPluginInterface::Controller *> &getControllers() override;

private:
    void deleteControllers();

    std::string m_name = "Zantiro";
    std::vector<VxOutputPluginInterface::Controller *> m_controllers;
};
