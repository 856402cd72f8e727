// Starts the main window and a bare Qt Quick Controls 1 ApplicationWindow (what qmlscene shows for
// one) in fresh processes, each timed from just before the process starts to its first frame,
// then loads the large show into the running window and times it to the next frame; last, the
// edit of the whole show (every slice selected and set, one step) in the window against the same
// edit with no window.
// Needs a display: scripts/bench-startup.sh runs it under Xvfb.
#include "app/engine.h"
#include "benchcontroller.h"
#include "controller/pluginloader.h"
#include "largeshow.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"

#include <QApplication>
#include <QElapsedTimer>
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

constexpr int runs = 7;

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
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

int runMainWindow(int argc, char **argv, const char *largeShow, bool edit)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("Segoe UI"), 9));
    PluginLoader::setPluginFolder(QStringLiteral(ZANTIRO_PLUGIN_FOLDER));
    Engine engine(nullptr, std::nullopt);
    QQuickWindow *window = firstQuickWindow();
    if (!window)
        return 2;
    if (!largeShow) {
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
                std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed()));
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

// One child process; the value it prints, or -1.
double child(const QStringList &arguments, bool fromStart)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 started = monotonicNs();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    // The first line: a frame or two more may be swapped before the loop ends.
    const qint64 value = process.readAllStandardOutput().split('\n').value(0).toLongLong();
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
                             argc >= 5 && qstrcmp(argv[4], "edit") == 0);
    }

    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("large.zpr"));
    if (!writeLargeShow(show)) {
        std::fprintf(stderr, "the large show could not be written\n");
        return 1;
    }
    std::vector<double> program, bare, loaded, edited, unwindowed;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(child({QStringLiteral("--child"), QStringLiteral("bare")}, true));
        program.push_back(child({QStringLiteral("--child"), QStringLiteral("main")}, true));
        loaded.push_back(child({QStringLiteral("--child"), QStringLiteral("main"), show}, false));
        edited.push_back(child({QStringLiteral("--child"),
                                QStringLiteral("main"),
                                show,
                                QStringLiteral("edit")},
                               false));
        // The same show in this process, with no window: each run writes other values.
        unwindowed.push_back(double(editWholeShow(i % 2 == 0 ? 1 : 0)) / 1e6);
    }
    const double p = median(program), b = median(bare), l = median(loaded);
    const double e = median(edited), u = median(unwindowed);
    std::printf("first frame, bare ApplicationWindow   %.1f ms (median of %d)\n", b, runs);
    std::printf("first frame, main window              %.1f ms, %.2fx the bare window\n", p, p / b);
    std::printf("large show, loadProject to its frame  %.1f ms\n", l);
    std::printf("whole-show edit, no window            %.1f ms\n", u);
    std::printf("whole-show edit, in the window        %.1f ms, %.2fx the edit with no window "
                "(goal: 1.5x)\n",
                e,
                e / u);
    return p > 0 && b > 0 && l > 0 && e > 0 ? 0 : 1;
}
