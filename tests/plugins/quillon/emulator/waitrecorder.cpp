#include "waitrecorder.h"

#include <dlfcn.h>

#include <numeric>

namespace Halvorn {

namespace {

using SleepFunction = void (*)(int);
using SetSleepFunction = void (*)(SleepFunction);

void recordingSleep(int milliseconds)
{
    WaitRecorder::instance().record(milliseconds);
}

SetSleepFunction hook(void *library)
{
    return library ? reinterpret_cast<SetSleepFunction>(dlsym(library, "quillonSetSleepFunction"))
                   : nullptr;
}

} // namespace

WaitRecorder &WaitRecorder::instance()
{
    static WaitRecorder recorder;
    return recorder;
}

bool WaitRecorder::install(const std::string &pluginPath)
{
    // Never closed: the plug-in stays loaded for the life of the process, as in the program.
    void *library = dlopen(pluginPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        library = dlopen(pluginPath.c_str(), RTLD_NOW);
    const SetSleepFunction setSleep = hook(library);
    if (!setSleep)
        return false;
    setSleep(&recordingSleep);
    m_library = library;
    return true;
}

void WaitRecorder::uninstall()
{
    if (const SetSleepFunction setSleep = hook(m_library))
        setSleep(nullptr);
}

std::vector<int> WaitRecorder::waits() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waits;
}

long long WaitRecorder::totalMilliseconds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::accumulate(m_waits.begin(), m_waits.end(), 0LL);
}

void WaitRecorder::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waits.clear();
    m_callback = nullptr;
}

void WaitRecorder::setCallback(std::function<void(int)> callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = std::move(callback);
}

void WaitRecorder::record(int milliseconds)
{
    std::function<void(int)> callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waits.push_back(milliseconds);
        callback = m_callback;
    }
    if (callback)
        callback(milliseconds);
}

} // namespace Halvorn
