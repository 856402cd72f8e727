#include "sleephook.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

void realSleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Set from the test's thread, read from the deployment thread.
std::atomic<QuillonSleepFunction> sleepFunction{&realSleep};

} // namespace

void quillonSetSleepFunction(QuillonSleepFunction function)
{
    sleepFunction = function ? function : &realSleep;
}

void Quillon::sleepMilliseconds(int milliseconds)
{
    sleepFunction.load()(milliseconds);
}
