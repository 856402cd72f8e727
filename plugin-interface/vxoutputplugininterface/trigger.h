/*
 * Describes one trigger input of a controller and its place on the picture.
 */
#pragma once

#include "pinout.h"
#include "types.h"

#include <cstdint>
#include <string>

namespace VxOutputPluginInterface {

struct Trigger
{
    // The index is narrowed to eight bits: 256 would be stored as 0.
    Trigger(TriggerType type, std::string name, int index, Pinout pinout)
        : type(type)
        , name(std::move(name))
        , index(static_cast<uint8_t>(index))
        , pinout(pinout)
    {}

    TriggerType type;
    std::string name; // ASCII
    uint8_t index;
    Pinout pinout;
};

} // namespace VxOutputPluginInterface
