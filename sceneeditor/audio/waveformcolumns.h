#pragma once

#include "samplepair.h"

#include <QVector>

// The least and greatest value of one channel in each pixel column of the waveform, from every
// pair the column covers, so that a tone far faster than the columns is drawn as its full band
// rather than as a slow wave made of the few pairs that happen to fall on a column's edge.
class WaveformColumns
{
public:
    struct Column
    {
        float low = 0.0f;
        float high = 0.0f;
        bool operator==(const Column &other) const
        {
            return low == other.low && high == other.high;
        }
    };

    // Pair p lies at x = (p - start) / step * timeScale; column c covers x from c to c + 1. One
    // column for each c from 0 below width that holds a pair before end (and before the end of
    // samples); a column narrower than a pair takes the pair it starts in.
    static QVector<Column> compute(const QVector<SamplePair> &samples,
                                   bool leftChannel,
                                   int start,
                                   int end,
                                   int step,
                                   double timeScale,
                                   int width);
};
