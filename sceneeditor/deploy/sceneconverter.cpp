#include "sceneconverter.h"

#include "outputs/output.h"
#include "project/timeline.h"
#include "project/transition.h"

#include <vxoutputplugininterface/scene.h>

#include <algorithm>

namespace Vx = VxOutputPluginInterface;

std::unique_ptr<Vx::Scene> SceneConverter::convertScene(const QList<Timeline *> &timelines)
{
    auto scene = std::make_unique<Vx::Scene>();
    scene->timelines.reserve(size_t(timelines.size()));
    for (const Timeline *timeline : timelines)
        scene->timelines.push_back(convertTimeline(*timeline));
    return scene;
}

Vx::Timeline *SceneConverter::convertTimeline(const Timeline &timeline)
{
    auto *converted = new Vx::Timeline();
    converted->length = uint32_t(std::max(timeline.rightRange(), 0));
    converted->transitions.push_back(convertTransition(*timeline.transition()));
    for (const Output *output : timeline.outputList()) {
        if (Vx::Output *record = output->toPluginOutput())
            converted->outputs.push_back(record);
    }
    return converted;
}

Vx::Transition *SceneConverter::convertTransition(const Transition &transition)
{
    auto *converted = new Vx::Transition();
    converted->type = Vx::TransitionType(transition.type());
    const QList<int> destinations = transition.destinationIndices();
    // A count that wrapped to 0 would end the scene there; the plug-in refuses what is too many.
    converted->destinationCount = uint8_t(std::min(destinations.size(), 255));
    if (converted->destinationCount > 0) {
        converted->destinations = new uint8_t[converted->destinationCount];
        for (int i = 0; i < converted->destinationCount; ++i)
            converted->destinations[i] = uint8_t(destinations.at(i));
    }
    converted->triggerIndex = uint8_t(transition.triggerIndex());
    converted->triggerDelay = uint16_t(transition.triggerDelay() / 50);
    return converted;
}
