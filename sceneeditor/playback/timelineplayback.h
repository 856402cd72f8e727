#pragma once

#include "playbacktimer.h"
#include "project/showlimits.h"

#include <QTimer>

#include <functional>

class Controller;
class Timeline;

// The clock of one timeline, its QObject parent. While playing it follows the real elapsed time
// on a 50 ms tick, brings the timeline's outputs to the current time on every tick and has the
// selected controller play the same timeline.
class TimelinePlayback : public PlaybackTimer
{
    Q_OBJECT

public:
    static constexpr int tickInterval = ShowLimits::SliceMs;

    explicit TimelinePlayback(QObject *parent = nullptr);
    ~TimelinePlayback() override;

    void play() override;
    void pause() override;
    void resume() override;
    void stop() override;
    ulong time() const override { return m_time; }
    void setTime(ulong time) override;

    ulong playStart() const { return m_playStart; }
    const QTimer &tickTimer() const { return m_tickTimer; }
    // Milliseconds of a monotonic clock; tests hand in their own to move time by hand.
    void setClock(std::function<qint64()> nowMs);

public slots:
    void timerTick();

private:
    Timeline *timeline() const;
    // The selected controller, or none while a deployment writes to it: the plug-in takes one
    // caller at a time.
    Controller *controller() const;
    int playTime() const;
    void storeTime(ulong time);
    void restartStopwatch();

    ulong m_time = 0;
    ulong m_playStart = 0;
    QTimer m_tickTimer{this};
    qint64 m_stopwatch = 0;
    std::function<qint64()> m_now;
};
