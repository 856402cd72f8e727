/*
 * Decides whether a path may go to the decoder by looking at the file type first and then at the
 * channel count in the header. problem() reads only the start of the file and hands it to
 * declaredChannels, which recognises the container by its magic bytes and, for WAV and AIFF, uses
 * findChunk to reach the chunk holding the count. An unrecognised or truncated header yields 0
 * channels and so passes.
 */
#include "audiosourcecheck.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Enough for the headers of every container read here, whatever chunks come first.
constexpr qint64 headerBytes = 64 * 1024;

quint32 le32(const char *data)
{
    return qFromLittleEndian<quint32>(data);
}

quint32 be32(const char *data)
{
    return qFromBigEndian<quint32>(data);
}

// Walks the chunks from offset 12 of a RIFF-like file up to the one named id; its data offset,
// or -1.
qint64 findChunk(const QByteArray &start, const char *id, bool bigEndian)
{
    qint64 at = 12;
    while (at + 8 <= start.size()) {
        const char *chunk = start.constData() + at;
        const quint32 size = bigEndian ? be32(chunk + 4) : le32(chunk + 4);
        if (qstrncmp(chunk, id, 4) == 0)
            return at + 8;
        // Chunks are padded to even length: one of 5 bytes at offset 12 puts the next at 12 + 8 +
        // 5 + 1 = 26. The 64-bit sum keeps a size near 4 GiB from wrapping back into the buffer.
        at += 8 + qint64(size) + (size & 1);
    }
    return -1;
}

} // namespace

QString AudioSourceCheck::problem(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    // Must come before open(), which could itself block on a FIFO.
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const int channels = declaredChannels(file.read(headerBytes));
    if (channels > maxChannels)
        return QStringLiteral("%1 channels, more than %2").arg(channels).arg(maxChannels);
    return QString();
}

int AudioSourceCheck::declaredChannels(const QByteArray &start)
{
    if (start.size() < 12)
        return 0;
    const char *data = start.constData();
    const bool riff = qstrncmp(data, "RIFF", 4) == 0 || qstrncmp(data, "RF64", 4) == 0
                      || qstrncmp(data, "BW64", 4) == 0;
    if (riff && qstrncmp(data + 8, "WAVE", 4) == 0) {
        const qint64 format = findChunk(start, "fmt ", false);
        // findChunk only guarantees the chunk's 8-byte header, so the data read here needs its own
        // bounds check.
        if (format < 0 || format + 4 > start.size())
            return 0;
        // The channel count follows the 16-bit format tag, hence the offset of 2.
        return qFromLittleEndian<quint16>(data + format + 2);
    }
    if (qstrncmp(data, "FORM", 4) == 0
        && (qstrncmp(data + 8, "AIFF", 4) == 0 || qstrncmp(data + 8, "AIFC", 4) == 0)) {
        const qint64 common = findChunk(start, "COMM", true);
        if (common < 0 || common + 2 > start.size())
            return 0;
        return qFromBigEndian<quint16>(data + common);
    }
    // AU has a fixed header with the channel count in its sixth big-endian word; the cap keeps a
    // huge value from turning negative as an int.
    if (qstrncmp(data, ".snd", 4) == 0 && start.size() >= 24)
        return int(qMin<quint32>(be32(data + 20), 0xFFFF));
    return 0;
}
