#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Halvorn {

// Stands in for the plug-in's millisecond sleep: records every requested wait and returns at
// once, so a whole deployment runs in milliseconds while the counting of waits stays visible.
class WaitRecorder
{
public:
    static WaitRecorder &instance();

    // Installs the recorder into the QuillonPlugin library at pluginPath (loading it if it is
    // not loaded yet, e.g. before the program's plug-in loader does). False when it has no hook.
    bool install(const std::string &pluginPath);
    // Gives the plug-in its real sleep back.
    void uninstall();

    std::vector<int> waits() const; // requested milliseconds, in order
    long long totalMilliseconds() const;
    void clear(); // forgets the waits and the callback
    // Called after every recorded wait with its milliseconds, e.g. to cancel mid-wait.
    void setCallback(std::function<void(int)> callback);

    void record(int milliseconds);

private:
    WaitRecorder() = default;

    mutable std::mutex m_mutex;
    std::vector<int> m_waits;
    std::function<void(int)> m_callback;
    void *m_library = nullptr;
};

} // namespace Halvorn
