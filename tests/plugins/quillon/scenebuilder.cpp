#include "scenebuilder.h"

using namespace VxOutputPluginInterface;

namespace {

DigitalOutput *row(OutputType type, int index, const std::vector<int> &values)
{
    auto *output = new DigitalOutput(type, uint8_t(index));
    output->count = uint16_t(values.size());
    output->values = new uint8_t[values.size() + 1];
    for (size_t i = 0; i < values.size(); ++i)
        output->values[i] = uint8_t(values[i]);
    return output;
}

} // namespace

DigitalOutput *SceneBuilder::digital(int index, const std::vector<int> &values)
{
    return row(DIGITAL, index, values);
}

DigitalOutput *SceneBuilder::relay(int index, const std::vector<int> &values)
{
    return row(RELAY, index, values);
}

RCServoOutput *SceneBuilder::servo(int index, int min, int max, const std::vector<int> &values)
{
    auto *output = new RCServoOutput(uint8_t(index));
    output->min = int16_t(min);
    output->max = int16_t(max);
    output->neutral = int16_t((min + max) / 2);
    output->count = uint16_t(values.size());
    output->values = new int16_t[values.size() + 1];
    for (size_t i = 0; i < values.size(); ++i)
        output->values[i] = int16_t(values[i]);
    return output;
}

AudioOutput *SceneBuilder::audio(const std::string &file, int startSlice, int endSlice, int volume)
{
    auto *output = new AudioOutput();
    output->file = file;
    output->startSlice = uint16_t(startSlice);
    output->endSlice = uint16_t(endSlice);
    output->volume = uint8_t(volume);
    return output;
}

Transition *SceneBuilder::transition(TransitionType type,
                                     const std::vector<int> &destinations,
                                     int triggerDelay)
{
    auto *result = new Transition();
    result->type = type;
    result->destinationCount = uint8_t(destinations.size());
    if (!destinations.empty()) {
        result->destinations = new uint8_t[destinations.size()];
        for (size_t i = 0; i < destinations.size(); ++i)
            result->destinations[i] = uint8_t(destinations[i]);
    }
    result->triggerDelay = uint16_t(triggerDelay);
    return result;
}

Timeline *SceneBuilder::timeline(uint32_t lengthMs,
                                 const std::vector<Output *> &outputs,
                                 Transition *transition)
{
    auto *result = new Timeline();
    result->length = lengthMs;
    result->outputs = outputs;
    result->transitions.push_back(transition ? transition : SceneBuilder::transition(RUNTOEND, {}));
    return result;
}
