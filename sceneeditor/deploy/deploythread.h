#pragma once

#include <vxoutputplugininterface/types.h>

#include <QString>
#include <QThread>

#include <memory>

class Controller;
class Project;
class ProjectProgress;

namespace VxOutputPluginInterface {
struct Scene;
} // namespace VxOutputPluginInterface

// One deployment: hands a snapshot of the project to the controller on its own thread and, back
// on the project's thread, ends the deployment with its outcome. The thread touches the snapshot,
// the controller and the progress sink only, so the model stays free to change meanwhile.
class DeployThread : public QThread
{
    Q_OBJECT

public:
    // Made on the project's thread, right after the scene was converted: a change of the project
    // from here on is not in the scene and leaves the project dirty. The controller is the one
    // selected when the deployment was asked for; none ends the deployment at once.
    DeployThread(Project *project,
                 ProjectProgress *progress,
                 Controller *controller,
                 std::unique_ptr<VxOutputPluginInterface::Scene> scene,
                 bool sendAudio,
                 bool forPlayback);
    ~DeployThread() override;

    // A deployment that must not reach the controller: it ends at once, failed, with reason.
    void setRefusal(const QString &reason) { m_refusal = reason; }

    // What the user is told when a deployment ends with this result.
    static QString resultMessage(VxOutputPluginInterface::PluginError result);

protected:
    void run() override;

private:
    void conclude(VxOutputPluginInterface::PluginError result);

    Project *m_project;
    ProjectProgress *m_progress;
    Controller *m_controller;
    std::unique_ptr<VxOutputPluginInterface::Scene> m_scene;
    bool m_sendAudio;
    bool m_forPlayback;
    QString m_refusal;
    // The project's dirty marks when the scene was converted.
    quint64 m_deployMarks;
    quint64 m_audioMarks;
};
