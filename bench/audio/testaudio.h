#pragma once

#include <QString>

// Makes benchmark audio with the tools a user's system has (sox, lame).
class TestAudio
{
public:
    enum Signal { Tones, Noise };
    // Stereo audio of the given length: 440 Hz left and 660 Hz right, or pink noise, whose
    // waveform never aliases into a flat line at coarse resolutions. Empty on failure.
    static QString makeWav(const QString &dir, int seconds, int rate, Signal signal = Tones);
    static QString makeMp3(const QString &dir, int seconds);

private:
    static bool run(const QString &program, const QStringList &arguments);
};
