/*
 * Exports the two C functions by which a host and the tests reach this library: one creates the
 * plug-in, which supplies a single file-backed controller, the other swaps the playback clock.
 */
#include "virtualplugin.h"

#include "memoryfile.h"
#include "showclock.h"
#include "virtualhalvorn.h"

#define VIRTUAL_HALVORN_EXPORT extern "C" __attribute__((visibility("default")))

VirtualPlugin::VirtualPlugin()
    : PluginBase("Zantiro")
{}

std::vector<VxOutputPluginInterface::Controller *> &VirtualPlugin::getControllers()
{
    // The old controllers go first, so pointers from an earlier call must not be kept.
    deleteControllers();
    m_controllers.push_back(new VirtualHalvorn(MemoryFile::pathFor(VirtualHalvorn::Id)));
    return m_controllers;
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
