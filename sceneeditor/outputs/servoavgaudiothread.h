#pragma once

#include "audiosyncthread.h"
#include "servooutput.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

class QTextStream;

// Servo sync: turns one measured value per selected slice into a position between the servo's
// min and max, with an optional gain above a level and attenuation below it, and writes an account
// of the arithmetic to "syncToAudio.log".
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
                   double ampAtt);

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
};
