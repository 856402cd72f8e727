/*
 * Writes float samples as a WAVE file with a 44-byte header followed by the encoded data, and
 * builds interleaved test signals for it. The header sizes are worked out before the first byte
 * goes out, so the file is written in one pass.
 */
#include "wavfile.h"

#include <QDataStream>
#include <QFile>

#include <cmath>

bool WavFile::write(const QString &path,
                    int sampleRate,
                    int channels,
                    Encoding encoding,
                    const QVector<float> &samples)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const quint16 bits = encoding == UInt8 ? 8 : encoding == Int16 ? 16 : 32;
    const quint16 blockAlign = quint16(channels * bits / 8);
    const quint32 dataBytes = quint32(samples.size()) * bits / 8;

    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(encoding == Float32 ? 3 : 1) << quint16(channels)
        << quint32(sampleRate) << quint32(sampleRate * blockAlign) << blockAlign << bits;
    out.writeRawData("data", 4);
    out << dataBytes;
    // Without this QDataStream writes a float as an 8-byte double, and the data would no longer
    // match dataBytes.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (float value : samples) {
        switch (encoding) {
        case UInt8:
            out << quint8(std::lround(qBound(-1.0f, value, 127.0f / 128) * 128) + 128);
            break;
        case Int16:
            // The upper bound keeps 1.0 from becoming 32768, which does not fit qint16; it is
            // stored as 32767.
            out << qint16(std::lround(qBound(-1.0f, value, 32767.0f / 32768) * 32768));
            break;
        case Float32:
            out << value;
            break;
        }
    }
    return out.status() == QDataStream::Ok && file.flush();
}

// The first channel sets the number of values, so the others need at least as many. {{a, b}, {c,
// d}} with 2 frames gives a c a c b d b d.
QVector<float> WavFile::blocks(const QVector<QVector<float>> &channelValues, int frames)
{
    QVector<float> samples;
    const int channels = channelValues.size();
    const int values = channels ? channelValues[0].size() : 0;
    samples.reserve(channels * values * frames);
    for (int v = 0; v < values; ++v) {
        for (int f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c)
                samples.append(channelValues[c][v]);
        }
    }
    return samples;
}
