/*
 * Measures a stretch of an audio file on a worker thread and turns the samples into servo
 * positions, one per selected slice. run() fetches the samples, asks the servo for its band
 * through readOwner(), scales them in positions(), evens them out in smoothed() and hands the
 * result back through writeOwner(). The settings are copied into members beforehand, so run()
 * touches the servo only inside those two callbacks. A negative preview number writes the slices;
 * any other goes to takeSyncPreview().
 */
#include "servoavgaudiothread.h"

#include "audio/audiofileutil.h"
#include "audio/synclog.h"
#include "slicedoutput.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>

ServoOutput::AvgAudioThread::AvgAudioThread(ServoOutput *owner,
                                            const QString &audioPath,
                                            const QList<int> &selectedIndices,
                                            bool leftChannel,
                                            int sampleType,
                                            double ampLevel,
                                            double ampGain,
                                            double ampAtt,
                                            int attackMs,
                                            int releaseMs,
                                            int previewGeneration)
    : AudioSyncThread(owner)
    , m_audioPath(audioPath)
    , m_selectedIndices(selectedIndices)
    , m_leftChannel(leftChannel)
    , m_sampleType(sampleType)
    , m_ampLevel(ampLevel)
    , m_ampGain(ampGain)
    , m_ampAtt(ampAtt)
    , m_attackMs(std::max(attackMs, 0))
    , m_releaseMs(std::max(releaseMs, 0))
    , m_previewGeneration(previewGeneration)
{}

// level carries over from entry to entry and starts on the first position, so the first entry
// comes out unchanged. Each entry counts as one slice of time, also where the slice numbers skip.
QList<QPair<int, int>> ServoOutput::AvgAudioThread::smoothed(
        const QList<QPair<int, int>> &positions, int attackMs, int releaseMs)
{
    // The part of the remaining distance covered in one slice: with 50 ms slices, 100 ms gives 1 -
    // e^-0.5, about 0.39. A time of 0 would divide by zero, so it is answered with 1, the whole
    // distance.
    const auto share = [](int ms) {
        return ms > 0 ? 1.0 - std::exp(-double(SlicedOutput::sliceLength) / ms) : 1.0;
    };
    const double rise = share(attackMs);
    const double fall = share(releaseMs);
    QList<QPair<int, int>> result;
    double level = positions.isEmpty() ? 0.0 : positions.first().second;
    for (const auto &[slice, position] : positions) {
        // Only the output is rounded. Rounding level itself would stall a slow approach once its
        // step fell below half a unit. With a share of 0.39, going from 0 toward 100 gives 39,
        // then 63.
        level += (position - level) * (position > level ? rise : fall);
        result.append({slice, int(std::lround(level))});
    }
    return result;
}

QList<QPair<int, int>> ServoOutput::AvgAudioThread::positions(const QVector<float> &values,
                                                              const QList<int> &selected,
                                                              int min,
                                                              int max,
                                                              double ampLevel,
                                                              double ampGain,
                                                              double ampAtt,
                                                              QTextStream &log)
{
    QList<QPair<int, int>> written;
    // For an empty vector both iterators are the end and must not be dereferenced; measured guards
    // their use.
    const auto [lowest, highest] = std::minmax_element(values.cbegin(), values.cend());
    const bool measured = !values.isEmpty();
    if (measured) {
        log << "audioMax: " << *highest << '\n';
        log << "audioMin: " << *lowest << '\n';
    } else {
        log << "audioMax: none" << '\n';
        log << "audioMin: none" << '\n';
    }
    log << "servoMax: " << max << '\n';
    log << "servoMin: " << min << '\n';
    log << "Samples after normalization: normalized:with Gains" << '\n';
    if (!measured) {
        log << "No audio samples: no slice changed" << '\n';
        return written;
    }
    const float audioMax = *highest;
    // Negated so that NaN is refused along with 0 and below.
    if (!(audioMax > 0.0f)) {
        log << "audioMax is not above 0: no slice changed" << '\n';
        return written;
    }

    const int first = selected.isEmpty() ? 0 : selected.first();
    const float band = float(qint64(max) - qint64(min));
    for (int s : selected) {
        // Values are found by distance from the first slice, not by place in the list: slices 4, 5
        // and 9 take values 0, 1 and 5. The break relies on ascending slices.
        const qint64 j = qint64(s) - first;
        if (j >= values.size())
            break;
        float v = band * (values[int(j)] / audioMax) + float(min);
        log << v << ' ';
        // The level is compared with the scaled position, not the audio value, and the percentage
        // multiplies that position, so it acts about 0 rather than min: at level 40 with gain 50,
        // 60 becomes 90.
        if (ampGain != 0.0 && v >= ampLevel)
            v = float(double(v) * (1.0 + ampGain / 100.0));
        else if (ampAtt != 0.0 && v < ampLevel)
            v = float(double(v) * (1.0 - ampAtt / 100.0));
        log << v << '\n';
        if (v > float(max))
            v = float(max);
        if (v < float(min) || std::isnan(v))
            v = float(min);
        // float(max) may round beyond the int range; the band itself is exact.
        qint64 position = qint64(v);
        position = std::min<qint64>(position, max);
        position = std::max<qint64>(position, min);
        written.append({s, int(position)});
    }
    return written;
}

void ServoOutput::AvgAudioThread::run()
{
    if (m_selectedIndices.isEmpty())
        return;
    const int first = m_selectedIndices.first();
    const qint64 end = (qint64(m_selectedIndices.last()) + 1) * SlicedOutput::sliceLength;
    const QVector<float> values = AudioFileUtil::instance()->getAudioSamples(
            m_audioPath,
            m_leftChannel,
            first * SlicedOutput::sliceLength,
            int(std::min<qint64>(end, std::numeric_limits<int>::max())),
            AudioFileUtil::SampleType(m_sampleType));

    // Without a log the account goes nowhere, but the sync still runs.
    QFile file;
    // Both targets are declared before the stream so that they outlive it: on the early return
    // below, its destructor still flushes into an open file.
    QString discarded;
    QTextStream log(&discarded);
    if (SyncLog::open(file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        log.setDevice(&file);
    else
        qDebug() << "Sync to audio:" << SyncLog::fileName() << "cannot be written anywhere";
    log << "Type: " << m_sampleType << " Samples:" << '\n';
    for (float value : values)
        log << value << ' ';
    log << '\n';

    int min = 0;
    int max = 0;
    // The band is read after the measuring, so a change made meanwhile counts.
    if (!readOwner([&](Output *owner) {
            const auto *servo = static_cast<ServoOutput *>(owner);
            min = servo->min();
            max = servo->max();
        })) {
        log << "The servo output went away: no slice changed" << '\n';
        return;
    }
    const QList<QPair<int, int>> written = smoothed(
            positions(values, m_selectedIndices, min, max, m_ampLevel, m_ampGain, m_ampAtt, log),
            m_attackMs,
            m_releaseMs);
    log.flush();
    file.close();

    const int generation = m_previewGeneration;
    // Captured by value, so the callback does not depend on this thread object or its locals.
    writeOwner([written, generation](Output *owner) {
        auto *servo = static_cast<ServoOutput *>(owner);
        if (generation >= 0) {
            servo->takeSyncPreview(generation, written);
            return;
        }
        // The end of the work is reported also when no slice changed.
        if (!servo->writeValues(written))
            emit servo->valuesChanged();
    });
}
