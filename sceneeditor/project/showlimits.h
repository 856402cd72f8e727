#pragma once

#include <QObject>

// The numbers a show is measured in, in one place for the model, the project file and the
// window's scripts (which see them as ShowLimits in the Project module).
namespace ShowLimits {
Q_NAMESPACE

enum Value {
    // One slice of every row, the tick of playback and the controller's unit of time.
    SliceMs = 50,
    // Slices of one row: counts and slice numbers travel to the controller as 16-bit values.
    MaxSlices = 65535,
    // Timelines of one project, as many as the controller stores.
    MaxTimelines = 16,
    // The length of a new timeline.
    DefaultLengthMs = 10000
};
Q_ENUM_NS(Value)

} // namespace ShowLimits
