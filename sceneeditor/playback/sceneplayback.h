#pragma once

#include "playbacktimer.h"

class Timeline;

// The clock of the whole scene: plays the project's timelines one after the other through
// their own clocks, following each timeline's transition, and relays the time of the one that
// plays.
class ScenePlayback : public PlaybackTimer
{
    Q_OBJECT

public:
    explicit ScenePlayback(QObject *parent = nullptr);

    void play() override;
    void pause() override;
    void resume() override;
    void stop() override;
    ulong time() const override;

    Timeline *currentTimeline() const { return m_current; }
    // Where the scene goes from the current timeline; the start timeline when there is none.
    Timeline *nextTimeline() const;

public slots:
    void onStateChanged(PlaybackTimer::PlaybackState state);

private:
    void switchTo(Timeline *timeline);
    void detach();
    void onCurrentDestroyed();

    Timeline *m_current = nullptr;
};
