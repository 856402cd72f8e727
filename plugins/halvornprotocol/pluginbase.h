#pragma once

#include <vxoutputplugininterface/plugin.h>

#include <string>
#include <vector>

// A plug-in with a vendor name and the controllers of its latest discovery, which it owns.
class PluginBase : public VxOutputPluginInterface::Plugin
{
public:
    explicit PluginBase(std::string name);
    PluginBase(const PluginBase &) = delete;
    PluginBase &operator=(const PluginBase &) = delete;
    ~PluginBase() override;

    void free() override;
    const std::string &getName() override;
    std::vector<VxOutputPluginInterface::Controller *> &getControllers() override;

protected:
    void deleteControllers();

    std::string m_name;
    std::vector<VxOutputPluginInterface::Controller *> m_controllers;
};
