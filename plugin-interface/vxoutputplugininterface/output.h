#pragma once

#include "pinout.h"
#include "types.h"

#include <cstdint>
#include <string>

namespace VxOutputPluginInterface {

// A controller connector, and the base of the scene's output records.
class Output
{
public:
    Output(OutputType type,
           std::string name,
           uint8_t index,
           Pinout pinout = Pinout(Pinout::LEFT, 0))
        : type(type)
        , name(std::move(name))
        , index(index)
        , pinout(pinout)
    {}
    Output(const Output &) = default;
    Output &operator=(const Output &) = default;
    virtual ~Output() = default;

    OutputType type;
    std::string name; // ASCII; empty in scene records
    uint8_t index;    // among the controller's outputs of the same type
    Pinout pinout;
};

} // namespace VxOutputPluginInterface
