/*
 * Runs a scene by making one timeline current and waiting for its clock to report STOPPED. That
 * signal leads through onStateChanged to switchTo, which either starts the same clock again or
 * moves the connections to the next timeline. The scene's own state decides whether a stopped
 * clock leads on, so it has to be set before a clock is started or stopped.
 */
#include "sceneplayback.h"

#include "project/project.h"
#include "project/timeline.h"
#include "timelineplayback.h"

#include <cstdlib>

ScenePlayback::ScenePlayback(QObject *parent)
    : PlaybackTimer(parent)
{}

void ScenePlayback::play()
{
    // Set before switchTo, which calls stop() when there is no timeline; set afterwards, the scene
    // would stay PLAYING with nothing to play.
    setState(PLAYING);
    switchTo(m_current ? m_current : nextTimeline());
}

void ScenePlayback::pause()
{
    if (m_current)
        m_current->playback()->pause();
    setState(PAUSED);
}

void ScenePlayback::resume()
{
    if (m_current)
        m_current->playback()->resume();
    setState(PLAYING);
}

void ScenePlayback::stop()
{
    // Stopped first, so that the timeline clock's STOPPED starts no further timeline.
    setState(STOPPED);
    if (!m_current)
        return;
    m_current->playback()->stop();
    // With no current timeline, the next play() begins at the first one again.
    detach();
}

ulong ScenePlayback::time() const
{
    return m_current ? m_current->playback()->time() : 0;
}

Timeline *ScenePlayback::nextTimeline() const
{
    const QList<Timeline *> &timelines = Project::instance()->timelineList();
    if (!m_current)
        return timelines.isEmpty() ? nullptr : timelines.first();
    const QList<int> destinations = m_current->transition()->destinationIndices();
    if (destinations.isEmpty())
        return nullptr;
    // Never seeded: the choices repeat from one start of the program to the next.
    const int position = destinations.at(std::rand() % destinations.size());
    // A destination outside the list counts as none, and switchTo then ends the scene.
    if (position < 0 || position >= timelines.size())
        return nullptr;
    return timelines.at(position);
}

void ScenePlayback::onStateChanged(PlaybackTimer::PlaybackState state)
{
    if (!m_current || state != STOPPED || this->state() != PLAYING)
        return;
    if (m_current->transition()->type() == Transition::RUNTOEND)
        switchTo(nextTimeline());
    else
        switchTo(m_current); // no trigger inputs here: it plays again until stopped
}

void ScenePlayback::switchTo(Timeline *timeline)
{
    // A timeline that repeats keeps its connections; connecting again would deliver every signal
    // twice.
    if (timeline != m_current) {
        detach();
        m_current = timeline;
        if (m_current) {
            TimelinePlayback *clock = m_current->playback();
            connect(clock, &PlaybackTimer::timeChanged, this, &PlaybackTimer::timeChanged);
            connect(clock, &PlaybackTimer::stateChanged, this, &ScenePlayback::onStateChanged);
            connect(m_current, &QObject::destroyed, this, &ScenePlayback::onCurrentDestroyed);
        }
    }
    if (m_current)
        m_current->playback()->play();
    else
        stop();
}

void ScenePlayback::detach()
{
    if (!m_current)
        return;
    // Must come before the pointer is dropped, or the old clock would go on reporting its time and
    // state to the scene.
    disconnect(m_current->playback(), nullptr, this, nullptr);
    disconnect(m_current, nullptr, this, nullptr);
    m_current = nullptr;
}

void ScenePlayback::onCurrentDestroyed()
{
    // Its clock went with it; only the pointer is left to drop.
    m_current = nullptr;
    if (state() != STOPPED)
        setState(STOPPED);
}
