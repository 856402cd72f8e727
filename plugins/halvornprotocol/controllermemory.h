#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Halvorn {

using ReportBytes = std::array<uint8_t, 65>;

struct CellWrite
{
    uint16_t cell = 0;
    uint32_t value = 0;    // bytes 5..8, big-endian
    uint8_t sizeField = 0; // byte 4 as sent
};

struct Command
{
    uint8_t code = 0;
    uint8_t argument = 0; // byte 3: the timeline of PLAY_TIMELINE
};

inline bool operator==(const Command &a, const Command &b)
{
    return a.code == b.code && a.argument == b.argument;
}

// What one controller stores, decoded report by report as the device would.
// CLEAR_MEMORY (2) empties the cells and the event stream; CLEAR_WITH_AUDIO (1) also the audio;
// CLEAR_WITHOUT_AUDIO (4) keeps the audio of the previous deployment.
class ControllerMemory
{
public:
    void apply(const ReportBytes &report, size_t length);

    // The audio memory as the controller holds it: the files back to back.
    std::vector<uint8_t> audioStream() const;
    size_t audioStreamSize() const;

    std::map<uint16_t, uint32_t> cells; // last value of every cell written since the clear
    std::vector<CellWrite> cellWrites;  // since the clear, in order
    std::vector<uint8_t> eventStream;   // since the clear
    std::vector<std::vector<uint8_t>> audioFiles; // since the last audio clear, split at each
                                                  // file's short report
    std::vector<Command> commands;                // every immediate command, never cleared
    std::vector<std::string> protocolErrors;      // reports a real controller would not accept

private:
    void error(const std::string &what);
    bool unusedBytesAreZero(const ReportBytes &report, size_t from);
    void applyCell(const ReportBytes &report);
    void applyAudio(const ReportBytes &report);
    void applyEvents(const ReportBytes &report);
    void applyCommand(const ReportBytes &report);

    bool m_fileOpen = false;
};

} // namespace Halvorn
