/*
 * Builds the main window and ties it to the project model and the exit handler. The constructor
 * registers the back-end types, loads the main view, then wires up what needs the loaded root
 * item: the saver and the tool bar's exit signal. The project file is loaded last, after the title
 * is connected to the Project signals, so changes of name or unsaved state during loading reach
 * the window. The steps depend on this order.
 */
#include "engine.h"

#include "audio/audiofileutil.h"
#include "audio/audiowaveform.h"
#include "controller/controller.h"
#include "controller/pinout.h"
#include "controller/pluginloader.h"
#include "controller/trigger.h"
#include "interchange/timelineexchange.h"
#include "items/servoslices.h"
#include "items/timelineslices.h"
#include "outputs/output.h"
#include "outputs/slicedvalue.h"
#include "playback/playbackmgr.h"
#include "playback/playbacktimer.h"
#include "project/comment.h"
#include "project/project.h"
#include "project/showlimits.h"
#include "project/timeline.h"
#include "project/transition.h"
#include "qtquick2applicationviewer.h"
#include "signalhandler.h"
#include "supportinfo.h"

#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

namespace {

// T needs a static instance() that returns a QObject. The callback runs when a QML engine first
// asks for the singleton, not at registration, so registering does not create the object.
template<typename T>
void registerSingleton(const char *uri, const char *name)
{
    qmlRegisterSingletonType<T>(uri, 1, 0, name, [](QQmlEngine *, QJSEngine *) -> QObject * {
        T *object = T::instance();
        // The instance outlives every engine: QML must never delete it.
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        return object;
    });
}

} // namespace

Engine::Engine(QObject *parent, const std::optional<QString> &projectFile)
    : QObject(parent)
{
    // SignalHandler is a QWidget, so a QApplication must exist before an Engine is made.
    m_exitHandler = new SignalHandler();
    m_view = new QtQuick2ApplicationViewer();
    // Must come before setSource(): QML resolves imports while it loads a document, and an
    // unregistered type would make the load fail.
    registerQmlTypes();
    // A qrc source loads synchronously, so rootObject() can be used further down without waiting
    // for a status change.
    m_view->setSource(QUrl(QStringLiteral("qrc:/qml/qml/Kelvora/main.qml")));
    m_view->setMinimumSize(QSize(800, 500));
    m_view->setTitle(windowTitle(QString()));
    connect(Project::instance(), &Project::filenameChanged, this, &Engine::updateTitle);
    connect(Project::instance(), &Project::saveDirtyChanged, this, &Engine::updateTitle);
    m_view->showMaximized();
    m_exitHandler->setWindow(m_view);
    // The root object is null when the main view failed to load; Save in the exit question then
    // does nothing.
    m_exitHandler->setSaver(m_view->rootObject());

    // findChild() matches objectName, not the QML id, so the tool bar must set objectName to
    // "ToolBar".
    QObject *toolBar = m_view->rootObject() ? m_view->rootObject()->findChild<QObject *>(
                               QStringLiteral("ToolBar"))
                                            : nullptr;
    // A signal declared in QML exists only in the run-time meta-object, so it is looked up by its
    // signature; -1 means it is missing.
    const int exitSignal = toolBar ? toolBar->metaObject()->indexOfSignal("exitProgram()") : -1;
    if (exitSignal >= 0) {
        const QMetaObject *handlerMeta = m_exitHandler->metaObject();
        // The slot is also found by its text: renaming exitProgramRequest() still compiles, but
        // the connection then fails at run time.
        connect(toolBar,
                toolBar->metaObject()->method(exitSignal),
                m_exitHandler,
                handlerMeta->method(handlerMeta->indexOfSlot("exitProgramRequest()")));
    } else {
        qWarning("The main view has no ToolBar with exitProgram(): the Exit command is not "
                 "connected");
    }

    // No value means no file was asked for; an empty string would still be passed to loadUnder().
    if (projectFile) {
        // A file that cannot be opened leaves no name behind: Save must ask for one instead of
        // failing on the missing path.
        if (!Project::instance()->loadUnder(*projectFile))
            Project::instance()->setLocalFilename(QString());
    }
}

Engine::~Engine()
{
    delete m_exitHandler;
}

QQmlContext *Engine::rootContext() const
{
    return m_view ? m_view->rootContext() : nullptr;
}

void Engine::registerQmlTypes()
{
    registerSingleton<AudioFileUtil>("AudioWaveform", "AudioFileMgr");
    qmlRegisterType<AudioWaveform>("AudioWaveform", 1, 0, "AudioWaveform");
    qmlRegisterType<TimelineSlices>("Timeline", 1, 0, "TimelineSlices");
    qmlRegisterType<ServoSlices>("Timeline", 1, 0, "ServoSlices");
    qmlRegisterType<Controller>("Controller", 1, 0, "Controller");
    qmlRegisterType<Pinout>("Controller", 1, 0, "Pinout");
    qmlRegisterType<Trigger>("Controller", 1, 0, "Trigger");
    qmlRegisterType<SlicedValue>("Controller", 1, 0, "SlicedValue");
    qmlRegisterType<Output>("Controller", 1, 0, "Output");
    registerSingleton<PluginLoader>("Controller", "ControllerList");
    qmlRegisterType<Transition>("Project", 1, 0, "TimelineTransition");
    qmlRegisterType<Timeline>("Project", 1, 0, "Timeline");
    qmlRegisterType<Comment>("Project", 1, 0, "Comment");
    qmlRegisterType<TimelineExchange>("Project", 1, 0, "TimelineExchange");
    qmlRegisterType<PlaybackTimer>("Project", 1, 0, "Playback");
    registerSingleton<PlaybackMgr>("Project", "PlaybackMgr");
    // QML can name this type and use objects it is handed, but creating one fails with the text
    // given here.
    qmlRegisterUncreatableType<RecoveryFile>("Project",
                                             1,
                                             0,
                                             "RecoveryFile",
                                             QStringLiteral("The project's own"));
    // Registers a bare meta-object, which makes its enum values readable from QML without any
    // object behind them.
    qmlRegisterUncreatableMetaObject(ShowLimits::staticMetaObject,
                                     "Project",
                                     1,
                                     0,
                                     "ShowLimits",
                                     QStringLiteral("Numbers only"));
    registerSingleton<Project>("Project", "ProjectModel");
    registerSingleton<SupportInfo>("Project", "SupportInfo");
}

// For example, "show" with unsaved changes gives "Zantiro Scene Builder - show *", and an empty
// name gives "Zantiro Scene Builder - Untitled Project".
QString Engine::windowTitle(const QString &fileName, bool unsaved)
{
    return QStringLiteral("Zantiro Scene Builder - ")
           + (fileName.isEmpty() ? QStringLiteral("Untitled Project") : fileName)
           + (unsaved ? QStringLiteral(" *") : QString());
}

void Engine::updateTitle()
{
    // Both values are read afresh, so either signal can trigger this slot without passing
    // arguments.
    const Project *project = Project::instance();
    m_view->setTitle(windowTitle(project->filename(), project->saveDirty()));
}
