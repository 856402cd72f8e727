#pragma once

#include "output.h"

namespace VxOutputPluginInterface {

// On/off row of a digital output or relay: 1 = on, 0 = off per 50 ms slice.
class DigitalOutput : public Output
{
public:
    DigitalOutput(OutputType type, uint8_t index)
        : Output(type, std::string(), index)
    {}
    DigitalOutput(const DigitalOutput &) = delete;
    DigitalOutput &operator=(const DigitalOutput &) = delete;
    ~DigitalOutput() override { delete[] values; }

    uint8_t *values = nullptr; // owned
    uint16_t count = 0;
};

} // namespace VxOutputPluginInterface
