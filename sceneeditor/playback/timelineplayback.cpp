#include "timelineplayback.h"

#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "project/timeline.h"

#include <QElapsedTimer>

#include <algorithm>
#include <climits>

namespace {

qint64 monotonicMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

TimelinePlayback::TimelinePlayback(QObject *parent)
    : PlaybackTimer(parent)
    , m_now(monotonicMs)
{
    m_tickTimer.setInterval(tickInterval);
    m_tickTimer.setSingleShot(false);
    connect(&m_tickTimer, &QTimer::timeout, this, &TimelinePlayback::timerTick);
}

TimelinePlayback::~TimelinePlayback()
{
    // A timeline removed while it plays must not leave the figure moving on its own.
    if (state() != STOPPED) {
        if (Controller *selected = controller())
            selected->stop();
    }
}

void TimelinePlayback::setClock(std::function<qint64()> nowMs)
{
    m_now = nowMs ? std::move(nowMs) : std::function<qint64()>(monotonicMs);
}

Timeline *TimelinePlayback::timeline() const
{
    return qobject_cast<Timeline *>(parent());
}

Controller *TimelinePlayback::controller() const
{
    if (Project::instance()->state() == Project::DEPLOYING)
        return nullptr;
    return PluginLoader::instance()->selected();
}

int TimelinePlayback::playTime() const
{
    return int(std::min<ulong>(m_time, INT_MAX));
}

void TimelinePlayback::restartStopwatch()
{
    m_stopwatch = m_now();
}

void TimelinePlayback::play()
{
    if (state() == STOPPED)
        m_playStart = m_time;
    if (state() == PLAYING)
        return;
    Timeline *owner = timeline();
    const int position = Project::instance()->getTimelineIndex(owner);
    // A timeline outside the project has no place in the deployed scene to play.
    if (Controller *selected = controller(); selected && position >= 0)
        selected->playTimeline(position);
    setState(PLAYING);
    m_tickTimer.start();
    restartStopwatch();
    if (!owner) {
        stop();
        return;
    }
    owner->playAt(playTime());
}

void TimelinePlayback::pause()
{
    if (state() != PLAYING)
        return;
    if (Controller *selected = controller())
        selected->pause();
    setState(PAUSED);
    m_tickTimer.stop();
    if (Timeline *owner = timeline())
        owner->pause();
    else
        stop();
}

void TimelinePlayback::resume()
{
    if (state() != PAUSED)
        return;
    if (Controller *selected = controller())
        selected->resume();
    setState(PLAYING);
    m_tickTimer.start();
    restartStopwatch();
    if (Timeline *owner = timeline())
        owner->playAt(playTime());
    else
        stop();
}

void TimelinePlayback::stop()
{
    if (Controller *selected = controller())
        selected->stop();
    storeTime(m_playStart);
    m_tickTimer.stop();
    // The outputs stop before the state is told: a scene that plays this timeline again from
    // the STOPPED notification must find them started, not stopped behind its back.
    if (Timeline *owner = timeline())
        owner->stop();
    setState(STOPPED);
}

void TimelinePlayback::setTime(ulong time)
{
    storeTime(time);
    // A play-head dragged while nothing plays shows the slices under it on the connectors;
    // sound is left alone.
    if (state() == STOPPED && timeline()) {
        for (Output *output : timeline()->outputList()) {
            if (qobject_cast<SlicedOutput *>(output))
                output->playAt(playTime());
        }
        return;
    }
    if (state() != PLAYING || !timeline())
        return;
    // A seek while playing: the outputs start over from there, the sound seeks with them.
    restartStopwatch();
    timeline()->stop();
    timeline()->playAt(playTime());
}

void TimelinePlayback::storeTime(ulong time)
{
    m_time = time;
    emit timeChanged(time);
}

void TimelinePlayback::timerTick()
{
    if (state() != PLAYING)
        return;
    const qint64 now = m_now();
    // However late the tick, the time follows the real elapsed time.
    m_time += ulong(std::max<qint64>(now - m_stopwatch, 0));
    m_stopwatch = now;
    emit timeChanged(m_time);
    Timeline *owner = timeline();
    if (!owner) {
        stop();
        return;
    }
    owner->playAt(playTime());
    if (m_time >= ulong(std::max(owner->rightRange(), 0)))
        stop();
}
