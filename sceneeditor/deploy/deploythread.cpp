#include "deploythread.h"

#include "controller/controller.h"
#include "project/project.h"
#include "projectprogress.h"

#include <vxoutputplugininterface/scene.h>

#include <QMetaObject>

namespace Vx = VxOutputPluginInterface;

DeployThread::DeployThread(Project *project,
                           ProjectProgress *progress,
                           Controller *controller,
                           std::unique_ptr<Vx::Scene> scene,
                           bool sendAudio,
                           bool forPlayback)
    : QThread(project)
    , m_project(project)
    , m_progress(progress)
    , m_controller(controller)
    , m_scene(std::move(scene))
    , m_sendAudio(sendAudio)
    , m_forPlayback(forPlayback)
    , m_deployMarks(project->deployDirtyMarks())
    , m_audioMarks(project->audioDirtyMarks())
{
    if (!m_scene)
        m_scene = std::make_unique<Vx::Scene>();
}

DeployThread::~DeployThread() = default;

QString DeployThread::resultMessage(Vx::PluginError result)
{
    switch (result) {
    case Vx::PLUGIN_OK:
        return QString();
    case Vx::PLUGIN_CANCELLED:
        return tr("The deployment was cancelled.");
    case Vx::PLUGIN_AUDIO_FILE_MISSING:
        return tr("An audio file of the project does not exist.");
    case Vx::PLUGIN_AUDIO_TOO_BIG:
        return tr("The audio files do not fit into the controller's memory.");
    case Vx::PLUGIN_NOT_CONNECTED:
        return tr("The controller is not connected.");
    case Vx::PLUGIN_TIMEOUT:
        return tr("The controller did not answer in time.");
    case Vx::PLUGIN_AUDIO_FILE_UNREADABLE:
        return tr("An audio file of the project could not be read.");
    case Vx::PLUGIN_TOO_MANY_TRANSITIONS:
        return tr("The scene has more transitions than the controller can store. "
                  "Nothing was written.");
    case Vx::PLUGIN_TIMELINE_TOO_LONG:
        return tr("A timeline is longer than the controller can play. Nothing was "
                  "written.");
    case Vx::PLUGIN_STORE_NOT_WRITTEN:
        return tr("The controller could not keep the scene.");
    }
    return tr("The controller reported error %1.").arg(int(result));
}

void DeployThread::run()
{
    Vx::PluginError result = Vx::PLUGIN_OK;
    if (m_controller && m_refusal.isEmpty()) {
        // A cancel before the thread started would be cleared by the plug-in's own reset.
        if (m_progress->isCancelled())
            result = Vx::PLUGIN_CANCELLED;
        else
            result = m_controller->sendScene(m_scene.get(), m_sendAudio, m_forPlayback, m_progress);
    }
    m_scene.reset();
    QMetaObject::invokeMethod(
            this, [this, result] { conclude(result); }, Qt::QueuedConnection);
}

void DeployThread::conclude(Vx::PluginError result)
{
    // The project's end of the deployment is written here alone, in one call.
    if (!m_refusal.isEmpty()) {
        qWarning("Deployment refused: %s", qPrintable(m_refusal));
        m_project->concludeDeploy(Project::DEPLOY_FAILED, m_refusal, {}, {});
        return;
    }
    if (!m_controller) {
        // A preview without a controller plays on the computer alone; a Deploy must say why
        // nothing was written.
        if (m_forPlayback)
            m_project->concludeDeploy(Project::DEPLOY_NONE, QString(), {}, {});
        else
            m_project->concludeDeploy(Project::DEPLOY_FAILED,
                                      tr("No controller is selected."),
                                      {},
                                      {});
        return;
    }
    if (result == Vx::PLUGIN_OK) {
        // A change made after the snapshot, by the user, a worker or on the way back to READY,
        // is not in the scene that was written.
        const std::optional<quint64> audio = m_sendAudio ? std::optional(m_audioMarks)
                                                         : std::nullopt;
        m_project->concludeDeploy(Project::DEPLOY_SUCCEEDED, QString(), m_deployMarks, audio);
        return;
    }
    // The controller holds at best part of the project: it still needs a deployment.
    QString message = resultMessage(result);
    if (result == Vx::PLUGIN_STORE_NOT_WRITTEN && !m_controller->storeProblem().isEmpty())
        message += QLatin1Char(' ') + m_controller->storeProblem();
    if (result == Vx::PLUGIN_CANCELLED)
        qDebug("Deployment cancelled");
    else
        qWarning("Deployment failed with plug-in error %d: %s", int(result), qPrintable(message));
    m_project->concludeDeploy(result == Vx::PLUGIN_CANCELLED ? Project::DEPLOY_CANCELLED
                                                             : Project::DEPLOY_FAILED,
                              message,
                              {},
                              {});
}
