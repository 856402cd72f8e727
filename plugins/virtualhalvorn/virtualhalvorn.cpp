#include "virtualhalvorn.h"

#include <halvornprotocol/controllermodel.h>
#include <halvornprotocol/scenepass.h>
#include <halvornprotocol/storedscene.h>

#include <array>
#include <cstdio>
#include <cstring>

using namespace VxOutputPluginInterface;

VirtualHalvorn::VirtualHalvorn(const std::string &storePath)
    : ControllerBase(Id, Halvorn::ControllerModel::ImageFile)
    , m_file(storePath)
{
    m_triggers = Halvorn::ControllerModel::triggers();
    m_outputs = Halvorn::ControllerModel::outputs();
}

VirtualHalvorn::~VirtualHalvorn() = default;

bool VirtualHalvorn::getOnline()
{
    return true;
}

unsigned int VirtualHalvorn::getAudioSize()
{
    return Halvorn::ControllerModel::AudioMemorySize;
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
    PluginError result = Halvorn::ScenePass::deploy(m_writer,
                                                    scene,
                                                    sendAudio,
                                                    forPlayback,
                                                    progress);

    // What arrived is what the controller holds, also after a cancel, as on the real one. A
    // deployment refused before its first report left the memory as it was.
    const Halvorn::ControllerMemory memory = this->memory();
    std::string error;
    if (m_received.exchange(false) && !m_file.save(memory, &error)) {
        warn(error);
        if (result == PLUGIN_OK)
            result = PLUGIN_NOT_CONNECTED;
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

PluginError VirtualHalvorn::sendSimpleConfig(const std::string &,
                                             const std::string &,
                                             int,
                                             Progress *)
{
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
    m_memory = m_file.load();
    m_loaded = true;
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
