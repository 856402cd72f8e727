/*
 * Adds to an output record the sound file it plays and the slices where it starts and ends.
 */
#pragma once

#include "output.h"

namespace VxOutputPluginInterface {

class AudioOutput : public Output
{
public:
    AudioOutput(uint8_t index = 0)
        : Output(AUDIO, std::string(), index)
    {}

    std::string file; // UTF-8 local path
    uint16_t startSlice = 0;
    uint16_t endSlice = 0;
    uint8_t volume = 0;
};

} // namespace VxOutputPluginInterface
