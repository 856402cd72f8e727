#pragma once

#include <QObject>

// A playback clock as the user interface sees it: a time in milliseconds and a state. The
// timeline and scene clocks give the operations their meaning; QML starts and stops clocks
// through the playback manager only.
class PlaybackTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ulong time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(PlaybackState state READ state NOTIFY stateChanged)

public:
    enum PlaybackState { STOPPED = 0, PAUSED = 1, PLAYING = 2 };
    Q_ENUM(PlaybackState)

    Q_INVOKABLE explicit PlaybackTimer(QObject *parent = nullptr);

    PlaybackState state() const { return m_state; }

    virtual void play();
    virtual void pause();
    virtual void resume();
    virtual void stop();
    virtual ulong time() const;
    virtual void setTime(ulong time);

signals:
    void timeChanged(ulong time);
    void stateChanged(PlaybackTimer::PlaybackState state);

protected:
    // Stores and emits, also when the state is the same.
    void setState(PlaybackState state);

private:
    PlaybackState m_state = STOPPED;
};
