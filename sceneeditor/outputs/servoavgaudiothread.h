#pragma once

#include "audiosyncthread.h"
#include "servooutput.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

class QTextStream;

// Servo sync: turns one measured value per selected slice into a position between the servo's
// min and max, with an optional gain above a level and attenuation below it, smoothed with an
// attack and a release, and writes an account of the arithmetic to "syncToAudio.log" where it can.
// A preview hands the positions to the servo to show instead of writing them.
class ServoOutput::AvgAudioThread : public AudioSyncThread
{
public:
    AvgAudioThread(ServoOutput *owner,
                   const QString &audioPath,
                   const QList<int> &selectedIndices,
                   bool leftChannel,
                   int sampleType,
                   double ampLevel,
                   double ampGain,
                   double ampAtt,
                   int attackMs = 0,
                   int releaseMs = 0,
                   int previewGeneration = -1);

    // The position of every selected slice that has a value; values[j] belongs to slice
    // selected.first() + j. Appends the lines from "audioMax: " on to log. None when the greatest
    // value is not above 0, which would scale by nothing or turn the band upside down.
    static QList<QPair<int, int>> positions(const QVector<float> &values,
                                            const QList<int> &selected,
                                            int min,
                                            int max,
                                            double ampLevel,
                                            double ampGain,
                                            double ampAtt,
                                            QTextStream &log);

    // The positions followed as a jaw follows a voice: rising by 1 - e^(-50 / attackMs) of the
    // way to each louder position a slice, falling by 1 - e^(-50 / releaseMs) to each quieter
    // one; 0 ms follows at once.
    static QList<QPair<int, int>> smoothed(const QList<QPair<int, int>> &positions,
                                           int attackMs,
                                           int releaseMs);

protected:
    void run() override;

private:
    QString m_audioPath;
    QList<int> m_selectedIndices;
    bool m_leftChannel = true;
    int m_sampleType = 0;
    double m_ampLevel = 0.0;
    double m_ampGain = 0.0;
    double m_ampAtt = 0.0;
    int m_attackMs = 0;
    int m_releaseMs = 0;
    // -1 writes the slices; otherwise the preview asked for under this number.
    int m_previewGeneration = -1;
};
