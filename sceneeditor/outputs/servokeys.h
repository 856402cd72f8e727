#pragma once

#include <QString>
#include <QStringRef>
#include <QVector>

// The keyframes of a servo track and the curve they make. A key is a time on the slice grid, an
// angle, and the easing of the segment that starts at it. The slices between the first and the
// last key are baked from the curve; the slices stay what the controller plays.
class ServoKeys
{
public:
    enum Easing { Linear, EaseIn, EaseOut, EaseInOut, SCurve, Hold };

    struct Key
    {
        int timeMs = 0;
        int angle = 0;
        Easing easing = Linear;
        bool operator==(const Key &other) const
        {
            return timeMs == other.timeMs && angle == other.angle && easing == other.easing;
        }
    };

    static constexpr int sliceLength = 50;

    // Progress in [0, 1] of a segment of slices steps at step j (0 <= j <= steps); exact at both
    // ends and never decreasing.
    static double ease(Easing easing, int j, int steps);
    static QString easingName(Easing easing);
    // -1 for a name no easing has.
    static int easingFromName(const QStringRef &name);

    // "time:angle:easing," for every key, in time order.
    static QString format(const QVector<Key> &keys);
    // Keys of text in time order; malformed entries and repeated times are dropped.
    static QVector<Key> parse(const QString &text);

    // The slices [first slice of the first key, last slice of the last key] from the curve,
    // each clamped to [min, max]; empty with fewer than one key.
    static QVector<int> bake(const QVector<Key> &keys, int min, int max);
    static int sliceOf(const Key &key) { return key.timeMs / sliceLength; }
    // Sorted by time; a later key of the same slice replaces an earlier one.
    static QVector<Key> normalized(QVector<Key> keys);
};
