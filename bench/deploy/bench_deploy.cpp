// Converts a large show into the contract scene a deployment hands to the plug-in and prints
// how long that takes and what the scene costs: 16 timelines of 3 minutes, each with the
// connectors of a Halvorn (audio, six digital outputs, two relays, three servos).
#include "controller/pluginloader.h"
#include "deploy/sceneconverter.h"
#include "outputs/audiooutput.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "project/timeline.h"

#include <vxoutputplugininterface/digitaloutput.h>
#include <vxoutputplugininterface/rcservooutput.h>
#include <vxoutputplugininterface/scene.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Vx = VxOutputPluginInterface;

namespace {

constexpr int timelineCount = 16;
constexpr int lengthMs = 3 * 60 * 1000;
constexpr int rounds = 20;

// Bytes in allocated blocks as glibc's malloc counts them. The value means little by itself; main
// takes the difference around a conversion.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Expects a project without timelines, since the transitions below count them from 0.
void buildShow(Project *project)
{
    const struct
    {
        Output::OutputType type;
        int count;
    } connectors[] = {{Output::AUDIO, 1},
                      {Output::DIGITAL, 6},
                      {Output::RELAY, 2},
                      {Output::RCSERVO, 3}};
    for (int t = 0; t < timelineCount; ++t) {
        project->addTimeline();
        Timeline *timeline = project->timelineList().last();
        timeline->setRightRange(lengthMs);
        // Each timeline leads to the next and the last one back to the first: t = 15 gives 16 % 16
        // = 0.
        timeline->transition()->setDestinationIndices({(t + 1) % timelineCount});
        for (const auto &connector : connectors) {
            for (int i = 0; i < connector.count; ++i)
                timeline->appendOutput(Output::create(QStringLiteral("Output"),
                                                      connector.type,
                                                      i,
                                                      nullptr,
                                                      true,
                                                      nullptr));
        }
        // A busy show: every output changes every few slices.
        for (Output *output : timeline->outputList()) {
            if (auto *audio = qobject_cast<AudioOutput *>(output))
                audio->setEndTime(lengthMs);
            // Outputs that hold no slices get no row values.
            auto *row = qobject_cast<SlicedOutput *>(output);
            if (!row)
                continue;
            auto *servo = qobject_cast<ServoOutput *>(row);
            if (servo) {
                // Indices 0, 1 and 2 get three different ranges, and the one with index 1 is
                // inverted as well, so the conversion meets differing servo settings.
                servo->setRange(output->index() % 3);
                servo->setInverted(output->index() == 1);
            }
            // One value for each slice the row already has. Servos step by 7 and wrap below 90: 0,
            // 7, up to 84, then 91 % 90 = 1. On/off rows flip every 3 + index slices, so index 0
            // flips every 3 and index 5 every 8, and rows of one type differ.
            QVector<int> values(row->sliceCount());
            for (int s = 0; s < values.size(); ++s)
                values[s] = servo ? (s * 7) % 90 : (s / (3 + output->index())) % 2;
            row->writeValues(0, values);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A folder that is not meant to exist, so that installed controller plug-ins play no part in
    // the figures.
    PluginLoader::setPluginFolder(QStringLiteral("/nonexistent/controllerPlugins"));
    Project *project = Project::instance();
    buildShow(project);

    qint64 entries = 0;
    int records = 0;
    std::vector<qint64> convertNs;
    std::vector<qint64> releaseNs;
    size_t sceneBytes = 0;
    for (int round = 0; round < rounds; ++round) {
        // Taken before the timer starts, so reading the heap is not part of the conversion time.
        const size_t before = heapInUse();
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<Vx::Scene> scene = SceneConverter::convertScene(project->timelineList());
        convertNs.push_back(timer.nsecsElapsed());
        // Read while the scene is still alive, so the growth is what the conversion left
        // allocated. The largest growth of the rounds is kept.
        sceneBytes = std::max(sceneBytes, heapInUse() - before);
        // Counting once is enough, as every round converts the same timelines. It happens between
        // the two timed steps and adds to neither.
        if (round == 0) {
            for (const Vx::Timeline *timeline : scene->timelines) {
                for (const Vx::Output *output : timeline->outputs) {
                    // Every output is a record, but only digital and servo outputs add row
                    // entries; other types count as a record alone.
                    ++records;
                    if (const auto *d = dynamic_cast<const Vx::DigitalOutput *>(output))
                        entries += d->count;
                    else if (const auto *s = dynamic_cast<const Vx::RCServoOutput *>(output))
                        entries += s->count;
                }
            }
        }
        // The scene is destroyed under the timer, which gives the release time. The raw pointers
        // used for counting are gone by then.
        timer.restart();
        scene.reset();
        releaseNs.push_back(timer.nsecsElapsed());
    }
    // Sorted, the vectors give the minimum at the front, the maximum at the back and the median at
    // index 20 / 2 = 10, the eleventh smallest.
    std::sort(convertNs.begin(), convertNs.end());
    std::sort(releaseNs.begin(), releaseNs.end());

    std::printf("timelines                  %d x %d ms, 12 outputs each\n",
                timelineCount,
                lengthMs);
    std::printf("records                    %d (%lld row entries)\n", records, entries);
    std::printf("convert, median of %d      %.2f ms (min %.2f, max %.2f)\n",
                rounds,
                convertNs[convertNs.size() / 2] / 1e6,
                convertNs.front() / 1e6,
                convertNs.back() / 1e6);
    std::printf("release, median            %.2f ms\n", releaseNs[releaseNs.size() / 2] / 1e6);
    std::printf("scene on the heap          %.1f KiB (%.2f bytes per row entry)\n",
                double(sceneBytes) / 1024.0,
                double(sceneBytes) / double(entries));
    // Linux reports ru_maxrss in KiB, hence the single division to get MiB. It is the peak of the
    // whole run, building the show included.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("process peak resident      %.1f MiB (show and scene)\n", usage.ru_maxrss / 1024.0);
    return 0;
}
