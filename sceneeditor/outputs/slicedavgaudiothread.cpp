/*
 * Turns an audio file into on/off slices away from the caller: run() fetches one peak per slice,
 * switches() compares them with the highest one, and writeOwner() hands the result to the row.
 * Path and threshold are copied in at construction, so later changes to the audio output don't
 * reach a running sync.
 */
#include "slicedavgaudiothread.h"

#include "audio/audiofileutil.h"

#include <QDebug>

#include <algorithm>

SlicedOutput::AvgAudioThread::AvgAudioThread(SlicedOutput *owner,
                                             const QString &audioPath,
                                             int threshold)
    : AudioSyncThread(owner)
    , m_audioPath(audioPath)
    , m_threshold(threshold)
{}

QVector<int> SlicedOutput::AvgAudioThread::switches(const QVector<float> &values, int threshold)
{
    QVector<int> result;
    if (values.isEmpty())
        return result;
    const float peak = *std::max_element(values.cbegin(), values.cend());
    // Written as a negation so that a NaN peak ends here too, before the division below.
    if (!(peak > 0.0f)) {
        qDebug() << "Sync to audio: the highest peak of the audio is" << peak
                 << "- not above 0, so no slice changed";
        return result;
    }
    result.reserve(values.size());
    // With a highest peak of 0.8 and threshold 50, a slice of 0.5 gives 62.5 and switches on; 0.4
    // gives exactly 50 and stays off.
    for (float value : values)
        result.append(value / peak * 100.0f > float(threshold) ? 1 : 0);
    return result;
}

void SlicedOutput::AvgAudioThread::run()
{
    const QVector<float> values = AudioFileUtil::instance()->getAudioSamples(
            m_audioPath, true, 0, -1, AudioFileUtil::PEAK_SAMPLE);
    const QVector<int> result = switches(values, m_threshold);
    writeOwner([result](Output *owner) {
        auto *sliced = static_cast<SlicedOutput *>(owner);
        // The end of the work is reported also when no slice changed.
        if (!sliced->writeValues(0, result))
            emit sliced->valuesChanged();
    });
}
