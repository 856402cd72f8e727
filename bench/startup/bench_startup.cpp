// Starts a bare Qt Quick Controls 1 ApplicationWindow (what qmlscene shows for one), the empty main
// window and the main window given the large show, interleaved in fresh processes, each timed from
// just before the process starts to its first frame; then loads the large show into the running
// window and times it to the next frame; last, the edit of the whole show (every slice selected
// and set, one step) in the window against the same edit with no window. Prints each against its
// anchor.
// Needs a display: scripts/bench-startup.sh runs it under Xvfb.
#include "app/engine.h"
#include "benchcontroller.h"
#include "controller/pluginloader.h"
#include "largeshow.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "project/projectfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace {

constexpr int runs = 9;

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QQuickWindow *firstQuickWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            return quick;
    }
    return nullptr;
}

// Prints the clock at the window's first frame and quits.
void reportFirstFrame(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::printf("%lld\n", static_cast<long long>(monotonicNs()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

// Every slice of the show selected and set, as one step; how long it took.
qint64 editWholeShow(int value)
{
    Project *project = Project::instance();
    QElapsedTimer timer;
    timer.start();
    project->beginStep(QStringLiteral("Set Slices"));
    for (Timeline *timeline : project->timelineList()) {
        for (Output *output : timeline->outputList()) {
            if (auto *row = qobject_cast<SlicedOutput *>(output)) {
                row->selectAll();
                row->setValue(0, value, row->sliceCount());
            }
        }
    }
    project->endStep();
    return timer.nsecsElapsed();
}

int runMainWindow(int argc, char **argv, const char *largeShow, bool atStart, bool edit)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("Segoe UI"), 9));
    PluginLoader::setPluginFolder(QStringLiteral(ZANTIRO_PLUGIN_FOLDER));
    const std::optional<QString> shownAtStart = atStart ? std::optional<QString>(largeShow)
                                                        : std::nullopt;
    Engine engine(nullptr, shownAtStart);
    QQuickWindow *window = firstQuickWindow();
    if (!window)
        return 2;
    if (!largeShow || atStart) {
        reportFirstFrame(window);
        return app.exec();
    }
    // Once the empty window is on screen, load the show and wait for the frame that shows it.
    // frameSwapped comes from the render thread, queued: several may arrive after the first.
    QElapsedTimer timer;
    bool loadStarted = false;
    bool reported = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!loadStarted) {
            loadStarted = true;
            QTimer::singleShot(200, window, [&] {
                timer.start();
                Project::instance()->setLocalFilename(QString::fromLocal8Bit(largeShow));
                Project::instance()->loadProject();
                window->update();
            });
        } else if (timer.isValid() && !reported) {
            reported = true;
            if (!edit) {
                std::printf("%lld %lld\n",
                            static_cast<long long>(timer.nsecsElapsed()),
                            static_cast<long long>(peakResidentKiB()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
                return;
            }
            // The show is on screen: the edit, with every view that shows it bound.
            QTimer::singleShot(200, window, [] {
                std::printf("%lld\n", static_cast<long long>(editWholeShow(1)));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
    });
    return app.exec();
}

int runBareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick 2.0\nimport QtQuick.Controls 1.2\n"
                    "ApplicationWindow { visible: true; width: 800; height: 500 }\n");
    QQuickWindow *window = firstQuickWindow();
    if (!window)
        return 2;
    reportFirstFrame(window);
    return app.exec();
}

bool writeLargeShow(const QString &path)
{
    PluginLoader::setPluginFolder(QStringLiteral("/nonexistent/controllerPlugins"));
    PluginLoader::instance();
    BenchController device;
    Controller controller(&device, QStringLiteral("Bench"), QStringLiteral("/nonexistent"));
    Project *project = Project::instance();
    project->clearTimelines();
    buildLargeShow(project, controller);
    project->setLocalFilename(path);
    QString error;
    return project->save(&error);
}

// A show at every limit of the reader: the most timelines, outputs and comments, with as many
// slices as the project may hold.
bool writeLimitsShow(const QString &path)
{
    const ProjectFile::Limits limits;
    const qint64 slices = limits.slicesPerProject / (limits.timelines * limits.outputsPerTimeline);
    const QByteArray row = QByteArray("1,0,").repeated(int(slices / 2));
    const auto comments = [&limits] {
        QByteArray text = "<Comments>";
        for (int i = 0; i < limits.commentsPerHolder; ++i)
            text += "<Comment><Text>cue " + QByteArray::number(i) + "</Text><X>"
                    + QByteArray::number(30 + i) + "</X><Y>40</Y></Comment>";
        return text + "</Comments>";
    };
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + comments()
                          + "<Timelines>";
    for (int t = 0; t < limits.timelines; ++t) {
        document += "<Timeline Name=\"T" + QByteArray::number(t) + "\"><RightRange>"
                    + QByteArray::number(slices * 50) + "</RightRange><Outputs>";
        for (int o = 0; o < limits.outputsPerTimeline; ++o)
            document += "<Output Name=\"o" + QByteArray::number(o) + "\" Type=\"Relay\" Index=\""
                        + QByteArray::number(o) + "\"><Slices>" + row + "</Slices></Output>";
        document += "</Outputs>" + comments() + "</Timeline>";
    }
    document += "</Timelines></Project>\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(document) == document.size();
}

// One child process; the value it prints, or -1; peakKiB, when given, gets the second value.
double child(const QStringList &arguments, bool fromStart, qint64 *peakKiB = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 started = monotonicNs();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    // The first line: a frame or two more may be swapped before the loop ends.
    const QList<QByteArray> first = process.readAllStandardOutput().split('\n').value(0).split(' ');
    const qint64 value = first.value(0).toLongLong();
    if (peakKiB)
        *peakKiB = first.value(1).toLongLong();
    return double(fromStart ? value - started : value) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0) {
        if (qstrcmp(argv[2], "bare") == 0)
            return runBareWindow(argc, argv);
        return runMainWindow(argc,
                             argv,
                             argc >= 4 ? argv[3] : nullptr,
                             qstrcmp(argv[2], "start") == 0,
                             argc >= 5 && qstrcmp(argv[4], "edit") == 0);
    }

    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("large.zpr"));
    if (!writeLargeShow(show)) {
        std::fprintf(stderr, "the large show could not be written\n");
        return 1;
    }
    const QString limitsShow = dir.filePath(QStringLiteral("limits.zpr"));
    if (!writeLimitsShow(limitsShow)) {
        std::fprintf(stderr, "the show at the limits could not be written\n");
        return 1;
    }
    std::vector<double> program, bare, started, loaded, edited, unwindowed;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(child({QStringLiteral("--child"), QStringLiteral("bare")}, true));
        program.push_back(child({QStringLiteral("--child"), QStringLiteral("main")}, true));
        started.push_back(child({QStringLiteral("--child"), QStringLiteral("start"), show}, true));
        loaded.push_back(child({QStringLiteral("--child"), QStringLiteral("main"), show}, false));
        edited.push_back(child({QStringLiteral("--child"),
                                QStringLiteral("main"),
                                show,
                                QStringLiteral("edit")},
                               false));
        // The same show in this process, with no window: each run writes other values.
        unwindowed.push_back(double(editWholeShow(i % 2 == 0 ? 1 : 0)) / 1e6);
    }
    const double p = median(program), b = median(bare), s = median(started), l = median(loaded);
    std::printf("medians of %d interleaved runs, process start to first frame:\n", runs);
    std::printf("  bare ApplicationWindow (qmlscene)   %7.1f ms\n", b);
    std::printf("  main window, empty                  %7.1f ms\n", p);
    std::printf("  main window, large show             %7.1f ms\n", s);
    std::printf("large show, loadProject to its frame  %7.1f ms (in the running window)\n", l);
    qint64 limitsPeak = 0;
    const double opened = child({QStringLiteral("--child"), QStringLiteral("main"), limitsShow},
                                false,
                                &limitsPeak);
    std::printf("show at the limits (%.1f MiB), Open to its frame %.2f s, peak resident %.0f MiB "
                "(goal 5 s, 1024 MiB)\n",
                double(QFileInfo(limitsShow).size()) / (1024.0 * 1024.0),
                opened / 1000.0,
                double(limitsPeak) / 1024.0);
    const double e = median(edited), u = median(unwindowed);
    std::printf("whole-show edit, no window            %7.1f ms\n", u);
    std::printf("whole-show edit, in the window        %7.1f ms\n", e);
    std::printf("empty start / bare window = %.2f\u00d7 (goal 1.50\u00d7)\n", p / b);
    std::printf("large show start / empty start = %.2f\u00d7 (goal 1.50\u00d7)\n", s / p);
    std::printf("whole-show edit, window / no window = %.2f\u00d7 (goal 1.50\u00d7)\n", e / u);
    return p > 0 && b > 0 && s > 0 && l > 0 && e > 0 && opened > 0 ? 0 : 1;
}
