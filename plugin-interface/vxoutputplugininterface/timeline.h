/*
 * Groups the transitions, duration and output records of one timeline. Copying is disabled because
 * two copies would delete the same objects twice.
 */
#pragma once

#include "output.h"
#include "transition.h"

#include <cstdint>
#include <vector>

namespace VxOutputPluginInterface {

// Owns its transitions and output records.
struct Timeline
{
    Timeline() = default;
    Timeline(const Timeline &) = delete;
    Timeline &operator=(const Timeline &) = delete;
    ~Timeline()
    {
        for (Transition *t : transitions)
            delete t;
        // Output's virtual destructor lets this also release the value rows of servo and digital
        // records.
        for (Output *o : outputs)
            delete o;
    }

    std::vector<Transition *> transitions;
    uint32_t length = 0; // milliseconds
    std::vector<Output *> outputs;
};

} // namespace VxOutputPluginInterface
