#pragma once

#include "types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VxOutputPluginInterface {

// Optional, implemented beside Controller by a controller that exists in software only. The
// program finds it with dynamic_cast on the Controller it was given (libstdc++ matches the type
// by name across libraries, so a plug-in may keep its symbols hidden); a controller without it is
// a real one, and Controller itself stays as it was. The program lists virtual controllers after
// the real ones, prefers an online real one, lights the test panel from what a virtual
// controller plays and lets the user fire its triggers.
// Called on the user-interface thread. New operations go at the end only.
class VirtualController
{
public:
    virtual ~VirtualController() = default;
    // One entry per connector of getOutputs(), in that order: 1 while the stored show drives it.
    virtual std::vector<uint8_t> getActiveOutputs() = 0;
    // True while the stored show runs: not before a play command, after its end or stop, or
    // while paused (its outputs then hold).
    virtual bool getPlaying() = 0;
    // As if the trigger input with this index (Trigger::index) had fired.
    virtual PluginError fireTrigger(int index) = 0;
    // Why the last sendScene() returned PLUGIN_STORE_NOT_WRITTEN, in UTF-8. Asked only after
    // that result, which no plug-in built before this operation returns.
    virtual std::string getStoreProblem() { return std::string(); }
    // One entry per connector of getOutputs(), in that order: a servo's position in thousandths
    // of its travel (0 its shortest pulse, 1000 its longest), -1 while the show has not set it;
    // 1 or 0 for every other output, as getActiveOutputs().
    virtual std::vector<int32_t> getOutputValues() = 0;
};

} // namespace VxOutputPluginInterface
