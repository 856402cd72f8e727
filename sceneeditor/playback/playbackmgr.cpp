#include "playbackmgr.h"

#include "project/project.h"
#include "project/timeline.h"
#include "sceneplayback.h"
#include "timelineplayback.h"

PlaybackMgr *PlaybackMgr::instance()
{
    static PlaybackMgr *manager = new PlaybackMgr();
    return manager;
}

PlaybackMgr::PlaybackMgr()
{
    connect(Project::instance(), &Project::deployCompleted, this, &PlaybackMgr::onDeployCompleted);
}

PlaybackTimer::PlaybackState PlaybackMgr::state() const
{
    return m_current ? m_current->state() : PlaybackTimer::STOPPED;
}

void PlaybackMgr::playScene()
{
    playTimeline(nullptr);
}

void PlaybackMgr::playTimeline(Timeline *timeline)
{
    Project *project = Project::instance();
    if (project->state() != Project::READY)
        return;
    if (m_current) {
        m_current->resume();
        return;
    }
    m_current = timeline ? static_cast<PlaybackTimer *>(timeline->playback()) : project->playback();
    emit stateChanged(m_current->state());
    connect(m_current, &PlaybackTimer::stateChanged, this, &PlaybackMgr::onStateChanged);
    connect(m_current, &QObject::destroyed, this, &PlaybackMgr::onCurrentDestroyed);
    // The clock starts when the controller holds this very project.
    project->deployProject(false, true);
}

void PlaybackMgr::pause()
{
    if (m_current)
        m_current->pause();
}

void PlaybackMgr::resume()
{
    if (m_current)
        m_current->resume();
}

void PlaybackMgr::stop()
{
    if (m_current)
        m_current->stop();
}

void PlaybackMgr::onDeployCompleted(bool cancelled)
{
    if (!m_current)
        return;
    if (cancelled)
        m_current->stop();
    else
        m_current->play();
}

void PlaybackMgr::onStateChanged(PlaybackTimer::PlaybackState state)
{
    if (state == PlaybackTimer::STOPPED)
        release();
    emit stateChanged(state);
}

void PlaybackMgr::release()
{
    if (!m_current)
        return;
    disconnect(m_current, nullptr, this, nullptr);
    m_current = nullptr;
}

void PlaybackMgr::onCurrentDestroyed(QObject *clock)
{
    // The timeline of the clock was removed or destroyed while the clock was current.
    if (clock != m_current)
        return;
    m_current = nullptr;
    emit stateChanged(PlaybackTimer::STOPPED);
}
