#pragma once

#include "audiosyncthread.h"
#include "slicedoutput.h"

#include <QString>
#include <QVector>

// Sliced sync: switches each slice on when the audio's peak in it exceeds a percentage of the
// file's highest peak.
class SlicedOutput::AvgAudioThread : public AudioSyncThread
{
public:
    AvgAudioThread(SlicedOutput *owner, const QString &audioPath, int threshold);

    // 1 or 0 for slice j from values[j], the signed peaks of the slices. None when the highest
    // peak is not above 0: no slice could be compared with it.
    static QVector<int> switches(const QVector<float> &values, int threshold);

protected:
    void run() override;

private:
    QString m_audioPath;
    int m_threshold = 0;
};
