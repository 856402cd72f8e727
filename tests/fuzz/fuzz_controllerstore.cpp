// Feeds any bytes to the Virtual Halvorn as the store an earlier run left, with the store's own
// limits, and plays what it holds. Most inputs are given a valid checksum, so that the fuzzer
// gets past it to the contents. What a store reads as must write back as a store that reads as
// the same.
#include "memoryfile.h"
#include "showplayer.h"

#include <halvornprotocol/storedscene.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A few seconds of show through every way of starting and steering it.
void play(const Halvorn::StoredScene &scene, uint8_t steering)
{
    ShowPlayer player;
    player.setScene(scene);
    if (steering & 1)
        player.playScene();
    else
        player.playTimeline(steering >> 4);
    for (int tick = 0; tick < 400; ++tick) {
        if (tick == 100 && (steering & 2))
            player.trigger(0);
        if (tick == 200 && (steering & 4)) {
            player.pause();
            player.tick();
            player.resume();
        }
        player.tick();
        player.activeOutputs();
    }
    player.stop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t steering = data[0];
    std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    if (!(steering & 8)) {
        const uint32_t sum = MemoryFile::checksum(bytes.data(), bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(sum >> (8 * i)));
    }
    Halvorn::ControllerMemory memory;
    if (!MemoryFile::decode(bytes, memory)) {
        play(Halvorn::StoredScene::decode(memory), steering);
        return 0;
    }
    const std::string written = MemoryFile::encode(memory);
    Halvorn::ControllerMemory again;
    if (!MemoryFile::decode(written, again) || MemoryFile::encode(again) != written)
        std::abort();
    play(Halvorn::StoredScene::decode(memory), steering);
    return 0;
}
