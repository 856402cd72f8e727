#pragma once

#include "samplepair.h"

#include <QVector>

class QAudioBuffer;
class QAudioFormat;

// Turns decoded buffers of any PCM format into sample pairs, keeping one pair every
// step(sampleRate) frames of the stream.
class SamplePairReader
{
public:
    // Frames per kept pair: sampleRate / 1000, and at least 1 for sources below 1000 Hz.
    static int step(int sampleRate);
    // One sample as a float of -1.0 to 1.0; false for a format that is not PCM we know.
    static bool canRead(const QAudioFormat &format);
    static float sampleAt(const char *data, const QAudioFormat &format);

    // Appends the pairs of one buffer. Stereo keeps both channels; any other count keeps the
    // first channel of each frame, with right 0. Returns the number of frames read.
    int read(const QAudioBuffer &buffer, QVector<SamplePair> &pairs);

private:
    // Frames still to skip at the start of the next buffer. Carrying it across buffers keeps the
    // pair rate independent of how the decoder cuts the stream.
    int m_skip = 0;
};
