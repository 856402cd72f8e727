#pragma once

#include "project/showlimits.h"

#include <QList>
#include <QString>

#include <memory>

class Timeline;
class Transition;

namespace VxOutputPluginInterface {
struct Scene;
struct Timeline;
struct Transition;
} // namespace VxOutputPluginInterface

// Turns the project's timelines into the plug-in contract's scene. Runs on the GUI thread, where
// the model lives: the scene it makes is the deployment's snapshot, and nothing in it points back
// into the model.
class SceneConverter
{
public:
    // Slice numbers and trigger delays travel to the controller as 16-bit counts of 50 ms.
    static constexpr int maxSlices = ShowLimits::MaxSlices;
    static constexpr int longestTriggerDelay = ShowLimits::MaxSlices * ShowLimits::SliceMs;

    // Why the timelines cannot go to a controller as they are (converted, a value would wrap
    // round); empty when they can. Checked before the controller is touched.
    static QString capacityProblem(const QList<Timeline *> &timelines);
    // The caller owns what these return. Outputs without a record are left out.
    static std::unique_ptr<VxOutputPluginInterface::Scene> convertScene(
            const QList<Timeline *> &timelines);
    static VxOutputPluginInterface::Timeline *convertTimeline(const Timeline &timeline);
    static VxOutputPluginInterface::Transition *convertTransition(const Transition &transition);
};
