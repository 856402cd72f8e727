#include "audiosyncthread.h"

#include "output.h"
#include "project/project.h"
#include "undo/undoscope.h"

#include <QCoreApplication>
#include <QDebug>

std::atomic<int> AudioSyncThread::s_liveCount{0};

AudioSyncThread::AudioSyncThread(Output *owner)
{
    ++s_liveCount;
    m_guard.owner = owner;
    m_guard.parent = owner ? owner->parent() : nullptr;
    const Project *project = Project::instance();
    m_guard.parentInProject = m_guard.parent
                              && project->timelineList().contains(
                                      qobject_cast<Timeline *>(m_guard.parent.data()));
    // Nobody waits for a worker: it cleans up after itself on the GUI thread.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

AudioSyncThread::~AudioSyncThread()
{
    --s_liveCount;
}

bool AudioSyncThread::Guard::holds() const
{
    if (!owner || owner->parent() != parent.data())
        return false;
    // A timeline dropped from the project lingers until the event loop deletes it; its outputs
    // must not mark the new project changed.
    return !parentInProject
           || Project::instance()->timelineList().contains(qobject_cast<Timeline *>(parent.data()));
}

void AudioSyncThread::onGuiThread(const std::function<void()> &work)
{
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
}

bool AudioSyncThread::readOwner(const std::function<void(Output *)> &read)
{
    bool ran = false;
    onGuiThread([&] {
        if (!m_guard.holds())
            return;
        read(m_guard.owner.data());
        ran = true;
    });
    if (!ran)
        qDebug() << "Sync to audio: the output went away while the audio was measured";
    return ran;
}

void AudioSyncThread::writeOwner(std::function<void(Output *)> write)
{
    onGuiThread([this, &write] { writeWhenReady(m_guard, write); });
}

void AudioSyncThread::writeWhenReady(const Guard &guard, const std::function<void(Output *)> &write)
{
    if (!guard.holds()) {
        qDebug() << "Sync to audio: the output went away; its result is dropped";
        return;
    }
    // Also while a deployment runs: it sends a snapshot, and the change keeps the project dirty.
    // The result is one step, whenever it arrives.
    const UndoScope step(QCoreApplication::translate("AudioSyncThread", "Sync to Audio"));
    write(guard.owner.data());
}
