#include "audiocacheentry.h"

#include "audiosourcecheck.h"
#include "audiowaveformlog.h"

#include <QAudioBuffer>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMutexLocker>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The duration is the file header's claim: it may reserve room for this much at most, the rest
// grows as it is decoded.
constexpr int reserveLimitMs = 10 * 60 * 1000;

} // namespace

AudioCacheEntry::AudioCacheEntry(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    // Sources come in whatever rate and channel count they have; the decoder may still deliver
    // integers, which the reader converts.
    QAudioFormat format;
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setSampleType(QAudioFormat::Float);
    format.setSampleSize(32);
    m_decoder.setAudioFormat(format);

    connect(&m_decoder, &QAudioDecoder::bufferReady, this, &AudioCacheEntry::readAudioBuffer);
    connect(&m_decoder,
            QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error),
            this,
            &AudioCacheEntry::decodeError);
    connect(&m_decoder, &QAudioDecoder::finished, this, &AudioCacheEntry::decodeFinished);
    connect(&m_decoder, &QAudioDecoder::durationChanged, this, &AudioCacheEntry::onDurationChanged);

    if (path.isEmpty()) {
        m_loaded.store(true, std::memory_order_release);
        return;
    }
    const QString problem = AudioSourceCheck::problem(path);
    if (!problem.isEmpty()) {
        AUDIO_WAVEFORM_LOG() << "AudioCacheEntry: Not decoding " << path << ": " << problem;
        m_failed.store(true, std::memory_order_release);
        // Holders connect after construction.
        QMetaObject::invokeMethod(
                this, [this, problem] { emit decodeFailed(problem); }, Qt::QueuedConnection);
        return;
    }
    // The GStreamer back end cannot open relative paths.
    m_decoder.setSourceFilename(QFileInfo(path).absoluteFilePath());
    m_decoder.start();
}

AudioCacheEntry::~AudioCacheEntry()
{
    m_decoder.stop();
}

QVector<SamplePair> AudioCacheEntry::samples() const
{
    QMutexLocker lock(&m_mutex);
    return m_samples;
}

int AudioCacheEntry::sampleCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_samples.size();
}

void AudioCacheEntry::readAudioBuffer()
{
    while (m_decoder.bufferAvailable()) {
        const QAudioBuffer buffer = m_decoder.read();
        if (!buffer.isValid() || isLoaded() || hasFailed())
            continue;
        m_bufferSeen = true;
        const QAudioFormat format = buffer.format();
        if (!SamplePairReader::canRead(format)) {
            if (!m_unreadableLogged)
                AUDIO_WAVEFORM_LOG() << "AudioCacheEntry: Unreadable sample format in " << m_path;
            m_unreadableLogged = true;
            continue;
        }
        if (format.channelCount() > AudioSourceCheck::maxChannels) {
            AUDIO_WAVEFORM_LOG() << "AudioCacheEntry: Not decoding " << m_path << ": "
                                 << format.channelCount() << " channels";
            m_failed.store(true, std::memory_order_release);
            m_decoder.stop();
            emit decodeFailed(QStringLiteral("%1 channels").arg(format.channelCount()));
            return;
        }
        m_channelCount.store(format.channelCount(), std::memory_order_release);

        QMutexLocker lock(&m_mutex);
        if (m_samples.isEmpty() && duration() > 0) {
            const double pairsPerMs = format.sampleRate()
                                      / double(SamplePairReader::step(format.sampleRate()))
                                      / 1000.0;
            const int claimedMs = std::min(duration(), reserveLimitMs);
            m_samples.reserve(int(std::ceil(claimedMs * pairsPerMs)) + 64);
        }
        const int frames = m_reader.read(buffer, m_samples);
        if (format.sampleRate() > 0)
            m_decodedMs += frames * 1000.0 / format.sampleRate();
    }
}

void AudioCacheEntry::decodeError(QAudioDecoder::Error error)
{
    // Some sources (8-bit WAV) only decode when the decoder is told the whole output format; the
    // rate and channels of the file are not known then, so it is resampled to 48 kHz stereo.
    if (!m_retried && !m_bufferSeen && QFileInfo::exists(m_decoder.sourceFilename())) {
        m_retried = true;
        AUDIO_WAVEFORM_LOG() << "AudioCacheEntry: Decoding " << m_path << " again as 48 kHz stereo";
        QMetaObject::invokeMethod(this,
                                  &AudioCacheEntry::restartAsFloatStereo,
                                  Qt::QueuedConnection);
        return;
    }
    const QMetaObject &meta = QAudioDecoder::staticMetaObject;
    const QMetaEnum errors = meta.enumerator(meta.indexOfEnumerator("Error"));
    AUDIO_WAVEFORM_LOG() << "AudioCacheEntry: Error decoding audio: QAudioDecoder::"
                         << errors.valueToKey(error);
    m_failed.store(true, std::memory_order_release);
    emit decodeFailed(m_decoder.errorString());
}

void AudioCacheEntry::restartAsFloatStereo()
{
    m_decoder.stop();
    QAudioFormat format = m_decoder.audioFormat();
    format.setSampleRate(48000);
    format.setChannelCount(2);
    m_decoder.setAudioFormat(format);
    m_decoder.start();
}

void AudioCacheEntry::decodeFinished()
{
    if (hasFailed())
        return;
    // The decoder forgets the duration after it finishes; keep what it said, or what was decoded.
    // A header that claimed far more than the stream held is not believed.
    const int decodedMs = int(std::min(std::lround(m_decodedMs), long(INT_MAX)));
    if (duration() <= 0 || (decodedMs > 0 && duration() > decodedMs + 1000))
        m_duration.store(decodedMs, std::memory_order_release);
    {
        QMutexLocker lock(&m_mutex);
        m_samples.squeeze();
    }
    m_loaded.store(true, std::memory_order_release);
    emit audioLoaded();
}

void AudioCacheEntry::onDurationChanged(qint64 duration)
{
    if (duration > 0 && !isLoaded())
        m_duration.store(int(duration), std::memory_order_release);
}
