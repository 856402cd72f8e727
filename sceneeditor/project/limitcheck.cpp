/*
 * Measures what the project already holds against ProjectLimits and words the answer for the user.
 * Slice totals are stored nowhere: they are worked out on each call from the number of sliced
 * outputs and the length of the timeline, one row of slices per sliced output. The checks change
 * nothing themselves, so a caller has to ask before it edits and then act on the answer.
 */
#include "limitcheck.h"

#include "commentholder.h"
#include "outputs/output.h"
#include "outputs/slicedoutput.h"
#include "project.h"
#include "projectlimits.h"
#include "timeline.h"

#include <QLocale>

#include <algorithm>

namespace {

int slicedOutputs(const Timeline &timeline)
{
    const QList<Output *> &outputs = timeline.outputList();
    return int(std::count_if(outputs.cbegin(), outputs.cend(), [](const Output *output) {
        return qobject_cast<const SlicedOutput *>(output) != nullptr;
    }));
}

// A part slice at the end does not count: with slices of 50 ms, a range of 120 gives 2. A negative
// range gives 0.
qint64 rowSlices(int rightRange)
{
    return std::max(rightRange, 0) / SlicedOutput::sliceLength;
}

QString count(qint64 value)
{
    return QLocale().toString(value);
}

} // namespace

qint64 LimitCheck::timelineSlices(const Timeline &timeline)
{
    return slicedOutputs(timeline) * rowSlices(timeline.rightRange());
}

qint64 LimitCheck::projectSlices(const Timeline &timeline)
{
    qint64 slices = 0;
    // Tells whether the loop met the timeline itself. Adding it regardless would count a listed
    // timeline twice.
    bool counted = false;
    for (const Timeline *other : Project::instance()->timelineList()) {
        slices += timelineSlices(*other);
        counted = counted || other == &timeline;
    }
    return counted ? slices : slices + timelineSlices(timeline);
}

QString LimitCheck::addingOutput(const Timeline &timeline, bool sliced)
{
    const ProjectLimits &limits = ProjectLimits::current();
    if (timeline.outputList().size() >= limits.outputsPerTimeline)
        return QObject::tr("%1 already has %2 outputs, as many as a timeline can hold.")
                .arg(timeline.name())
                .arg(limits.outputsPerTimeline);
    // Only sliced outputs use up slices; for the others the number of outputs is the sole limit.
    if (!sliced)
        return QString();
    // A new sliced output costs one full row: with 3 such outputs of 200 slices, a fourth takes
    // the timeline from 600 to 800.
    const qint64 row = rowSlices(timeline.rightRange());
    if (timelineSlices(timeline) + row > limits.slicesPerTimeline)
        return QObject::tr("%1 cannot hold another output of %2 slices: a timeline holds at "
                           "most %3 slices. Shorten it first.")
                .arg(timeline.name(), count(row), count(limits.slicesPerTimeline));
    if (projectSlices(timeline) + row > limits.slicesPerProject)
        return QObject::tr("The project cannot hold another output of %1 slices: a project "
                           "holds at most %2 slices. Shorten or remove timelines first.")
                .arg(count(row), count(limits.slicesPerProject));
    return QString();
}

int LimitCheck::fittingRange(const Timeline &timeline, int requested, QString *reason)
{
    const ProjectLimits &limits = ProjectLimits::current();
    const int current = timeline.rightRange();
    // Keeping or reducing the length passes even when the timeline is already over a limit, and
    // reason is left untouched.
    if (requested <= current || requested <= 0)
        return requested;
    int fitting = requested;
    // Applied once per limit, so the tightest one decides and reason names the last that shortened
    // the result. With a current length of 10000, a request of 12000 and a longest of 8000, the
    // result is 10000.
    const auto shorten = [&](qint64 longest, const QString &why) {
        if (fitting <= longest)
            return;
        // Never shorter than it is: lengthening may stop, not turn into shortening.
        fitting = int(std::max<qint64>(longest, current));
        *reason = why;
    };
    shorten(limits.longestRange(),
            QObject::tr("%1 cannot be longer than %2: the controller counts at most %3 slices "
                        "of 50 ms.")
                    .arg(timeline.name(),
                         duration(limits.longestRange()),
                         count(limits.slicesPerRow)));
    const int rows = slicedOutputs(timeline);
    // Without sliced outputs there is no slice budget to share, and the division below would be by
    // zero.
    if (rows > 0) {
        // projectSlices includes this timeline whether listed or not, so the difference is what
        // the other timelines hold.
        const qint64 others = projectSlices(timeline) - timelineSlices(timeline);
        // The budget is shared evenly and rounded down: 1000 slices over 3 rows give 333 each, or
        // 16650 ms at 50 ms a slice.
        const qint64 perRow = std::min(limits.slicesPerTimeline, limits.slicesPerProject - others)
                              / rows;
        shorten(perRow * SlicedOutput::sliceLength,
                QObject::tr("%1 cannot be longer than %2: its %3 outputs would hold more than "
                            "the %4 slices a project can hold.")
                        .arg(timeline.name(),
                             duration(perRow * SlicedOutput::sliceLength),
                             QString::number(rows),
                             count(std::min(limits.slicesPerTimeline, limits.slicesPerProject))));
    }
    return fitting;
}

QString LimitCheck::addingComment(const CommentHolder &holder)
{
    const int limit = ProjectLimits::current().commentsPerHolder;
    // Strictly less, as one more comment is about to be added; commentText compares a finished
    // length, so there the limit itself still fits.
    if (holder.commentList().size() < limit)
        return QString();
    return QObject::tr("There are already %1 comments here, as many as a timeline or the scene "
                       "can hold.")
            .arg(limit);
}

QString LimitCheck::commentText(int length)
{
    const int limit = ProjectLimits::current().commentLength;
    if (length <= limit)
        return QString();
    return QObject::tr("A comment holds at most %1 characters; the rest was left out.").arg(limit);
}

QString LimitCheck::destinations(int count)
{
    const int limit = ProjectLimits::current().destinationsPerTransition;
    if (count <= limit)
        return QString();
    return QObject::tr("A transition leads to at most %1 timelines; %2 were asked for.")
            .arg(limit)
            .arg(count);
}

QString LimitCheck::duration(qint64 milliseconds)
{
    const qint64 minutes = milliseconds / 60000;
    const double seconds = double(milliseconds % 60000) / 1000.0;
    // Decimals appear only when there is a part second: 90500 gives "1 min 30.50 s", 120000 gives
    // "2 min 0 s" and 4000 gives "4 s".
    const QString secondsText = QString::number(seconds, 'f', milliseconds % 1000 ? 2 : 0);
    return minutes > 0 ? QObject::tr("%1 min %2 s").arg(minutes).arg(secondsText)
                       : QObject::tr("%1 s").arg(secondsText);
}
