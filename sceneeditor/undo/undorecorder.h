#pragma once

#include "propertyid.h"

class CommentHolder;
class QObject;
class QString;
class QVariant;
class SlicedOutput;
class Timeline;

// What the document's objects tell the history of their edits, and all they see of it. The
// project hands its history in with install(); until then edits go nowhere.
class UndoRecorder
{
public:
    virtual ~UndoRecorder() = default;

    // Every change until the matching close() is one step (nested, counted).
    virtual void open(const QString &text) = 0;
    virtual void close() = 0;
    // A sliced output is about to change its values or its length, inside an open step.
    virtual void rowAboutToChange(SlicedOutput *output) = 0;
    // A property of target goes from before to after.
    virtual void recordProperty(QObject *target,
                                PropertyId id,
                                const QVariant &before,
                                const QVariant &after)
            = 0;
    virtual void recordTimelineAdded(int index) = 0;
    virtual void recordTimelineRemoving(int index) = 0;
    virtual void recordOutputAdded(Timeline *timeline, int index) = 0;
    virtual void recordOutputRemoving(Timeline *timeline, int index) = 0;
    virtual void recordCommentAdded(CommentHolder *holder, int index) = 0;
    virtual void recordCommentRemoving(CommentHolder *holder, int index) = 0;

    // The recorder the document's objects report to.
    static UndoRecorder *document();
    static void install(UndoRecorder *recorder);
};
