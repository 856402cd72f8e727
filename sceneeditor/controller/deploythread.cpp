/*
 * Carries out one deployment in two steps on two threads. run() converts the project's timelines
 * into a scene and hands it to the controller on the worker thread, then queues conclude() to the
 * thread this object lives in. There the progress is ended, the dirty flags are cleared if nothing
 * changed meanwhile, and the outcome is set on the project. The dirty marks taken at construction
 * link the two steps: they tell whether the project is still the one that was asked to be
 * deployed.
 */
#include "deploythread.h"

#include "controller.h"
#include "outputs/output.h"
#include "project/project.h"
#include "project/timeline.h"
#include "project/transition.h"
#include "projectprogress.h"

#include <vxoutputplugininterface/scene.h>

#include <QMetaObject>

#include <algorithm>

namespace Vx = VxOutputPluginInterface;

// The marks are read before the thread starts, so any later change makes them differ in
// conclude(), even one made before the scene is converted.
DeployThread::DeployThread(Project *project,
                           ProjectProgress *progress,
                           Controller *controller,
                           bool sendAudio,
                           bool forPlayback)
    : QThread(project)
    , m_project(project)
    , m_progress(progress)
    , m_controller(controller)
    , m_sendAudio(sendAudio)
    , m_forPlayback(forPlayback)
    , m_deployMarks(project->deployDirtyMarks())
    , m_audioMarks(project->audioDirtyMarks())
{}

std::unique_ptr<Vx::Scene> DeployThread::convertScene(const QList<Timeline *> &timelines)
{
    auto scene = std::make_unique<Vx::Scene>();
    scene->timelines.reserve(size_t(timelines.size()));
    // Keeps the project's order, so a timeline has the same index in the scene as in the list.
    for (const Timeline *timeline : timelines)
        scene->timelines.push_back(convertTimeline(*timeline));
    return scene;
}

Vx::Timeline *DeployThread::convertTimeline(const Timeline &timeline)
{
    auto *converted = new Vx::Timeline();
    // A negative range becomes length 0; cast as it is, -1 would turn into 4294967295.
    converted->length = uint32_t(std::max(timeline.rightRange(), 0));
    converted->transitions.push_back(convertTransition(*timeline.transition()));
    for (const Output *output : timeline.outputList()) {
        // An output without a record leaves no gap, so positions in the converted list can differ
        // from those in outputList().
        if (Vx::Output *record = output->toPluginOutput())
            converted->outputs.push_back(record);
    }
    return converted;
}

Vx::Transition *DeployThread::convertTransition(const Transition &transition)
{
    auto *converted = new Vx::Transition();
    converted->type = Vx::TransitionType(transition.type());
    const QList<int> destinations = transition.destinationIndices();
    // A count that wrapped to 0 would end the scene there; the plug-in refuses what is too many.
    converted->destinationCount = uint8_t(std::min(destinations.size(), 255));
    // The array is sized and filled by the capped count, not by the list: of 300 destinations the
    // first 255 are copied. A plain cast would have turned 300 into 44.
    if (converted->destinationCount > 0) {
        converted->destinations = new uint8_t[converted->destinationCount];
        for (int i = 0; i < converted->destinationCount; ++i)
            converted->destinations[i] = uint8_t(destinations.at(i));
    }
    converted->triggerIndex = uint8_t(transition.triggerIndex());
    // Whole steps of 50, with the remainder dropped: a delay of 1234 is sent as 24.
    converted->triggerDelay = uint16_t(transition.triggerDelay() / 50);
    return converted;
}

QString DeployThread::resultMessage(Vx::PluginError result)
{
    // There is no default label, so a compiler can warn about an enumerator without a case. A
    // plug-in's value outside the list falls through to the numbered message below.
    switch (result) {
    case Vx::PLUGIN_OK:
        return QString();
    case Vx::PLUGIN_CANCELLED:
        return QStringLiteral("The deployment was cancelled.");
    case Vx::PLUGIN_AUDIO_FILE_MISSING:
        return QStringLiteral("An audio file of the project does not exist.");
    case Vx::PLUGIN_AUDIO_TOO_BIG:
        return QStringLiteral("The audio files do not fit into the controller's memory.");
    case Vx::PLUGIN_NOT_CONNECTED:
        return QStringLiteral("The controller is not connected.");
    case Vx::PLUGIN_TIMEOUT:
        return QStringLiteral("The controller did not answer in time.");
    case Vx::PLUGIN_AUDIO_FILE_UNREADABLE:
        return QStringLiteral("An audio file of the project could not be read.");
    case Vx::PLUGIN_TOO_MANY_TRANSITIONS:
        return QStringLiteral("The scene has more transitions than the controller can store.");
    }
    return QStringLiteral("The controller reported error %1.").arg(int(result));
}

void DeployThread::run()
{
    // Stays PLUGIN_OK when there is no controller; conclude() therefore has to check the
    // controller before it looks at the result.
    Vx::PluginError result = Vx::PLUGIN_OK;
    if (m_controller) {
        // The scene is destroyed at the end of this block, so it lives only until sendScene
        // returns.
        std::unique_ptr<Vx::Scene> scene = convertScene(m_project->timelineList());
        // A cancel while the scene was built would be cleared by the plug-in's own reset.
        if (m_progress->isCancelled())
            result = Vx::PLUGIN_CANCELLED;
        else
            result = m_controller->sendScene(scene.get(), m_sendAudio, m_forPlayback, m_progress);
    }
    // A QThread object belongs to the thread that created it, not to the one it runs. The queued
    // call therefore reaches conclude() on the creating thread once its event loop gets to it.
    QMetaObject::invokeMethod(
            this, [this, result] { conclude(result); }, Qt::QueuedConnection);
}

void DeployThread::conclude(Vx::PluginError result)
{
    m_progress->finish();
    if (!m_controller) {
        // A preview without a controller plays on the computer alone; a Deploy must say why
        // nothing was written.
        if (m_forPlayback)
            m_project->setDeployResult(Project::DEPLOY_NONE, QString());
        else
            m_project->setDeployResult(Project::DEPLOY_FAILED,
                                       QStringLiteral("No controller is selected."));
        return;
    }
    if (result == Vx::PLUGIN_OK) {
        // A change made meanwhile, by a worker or on the way back to READY, may not be in the
        // scene that was written.
        if (m_project->deployDirtyMarks() == m_deployMarks)
            m_project->setDeployDirty(false);
        // Audio that was not sent stays dirty, however well the scene itself was written.
        if (m_sendAudio && m_project->audioDirtyMarks() == m_audioMarks)
            m_project->setAudioDirty(false);
        // Set after the flags, so whoever reacts to the result finds them settled.
        m_project->setDeployResult(Project::DEPLOY_SUCCEEDED, QString());
        return;
    }
    // The controller holds at best part of the project: it still needs a deployment.
    const QString message = resultMessage(result);
    if (result == Vx::PLUGIN_CANCELLED)
        qDebug("Deployment cancelled");
    else
        qWarning("Deployment failed with plug-in error %d: %s", int(result), qPrintable(message));
    m_project->setDeployResult(result == Vx::PLUGIN_CANCELLED ? Project::DEPLOY_CANCELLED
                                                              : Project::DEPLOY_FAILED,
                               message);
}
