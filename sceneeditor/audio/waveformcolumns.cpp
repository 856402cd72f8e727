/*
 * Reduces the visible samples of one channel to a lowest and highest value per pixel column, so
 * short peaks survive when many pairs share a pixel.
 */
#include "waveformcolumns.h"

#include <algorithm>
#include <cmath>

QVector<WaveformColumns::Column> WaveformColumns::compute(const QVector<SamplePair> &samples,
                                                          bool leftChannel,
                                                          int start,
                                                          int end,
                                                          int step,
                                                          double timeScale,
                                                          int width)
{
    QVector<Column> columns;
    const qint64 last = std::min<qint64>(samples.size(), end);
    // Written as a negated comparison so that a NaN scale is rejected too.
    if (step < 1 || !(timeScale > 0.0) || width <= 0 || start >= last)
        return columns;
    const double pairsPerColumn = step / timeScale;
    columns.reserve(width);
    for (int c = 0; c < width; ++c) {
        // Both edges come from the column number, so rounding doesn't build up: at 1.5 pairs per
        // column the ranges are 0-1, 1-3 and 3-4, end excluded.
        qint64 from = start + qint64(std::floor(c * pairsPerColumn));
        qint64 to = start + qint64(std::floor((c + 1) * pairsPerColumn));
        // Below one pair per column both edges can coincide; this keeps one pair in the range.
        to = std::max(to, from + 1);
        from = std::max<qint64>(from, 0);
        to = std::min(to, last);
        if (from >= last)
            break;
        if (from >= to)
            continue;
        Column column;
        column.low = column.high = leftChannel ? samples[int(from)].left : samples[int(from)].right;
        for (qint64 p = from + 1; p < to; ++p) {
            const float value = leftChannel ? samples[int(p)].left : samples[int(p)].right;
            column.low = std::min(column.low, value);
            column.high = std::max(column.high, value);
        }
        columns.append(column);
    }
    return columns;
}
