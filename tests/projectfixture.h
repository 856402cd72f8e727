#pragma once

#include "audio/audiofileutil.h"
#include "deploy/audiodecodewait.h"
#include "deploy/deploythread.h"
#include "project/comment.h"
#include "project/project.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

// The process-wide project as a freshly started program holds it, for a test's init or cleanup:
// no deployment running, READY with the progress sink at rest, no timelines (the dropped ones
// deleted), no scene comments, no file, allowed to play, no deployment result, every dirty flag
// clear, no undo history, and no audio file counted.
class ProjectFixture
{
public:
    static Project *reset()
    {
        Project *project = Project::instance();
        // A deployment of the last test must not end in the next one.
        if (project->state() == Project::DEPLOYING)
            project->cancelDeploy();
        if (!QTest::qWaitFor([project] { return !deploymentRunning(project); }, 10000))
            qWarning("A deployment of the previous test is still running");
        if (project->state() != Project::READY)
            project->setState(Project::READY);
        project->clearTimelines();
        for (QObject *comment : project->comments())
            project->removeComment(static_cast<Comment *>(comment));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        project->setLocalFilename(QString());
        project->setCanPlay(true);
        project->progressSink()->setMaximum(100);
        project->progressSink()->reset();
        project->setDeployResult(Project::DEPLOY_NONE, QString());
        AudioFileUtil::instance()->clear();
        // The fixture's own removals are no steps of the next test.
        project->history()->clear();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        project->setAudioDirty(false);
        return project;
    }

private:
    static bool deploymentRunning(const Project *project)
    {
        return !project->findChildren<DeployThread *>().isEmpty()
               || !project->findChildren<AudioDecodeWait *>().isEmpty();
    }
};
