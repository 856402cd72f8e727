// Loads the large show into the real main window and measures the time between frames while the
// view is scrolled, zoomed through its resolutions, played back with the play-head following, and
// while a servo track is painted by dragging across it. Each step of a phase waits for the frame
// of the step before, so every frame shows a change. Needs a display: scripts/bench-frames.sh.
#include "app/engine.h"
#include "benchcontroller.h"
#include "controller/pluginloader.h"
#include "items/servoslices.h"
#include "largeshow.h"
#include "playback/playbackmgr.h"
#include "project/project.h"
#include "project/timeline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int framesPerPhase = 240;

QQuickWindow *quickWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            return quick;
    }
    return nullptr;
}

// Every item below root in the visual tree (tabs are not QObject children of the view).
void collect(QQuickItem *root, std::vector<QQuickItem *> &items)
{
    for (QQuickItem *child : root->childItems()) {
        items.push_back(child);
        collect(child, items);
    }
}

// The shown one among the items that match (every timeline tab has its own).
QQuickItem *shown(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
{
    std::vector<QQuickItem *> items;
    collect(root, items);
    for (QQuickItem *item : items) {
        if (match(item) && item->isVisible() && item->width() > 100)
            return item;
    }
    return nullptr;
}

QQuickItem *shown(QQuickItem *root, const char *name)
{
    return shown(root,
                 [name](QQuickItem *item) { return item->objectName() == QLatin1String(name); });
}

struct Figures
{
    double median = -1;
    double p99 = -1;
};

Figures figures(std::vector<double> ms)
{
    Figures f;
    if (ms.empty())
        return f;
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    return f;
}

// Runs step(i) once per frame, framesPerPhase times, and collects the frame intervals.
class Phase : public QObject
{
public:
    Phase(QQuickWindow *window, std::function<void(int)> step)
        : m_window(window)
        , m_step(std::move(step))
    {}

    std::vector<double> run()
    {
        // The render thread reports each frame; the interval is taken there, the next step is
        // queued to the GUI thread.
        auto connection = connect(
                m_window,
                &QQuickWindow::frameSwapped,
                this,
                [this] {
                    const qint64 now = m_clock.nsecsElapsed();
                    if (m_last >= 0)
                        m_intervals.push_back(double(now - m_last) / 1e6);
                    m_last = now;
                    QMetaObject::invokeMethod(
                            this, [this] { next(); }, Qt::QueuedConnection);
                },
                Qt::DirectConnection);
        m_clock.start();
        next();
        while (m_index <= framesPerPhase && m_clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        disconnect(connection);
        return m_intervals;
    }

private:
    void next()
    {
        if (m_index > framesPerPhase)
            return;
        m_step(m_index++);
        m_window->update();
    }

    QQuickWindow *m_window;
    std::function<void(int)> m_step;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    int m_index = 0;
    std::vector<double> m_intervals;
};

void report(const char *what, const std::vector<double> &intervals)
{
    const Figures f = figures(intervals);
    std::printf("%-34s median %6.2f ms, 99th percentile %6.2f ms (%zu frames)\n",
                what,
                f.median,
                f.p99,
                intervals.size());
}

bool writeLargeShow(const QString &path)
{
    BenchController device;
    Controller controller(&device, QStringLiteral("Bench"), QStringLiteral("/nonexistent"));
    Project *project = Project::instance();
    project->clearTimelines();
    buildLargeShow(project, controller);
    project->setLocalFilename(path);
    QString error;
    const bool saved = project->save(&error);
    project->clearTimelines();
    return saved;
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("Segoe UI"), 9));
    PluginLoader::setPluginFolder(QStringLiteral("/nonexistent/controllerPlugins"));
    PluginLoader::instance();
    QTemporaryDir dir;
    const QString show = dir.filePath(QStringLiteral("large.zpr"));
    if (!writeLargeShow(show)) {
        std::fprintf(stderr, "the large show could not be written\n");
        return 1;
    }
    Engine engine(nullptr, std::optional<QString>(show));
    QQuickWindow *window = quickWindow();
    if (!window)
        return 1;
    window->resize(1600, 1000);
    settle(1500);
    QQuickItem *root = window->contentItem();
    QQuickItem *scrollBar = shown(root, "ScrollBarH");
    QQuickItem *zoom = shown(root, "ScaleSlider");
    if (!scrollBar || !zoom) {
        std::fprintf(stderr, "the timeline view was not found\n");
        return 1;
    }

    report("scrolling across 12 tracks",
           Phase(window, [&](int i) {
               QMetaObject::invokeMethod(scrollBar,
                                         "setPosition",
                                         Q_ARG(QVariant, QVariant(i * 40)));
           }).run());

    // 50, 500 and 5000 ms and back, one step per frame.
    report("zooming through the resolutions",
           Phase(window, [&](int i) {
               QMetaObject::invokeMethod(zoom, (i / 12) % 2 ? "zoomIn" : "zoomOut");
           }).run());
    for (int i = 0; i < 12; ++i)
        QMetaObject::invokeMethod(zoom, "zoomIn");
    QMetaObject::invokeMethod(scrollBar, "setPosition", Q_ARG(QVariant, QVariant(0)));
    settle(300);

    Timeline *timeline = Project::instance()->timelineList().value(
            Project::instance()->timelineList().size() - 1);
    PlaybackMgr::instance()->playTimeline(timeline);
    report("playing back, play-head followed", Phase(window, [](int) {}).run());
    PlaybackMgr::instance()->stop();
    settle(300);

    QQuickItem *strip = shown(root, [](QQuickItem *item) {
        return dynamic_cast<ServoSlices *>(item) != nullptr;
    });
    if (!strip) {
        std::printf("%-34s no servo strip shown\n", "painting a servo track");
        return 0;
    }
    const QPointF start = strip->mapToScene(QPointF(5, strip->height() / 2));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start.toPoint());
    report("painting a servo track",
           Phase(window, [&](int i) {
               const QPointF at = strip->mapToScene(
                       QPointF(5 + (i * 4) % int(strip->width() - 10), strip->height() / 2));
               QTest::mouseMove(window, at.toPoint());
           }).run());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start.toPoint());
    return 0;
}
