#include "virtualhalvorn.h"

#include <halvornprotocol/storedscene.h>

#include <array>
#include <cstdio>
#include <cstring>

using namespace VxOutputPluginInterface;

VirtualHalvorn::VirtualHalvorn(const std::string &storePath)
    : HalvornController(Id)
    , m_file(storePath)
{}

VirtualHalvorn::~VirtualHalvorn() = default;

bool VirtualHalvorn::getOnline()
{
    return true;
}

PluginError VirtualHalvorn::sendScene(Scene *scene,
                                      bool sendAudio,
                                      bool forPlayback,
                                      Progress *progress)
{
    // The stored scene reaches the clock before this deployment replaces it, never after.
    prepareClock();
    // A Halvorn being cleared stops playing.
    m_clock.stop();
    PluginError result = HalvornController::sendScene(scene, sendAudio, forPlayback, progress);

    // What arrived is what the controller holds, also after a cancel, as on the real one. A
    // deployment refused before its first report left the memory as it was.
    const Halvorn::ControllerMemory memory = this->memory();
    std::string error;
    if (m_received.exchange(false) && !m_file.save(memory, &error)) {
        warn(error);
        if (result == PLUGIN_OK)
            result = PLUGIN_STORE_NOT_WRITTEN;
    }
    {
        std::lock_guard<std::mutex> lock(m_memoryMutex);
        m_storeProblem = error;
    }
    m_clock.setScene(Halvorn::StoredScene::decode(memory));
    return result;
}

PluginError VirtualHalvorn::playScene()
{
    prepareClock();
    m_clock.playScene();
    return PLUGIN_OK;
}

PluginError VirtualHalvorn::playTimeline(int index)
{
    prepareClock();
    m_clock.playTimeline(index & 0xFF);
    return PLUGIN_OK;
}

PluginError VirtualHalvorn::pause()
{
    m_clock.pause();
    return PLUGIN_OK;
}

PluginError VirtualHalvorn::resume()
{
    m_clock.resume();
    return PLUGIN_OK;
}

PluginError VirtualHalvorn::stop()
{
    m_clock.stop();
    return PLUGIN_OK;
}

std::vector<uint8_t> VirtualHalvorn::getActiveOutputs()
{
    return m_clock.activeOutputs();
}

std::vector<int32_t> VirtualHalvorn::getOutputValues()
{
    return m_clock.outputValues();
}

bool VirtualHalvorn::getPlaying()
{
    return m_clock.playing();
}

PluginError VirtualHalvorn::fireTrigger(int index)
{
    prepareClock();
    m_clock.trigger(index);
    return PLUGIN_OK;
}

std::string VirtualHalvorn::getStoreProblem()
{
    std::lock_guard<std::mutex> lock(m_memoryMutex);
    return m_storeProblem;
}

Halvorn::ControllerMemory VirtualHalvorn::memory() const
{
    std::lock_guard<std::mutex> lock(m_memoryMutex);
    loadStoreLocked();
    return m_memory;
}

void VirtualHalvorn::loadStoreLocked() const
{
    if (m_loaded)
        return;
    std::string problem;
    m_memory = m_file.load(&problem);
    m_loaded = true;
    // A store refused or unreadable reads as an empty controller; the log says why.
    if (!problem.empty())
        std::fprintf(stderr, "Virtual Halvorn: %s\n", problem.c_str());
}

void VirtualHalvorn::prepareClock()
{
    std::call_once(m_clockPrepared,
                   [this] { m_clock.setScene(Halvorn::StoredScene::decode(memory())); });
}

bool VirtualHalvorn::connected()
{
    return true;
}

int VirtualHalvorn::writeReport(const unsigned char *report, int size)
{
    if (size != Halvorn::ReportWriter::ReportSize)
        return -1;
    Halvorn::ReportBytes bytes{};
    std::memcpy(bytes.data(), report, bytes.size());
    std::lock_guard<std::mutex> lock(m_memoryMutex);
    // A report changes the memory the store holds: that memory is read first.
    loadStoreLocked();
    m_memory.apply(bytes, bytes.size());
    m_received = true;
    return size;
}

void VirtualHalvorn::sleepMilliseconds(int)
{
    // Nothing to wait for: the memory has taken the report already.
}

void VirtualHalvorn::warn(const std::string &message)
{
    std::fprintf(stderr, "Virtual Halvorn: %s\n", message.c_str());
}
