#pragma once

#include "playbacktimer.h"

#include <QObject>

class Timeline;

// The user interface's one way to play: chooses the clock of a timeline or of the scene, has
// the project deployed for playback first, and reports the state of the clock it runs.
class PlaybackMgr : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PlaybackTimer::PlaybackState state READ state NOTIFY stateChanged)

public:
    static PlaybackMgr *instance();

    PlaybackTimer::PlaybackState state() const;
    PlaybackTimer *currentClock() const { return m_current; }

    Q_INVOKABLE void playScene();
    Q_INVOKABLE void playTimeline(Timeline *timeline);
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void stop();

signals:
    void stateChanged(PlaybackTimer::PlaybackState state);

public slots:
    void onDeployCompleted(bool cancelled);
    void onStateChanged(PlaybackTimer::PlaybackState state);

private:
    PlaybackMgr();

    void release();
    void onCurrentDestroyed(QObject *clock);

    PlaybackTimer *m_current = nullptr;
};
