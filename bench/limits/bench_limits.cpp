// Builds the largest file the editor can write: every limit of ProjectLimits reached, each slice
// written at its longest ("-32768,") and every comment at its longest once escaped. Saves it,
// opens it again and prints the time, the file's size and the process's peak memory of each
// step. Goals: the file stays within the file limit, and opening it grows the process by less
// than 512 MiB.
#include "controller/pluginloader.h"
#include "outputs/output.h"
#include "outputs/slicedoutput.h"
#include "project/comment.h"
#include "project/project.h"
#include "project/projectlimits.h"
#include "project/timeline.h"
#include "undo/undorecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

// On Linux, writing 5 to clear_refs sets the process's peak resident size (VmHWM) back to its
// current size. Without it, the peak of an earlier step would hide that of a later one.
void resetPeak()
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes it,
    // so the reset has happened on return.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Expects a six-character field with its colon, such as "VmRSS:", because substr(6) cuts off
// exactly that. From "VmRSS: 20480 kB" stod skips the blanks, reads 20480 and stops at the unit,
// giving 20 MiB. A field that is not found gives 0.
double statusMiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Comments the holder already has count towards the limit. New ones go to positions 1, 2, 3 and so
// on if it starts empty, each with length 1. The text is set in a second pass, so it reaches those
// already present too.
void fillComments(CommentHolder &holder, const QString &text)
{
    const int count = ProjectLimits::current().commentsPerHolder;
    while (holder.commentList().size() < count)
        holder.addComment(holder.commentList().size() + 1, 1);
    for (Comment *comment : holder.commentList())
        comment->setText(text);
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QCoreApplication app(argc, argv);
    PluginLoader::setPluginFolder(QStringLiteral("/nonexistent/controllerPlugins"));
    PluginLoader::instance();
    const ProjectLimits &limits = ProjectLimits::current();
    Project *project = Project::instance();
    {
        // Built unrecorded, as a file read would be.
        UndoRecorder *const recorder = UndoRecorder::document();
        // The recorder is put back at the end of this block, before the project is saved and
        // loaded.
        UndoRecorder::install(nullptr);
        // "&" is written as "&amp;": five bytes a character.
        const QString text(limits.commentLength, QLatin1Char('&'));
        fillComments(*project, text);
        // Shared by all timelines: each row takes its slices from it, and a row is added only if
        // it fits whole. With room left for two and a half rows, two are added. Timelines after
        // that still get their comments but no rows.
        qint64 budget = limits.slicesPerProject;
        for (int t = 0; t < limits.timelines; ++t) {
            project->addTimeline();
            Timeline *timeline = project->timelineList().last();
            fillComments(*timeline, text);
            // Set before the rows are added, so the timeline already spans the longest range
            // allowed.
            timeline->setRightRange(limits.longestRange());
            const int slices = limits.slicesPerRow;
            const QVector<qint16> values(slices, qint16(-32768));
            for (int row = 0; row < limits.outputsPerTimeline && budget >= slices; ++row) {
                Output *output = Output::create(QStringLiteral("Servo"),
                                                Output::RCSERVO,
                                                row % 3,
                                                nullptr,
                                                false,
                                                nullptr);
                timeline->appendOutput(output);
                static_cast<SlicedOutput *>(output)->restoreRow(slices, 0, values);
                budget -= slices;
            }
        }
        UndoRecorder::install(recorder);
    }
    std::printf("built                      resident %.1f MiB\n", statusMiB("VmRSS:"));

    QTemporaryDir dir;
    project->setLocalFilename(dir.filePath(QStringLiteral("limits.zpr")));
    QString error;
    // Resetting right before the step makes the peak printed below that of the save alone.
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const bool saved = project->save(&error);
    std::printf("save                       %.0f ms, peak %.1f MiB, %s\n",
                double(timer.elapsed()),
                statusMiB("VmHWM:"),
                saved ? "saved" : qPrintable(error));
    // Measured on disk, so it can be held against the file limit here and in the exit code.
    const qint64 size = QFile(project->filename()).size();
    std::printf("file                       %.1f MiB of at most %.0f MiB\n",
                double(size) / (1024.0 * 1024.0),
                double(limits.fileBytes) / (1024.0 * 1024.0));

    bool cut = false;
    // Connected before load is called, as the signal may come while it runs. The flag is kept
    // apart from load's result, and a file counts as whole only if both agree.
    QObject::connect(project, &Project::loadCut, [&cut] { cut = true; });
    // The built show is still in memory at this point, so the growth printed is what opening adds
    // on top of it.
    const double before = statusMiB("VmRSS:");
    resetPeak();
    timer.restart();
    const bool loaded = project->load();
    // Read before anything is printed, so the output does not add to the peak.
    const double peak = statusMiB("VmHWM:");
    std::printf("open                       %.0f ms, grew by %.1f MiB (goal: under 512), %s\n",
                double(timer.elapsed()),
                peak - before,
                loaded && !cut ? "whole" : "CUT OR REFUSED");
    // Exit code 0 needs a successful save, a load without cuts and a file within the limit. The
    // 512 MiB goal is only printed and does not affect the code.
    return saved && loaded && !cut && size <= limits.fileBytes ? 0 : 1;
}
