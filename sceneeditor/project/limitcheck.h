#pragma once

#include <QString>

class CommentHolder;
class Timeline;

// Whether an edit keeps the project within ProjectLimits, so that the file it saves opens again
// whole. Each check answers with what the user is told, empty when the edit may go ahead.
class LimitCheck
{
public:
    // Slices held by the sliced outputs of the timeline, and by the whole project (the timeline
    // counted also when it is not in the project yet).
    static qint64 timelineSlices(const Timeline &timeline);
    static qint64 projectSlices(const Timeline &timeline);

    static QString addingOutput(const Timeline &timeline, bool sliced);
    // The longest length up to requested that the timeline may take; reason says why when that
    // is shorter.
    static int fittingRange(const Timeline &timeline, int requested, QString *reason);
    static QString addingComment(const CommentHolder &holder);
    static QString commentText(int length);
    static QString destinations(int count);

    // A length the user reads: minutes and seconds.
    static QString duration(qint64 milliseconds);
};
