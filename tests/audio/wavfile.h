#pragma once

#include <QString>
#include <QVector>

// Writes test audio of exactly known samples as a RIFF WAVE file.
class WavFile
{
public:
    enum Encoding { UInt8, Int16, Float32 };

    // samples: interleaved, -1.0 to 1.0. Returns false when the file cannot be written.
    static bool write(const QString &path,
                      int sampleRate,
                      int channels,
                      Encoding encoding,
                      const QVector<float> &samples);
    // Each value held for `frames` frames on every channel, as channels × values.
    static QVector<float> blocks(const QVector<QVector<float>> &channelValues, int frames);
};
