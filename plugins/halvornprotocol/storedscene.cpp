/*
 * Rebuilds a scene from controller memory by walking the cells in the layout ScenePass writes.
 * decode() takes the counts from the header, then reads three cells per timeline, two per audio
 * file and four per transition entry. Its CellReader notes absent cells in the scene being built
 * and returns 0 for them, so decoding carries on.
 */
#include "storedscene.h"

#include <string>

namespace Halvorn {

namespace {

class CellReader
{
public:
    CellReader(const ControllerMemory &memory, StoredScene &scene)
        : m_memory(memory)
        , m_scene(scene)
    {}

    bool has(int cell) const { return m_memory.cells.count(uint16_t(cell)) != 0; }

    uint32_t read(int cell)
    {
        const auto found = m_memory.cells.find(uint16_t(cell));
        if (found == m_memory.cells.end()) {
            m_scene.missing.push_back("cell " + std::to_string(cell));
            return 0;
        }
        return found->second;
    }

private:
    const ControllerMemory &m_memory;
    StoredScene &m_scene;
};

StoredTimeline readTimeline(CellReader &cells, int first, const std::vector<uint8_t> &stream)
{
    StoredTimeline timeline;
    timeline.eventOffset = cells.read(first);
    timeline.lengthSlices = uint16_t(cells.read(first + 1));
    timeline.volumeWord = uint16_t(cells.read(first + 2));
    // An offset past the end of the stream or an incomplete last record ends the loop with
    // terminated still false.
    for (size_t at = timeline.eventOffset; at + 4 <= stream.size(); at += 4) {
        if (stream[at] == 0xFF && stream[at + 1] == 0xFF && stream[at + 2] == 0xFF
            && stream[at + 3] == 0xFF) {
            timeline.terminated = true;
            break;
        }
        // The bytes 1, 44, 1, 5 become slice 300, code 1, value 5.
        timeline.events.push_back(
                Event{uint16_t(stream[at] << 8 | stream[at + 1]), stream[at + 2], stream[at + 3]});
    }
    return timeline;
}

} // namespace

StoredScene StoredScene::decode(const ControllerMemory &memory)
{
    StoredScene scene;
    CellReader cells(memory, scene);
    if (!cells.has(0))
        return scene;
    scene.headerWritten = true;
    const uint32_t header = cells.read(0);
    scene.timelineCount = int(header >> 24);
    scene.fileCount = int(header >> 16 & 0xFF);
    scene.entryCount = int(header >> 8 & 0xFF);

    int cell = 1;
    for (int k = 0; k < scene.timelineCount; ++k, cell += 3)
        scene.timelines.push_back(readTimeline(cells, cell, memory.eventStream));
    // Only the first audio cell is tested: a deployment without audio writes none, and that does
    // not count as missing.
    if (scene.fileCount > 0 && cells.has(cell)) {
        for (int j = 0; j < scene.fileCount; ++j)
            scene.audioTable.push_back(
                    StoredAudioFile{cells.read(cell + 2 * j), cells.read(cell + 2 * j + 1)});
    }
    // The position moves on even without audio cells, since the transitions keep their place
    // behind them.
    cell += 2 * scene.fileCount;
    for (int e = 0; e < scene.entryCount; ++e, cell += 4) {
        StoredTransition entry;
        entry.code = uint8_t(cells.read(cell));
        entry.source = uint8_t(cells.read(cell + 1));
        entry.destination = uint8_t(cells.read(cell + 2));
        entry.data = cells.read(cell + 3);
        scene.transitions.push_back(entry);
    }
    return scene;
}

} // namespace Halvorn
