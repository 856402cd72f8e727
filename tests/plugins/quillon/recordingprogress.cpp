#include "recordingprogress.h"

#include <algorithm>

void RecordingProgress::setMaximum(int maximum)
{
    maximums.push_back(maximum);
    log.push_back("maximum " + std::to_string(maximum));
}

void RecordingProgress::setValue(int newValue)
{
    value = newValue;
}

void RecordingProgress::setText(const char *text)
{
    texts.push_back(text);
    log.push_back(std::string("text ") + text);
    if (!m_cancelText.empty() && text == m_cancelText
        && std::count(texts.begin(), texts.end(), m_cancelText) == m_cancelOccurrence)
        m_cancelled = true;
}

void RecordingProgress::finish()
{
    ++finishes;
    log.push_back("finish");
}

bool RecordingProgress::isCancelled()
{
    return m_cancelled;
}

int RecordingProgress::increment()
{
    ++increments;
    ++value;
    if (value == m_cancelAtStep)
        m_cancelled = true;
    return value;
}

void RecordingProgress::reset()
{
    ++resets;
    value = 0;
    m_cancelled = false;
    log.push_back("reset");
}

void RecordingProgress::cancelOnText(const std::string &text, int occurrence)
{
    m_cancelText = text;
    m_cancelOccurrence = occurrence;
}
