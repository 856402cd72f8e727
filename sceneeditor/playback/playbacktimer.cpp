/*
 * Supplies the plain behaviour beneath the real clocks: each operation only sets and announces a
 * state, and the time reads 0 unless a subclass overrides it.
 */
#include "playbacktimer.h"

#include <QMetaType>

PlaybackTimer::PlaybackTimer(QObject *parent)
    : QObject(parent)
{
    // Queued connections need the type registered to carry it.
    qRegisterMetaType<PlaybackTimer::PlaybackState>("PlaybackTimer::PlaybackState");
}

void PlaybackTimer::play()
{
    setState(PLAYING);
}

void PlaybackTimer::pause()
{
    setState(PAUSED);
}

void PlaybackTimer::resume()
{
    setState(PLAYING);
}

void PlaybackTimer::stop()
{
    setState(STOPPED);
}

ulong PlaybackTimer::time() const
{
    return 0;
}

void PlaybackTimer::setTime(ulong time)
{
    emit timeChanged(time);
}

void PlaybackTimer::setState(PlaybackState state)
{
    m_state = state;
    emit stateChanged(state);
}
