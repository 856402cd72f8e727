/*
 * Keeps a use count per audio path and a running byte total that changes only when a path gains
 * its first use or loses its last. Each such change, and a full clear, emits the clamped total and
 * then audioFilesChanged, whose own slot marks the project's audio dirty. Measuring is separate
 * from that bookkeeping: getAudioSamples borrows a cache entry, copies its decoded pairs, reduces
 * them group by group through groupValue and gives the entry back.
 */
#include "audiofileutil.h"

#include "audiocache.h"
#include "audiocacheentry.h"
#include "audiowaveformlog.h"
#include "project/project.h"
#include "synclog.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>
#include <limits>

AudioFileUtil *AudioFileUtil::instance()
{
    static AudioFileUtil *util = new AudioFileUtil();
    return util;
}

AudioFileUtil::AudioFileUtil()
{
    // Connected to its own signal, so whatever emits audioFilesChanged also marks the project
    // dirty.
    connect(this, &AudioFileUtil::audioFilesChanged, this, &AudioFileUtil::onAudioFilesChanged);
}

int AudioFileUtil::totalSize() const
{
    return int(qMin<qint64>(m_totalSize, std::numeric_limits<int>::max()));
}

int AudioFileUtil::sizeOf(const QString &path)
{
    // A file beyond 2 GiB must still count as too large, never wrap around.
    return int(qMin<qint64>(QFileInfo(path).size(), std::numeric_limits<int>::max()));
}

void AudioFileUtil::changeTotal(qint64 delta)
{
    // removeFile measures the file again, so a file that grew since it was added would subtract
    // more than was added: a total of 10 less 12 stays 0.
    m_totalSize = qMax<qint64>(0, m_totalSize + delta);
    emit totalSizeChanged(totalSize());
    emit audioFilesChanged();
}

int AudioFileUtil::getFileSize(QString path)
{
    return sizeOf(path);
}

QString AudioFileUtil::getLocalFile(QUrl path)
{
    return path.toLocalFile();
}

void AudioFileUtil::addFile(QString path)
{
    // operator[] inserts 0 for an unknown path, so the first use raises the count to exactly 1;
    // later uses leave the total alone.
    int &count = m_useCounts[path];
    if (++count != 1)
        return;
    // QFileInfo reports 0 for a missing file, so such a path is counted as used but changes no
    // total and emits nothing.
    const int size = sizeOf(path);
    if (size > 0)
        changeTotal(size);
}

void AudioFileUtil::removeFile(QString path)
{
    AUDIO_WAVEFORM_LOG() << "Removing audio " << path;
    auto it = m_useCounts.find(path);
    // A use given back twice must not push the count below 0, or the next addFile would never
    // count the file again.
    if (it == m_useCounts.end() || it.value() <= 0)
        return;
    if (--it.value() != 0)
        return;
    AUDIO_WAVEFORM_LOG() << "\tLast instance! Removing instance";
    const int size = sizeOf(path);
    if (size > 0)
        changeTotal(-qint64(size));
}

void AudioFileUtil::clear()
{
    m_totalSize = 0;
    m_useCounts.clear();
    emit totalSizeChanged(0);
    emit audioFilesChanged();
}

void AudioFileUtil::onAudioFilesChanged()
{
    Project::instance()->setAudioDirty(true);
}

float AudioFileUtil::groupValue(const QVector<SamplePair> &samples,
                                int first,
                                bool leftChannel,
                                SampleType type)
{
    // Inclusive index of the group's last pair. With 120 pairs and groups of 50, a group starting
    // at 100 ends at 119; a start at or past the end gives last < first and the value 0.
    const int last = qMin(first + groupSize, samples.size()) - 1;
    const auto value = [&](int i) {
        return leftChannel ? samples[i].left : samples[i].right;
    };
    if (first < 0 || last < first)
        return 0.0f;

    switch (type) {
    case LAST_SAMPLE:
        return value(last);
    case PEAK_SAMPLE: {
        float peak = 0.0f;
        for (int i = first; i <= last; ++i)
            peak = qMax(peak, std::fabs(value(i)));
        return peak;
    }
    // Returns the extreme with its sign, where PEAK_SAMPLE drops it: 0.3 and -0.5 give -0.5 here
    // and 0.5 there. On a tie the positive value wins.
    case MAX_SAMPLE: {
        float max = 0.0f;
        float min = 0.0f;
        for (int i = first; i <= last; ++i) {
            max = qMax(max, value(i));
            min = qMin(min, value(i));
        }
        return std::fabs(min) > std::fabs(max) ? min : max;
    }
    // Averages only the side with the larger sum, so opposite signs don't cancel: 0.2, 0.2 and
    // -0.6 sum to 0.4 and -0.6, giving -0.6. Zeros count as positive and pull that average down.
    // The negative branch needs a non-zero negative sum, so its count is at least 1.
    default: {
        float positiveSum = 0.0f;
        float negativeSum = 0.0f;
        int positiveCount = 0;
        int negativeCount = 0;
        for (int i = first; i <= last; ++i) {
            if (value(i) >= 0.0f) {
                positiveSum += value(i);
                ++positiveCount;
            } else {
                negativeSum += value(i);
                ++negativeCount;
            }
        }
        if (std::fabs(negativeSum) > positiveSum)
            return negativeSum / negativeCount;
        return positiveCount > 0 ? positiveSum / positiveCount : 0.0f;
    }
    }
}

QVector<float> AudioFileUtil::getAudioSamples(
        QString path, bool leftChannel, int start, int end, SampleType type)
{
    AudioCache *cache = AudioCache::instance();
    // A worker cannot start a decoder; a file nobody holds would only decode after this call.
    AudioCacheEntry *entry = cache->isCacheThread() ? cache->getEntry(path)
                                                    : cache->shareEntry(path);
    AUDIO_WAVEFORM_LOG() << "Get Audio Samples- Type: " << int(type);

    QVector<float> result;
    QFile file;
    const bool logged = SyncLog::open(file,
                                      QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    if (!logged)
        qDebug() << "Sync to audio:" << SyncLog::fileName() << "cannot be written anywhere";
    QTextStream log(&file);
    if (logged)
        log << "All audio Samples" << '\n';

    if (entry && entry->isLoaded()) {
        // Our own copy: the entry may be shared with the GUI thread while we read.
        const QVector<SamplePair> samples = entry->samples();
        if (end == -1)
            end = samples.size();
        // end limits where a group starts, not where it stops: start 120 and end 200 give groups
        // at 120 and 170, the second reading up to pair 219.
        for (int g = qMax(0, start); g < samples.size() && g < end; g += groupSize) {
            if (logged)
                log << samples[g].left << ' ' << samples[g].right << '\n';
            result.append(groupValue(samples, g, leftChannel, type));
        }
        if (logged)
            log << '\n';
    }
    if (logged) {
        // The stream buffers its text, so it has to be flushed while the file is still open.
        log.flush();
        file.close();
    }

    // Balances the reference taken at the top, and must run also when the entry was not loaded.
    if (entry)
        cache->releaseEntry(entry);
    return result;
}
