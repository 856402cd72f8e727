#pragma once

#include "showplayer.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
typedef long long (*VirtualHalvornNowFunction)(); // milliseconds, monotonic
typedef void (*VirtualHalvornSleepFunction)(int milliseconds);
}

// Runs a ShowPlayer on its own thread, one tick every 50 ms, as the controller's own clock
// does. Every call may come from any thread.
class ShowClock
{
public:
    static constexpr int TickMilliseconds = 50;

    // Replaces the time source and the sleep of every clock, so tests can step the show; null
    // restores the real ones.
    static void setClock(VirtualHalvornNowFunction now, VirtualHalvornSleepFunction sleep);

    ShowClock();
    ShowClock(const ShowClock &) = delete;
    ShowClock &operator=(const ShowClock &) = delete;
    ~ShowClock();

    void setScene(const Halvorn::StoredScene &scene);
    void playScene();
    bool playTimeline(int index);
    void pause();
    void resume();
    void stop();
    void trigger(int index);

    bool playing() const;
    std::vector<uint8_t> activeOutputs() const;
    std::vector<int32_t> outputValues() const;

private:
    void run();
    // After a command that may have started the show: the next tick is one slice from now.
    void restarted();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    ShowPlayer m_player;
    long long m_next = 0;
    bool m_quit = false;
    std::thread m_thread;
};
