#pragma once

#include <vxoutputplugininterface/progress.h>

#include <QString>

#include <atomic>
#include <functional>

class Project;

// The project's progress sink, lent to a plug-in for one deployment. The plug-in calls it on
// the deployment thread; what the project shows and signals is changed on the project's own
// thread only, in the order of the calls, so that the user interface never reads a value while
// the other thread writes it.
class ProjectProgress : public VxOutputPluginInterface::Progress
{
public:
    explicit ProjectProgress(Project *project);
    ProjectProgress(const ProjectProgress &) = delete;
    ProjectProgress &operator=(const ProjectProgress &) = delete;

    void setMaximum(int maximum) override;
    void setValue(int value) override;
    void setText(const char *text) override;
    // Ends a deployment that runs on the project's thread. On the deployment thread it does
    // nothing: that deployment's thread concludes it (Project::concludeDeploy) once sendScene
    // has returned, and is the only one to write the project's end of it.
    void finish() override;
    bool isCancelled() override;
    int increment() override;
    void reset() override;

    void cancel() { m_cancelled = true; }
    // What the project shows; read on the project's thread.
    int maximum() const { return m_shownMaximum; }
    int value() const { return m_shownValue; }
    QString text() const { return m_shownText; }

private:
    bool onProjectThread() const;
    void publish(std::function<void()> change);

    Project *m_project;
    // The plug-in's view, for the maximum check and increment().
    int m_maximum = 100;
    int m_value = 0;
    int m_shownMaximum = 100;
    int m_shownValue = 0;
    QString m_shownText;
    // Written by the user-interface thread, polled by the deployment thread.
    std::atomic<bool> m_cancelled{false};
};
