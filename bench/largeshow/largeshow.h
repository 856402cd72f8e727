#pragma once

#include "controller/controller.h"
#include "outputs/output.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "project/timeline.h"

constexpr int largeShowTimelines = 16;
constexpr int largeShowLengthMs = 3 * 60 * 1000;

// The large show: 16 timelines of 3 minutes, one output of every connector of the controller on
// each, with a comment per timeline, cues every few seconds and servos sweeping their band.
inline void buildLargeShow(Project *project, const Controller &controller)
{
    for (int t = 0; t < largeShowTimelines; ++t) {
        project->addTimeline();
        Timeline *timeline = project->timelineList().last();
        timeline->setRightRange(largeShowLengthMs);
        timeline->addComment(40 * t, 20);
        for (QObject *connector : controller.outputs()) {
            Output *output = Output::clone(*static_cast<Output *>(connector));
            timeline->appendOutput(output);
            auto *row = qobject_cast<SlicedOutput *>(output);
            if (!row)
                continue;
            const bool servo = qobject_cast<ServoOutput *>(output) != nullptr;
            QVector<int> values(row->sliceCount());
            for (int i = 0; i < values.size(); ++i)
                values[i] = servo ? (i * 7) % 361 - 180 : (i / 40 + t) % 2;
            row->writeValues(0, values);
        }
    }
}
