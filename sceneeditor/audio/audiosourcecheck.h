#pragma once

#include <QByteArray>
#include <QString>

// What is checked of an audio file before a decoder or player opens it: the multimedia back end
// blocks for ever on a FIFO or device and fails or worse on files with many channels.
class AudioSourceCheck
{
public:
    // The most channels the decoder is handed; it reads up to eight, two are used.
    static constexpr int maxChannels = 8;

    // Empty when the path may be opened by the decoder and the player, else why not. An empty
    // path or one that does not exist passes: the decoder reports those itself.
    static QString problem(const QString &path);
    // The channel count a WAV, RF64, AIFF or AU header declares; 0 for any other start.
    static int declaredChannels(const QByteArray &start);
};
