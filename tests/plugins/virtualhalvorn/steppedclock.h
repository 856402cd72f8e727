#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

// The Virtual Halvorn's time, stepped by the test: the plug-in's clock thread sleeps until the
// test moves the time on, so every tick happens exactly when the test says.
class SteppedClock
{
public:
    static SteppedClock &instance();

    // Hooks the clock into the plug-in library at pluginPath; false when it has no hook.
    bool install(const std::string &pluginPath);
    // The plug-in's real clock again; releases a thread still waiting.
    void uninstall();

    // Moves the time on and returns once the plug-in has ticked for it: its thread sleeps
    // towards a later time again, or playing() says the show has stopped.
    void advance(int milliseconds, const std::function<bool()> &playing);

    long long now();
    void sleep(int milliseconds);

private:
    SteppedClock() = default;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    long long m_now = 0;
    bool m_sleeping = false;
    long long m_until = 0;
    bool m_released = false;
    void *m_library = nullptr;
};
