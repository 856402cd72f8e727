#pragma once

#include "project/showlimits.h"
#include "samplepair.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVector>

// The audio files the project uses: how often each is used and their total size, which the audio
// outputs compare with the controller's space. Also measures decoded audio per 50 ms slice for
// sync to audio.
class AudioFileUtil : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int totalSize READ totalSize NOTIFY totalSizeChanged)

public:
    // Fixed to int: sync workers pass any number, which reads as a signed average. PEAK_SAMPLE is
    // the loudness of a group: its greatest magnitude, whichever the sign.
    enum SampleType : int {
        LAST_SAMPLE = 0,
        MAX_SAMPLE = 1,
        SIGNED_AVG_SAMPLE = 2,
        PEAK_SAMPLE = 3
    };
    Q_ENUM(SampleType)

    // Pairs per group: one 50 ms slice.
    static constexpr int groupSize = ShowLimits::SliceMs;

    static AudioFileUtil *instance();

    int totalSize() const;
    int useCount(const QString &path) const { return m_useCounts.value(path); }

    Q_INVOKABLE int getFileSize(QString path);
    Q_INVOKABLE QString getLocalFile(QUrl path);
    Q_INVOKABLE void addFile(QString path);
    Q_INVOKABLE void removeFile(QString path);
    Q_INVOKABLE void clear();

    // One value per group of 50 pairs starting at start, while the group starts before end (-1:
    // the end of the file), from the left or right channel; rewrites "syncToAudio.log" (SyncLog)
    // with the first pair of each group, and measures also when no log can be written. Empty while
    // the file is still decoding. Safe on a worker thread.
    QVector<float> getAudioSamples(
            QString path, bool leftChannel, int start, int end, SampleType type);
    // The value of the group of pairs that starts at first, cut at the end of samples.
    static float groupValue(const QVector<SamplePair> &samples,
                            int first,
                            bool leftChannel,
                            SampleType type);

signals:
    void totalSizeChanged(int totalSize);
    void audioFilesChanged();

public slots:
    void onAudioFilesChanged();

private:
    AudioFileUtil();
    static int sizeOf(const QString &path);
    void changeTotal(qint64 delta);

    // Kept wide so that many or huge files cannot overflow; reported clamped to int.
    qint64 m_totalSize = 0;
    QMap<QString, int> m_useCounts;
};
