/*
 * Deploys one project to one controller and turns the outcome into an exit status. exec loads the
 * project, picks a controller, compares the audio size and starts the deployment, and a step that
 * fails records its status through fail and ends the run. The deployment reports back through the
 * project's signals while a local event loop runs, until onDeployResult quits it. Signals such as
 * Ctrl+C travel through a pipe into that same event loop, where cancelling is an ordinary call.
 * The pipe and the saved signal actions are global, so two of these objects must not exist at
 * once.
 */
#include "commanddeploy.h"

#include "audio/audiofileutil.h"
#include "commandline.h"
#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "deploy/deploythread.h"
#include "project/project.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};
struct sigaction g_previousInt;
struct sigaction g_previousTerm;
struct sigaction g_previousHup;
struct sigaction g_previousPipe;

// The byte's value is not used by the reader, only its arrival counts. If the pipe is full the
// write fails and nothing is lost, since a byte is already waiting.
void onSignal(int signal)
{
    const char byte = char(signal);
    // Only a write is safe here; the application's thread does the rest.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

void printLine(FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

QString describe(const Controller &controller)
{
    return QStringLiteral("%1 (%2)").arg(controller.name(),
                                         controller.online() ? QStringLiteral("online")
                                                             : QStringLiteral("offline"));
}

QString describeAll(const QList<Controller *> &controllers)
{
    QStringList names;
    for (const Controller *controller : controllers)
        names << describe(*controller);
    return names.join(QStringLiteral(", "));
}

} // namespace

CommandDeploy::CommandDeploy(const QString &projectFile,
                             const QString &controllerName,
                             QObject *parent)
    : QObject(parent)
    , m_projectFile(projectFile)
    , m_controllerName(controllerName)
    , m_terminal(::isatty(::fileno(stdout)) == 1)
{
    // Non-blocking on both ends: the handler cannot hang on a full pipe, and the read loop in
    // onSignalled ends once the pipe is empty. If the pipe cannot be made, no handler is installed
    // and m_signalNotifier stays null.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
        connect(m_signalNotifier, &QSocketNotifier::activated, this, &CommandDeploy::onSignalled);
        struct sigaction action = {};
        action.sa_handler = &onSignal;
        sigemptyset(&action.sa_mask);
        // A second Ctrl+C, while a cancelled deployment still finishes its step, ends the
        // program at once.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        // SA_RESETHAND works per signal: after a first SIGINT a second one ends the program, while
        // a first SIGTERM is still caught and then ignored by onSignalled.
        sigaction(SIGINT, &action, &g_previousInt);
        sigaction(SIGTERM, &action, &g_previousTerm);
        // A closed terminal or a dropped ssh session: the same cancel, report and status.
        sigaction(SIGHUP, &action, &g_previousHup);
        // A reader of the progress that goes away (| head) must not end the program half way
        // through writing the controller.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &g_previousPipe);
    }
}

CommandDeploy::~CommandDeploy()
{
    if (!m_signalNotifier)
        return;
    // The old actions come back before the pipe closes; otherwise a late signal would write to a
    // closed descriptor, or to one reused for another file.
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGHUP, &g_previousHup, nullptr);
    sigaction(SIGPIPE, &g_previousPipe, nullptr);
    // Deleted by hand because QObject would delete this child only after the descriptor it watches
    // had been closed.
    delete m_signalNotifier;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

int CommandDeploy::exec()
{
    if (!loadProject())
        return m_status;
    Controller *controller = pickController();
    if (!controller)
        return m_status;
    if (!audioFits(*controller))
        return m_status;
    // A Ctrl+C while the project loaded arrives only now.
    QCoreApplication::processEvents();
    // m_deploying is still false here, so onSignalled has only set the flag and acting on it is
    // left to this check.
    if (m_interrupted) {
        fail(CommandLine::Interrupted, QStringLiteral("Interrupted; nothing was written."));
        return m_status;
    }
    return deploy(*controller);
}

bool CommandDeploy::loadProject()
{
    Project *project = Project::instance();
    QString reason;
    // The connection must not outlive this function: the lambda writes to the local reason, while
    // the project is a shared instance.
    const QMetaObject::Connection failed = connect(project,
                                                   &Project::loadFailed,
                                                   this,
                                                   [&reason](const QString &why) {
                                                       if (reason.isEmpty())
                                                           reason = why;
                                                   });
    // A file opened without part of itself would put part of a show on the controller too.
    const auto onCut = [&](const QString &, const QStringList &parts) {
        if (reason.isEmpty())
            reason = QStringLiteral("%1 holds more than a project can: %2. Nothing was written.")
                             .arg(m_projectFile, parts.join(QStringLiteral("; ")));
    };
    const QMetaObject::Connection cut = connect(project, &Project::loadCut, this, onCut);
    project->setLocalFilename(m_projectFile);
    // load can return true although a signal has already reported a problem, so both its result
    // and reason decide below.
    const bool loaded = project->load();
    disconnect(failed);
    disconnect(cut);
    // A file that broke off part way loads what came before; deploying that would put half a
    // show on the controller.
    if (loaded && reason.isEmpty())
        return true;
    fail(CommandLine::ProjectUnreadable,
         reason.isEmpty() ? QStringLiteral("Could not read %1.").arg(m_projectFile) : reason);
    return false;
}

// Narrows the loader's list in three steps, by kind, by name and by being online, and each step
// that leaves nothing has its own message. With two controllers online and no name given the
// result is SeveralControllers; naming one leaves a single candidate and it is chosen.
Controller *CommandDeploy::pickController()
{
    PluginLoader *loader = PluginLoader::instance();
    QList<Controller *> all;
    for (QObject *object : loader->controllers()) {
        auto *controller = static_cast<Controller *>(object);
        // A script that writes to "the controller" means hardware: a virtual one is always
        // online and would take the project in its place, reporting success.
        if (!controller->isVirtual() || controller->name() == m_controllerName)
            all << controller;
    }
    if (all.isEmpty()) {
        fail(CommandLine::NoController,
             QStringLiteral("No controller was found: the folder %1 holds no controller plug-in.")
                     .arg(PluginLoader::pluginFolder()));
        return nullptr;
    }

    QList<Controller *> candidates;
    for (Controller *controller : all) {
        // An empty name accepts them all; otherwise the match is exact, upper and lower case
        // included.
        if (m_controllerName.isEmpty() || controller->name() == m_controllerName)
            candidates << controller;
    }
    if (candidates.isEmpty()) {
        fail(CommandLine::ControllerNotFound,
             QStringLiteral("No controller is called %1. Controllers found: %2.")
                     .arg(m_controllerName, describeAll(all)));
        return nullptr;
    }
    QList<Controller *> online;
    for (Controller *controller : candidates) {
        if (controller->online())
            online << controller;
    }
    // Without a name this is status 4, with one it is 7, so a script can tell that the very
    // controller it named is offline.
    if (online.isEmpty()) {
        if (m_controllerName.isEmpty())
            fail(CommandLine::NoController,
                 QStringLiteral("No controller is online. Controllers found: %1.")
                         .arg(describeAll(all)));
        else
            fail(CommandLine::ControllerOffline,
                 QStringLiteral("The controller %1 is offline.").arg(m_controllerName));
        return nullptr;
    }
    if (online.size() > 1) {
        if (m_controllerName.isEmpty())
            fail(CommandLine::SeveralControllers,
                 QStringLiteral("Several controllers are online: %1. Name one with --controller.")
                         .arg(describeAll(online)));
        else
            fail(CommandLine::SeveralControllers,
                 QStringLiteral("%1 controllers called %2 are online; connect only the one to "
                                "write to.")
                         .arg(online.size())
                         .arg(m_controllerName));
        return nullptr;
    }
    Controller *chosen = online.first();
    // deployProject takes no controller, so the choice is handed over as the loader's selection.
    // The index counts in the loader's full list: with a skipped virtual controller at 0 and the
    // chosen one at 1, it is 1, although chosen came first in online.
    loader->setSelectedIndex(loader->controllers().indexOf(chosen));
    return chosen;
}

bool CommandDeploy::audioFits(const Controller &controller)
{
    // The same rule as the editor's Deploy button: every audio file the project uses.
    const qint64 total = AudioFileUtil::instance()->totalSize();
    const qint64 room = controller.audioSize();
    if (total <= room)
        return true;
    fail(CommandLine::AudioTooLarge,
         QStringLiteral("The audio files of %1 take %2 bytes, more than the %3 bytes of audio "
                        "memory of %4. Nothing was written.")
                 .arg(m_projectFile)
                 .arg(total)
                 .arg(room)
                 .arg(controller.name()));
    return false;
}

int CommandDeploy::deploy(Controller &controller)
{
    Project *project = Project::instance();
    connect(project, &Project::progressTextChanged, this, &CommandDeploy::onProgressText);
    connect(project, &Project::progressChanged, this, &CommandDeploy::onProgress);
    connect(project, &Project::progressMaxChanged, this, &CommandDeploy::onProgress);
    // Queued: the result is read once the project has finished announcing it.
    connect(project,
            &Project::deployResultChanged,
            this,
            &CommandDeploy::onDeployResult,
            Qt::QueuedConnection);

    // Said before it starts, as the window asks; a deployment without a terminal goes on.
    for (const QString &warning : project->limitWarnings())
        printLine(stderr, QStringLiteral("Warning: %1").arg(warning));
    printLine(stdout, QStringLiteral("Deploying %1 to %2").arg(m_projectFile, controller.name()));
    QEventLoop loop;
    m_loop = &loop;
    m_deploying = true;
    // A deployment that fails right here still ends properly: its queued result waits until
    // loop.exec runs, whereas a direct call would quit a loop not yet started and exec would never
    // return.
    project->deployProject(true, false);
    loop.exec();
    m_loop = nullptr;
    disconnect(project, nullptr, this, nullptr);
    return m_status;
}

void CommandDeploy::onSignalled()
{
    char byte = 0;
    while (::read(g_signalPipe[0], &byte, 1) == 1) {
        if (m_interrupted)
            continue;
        m_interrupted = true;
        // A signal that comes after the deployment ended but before its queued result is handled
        // cancels nothing, and the result stands.
        if (m_deploying && Project::instance()->isDeploying()) {
            endProgressLine();
            tell(QStringLiteral("Cancelling the deployment; the controller finishes its current "
                                "step first. Ctrl+C again quits at once."));
            Project::instance()->cancelDeploy();
        }
    }
}

void CommandDeploy::onProgressText(const QString &text)
{
    // The sink is emptied as a deployment starts and ends: nothing to show then.
    if (!Project::instance()->isDeploying() || text.isEmpty() || text == m_shownText)
        return;
    m_shownText = text;
    // The line is open only on a terminal, so the erase sequence below does not end up in a file
    // or pipe.
    if (!m_progressLineOpen) {
        printLine(stdout, text);
        return;
    }
    // The texts pile up above one percentage line that keeps being rewritten.
    std::fputs("\r\033[K", stdout);
    printLine(stdout, text);
    std::fprintf(stdout, "\r%3d%%", m_shownPercent);
    std::fflush(stdout);
}

void CommandDeploy::onProgress()
{
    const Project *project = Project::instance();
    if (!project->isDeploying() || project->progressMax() <= 0)
        return;
    // Widened before multiplying: a progress of 30000000 times 100 exceeds a 32-bit int. The
    // division rounds down, so 199 of 200 shows 99 and 100 appears only when progress reaches the
    // maximum.
    const int percent = int(
            qBound<qint64>(0, qint64(project->progress()) * 100 / project->progressMax(), 100));
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    if (m_terminal) {
        std::fprintf(stdout, "\r%3d%%", percent);
        m_progressLineOpen = true;
    } else {
        std::fprintf(stdout, "%d%%\n", percent);
    }
    std::fflush(stdout);
}

void CommandDeploy::onDeployResult()
{
    if (!m_loop)
        return;
    endProgressLine();
    const Project *project = Project::instance();
    switch (project->deployResult()) {
    case Project::DEPLOY_SUCCEEDED:
        m_status = CommandLine::Succeeded;
        printLine(stdout, QStringLiteral("Deployed %1.").arg(m_projectFile));
        break;
    case Project::DEPLOY_CANCELLED:
        fail(CommandLine::Interrupted,
             project->deployMessage()
                     + QStringLiteral(" The controller may hold part of the project."));
        break;
    // A result announced without a value counts as failed, so the loop still ends and the status
    // is not 0.
    case Project::DEPLOY_NONE:
    case Project::DEPLOY_FAILED: {
        const QString message = project->deployMessage().isEmpty()
                                        ? QStringLiteral("The deployment failed.")
                                        : project->deployMessage();
        // Only the message is at hand here, so it is compared with the deploy thread's own wording
        // for audio that is too big; if the two differ, the status falls to DeployFailed.
        const bool tooBig = message
                            == DeployThread::resultMessage(
                                    VxOutputPluginInterface::PLUGIN_AUDIO_TOO_BIG);
        fail(tooBig ? CommandLine::AudioTooLarge : CommandLine::DeployFailed, message);
        break;
    }
    }
    m_deploying = false;
    m_loop->quit();
}

// Has to run before other output while a percentage is open, or the text would continue on that
// line.
void CommandDeploy::endProgressLine()
{
    if (!m_progressLineOpen)
        return;
    std::fputc('\n', stdout);
    std::fflush(stdout);
    m_progressLineOpen = false;
}

void CommandDeploy::fail(int status, const QString &message)
{
    m_status = status;
    tell(message);
}

void CommandDeploy::tell(const QString &message)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    printLine(stderr, program + QStringLiteral(": ") + message);
}
