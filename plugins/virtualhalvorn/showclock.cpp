/*
 * Drives a ShowPlayer in real time from a thread of its own. Commands lock the mutex, change the
 * player and, where playback may have begun anew, call restarted to set the time of the next tick
 * and wake the thread. The thread waits on the condition while nothing plays and otherwise sleeps
 * until that time with the mutex released.
 */
#include "showclock.h"

#include <atomic>
#include <chrono>

namespace {

long long realNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
}

void realSleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::atomic<VirtualHalvornNowFunction> nowFunction{&realNow};
std::atomic<VirtualHalvornSleepFunction> sleepFunction{&realSleep};

// A clock that fell this far behind (a suspended machine) starts counting afresh.
constexpr long long MaxLag = 1000;

} // namespace

void ShowClock::setClock(VirtualHalvornNowFunction now, VirtualHalvornSleepFunction sleep)
{
    nowFunction = now ? now : &realNow;
    sleepFunction = sleep ? sleep : &realSleep;
}

// The thread starts here and uses the other members at once, so m_thread must stay the last one
// declared.
ShowClock::ShowClock()
    : m_thread(&ShowClock::run, this)
{}

ShowClock::~ShowClock()
{
    {
        // Set under the mutex, so run can't miss it between testing m_quit and starting to wait. A
        // sleep in progress isn't cut short; join waits for it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ShowClock::setScene(const Halvorn::StoredScene &scene)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_player.setScene(scene);
}

void ShowClock::playScene()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_player.playScene();
    restarted();
}

bool ShowClock::playTimeline(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool found = m_player.playTimeline(index);
    restarted();
    return found;
}

void ShowClock::pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_player.pause();
}

void ShowClock::resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Resuming a show that already plays would otherwise put off its next tick.
    if (m_player.state() != ShowPlayer::PAUSED)
        return;
    m_player.resume();
    restarted();
}

void ShowClock::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_player.stop();
}

void ShowClock::trigger(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ShowPlayer::State state = m_player.state();
    const int timeline = m_player.timeline();
    const int slice = m_player.slice();
    m_player.trigger(index);
    // A trigger that only arms a delayed transition keeps the beat.
    if (m_player.state() != state || m_player.timeline() != timeline || m_player.slice() != slice)
        restarted();
}

bool ShowClock::playing() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_player.state() == ShowPlayer::PLAYING;
}

std::vector<uint8_t> ShowClock::activeOutputs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_player.activeOutputs();
}

std::vector<int32_t> ShowClock::outputValues() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_player.outputValues();
}

// The caller must hold m_mutex, which guards both the player and m_next.
void ShowClock::restarted()
{
    if (m_player.state() != ShowPlayer::PLAYING)
        return;
    m_next = nowFunction.load()() + TickMilliseconds;
    m_wake.notify_all();
}

void ShowClock::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        if (m_player.state() != ShowPlayer::PLAYING) {
            // A wake-up without cause is harmless, since the loop tests everything again.
            m_wake.wait(lock);
            continue;
        }
        const long long now = nowFunction.load()();
        if (now >= m_next) {
            m_player.tick();
            // Counted from the due time, not from now, so late ticks are made up: at 1120 with a
            // tick due at 1000, three run in a row and the next is due at 1150.
            m_next += TickMilliseconds;
            if (now - m_next > MaxLag)
                m_next = now + TickMilliseconds;
            continue;
        }
        const int wait = int(m_next - now);
        // Commands can get in during the sleep, so the state and the due time are read afresh
        // afterwards.
        lock.unlock();
        sleepFunction.load()(wait);
        lock.lock();
    }
}
