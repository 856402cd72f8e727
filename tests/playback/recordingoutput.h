#pragma once

#include "outputs/output.h"

#include <QStringList>

// An output that writes down what playback asks of it, into a list the test owns.
class RecordingOutput : public Output
{
public:
    explicit RecordingOutput(QStringList *log)
        : m_log(log)
    {}

    void playAt(int timeMs) override { *m_log << QStringLiteral("playAt %1").arg(timeMs); }
    void pause() override { *m_log << QStringLiteral("pause"); }
    void stop() override { *m_log << QStringLiteral("stop"); }

private:
    QStringList *m_log;
};
