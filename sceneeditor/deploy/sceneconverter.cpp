/*
 * Copies timelines, transitions and outputs into newly allocated plug-in records. The conversion
 * narrows numbers to 8 and 16 bits without reporting a loss, so capacityProblem() has to be asked
 * first; it returns the first problem it meets, as text for the user.
 */
#include "sceneconverter.h"

#include "outputs/output.h"
#include "project/limitcheck.h"
#include "project/showlimits.h"
#include "project/timeline.h"
#include "project/transition.h"

#include <vxoutputplugininterface/scene.h>

#include <algorithm>

namespace Vx = VxOutputPluginInterface;

QString SceneConverter::capacityProblem(const QList<Timeline *> &timelines)
{
    for (const Timeline *timeline : timelines) {
        // The division drops a started slice: 3270 ms counts as 65 slices, so a timeline may
        // exceed the limit by less than one slice and still pass.
        if (timeline->rightRange() / ShowLimits::SliceMs > maxSlices)
            return QObject::tr("%1 is %2 long; the controller plays at most %3 slices of 50 ms "
                               "(%4). Nothing was written.")
                    .arg(timeline->name(),
                         LimitCheck::duration(timeline->rightRange()),
                         QString::number(maxSlices),
                         LimitCheck::duration(qint64(maxSlices) * ShowLimits::SliceMs));
        const Transition &transition = *timeline->transition();
        const int delay = transition.triggerDelay();
        // The delay matters only to an on-trigger transition that leads somewhere; for others, an
        // out-of-range delay does not block the deployment.
        if (transition.type() == Transition::ONTRIGGER && !transition.destinationIndices().isEmpty()
            && (delay < 0 || delay / ShowLimits::SliceMs > maxSlices))
            return QObject::tr("The trigger delay of %1, %2 ms, is beyond what the controller "
                               "can wait: 0 to %3 ms. Nothing was written.")
                    .arg(timeline->name())
                    .arg(delay)
                    .arg(longestTriggerDelay);
    }
    return QString();
}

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
    // Without max(), a negative range such as -1 would turn into 4294967295 ms.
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
    // With 256 destinations a plain cast would give 0; the count becomes 255 instead, and only the
    // first 255 indices are copied.
    const QList<int> destinations = transition.destinationIndices();
    // A count that wrapped to 0 would end the scene there; the plug-in refuses what is too many.
    converted->destinationCount = uint8_t(std::min(destinations.size(), 255));
    if (converted->destinationCount > 0) {
        converted->destinations = new uint8_t[converted->destinationCount];
        for (int i = 0; i < converted->destinationCount; ++i)
            converted->destinations[i] = uint8_t(destinations.at(i));
    }
    converted->triggerIndex = uint8_t(transition.triggerIndex());
    // The record holds whole slices: 1240 ms becomes 24, and the remaining 40 ms are dropped. A
    // delay that capacityProblem() refuses could wrap round in the cast.
    converted->triggerDelay = uint16_t(transition.triggerDelay() / ShowLimits::SliceMs);
    return converted;
}
