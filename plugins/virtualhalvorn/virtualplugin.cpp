#include "virtualplugin.h"

#include "memoryfile.h"
#include "showclock.h"
#include "virtualhalvorn.h"

#define VIRTUAL_HALVORN_EXPORT extern "C" __attribute__((visibility("default")))

VirtualPlugin::VirtualPlugin() = default;

VirtualPlugin::~VirtualPlugin()
{
    deleteControllers();
}

void VirtualPlugin::free()
{
    delete this;
}

const std::string &VirtualPlugin::getName()
{
    return m_name;
}

std::vector<VxOutputPluginInterface::Controller *> &VirtualPlugin::getControllers()
{
    deleteControllers();
    m_controllers.push_back(new VirtualHalvorn(MemoryFile::pathFor(VirtualHalvorn::Id)));
    return m_controllers;
}

void VirtualPlugin::deleteControllers()
{
    for (VxOutputPluginInterface::Controller *controller : m_controllers)
        delete controller;
    m_controllers.clear();
}

VIRTUAL_HALVORN_EXPORT VxOutputPluginInterface::Plugin *getPluginInstance()
{
    return new VirtualPlugin();
}

// Lets tests step the controllers' playback instead of waiting 50 ms per slice.
VIRTUAL_HALVORN_EXPORT void virtualHalvornSetClock(VirtualHalvornNowFunction now,
                                                   VirtualHalvornSleepFunction sleep)
{
    ShowClock::setClock(now, sleep);
}
