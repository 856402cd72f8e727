/*
 * Supplies the fixed trigger and connector lists that HalvornController copies into its own
 * members. Each call builds new lists, so a caller may change its result freely.
 */
#include "controllermodel.h"

#include <string>

using namespace VxOutputPluginInterface;

namespace Halvorn {

std::vector<Trigger> ControllerModel::triggers()
{
    return {Trigger(digitalInput, "Digital Input 1", 0, Pinout(Pinout::LEFT, 307))};
}

std::vector<Output> ControllerModel::outputs()
{
    // The order matters: a VirtualController reports its output states in the order of
    // getOutputs().
    std::vector<Output> outputs;
    outputs.emplace_back(AUDIO, "Audio", 0, Pinout(Pinout::TOP, 406));
    const int digitalOffsets[] = {818, 774, 731, 685, 641, 596};
    // Names count from 1 and indexes from 0 within each output type, so "Digital 1" has index 0,
    // as do "Relay 1" and "Servo 1".
    for (int i = 0; i < 6; ++i)
        outputs.emplace_back(DIGITAL,
                             "Digital " + std::to_string(i + 1),
                             i,
                             Pinout(Pinout::RIGHT, digitalOffsets[i]));
    outputs.emplace_back(RELAY, "Relay 1", 0, Pinout(Pinout::RIGHT, 416));
    outputs.emplace_back(RELAY, "Relay 2", 1, Pinout(Pinout::RIGHT, 328));
    const int servoOffsets[] = {180, 215, 250};
    for (int i = 0; i < 3; ++i)
        outputs.emplace_back(RCSERVO,
                             "Servo " + std::to_string(i + 1),
                             i,
                             Pinout(Pinout::RIGHT, servoOffsets[i]));
    return outputs;
}

} // namespace Halvorn
