/*
 * Thins a stream of PCM buffers to about one pair per millisecond. For each buffer, read() checks
 * the format with canRead, takes the stride from step() and converts the kept frames with
 * sampleAt. The position within the stride lives in m_skip between calls, so one reader must serve
 * a single stream, with its buffers in order.
 */
#include "samplepairreader.h"

#include <QAudioBuffer>
#include <QAudioFormat>
#include <QtEndian>

#include <cstring>

namespace {

template<typename T>
T load(const char *data, QAudioFormat::Endian order)
{
    T value;
    // Copied rather than cast, because a sample inside a buffer need not be aligned for T.
    std::memcpy(&value, data, sizeof(T));
    return order == QAudioFormat::BigEndian ? qFromBigEndian(value) : qFromLittleEndian(value);
}

qint32 load24(const char *data, QAudioFormat::Endian order)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    const quint32 raw = order == QAudioFormat::BigEndian
                                ? (quint32(bytes[0]) << 16) | (quint32(bytes[1]) << 8) | bytes[2]
                                : (quint32(bytes[2]) << 16) | (quint32(bytes[1]) << 8) | bytes[0];
    // Sign-extend the 24-bit value.
    return qint32(raw << 8) >> 8;
}

} // namespace

int SamplePairReader::step(int sampleRate)
{
    // Integer division: 44100 Hz gives 44 frames, slightly more than 1000 pairs a second.
    return qMax(1, sampleRate / 1000);
}

bool SamplePairReader::canRead(const QAudioFormat &format)
{
    if (format.channelCount() < 1)
        return false;
    switch (format.sampleType()) {
    case QAudioFormat::SignedInt:
        return format.sampleSize() == 8 || format.sampleSize() == 16 || format.sampleSize() == 24
               || format.sampleSize() == 32;
    case QAudioFormat::UnSignedInt:
        return format.sampleSize() == 8 || format.sampleSize() == 16 || format.sampleSize() == 32;
    case QAudioFormat::Float:
        return format.sampleSize() == 32 || format.sampleSize() == 64;
    default:
        return false;
    }
}

float SamplePairReader::sampleAt(const char *data, const QAudioFormat &format)
{
    const QAudioFormat::Endian order = format.byteOrder();
    switch (format.sampleType()) {
    case QAudioFormat::SignedInt:
        switch (format.sampleSize()) {
        case 8:
            return float(qint8(*data)) / 128.0f;
        case 16:
            return float(load<qint16>(data, order)) / 32768.0f;
        case 24:
            return float(load24(data, order)) / 8388608.0f;
        case 32:
            // Divided as double, since a float cannot hold all 32 bits; rounding happens once, at
            // the end.
            return float(double(load<qint32>(data, order)) / 2147483648.0);
        }
        break;
    case QAudioFormat::UnSignedInt:
        switch (format.sampleSize()) {
        case 8:
            // Unsigned samples are centred on half their range: 0 gives -1.0, 128 gives 0.0 and
            // 255 about 0.992.
            return (float(quint8(*data)) - 128.0f) / 128.0f;
        case 16:
            return (float(load<quint16>(data, order)) - 32768.0f) / 32768.0f;
        case 32:
            return float((double(load<quint32>(data, order)) - 2147483648.0) / 2147483648.0);
        }
        break;
    case QAudioFormat::Float:
        if (format.sampleSize() == 32) {
            // The byte order is fixed on the integer bits, so a swapped pattern is never handled
            // as a float.
            const quint32 bits = load<quint32>(data, order);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        if (format.sampleSize() == 64) {
            const quint64 bits = load<quint64>(data, order);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return float(value);
        }
        break;
    default:
        break;
    }
    return 0.0f;
}

int SamplePairReader::read(const QAudioBuffer &buffer, QVector<SamplePair> &pairs)
{
    const QAudioFormat format = buffer.format();
    // canRead also ensures at least one channel and one whole byte per sample, so frameBytes below
    // cannot be 0.
    if (!buffer.isValid() || !canRead(format))
        return 0;
    const int channels = format.channelCount();
    const int sampleBytes = format.sampleSize() / 8;
    const int frameBytes = sampleBytes * channels;
    // Never trust the frame count beyond the bytes that are really there.
    const int frames = qMin(buffer.frameCount(), buffer.byteCount() / frameBytes);
    const int every = step(format.sampleRate());
    const char *data = buffer.constData<char>();

    // The cap matters when the sample rate drops between buffers and the carried skip exceeds the
    // new stride.
    int i = qMin(m_skip, every - 1);
    for (; i < frames; i += every) {
        const char *frame = data + qsizetype(i) * frameBytes;
        SamplePair pair;
        pair.left = sampleAt(frame, format);
        if (channels == 2)
            pair.right = sampleAt(frame + sampleBytes, format);
        pairs.append(pair);
    }
    // With a stride of 44 and 100 frames, frames 0, 44 and 88 are kept and i ends at 132, so the
    // next buffer starts at its frame 32. A buffer shorter than the skip just reduces it.
    m_skip = i - frames;
    return frames;
}
