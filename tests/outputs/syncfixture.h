#pragma once

#include "audio/audiocacheentry.h"
#include "audio/wavfile.h"
#include "fakeaudioplayer.h"
#include "outputs/audiooutput.h"
#include "outputs/audiosyncthread.h"
#include "outputs/slicedoutput.h"
#include "project/timeline.h"

#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QVector>

// Audio whose 50 ms slices each hold one known value: 8 kHz mono, 32-bit float, so every pair of
// a slice carries that value exactly and all three sample types agree on it.
inline bool writeSliceAudio(const QString &path, const QVector<float> &sliceValues)
{
    return WavFile::write(path, 8000, 1, WavFile::Float32, WavFile::blocks({sliceValues}, 400));
}

// Gives the timeline an audio output playing path and waits until the file is decoded.
inline AudioOutput *addDecodedAudio(Timeline &timeline, const QString &path)
{
    auto *audio = new AudioOutput(QStringLiteral("Audio"), 0, nullptr, true, nullptr);
    audio->setPlayer(new FakeAudioPlayer());
    timeline.appendOutput(audio);
    audio->setFile(path);
    if (!audio->cacheEntry()->isLoaded()) {
        QSignalSpy loaded(audio->cacheEntry(), &AudioCacheEntry::audioLoaded);
        loaded.wait(10000);
    }
    return audio->cacheEntry()->isLoaded() ? audio : nullptr;
}

inline QList<int> valuesOf(const SlicedOutput &output)
{
    QList<int> values;
    for (qint16 value : output.row().values())
        values.append(value);
    return values;
}

inline QList<int> repeated(int value, int count)
{
    return QVector<int>(count, value).toList();
}

// Every worker has run and been cleaned up.
inline bool workersDone()
{
    return QTest::qWaitFor([] { return AudioSyncThread::liveCount() == 0; }, 10000);
}
