#pragma once

#include "playbacktimer.h"

#include <QObject>
#include <QTimer>

class Timeline;

// The user interface's one way to play: chooses the clock of a timeline or of the scene, has
// the project deployed for playback first, and reports the state of the clock it runs. A preview
// that plays on a controller stops when that controller goes away, and says so.
class PlaybackMgr : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PlaybackTimer::PlaybackState state READ state NOTIFY stateChanged)

public:
    // How often a playing preview asks whether its controller is still there, in ms.
    static constexpr int controllerPollInterval = 1000;

    static PlaybackMgr *instance();

    PlaybackTimer::PlaybackState state() const;
    PlaybackTimer *currentClock() const { return m_current; }
    const QTimer &controllerWatch() const { return m_controllerWatch; }

    Q_INVOKABLE void playScene();
    Q_INVOKABLE void playTimeline(Timeline *timeline);
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void stop();

signals:
    void stateChanged(PlaybackTimer::PlaybackState state);
    // The preview was stopped without the user asking; reason is for a notice.
    void previewStopped(const QString &reason);

public slots:
    void onDeployCompleted(bool cancelled);
    void onStateChanged(PlaybackTimer::PlaybackState state);
    // Stops the preview when the controller it plays on is offline; run every poll interval.
    void checkController();

private:
    PlaybackMgr();

    void release();
    void onCurrentDestroyed(QObject *clock);

    PlaybackTimer *m_current = nullptr;
    // The preview plays on the selected controller too: it was online at the start. The
    // clocks send to whichever is selected, so that is the one watched, also after a refresh
    // of the controller list.
    bool m_onController = false;
    QTimer m_controllerWatch;
};
