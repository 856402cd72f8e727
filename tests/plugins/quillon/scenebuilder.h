#pragma once

#include <vxoutputplugininterface.h>

#include <string>
#include <vector>

// Builds contract scenes the way the program hands them over: every record on the heap, owned
// by its timeline, every timeline owned by the scene.
class SceneBuilder
{
public:
    static VxOutputPluginInterface::DigitalOutput *digital(int index,
                                                           const std::vector<int> &values);
    static VxOutputPluginInterface::DigitalOutput *relay(int index, const std::vector<int> &values);
    static VxOutputPluginInterface::RCServoOutput *servo(int index,
                                                         int min,
                                                         int max,
                                                         const std::vector<int> &values);
    static VxOutputPluginInterface::AudioOutput *audio(const std::string &file,
                                                       int startSlice,
                                                       int endSlice,
                                                       int volume);
    static VxOutputPluginInterface::Transition *transition(
            VxOutputPluginInterface::TransitionType type,
            const std::vector<int> &destinations,
            int triggerDelay = 0);
    // With no transition given, the timeline gets a run-to-end transition without destinations.
    static VxOutputPluginInterface::Timeline *timeline(
            uint32_t lengthMs,
            const std::vector<VxOutputPluginInterface::Output *> &outputs,
            VxOutputPluginInterface::Transition *transition = nullptr);
};
