#pragma once

#include "memoryfile.h"
#include "showclock.h"

#include <halvornprotocol/controllermemory.h>
#include <halvornprotocol/halvorncontroller.h>

#include <vxoutputplugininterface/virtualcontroller.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// A Halvorn that exists in software only: a deployment sends it the very reports a Halvorn
// gets, it stores what they decode to in a file, and it plays that back on its own clock.
class VirtualHalvorn : public HalvornController, public VxOutputPluginInterface::VirtualController
{
public:
    static constexpr const char *Id = "Virtual Halvorn";

    // Plays what an earlier run stored in the file at storePath (empty: nothing kept), read when
    // first needed rather than at the program's start.
    explicit VirtualHalvorn(const std::string &storePath);
    ~VirtualHalvorn() override;

    bool getOnline() override;
    VxOutputPluginInterface::PluginError sendScene(
            VxOutputPluginInterface::Scene *scene,
            bool sendAudio,
            bool forPlayback,
            VxOutputPluginInterface::Progress *progress) override;
    VxOutputPluginInterface::PluginError playScene() override;
    VxOutputPluginInterface::PluginError playTimeline(int index) override;
    VxOutputPluginInterface::PluginError pause() override;
    VxOutputPluginInterface::PluginError resume() override;
    VxOutputPluginInterface::PluginError stop() override;

    std::vector<uint8_t> getActiveOutputs() override;
    bool getPlaying() override;
    std::vector<int32_t> getOutputValues() override;
    VxOutputPluginInterface::PluginError fireTrigger(int index) override;
    std::string getStoreProblem() override;

    Halvorn::ControllerMemory memory() const;

private:
    bool connected() override;
    int writeReport(const unsigned char *report, int size) override;
    void sleepMilliseconds(int milliseconds) override;
    void warn(const std::string &message) override;
    // With m_memoryMutex held.
    void loadStoreLocked() const;
    void prepareClock();

    MemoryFile m_file;
    mutable std::mutex m_memoryMutex;
    mutable Halvorn::ControllerMemory m_memory;
    mutable bool m_loaded = false;
    std::once_flag m_clockPrepared;
    std::atomic<bool> m_received{false}; // a report arrived since the last store
    std::string m_storeProblem;          // under m_memoryMutex
    ShowClock m_clock;
};
