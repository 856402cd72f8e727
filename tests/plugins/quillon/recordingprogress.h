#pragma once

#include <vxoutputplugininterface/progress.h>

#include <atomic>
#include <string>
#include <vector>

// A progress sink that keeps every call, and can cancel on a given text or step.
class RecordingProgress : public VxOutputPluginInterface::Progress
{
public:
    void setMaximum(int maximum) override;
    void setValue(int value) override;
    void setText(const char *text) override;
    void finish() override;
    bool isCancelled() override;
    int increment() override;
    void reset() override;

    void cancel() { m_cancelled = true; }
    // Cancels when text is set for the occurrence-th time.
    void cancelOnText(const std::string &text, int occurrence = 1);
    void cancelAtStep(int step) { m_cancelAtStep = step; }

    std::vector<std::string> log;   // "reset", "text <t>", "maximum <n>", "finish" in order
    std::vector<std::string> texts; // every text, in order
    std::vector<int> maximums;
    int value = 0;
    int increments = 0;
    int finishes = 0;
    int resets = 0;

private:
    std::atomic<bool> m_cancelled{false};
    std::string m_cancelText;
    int m_cancelOccurrence = 0;
    int m_cancelAtStep = -1;
};
