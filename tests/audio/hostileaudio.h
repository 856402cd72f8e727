#pragma once

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <sys/stat.h>

// Audio files as a hostile user hands them over, made by the test.
namespace HostileAudio {

// MPEG-1 Layer III at 128 kbit/s, 44.1 kHz stereo: `frames` silent frames of 26 ms, the first
// a Xing header that claims `claimedFrames` (11 400 000 are 83 hours).
inline bool writeLyingMp3(const QString &path, int frames, quint32 claimedFrames)
{
    constexpr int frameBytes = 417;
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        QByteArray frame(frameBytes, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        if (i == 0) {
            // After the 4-byte header and 32 bytes of stereo side information.
            char word[4];
            frame.replace(36, 4, "Xing");
            qToBigEndian<quint32>(1, word); // the frame count field is present
            frame.replace(40, 4, QByteArray(word, 4));
            qToBigEndian<quint32>(claimedFrames, word);
            frame.replace(44, 4, QByteArray(word, 4));
        }
        data += frame;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline bool makeFifo(const QString &path)
{
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace HostileAudio
