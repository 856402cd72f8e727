#pragma once

#include "controller.h"

#include <string>
#include <vector>

namespace VxOutputPluginInterface {

// Created by the library's getPluginInstance; lives as long as the program.
class Plugin
{
public:
    virtual ~Plugin() = default;
    virtual void free() = 0;
    virtual const std::string &getName() = 0;
    // Destroys the controllers of the previous call before discovering anew.
    virtual std::vector<Controller *> &getControllers() = 0;
};

typedef Plugin *(*GetPluginInstanceFunction)();

} // namespace VxOutputPluginInterface

#define VX_PLUGIN_ENTRY_NAME "getPluginInstance"
