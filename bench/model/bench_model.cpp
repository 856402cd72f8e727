// Builds a large show in memory and prints how long the model takes and what a slice costs:
// 16 timelines of 3 minutes, each with one output of every connector of a Halvorn.
#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "project/timeline.h"

#include "benchcontroller.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <cstdio>
#include <vector>

namespace {

// Follows the in-memory model from creation to release: it builds the show, counts its slices,
// fills plain arrays of the same size as a yardstick, edits the sliced rows and tears the show
// down. One timer is restarted for each phase, so a phase's time must be read before the next
// restart. Heap use is sampled around the build, and the slice total turns times and bytes into
// figures per slice.
constexpr int timelineCount = 16;
constexpr int lengthMs = 3 * 60 * 1000;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // No plug-in folder: the show is built against the in-process controller only.
    PluginLoader::setPluginFolder(QStringLiteral("/nonexistent/controllerPlugins"));
    PluginLoader::instance();
    Project *project = Project::instance();

    // The controller is given a pointer to device, so device comes first: locals are destroyed in
    // reverse order.
    BenchController device;
    Controller controller(&device, QStringLiteral("Bench"), QStringLiteral("/nonexistent"));

    const size_t heapBefore = heapInUse();
    QElapsedTimer timer;
    timer.start();
    for (int t = 0; t < timelineCount; ++t) {
        project->addTimeline();
        Timeline *timeline = project->timelineList().last();
        timeline->setRightRange(lengthMs);
        for (QObject *connector : controller.outputs()) {
            // The same connectors serve all 16 timelines, so each timeline gets its own clones.
            // static_cast checks nothing: every entry must really be an Output.
            Output *output = Output::clone(*static_cast<Output *>(connector));
            output->setIsNew(true);
            timeline->appendOutput(output);
        }
    }
    const qint64 buildNs = timer.nsecsElapsed();
    // Sampled before the lists and flat arrays below exist, so they do not count. Outputs without
    // slices do, and the figure per slice carries their share.
    const size_t heapAfter = heapInUse();

    QList<SlicedOutput *> sliced;
    qint64 sliceCount = 0;
    for (Timeline *timeline : project->timelineList()) {
        for (Output *output : timeline->outputList()) {
            if (auto *row = qobject_cast<SlicedOutput *>(output)) {
                sliced.append(row);
                sliceCount += row->sliceCount();
            }
        }
    }

    // The least any model of these rows does: one array of values and one of selection bits
    // per row, filled with the values the model starts with.
    timer.restart();
    std::vector<QVector<qint16>> values;
    std::vector<QVector<quint64>> selection;
    values.reserve(size_t(sliced.size()));
    selection.reserve(size_t(sliced.size()));
    for (const SlicedOutput *row : qAsConst(sliced)) {
        values.emplace_back(row->sliceCount(), qint16(0));
        // One bit per slice, rounded up to whole 64-bit words: 64 slices give (64 + 63) / 64 = 1
        // word, 65 give 2.
        selection.emplace_back((row->sliceCount() + 63) / 64, quint64(0));
    }
    const qint64 flatNs = timer.nsecsElapsed();
    qint64 checksum = 0;
    for (const QVector<qint16> &row : values)
        checksum += row.size();

    timer.restart();
    for (SlicedOutput *row : qAsConst(sliced)) {
        row->selectAll();
        row->setValue(0, 1, row->sliceCount());
    }
    const qint64 editNs = timer.nsecsElapsed();

    timer.restart();
    project->clearTimelines();
    // No event loop runs here, so objects released with deleteLater stay alive until these events
    // are sent by hand; without this the time would miss their destructors. The pointers in sliced
    // must not be followed afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 teardownNs = timer.nsecsElapsed();

    std::printf("timelines                  %d x %d ms, %d outputs each\n",
                timelineCount,
                lengthMs,
                int(controller.outputs().size()));
    std::printf("sliced outputs             %d\n", int(sliced.size()));
    std::printf("slices                     %lld\n", sliceCount);
    std::printf("build                      %.1f ms\n", buildNs / 1e6);
    std::printf("flat arrays filled         %.1f ms (%lld slices)\n", flatNs / 1e6, checksum);
    std::printf("build / flat arrays = %.2f\u00d7\n", double(buildNs) / double(flatNs));
    std::printf("selectAll + setValue, all  %.1f ms (%.0f ns per slice)\n",
                editNs / 1e6,
                double(editNs) / double(sliceCount));
    std::printf("teardown                   %.1f ms\n", teardownNs / 1e6);
    std::printf("heap per slice             %.2f bytes (%.1f MiB for the show)\n",
                double(heapAfter - heapBefore) / double(sliceCount),
                double(heapAfter - heapBefore) / (1024.0 * 1024.0));
    return 0;
}
