#pragma once

#include <vxoutputplugininterface/types.h>

#include <QString>
#include <QThread>

#include <memory>

class Controller;
class Project;
class ProjectProgress;
class Timeline;
class Transition;

namespace VxOutputPluginInterface {
struct Scene;
struct Timeline;
struct Transition;
} // namespace VxOutputPluginInterface

// One deployment: converts the project into a contract scene on its own thread, hands it to
// the controller and, back on the project's thread, ends the deployment with its outcome.
class DeployThread : public QThread
{
    Q_OBJECT

public:
    // Made on the project's thread. The controller is the one selected when the deployment was
    // asked for; none ends the deployment at once.
    DeployThread(Project *project,
                 ProjectProgress *progress,
                 Controller *controller,
                 bool sendAudio,
                 bool forPlayback);

    // The caller owns what these return. Outputs without a record are left out.
    static std::unique_ptr<VxOutputPluginInterface::Scene> convertScene(
            const QList<Timeline *> &timelines);
    static VxOutputPluginInterface::Timeline *convertTimeline(const Timeline &timeline);
    static VxOutputPluginInterface::Transition *convertTransition(const Transition &transition);

    // What the user is told when a deployment ends with this result.
    static QString resultMessage(VxOutputPluginInterface::PluginError result);

protected:
    void run() override;

private:
    void conclude(VxOutputPluginInterface::PluginError result);

    Project *m_project;
    ProjectProgress *m_progress;
    Controller *m_controller;
    bool m_sendAudio;
    bool m_forPlayback;
    // The project's dirty marks when the deployment was asked for.
    quint64 m_deployMarks;
    quint64 m_audioMarks;
};
