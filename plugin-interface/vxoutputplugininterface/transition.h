#pragma once

#include "types.h"

#include <cstdint>

namespace VxOutputPluginInterface {

// What happens when a timeline of the scene ends.
struct Transition
{
    Transition() = default;
    Transition(const Transition &) = delete;
    Transition &operator=(const Transition &) = delete;
    ~Transition() { delete[] destinations; }

    TransitionType type = RUNTOEND;
    uint8_t *destinations = nullptr; // owned, array new; may be null when destinationCount is 0
    uint8_t destinationCount = 0;    // 0: the scene stops after this timeline
    uint8_t triggerIndex = 0;
    uint16_t triggerDelay = 0; // units of 50 ms
};

} // namespace VxOutputPluginInterface
