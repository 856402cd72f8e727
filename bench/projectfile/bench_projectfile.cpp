// Saves and loads the large show (16 timelines of 3 minutes, one output of every connector of a
// Halvorn on each) and prints time, file size and peak memory of each step.
#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "outputs/servooutput.h"
#include "project/project.h"
#include "project/recoveryfile.h"
#include "project/timeline.h"

#include "benchcontroller.h"
#include "largeshow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

double heapMiB()
{
    // Large blocks are mapped on their own and not counted among the arena's.
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Starts a new peak: the kernel's high-water mark of resident memory is reset to what is
// resident now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

double peakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

struct Step
{
    double ms;
    double peak;
};

template<typename F>
Step measure(F &&step)
{
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    step();
    return {double(timer.nsecsElapsed()) / 1e6, peakMiB()};
}

} // namespace

int main(int argc, char *argv[])
{
    // Figures only: the loader's and reader's log lines would mix with them.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QCoreApplication app(argc, argv);
    // No plug-in folder: the show is saved and loaded against the in-process controller.
    PluginLoader::setPluginFolder(QStringLiteral("/nonexistent/controllerPlugins"));
    PluginLoader::instance();
    Project *project = Project::instance();
    BenchController device;
    Controller controller(&device, QStringLiteral("Bench"), QStringLiteral("/nonexistent"));
    const double heapBeforeShow = heapMiB();
    buildLargeShow(project, controller);
    qint64 sliceCount = 0;
    for (const Timeline *timeline : project->timelineList()) {
        for (const Output *output : timeline->outputList()) {
            if (const auto *row = qobject_cast<const SlicedOutput *>(output))
                sliceCount += row->sliceCount();
        }
    }
    const double modelHeap = heapMiB();

    QTemporaryDir dir;
    project->setLocalFilename(dir.filePath(QStringLiteral("large.zpr")));
    QByteArray document;
    const Step write = measure([&] { document = project->toXml(); });
    QString error;
    bool saved = false;
    const Step save = measure([&] { saved = project->save(&error); });
    const qint64 fileSize = QFile(project->filename()).size();
    // The interval's copy: only the document is taken on the window thread, the rest is not.
    RecoveryFile *recovery = project->recovery();
    recovery->setFolder(dir.filePath(QStringLiteral("recovery")));
    project->addComment(0, 10);
    bool copied = false;
    const Step copy = measure([&] { copied = recovery->write(); });
    recovery->remove();

    // Loading over the show: the old timelines live until the event loop deletes them.
    bool loaded = false;
    resetPeak();
    const double residentBeforeLoad = residentMiB();
    const Step load = measure([&] { loaded = project->load(); });
    const double heapWithBoth = heapMiB();
    // The load's own cost: the new rows (the show's heap as built) and whatever it held on the way.
    const double rowsMiB = modelHeap - heapBeforeShow;
    const double loadPeakMiB = load.peak - residentBeforeLoad;
    const double fileMiB = double(fileSize) / (1024.0 * 1024.0);
    // What any reader of the file pays: the bytes read and every token met once.
    qint64 tokens = 0;
    const Step bare = measure([&] {
        QFile file(project->filename());
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
    });
    const Step release = measure(
            [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    const double heapLoaded = heapMiB();
    const bool identical = project->toXml() == document;

    std::printf("show                       %d x %d ms, %d slices\n",
                largeShowTimelines,
                largeShowLengthMs,
                int(sliceCount));
    std::printf("model heap                 %.1f MiB\n", modelHeap);
    std::printf("document in memory         %.1f ms, peak RSS %.1f MiB\n", write.ms, write.peak);
    std::printf("save (document, check, file) %.1f ms, peak RSS %.1f MiB, %s\n",
                save.ms,
                save.peak,
                saved ? "ok" : qPrintable(error));
    std::printf("recovery copy, all steps   %.1f ms (window thread: the document), %s\n",
                copy.ms,
                copied ? "ok" : "failed");
    std::printf("file size                  %.2f MiB\n", double(fileSize) / (1024.0 * 1024.0));
    std::printf("load over the show         %.1f ms, peak RSS %.1f MiB, %s\n",
                load.ms,
                load.peak,
                loaded ? "ok" : "failed");
    std::printf("bare QXmlStreamReader pass %.1f ms, %lld tokens\n", bare.ms, tokens);
    std::printf("load peak above resident   %.1f MiB (file %.1f MiB, rows %.1f MiB)\n",
                loadPeakMiB,
                fileMiB,
                rowsMiB);
    std::printf("load / bare reader pass = %.2f\u00d7\n", load.ms / bare.ms);
    std::printf("load peak / (2 \u00d7 file + rows) = %.2f\u00d7 (goal 1.00\u00d7 at most)\n",
                loadPeakMiB / (2 * fileMiB + rowsMiB));
    std::printf("heap with old and new      %.1f MiB\n", heapWithBoth);
    std::printf("old show released         %.1f ms, heap after %.1f MiB\n", release.ms, heapLoaded);
    std::printf("second save identical      %s\n", identical ? "yes" : "NO");
    return saved && loaded && identical ? 0 : 1;
}
