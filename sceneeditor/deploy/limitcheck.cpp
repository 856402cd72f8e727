/*
 * Collects one warning line per servo track that reports limit breaks, going through the timelines
 * and their outputs in the project's order. Other outputs and servo tracks without breaks add
 * nothing, so an empty list means there is nothing to ask the user.
 */
#include "limitcheck.h"

#include "outputs/servooutput.h"
#include "project/project.h"
#include "project/timeline.h"

QStringList LimitCheck::warnings(const Project &project)
{
    QStringList lines;
    for (const Timeline *timeline : project.timelineList()) {
        for (const Output *output : timeline->outputList()) {
            const auto *servo = qobject_cast<const ServoOutput *>(output);
            if (!servo)
                continue;
            const QList<int> breaks = servo->limitBreaks();
            if (breaks.isEmpty())
                continue;
            // Turns a slice number into seconds: with slices of 50 ms, slice 30 gives 1.50.
            const double at = breaks.first() * SlicedOutput::sliceLength / 1000.0;
            lines << QStringLiteral("Timeline \"%1\", track \"%2\": %3 beyond its limits, the "
                                    "first at %4 s")
                             .arg(timeline->name(), servo->name())
                             .arg(breaks.size() == 1
                                          ? QStringLiteral("1 move")
                                          : QStringLiteral("%1 moves").arg(breaks.size()))
                             .arg(at, 0, 'f', 2);
        }
    }
    return lines;
}
