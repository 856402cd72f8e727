#include "audiowaveform.h"

#include "audiocache.h"
#include "audiocacheentry.h"
#include "waveformcolumns.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

AudioWaveform::AudioWaveform(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{}

AudioWaveform::~AudioWaveform()
{
    if (m_cacheEntry)
        AudioCache::instance()->releaseEntry(m_cacheEntry);
}

QString AudioWaveform::audioPath() const
{
    return m_cacheEntry ? m_cacheEntry->path() : QString();
}

void AudioWaveform::setAudioPath(const QString &path)
{
    AudioCache *cache = AudioCache::instance();
    // The new reference is taken before the old one is given back, so that the same path again
    // keeps its decoded samples instead of decoding the file anew.
    AudioCacheEntry *entry = cache->getEntry(path);
    if (m_cacheEntry) {
        disconnect(m_cacheEntry, nullptr, this, nullptr);
        cache->releaseEntry(m_cacheEntry);
    }
    m_cacheEntry = entry;
    if (entry && !entry->isLoaded())
        connect(entry, &AudioCacheEntry::audioLoaded, this, &AudioWaveform::onAudioLoaded);
    // Also while the new file decodes: the old drawing must not stay.
    update();
}

void AudioWaveform::setTimeScale(double timeScale)
{
    const double stored = (timeScale == 0.0 || !std::isfinite(timeScale)) ? 1.0 : timeScale;
    if (stored == m_timeScale)
        return;
    m_timeScale = stored;
    update();
}

void AudioWaveform::setResolution(int resolution)
{
    if (resolution == m_resolution)
        return;
    m_resolution = resolution;
    update();
}

void AudioWaveform::setStartTime(int startTime)
{
    m_startTime = startTime;
    emit startTimeChanged();
    update();
}

void AudioWaveform::setEndTime(int endTime)
{
    m_endTime = endTime;
    emit endTimeChanged();
    update();
}

void AudioWaveform::setLeftColor(const QColor &color)
{
    m_leftColor = color;
    emit leftColorChanged(m_leftColor);
    update();
}

void AudioWaveform::setRightColor(const QColor &color)
{
    m_rightColor = color;
    emit rightColorChanged(m_rightColor);
    update();
}

void AudioWaveform::onAudioLoaded()
{
    update();
}

void AudioWaveform::paint(QPainter *painter)
{
    painter->eraseRect(contentsBoundingRect());
    if (!m_cacheEntry || !m_cacheEntry->isLoaded() || width() <= 0 || height() <= 0)
        return;

    const QVector<SamplePair> samples = m_cacheEntry->samples();
    const bool stereo = m_cacheEntry->channelCount() == 2;
    const double h = height();
    const int a = int(h * 0.5);
    const int b = stereo ? int(h * 0.25) : int(h * 0.5);

    // Resolutions finer than one pair per point still draw every pair.
    const int step = qMax(1, m_resolution / ShowLimits::SliceMs);
    if (step > m_timeScale) {
        // More than one pair per pixel column: each column shows its whole band.
        const int columns = int(std::ceil(width()));
        painter->setRenderHint(QPainter::Antialiasing, false);
        const auto drawBands = [&](bool leftChannel, int centre, const QColor &color) {
            painter->setPen(QPen(color, 1));
            const auto bands = WaveformColumns::compute(samples,
                                                        leftChannel,
                                                        m_startTime,
                                                        m_endTime,
                                                        step,
                                                        m_timeScale,
                                                        columns);
            for (int c = 0; c < bands.size(); ++c) {
                const double x = c + 0.5;
                const double top = centre + b * bands[c].low;
                const double bottom = centre + b * bands[c].high;
                // A flat column still shows as a dot.
                painter->drawLine(QPointF(x, top), QPointF(x, std::max(bottom, top + 1.0)));
            }
        };
        drawBands(true, b, m_leftColor);
        if (stereo)
            drawBands(false, a + b, m_rightColor);
        return;
    }

    // A pixel column or more per pair: a line through every pair.
    QPainterPath left(QPointF(0, b));
    QPainterPath right(QPointF(0, a + b));
    const int last = qMin(samples.size(), m_endTime);
    const double pixelsPerPair = m_timeScale / step;
    const double visibleRight = width() + std::fabs(pixelsPerPair);
    for (qint64 i = m_startTime; i < last; ++i) {
        const double x = double(i - m_startTime) * pixelsPerPair;
        if (i >= 0) {
            const SamplePair &pair = samples[int(i)];
            left.lineTo(x, b + b * pair.left);
            if (stereo)
                right.lineTo(x, a + b + b * pair.right);
        }
        // Points beyond the right edge are never seen.
        if (x > visibleRight)
            break;
    }

    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(m_leftColor));
    painter->drawPath(left);
    if (stereo) {
        painter->setPen(QPen(m_rightColor));
        painter->drawPath(right);
    }
}
