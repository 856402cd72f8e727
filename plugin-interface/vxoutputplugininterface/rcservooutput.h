#pragma once

#include "output.h"

namespace VxOutputPluginInterface {

// Position row of an RC servo in degrees, already mirrored when inverted.
class RCServoOutput : public Output
{
public:
    explicit RCServoOutput(uint8_t index)
        : Output(RCSERVO, std::string(), index)
    {}
    RCServoOutput(const RCServoOutput &) = delete;
    RCServoOutput &operator=(const RCServoOutput &) = delete;
    ~RCServoOutput() override { delete[] values; }

    int16_t *values = nullptr; // owned
    uint16_t count = 0;
    uint8_t inverted = 0;
    int16_t min = 0;
    int16_t max = 0;
    int16_t neutral = 0;
};

} // namespace VxOutputPluginInterface
