#pragma once

#include "controllermemory.h"

#include <cstdint>
#include <vector>

namespace Halvorn {

struct Event
{
    uint16_t slice = 0;
    uint8_t code = 0;
    uint8_t value = 0;
};

inline bool operator==(const Event &a, const Event &b)
{
    return a.slice == b.slice && a.code == b.code && a.value == b.value;
}

struct StoredTimeline
{
    uint32_t eventOffset = 0;
    uint16_t lengthSlices = 0;
    uint16_t volumeWord = 0;
    std::vector<Event> events; // up to, without, the end record
    bool terminated = false;   // the end record FF FF FF FF was found
};

struct StoredTransition
{
    uint8_t code = 0;
    uint8_t source = 0;
    uint8_t destination = 0;
    uint32_t data = 0;
};

struct StoredAudioFile
{
    uint32_t start = 0;
    uint32_t end = 0;
};

// The scene as the controller would read it back: the header in cell 0 names the counts, the
// tables follow at the cells they imply. A table cell that was never written reads as missing.
class StoredScene
{
public:
    static StoredScene decode(const ControllerMemory &memory);

    bool headerWritten = false;
    int timelineCount = 0;
    int fileCount = 0;
    int entryCount = 0; // transition table entries, TABLE_START included
    std::vector<StoredTimeline> timelines;
    std::vector<StoredAudioFile> audioTable;   // empty when the audio cells were not written
    std::vector<StoredTransition> transitions; // TABLE_START first
    std::vector<std::string> missing;          // cells the header implies but memory lacks
};

} // namespace Halvorn
