#pragma once

#include "reportlink.h"

#include <vxoutputplugininterface.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Halvorn {

// The Halvorn's command layer: every command, cell and stream as 65-byte output reports handed
// to a link. None of these throws: they answer with the error, and the scene pass, which alone
// throws DeploymentAbort, ends itself with it.
class ReportWriter
{
public:
    static constexpr int ReportSize = 65;
    static constexpr uint16_t MinPulse = 1499;
    static constexpr uint16_t MaxPulse = 7507;

    enum ReportKind : uint8_t { CELL_WRITE = 1, AUDIO_DATA = 2, EVENT_DATA = 3, IMMEDIATE = 4 };

    enum Command : uint8_t {
        CLEAR_WITH_AUDIO = 1,
        CLEAR_MEMORY = 2,
        CLEAR_WITHOUT_AUDIO = 4,
        PLAY_TIMELINE = 5,
        PAUSE = 6,
        RESUME = 7,
        STOP = 8,
        DEPLOY_END_A = 10,
        CLEAR_CONTINUE = 12,
        DEPLOY_END_B = 14
    };

    explicit ReportWriter(ReportLink &link);

    ReportLink &link() const { return m_link; }

    VxOutputPluginInterface::PluginError sendImmediateCommand(Command command, int8_t timeline);
    VxOutputPluginInterface::PluginError writeConfig(uint16_t offset,
                                                     uint32_t data,
                                                     uint8_t dataSize);
    VxOutputPluginInterface::PluginError writeSequence(
            int &offset, uint8_t cmd, uint8_t src, uint8_t dest, uint32_t data);
    // One step done; PLUGIN_CANCELLED when the user has asked to stop.
    VxOutputPluginInterface::PluginError bumpProgress(VxOutputPluginInterface::Progress *progress);
    // Sleeps ms in steps of at most a second, one progress step each, and counts the steps in
    // chunks; the counting pass (calcProgress) only counts. A controller no longer present
    // after a step ends the wait with PLUGIN_NOT_CONNECTED.
    VxOutputPluginInterface::PluginError sleepWithProgress(
            int ms, VxOutputPluginInterface::Progress *progress, bool calcProgress, int *chunks);
    VxOutputPluginInterface::PluginError writeEvents(const std::vector<uint8_t> &records);
    VxOutputPluginInterface::PluginError writeFiles(uint8_t identifier,
                                                    const std::vector<std::string> &fileNames,
                                                    VxOutputPluginInterface::Progress *progress,
                                                    int *progressMax,
                                                    bool calcProgress);

    static int getNextChangeIndex(const std::vector<VxOutputPluginInterface::Output *> &outputs,
                                  int startTime,
                                  std::vector<VxOutputPluginInterface::Output *> &changedItems);
    static std::set<std::string> getAudioFilenames(VxOutputPluginInterface::Scene *scene);
    static uint16_t servoPulse(int16_t value, int16_t min, int16_t max);

private:
    ReportLink &m_link;
};

} // namespace Halvorn
