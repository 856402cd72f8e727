#pragma once

#include "samplepair.h"
#include "samplepairreader.h"

#include <QAudioDecoder>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>

// The decoded form of one audio file: about one sample pair per millisecond, decoded once in the
// background. Made and destroyed by AudioCache, which counts its holders.
class AudioCacheEntry : public QObject
{
    Q_OBJECT
public:
    explicit AudioCacheEntry(const QString &path, QObject *parent = nullptr);
    ~AudioCacheEntry() override;

    QString path() const { return m_path; }
    bool isLoaded() const { return m_loaded.load(std::memory_order_acquire); }
    // True once the decoder gave up; the entry then never becomes loaded.
    bool hasFailed() const { return m_failed.load(std::memory_order_acquire); }
    // Milliseconds of the stream, -1 while unknown.
    int duration() const { return m_duration.load(std::memory_order_acquire); }
    // Channels of the decoded stream, 0 before the first buffer.
    int channelCount() const { return m_channelCount.load(std::memory_order_acquire); }
    int refCount() const { return m_refCount.load(std::memory_order_acquire); }
    // A copy that stays valid whatever the decoder does next; safe from any thread.
    QVector<SamplePair> samples() const;
    int sampleCount() const;

signals:
    void audioLoaded();
    // The decoder could not read the file; message is the decoder's explanation.
    void decodeFailed(QString message);

private slots:
    void readAudioBuffer();
    void decodeError(QAudioDecoder::Error error);
    void decodeFinished();
    void onDurationChanged(qint64 duration);
    void restartAsFloatStereo();

private:
    friend class AudioCache;

    QString m_path;
    QAudioDecoder m_decoder{this};
    SamplePairReader m_reader;
    // Guards m_samples: the GUI thread appends while decoding, sync workers and the render thread
    // copy.
    mutable QMutex m_mutex;
    QVector<SamplePair> m_samples;
    // Changed only by AudioCache, under its lock.
    std::atomic<int> m_refCount{0};
    std::atomic<bool> m_loaded{false};
    std::atomic<bool> m_failed{false};
    std::atomic<int> m_duration{-1};
    std::atomic<int> m_channelCount{0};
    double m_decodedMs = 0.0;
    bool m_bufferSeen = false;
    bool m_retried = false;
    bool m_unreadableLogged = false;
};
