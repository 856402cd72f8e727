#include "steppedclock.h"

#include <chrono>

#include <dlfcn.h>

namespace {

using NowFunction = long long (*)();
using SleepFunction = void (*)(int);
using SetClock = void (*)(NowFunction, SleepFunction);

long long steppedNow()
{
    return SteppedClock::instance().now();
}

void steppedSleep(int milliseconds)
{
    SteppedClock::instance().sleep(milliseconds);
}

SetClock hook(void *library)
{
    return library ? reinterpret_cast<SetClock>(dlsym(library, "virtualHalvornSetClock")) : nullptr;
}

} // namespace

SteppedClock &SteppedClock::instance()
{
    static SteppedClock clock;
    return clock;
}

bool SteppedClock::install(const std::string &pluginPath)
{
    // Never closed: the program's loader finds the library already loaded.
    void *library = dlopen(pluginPath.c_str(), RTLD_NOW);
    const SetClock setClock = hook(library);
    if (!setClock)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = false;
    }
    setClock(&steppedNow, &steppedSleep);
    m_library = library;
    return true;
}

void SteppedClock::uninstall()
{
    if (const SetClock setClock = hook(m_library))
        setClock(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

void SteppedClock::advance(int milliseconds, const std::function<bool()> &playing)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += milliseconds;
    }
    m_changed.notify_all();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_sleeping && m_now < m_until)
                return;
            m_changed.wait_for(lock, std::chrono::milliseconds(1));
            if (m_sleeping && m_now < m_until)
                return;
        }
        // Asked without the lock: the plug-in asks for the time under its own.
        if (!playing())
            return;
    }
}

long long SteppedClock::now()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

void SteppedClock::sleep(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const long long until = m_now + milliseconds;
    m_sleeping = true;
    m_until = until;
    m_changed.notify_all();
    // Back now and then, so a clock being destroyed is never held here; it ticks only for the
    // stepped time, so this changes no result.
    m_changed.wait_for(lock, std::chrono::milliseconds(20), [&] {
        return m_now >= until || m_released;
    });
    m_sleeping = false;
}
