// Prints what undo costs on the large show: one edit of every slice (selectAll and setValue on
// every output, as one step) undone and redone, with the time of each and the memory the history
// holds; then the memory of a history of 1000 single-cell toggles. Goals: undo and redo each
// within the time of the edit; 1000 toggles under 1 MiB.
#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "project/timeline.h"
#include "undo/undohistory.h"
#include "undo/undorecorder.h"

#include "benchcontroller.h"
#include "largeshow.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <cstdio>

namespace {

// Measures an edit, its undo and its redo on the same show, then the cost of many small changes.
// Two lambdas in main carry the work: build replaces the show and empties the history, and edit
// changes the sliced rows inside one step. The edit runs first with no recorder installed, as a
// baseline, and again on a rebuilt show with the history recording. XML snapshots from before and
// after it show whether undo and redo restore the exact document.
qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

double mib(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // No plug-in folder: the show is built against the in-process controller only.
    PluginLoader::setPluginFolder(QStringLiteral("/nonexistent/controllerPlugins"));
    PluginLoader::instance();
    Project *project = Project::instance();
    UndoHistory *history = project->history();

    BenchController device;
    Controller controller(&device, QStringLiteral("Bench"), QStringLiteral("/nonexistent"));
    QList<SlicedOutput *> rows;
    qint64 slices = 0;
    // The order matters: the old timelines are deleted before the new show is built, so that their
    // memory does not blur the heap figures. Clearing the history after the build drops whatever
    // the building recorded, and rows is refilled because its old pointers dangle.
    const auto build = [&] {
        project->clearTimelines();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        buildLargeShow(project, controller);
        history->clear();
        rows.clear();
        slices = 0;
        for (Timeline *timeline : project->timelineList()) {
            for (Output *output : timeline->outputList()) {
                if (auto *row = qobject_cast<SlicedOutput *>(output)) {
                    rows.append(row);
                    slices += row->sliceCount();
                }
            }
        }
    };
    const auto edit = [&] {
        // The step joins the changes of all rows, so a single undo() can take back the whole edit.
        project->beginStep(QStringLiteral("Set Slices"));
        for (SlicedOutput *row : qAsConst(rows)) {
            row->selectAll();
            row->setValue(0, 1, row->sliceCount());
        }
        project->endStep();
    };

    // The same edit with nothing recorded: what the history adds to it.
    build();
    QElapsedTimer timer;
    timer.start();
    UndoRecorder::install(nullptr);
    edit();
    // Put back before the next edit, which must be recorded for undo() to have something to take
    // back.
    UndoRecorder::install(history);
    const qint64 unrecordedNs = timer.nsecsElapsed();

    // The rows have already been set to 1, so the same edit would find nothing new to set. A
    // rebuilt show gives both edits the same start.
    build();
    const QByteArray before = project->toXml();
    // Sampled after the first snapshot, and editHeap before the second, so neither document is
    // counted as growth.
    qint64 heapBefore = heapInUse();
    timer.restart();
    edit();
    const qint64 editNs = timer.nsecsElapsed();
    const qint64 editHeap = heapInUse() - heapBefore;
    const QByteArray after = project->toXml();

    timer.restart();
    project->undo();
    const qint64 undoNs = timer.nsecsElapsed();
    const bool undoExact = project->toXml() == before;
    timer.restart();
    project->redo();
    const qint64 redoNs = timer.nsecsElapsed();
    const bool redoExact = project->toXml() == after;

    std::printf("large show                 %d timelines x %d ms, %d sliced outputs, %lld slices\n",
                largeShowTimelines,
                largeShowLengthMs,
                int(rows.size()),
                slices);
    std::printf("selectAll + setValue, all  %.1f ms (one step; %.1f ms with nothing recorded)\n",
                editNs / 1e6,
                unrecordedNs / 1e6);
    std::printf("undo                       %.1f ms (%.2f of the edit)%s\n",
                undoNs / 1e6,
                double(undoNs) / double(editNs),
                undoExact ? "" : "  DOCUMENT DIFFERS");
    std::printf("redo                       %.1f ms (%.2f of the edit)%s\n",
                redoNs / 1e6,
                double(redoNs) / double(editNs),
                redoExact ? "" : "  DOCUMENT DIFFERS");
    std::printf("history after the edit     %.2f MiB counted, %.2f MiB heap grown by the edit\n",
                mib(history->memoryBytes()),
                mib(editHeap));

    history->clear();
    heapBefore = heapInUse();
    // What the emptied history reports, subtracted below so that the figure covers the toggles
    // alone.
    const qint64 counted = history->memoryBytes();
    timer.restart();
    for (int k = 0; k < 1000; ++k) {
        // The strides spread the toggles: k = 1 picks row 7 and slice 131, k = 2 row 14 and slice
        // 262, and the remainders wrap larger numbers into range. Neither size may be 0, as % by 0
        // is undefined.
        SlicedOutput *row = rows.at((k * 7) % rows.size());
        row->toggleValue((k * 131) % row->sliceCount());
    }
    const qint64 togglesNs = timer.nsecsElapsed();
    std::printf("1000 toggles               %d steps, %.1f ms\n",
                history->count(),
                togglesNs / 1e6);
    std::printf("history of 1000 toggles    %.3f MiB counted, %.3f MiB heap (goal: under 1 MiB)\n",
                mib(history->memoryBytes() - counted),
                mib(heapInUse() - heapBefore));
    return 0;
}
