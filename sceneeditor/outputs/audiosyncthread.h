#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>

class Output;

// What the sync-to-audio workers share: a thread that deletes itself when it has run, and safe
// ways to reach the output it works for, which lives on the GUI thread. The output may be removed,
// or its project reset, while the worker runs: the worker then finishes without touching it.
class AudioSyncThread : public QThread
{
public:
    ~AudioSyncThread() override;

    // Workers made and not yet destroyed, in the whole process.
    static int liveCount() { return s_liveCount.load(); }

protected:
    // Made on the GUI thread, like the owner.
    explicit AudioSyncThread(Output *owner);

    // Runs read with the owner on the GUI thread and waits for it. False, without running it,
    // when the owner is gone.
    bool readOwner(const std::function<void(Output *owner)> &read);
    // Hands write over to the GUI thread, which runs it with the owner unless the owner is gone.
    void writeOwner(std::function<void(Output *owner)> write);

private:
    // The owner and where it was when the work was asked for; read on the GUI thread only.
    struct Guard
    {
        QPointer<Output> owner;
        QPointer<QObject> parent;
        bool parentInProject = false;
        bool holds() const;
    };

    static void writeWhenReady(const Guard &guard, const std::function<void(Output *)> &write);
    // Runs work on the thread this object belongs to and waits for it.
    void onGuiThread(const std::function<void()> &work);

    Guard m_guard;
    static std::atomic<int> s_liveCount;
};
