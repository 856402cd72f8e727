#include "playbackmgr.h"

#include "controller/controller.h"
#include "controller/pluginloader.h"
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
    m_controllerWatch.setInterval(controllerPollInterval);
    connect(&m_controllerWatch, &QTimer::timeout, this, &PlaybackMgr::checkController);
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
    // One that is offline already plays no part: the preview runs on the computer alone.
    const Controller *selected = PluginLoader::instance()->selected();
    m_onController = selected && selected->online();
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
    if (cancelled) {
        m_current->stop();
        return;
    }
    // Unplugged while the scene was written: the preview never starts.
    checkController();
    if (!m_current)
        return;
    m_current->play();
    if (m_current && m_onController)
        m_controllerWatch.start();
}

void PlaybackMgr::checkController()
{
    if (!m_current || !m_onController || Project::instance()->state() != Project::READY)
        return;
    if (const Controller *selected = PluginLoader::instance()->selected();
        selected && selected->online())
        return;
    m_current->stop();
    // The clock has released itself by telling its stop; this is for one that did not.
    release();
    emit previewStopped(tr("The controller was disconnected; the preview stopped."));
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
    m_onController = false;
    m_controllerWatch.stop();
}

void PlaybackMgr::onCurrentDestroyed(QObject *clock)
{
    // The timeline of the clock was removed or destroyed while the clock was current.
    if (clock != m_current)
        return;
    m_current = nullptr;
    m_onController = false;
    m_controllerWatch.stop();
    emit stateChanged(PlaybackTimer::STOPPED);
}
