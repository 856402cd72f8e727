#pragma once

#include "reportwriter.h"

#include <vxoutputplugininterface.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Halvorn {

// One pass of a deployment. The counting pass writes nothing and only adds up the progress
// steps the writing pass will take; both walk the same road so the two counts agree.
class ScenePass
{
public:
    enum EventCode : uint8_t {
        EV_DIGITAL = 1,
        EV_RELAY = 2,
        EV_SERVO_LOW = 3,
        EV_AUDIO_START = 7,
        EV_AUDIO_STOP = 8,
        EV_SERVO_HIGH = 19
    };
    enum TableCode : uint8_t {
        NEXT_AT_END = 1,
        NEXT_ON_TRIGGER = 3,
        CHOICE_AT_END = 4,
        TABLE_START = 5,
        CHOICE_ON_TRIGGER = 9
    };
    static constexpr int MaxTableEntries = 150;
    // Slice numbers and the length cell are 16-bit.
    static constexpr uint32_t MaxSlices = 65535;

    ScenePass(ReportWriter &writer,
              VxOutputPluginInterface::Scene *scene,
              bool sendAudio,
              bool forPlayback,
              bool calcProgress,
              VxOutputPluginInterface::Progress *progress);

    // Ends with setMaximum (counting) or finish (writing), also when the pass was aborted.
    VxOutputPluginInterface::PluginError run();

    // A whole deployment: the counting pass, then the writing pass.
    static VxOutputPluginInterface::PluginError deploy(ReportWriter &writer,
                                                       VxOutputPluginInterface::Scene *scene,
                                                       bool sendAudio,
                                                       bool forPlayback,
                                                       VxOutputPluginInterface::Progress *progress);

private:
    void runSteps();
    // What the controller cannot hold is refused before its memory is cleared.
    void checkCapacity() const;
    void checkAudio();
    void clearMemory();
    void addTimelineEvents(int number, const VxOutputPluginInterface::Timeline &timeline);
    void addEvent(int slice, uint8_t code, uint8_t value);
    void writeTimelineTable(const VxOutputPluginInterface::Timeline &timeline);
    void writeAudio();
    void writeTransitions();
    void writeHeader();

    void step();
    void wait(int ms);
    void text(const char *text);
    void command(ReportWriter::Command command);
    void cell(int number, uint32_t value, uint8_t size);
    void sequence(uint8_t cmd, uint8_t src, uint8_t dest, uint32_t data);
    uint8_t fileNumber(const std::string &file) const;
    void warnUnrepresentable(int number, const VxOutputPluginInterface::Timeline &timeline) const;

    ReportWriter &m_writer;
    VxOutputPluginInterface::Scene *m_scene;
    bool m_sendAudio;
    bool m_forPlayback;
    bool m_calcProgress;
    VxOutputPluginInterface::Progress *m_progress;

    int m_steps = 0;
    int m_nextCell = 1;
    uint32_t m_eventOffset = 0;
    std::vector<uint8_t> m_events;
    size_t m_timelineEventStart = 0;
    uint8_t m_timelineVolume = 0;
    std::vector<std::string> m_files;
    std::vector<uint32_t> m_sizes;
    int m_entries = 1;
};

} // namespace Halvorn
