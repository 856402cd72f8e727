/*
 * Keeps the one process-wide pointer to the recorder that document objects report their edits to.
 * It starts at a do-nothing recorder and is exchanged by install(), so document() is never null
 * and callers need no check.
 */
#include "undorecorder.h"

namespace {

// Edits of a document no history was handed to are not recorded.
class NoRecorder final : public UndoRecorder
{
public:
    void open(const QString &) override {}
    void close() override {}
    void rowAboutToChange(SlicedOutput *) override {}
    void recordProperty(QObject *, PropertyId, const QVariant &, const QVariant &) override {}
    void recordTimelineAdded(int) override {}
    void recordTimelineRemoving(int) override {}
    void recordOutputAdded(Timeline *, int) override {}
    void recordOutputRemoving(Timeline *, int) override {}
    void recordCommentAdded(CommentHolder *, int) override {}
    void recordCommentRemoving(CommentHolder *, int) override {}
};

NoRecorder noRecorder;
UndoRecorder *installed = &noRecorder;

} // namespace

UndoRecorder *UndoRecorder::document()
{
    return installed;
}

void UndoRecorder::install(UndoRecorder *recorder)
{
    // Null puts the do-nothing recorder back; no ownership is taken.
    installed = recorder ? recorder : &noRecorder;
}
