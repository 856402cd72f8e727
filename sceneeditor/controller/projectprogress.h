#pragma once

#include <vxoutputplugininterface/progress.h>

#include <QString>

#include <atomic>

class Project;

// The project's progress sink, lent to a plug-in for one deployment.
class ProjectProgress : public VxOutputPluginInterface::Progress
{
public:
    explicit ProjectProgress(Project *project);
    ProjectProgress(const ProjectProgress &) = delete;
    ProjectProgress &operator=(const ProjectProgress &) = delete;

    void setMaximum(int maximum) override;
    void setValue(int value) override;
    void setText(const char *text) override;
    void finish() override;
    bool isCancelled() override;
    int increment() override;
    void reset() override;

    void cancel() { m_cancelled = true; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    QString text() const { return m_text; }

private:
    Project *m_project;
    int m_maximum = 100;
    int m_value = 0;
    QString m_text;
    // Written by the user-interface thread, polled by the deployment thread.
    std::atomic<bool> m_cancelled{false};
};
