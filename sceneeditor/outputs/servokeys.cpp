/*
 * Converts servo keys to and from text and bakes them into one position per slice, without keeping
 * any state. parse() ends in normalized(), which sets up what bake() relies on: ascending keys, at
 * most one per slice. bake() walks neighbouring pairs and asks ease() how far each slice has come
 * between the two angles. format() writes the keys in the order it is given.
 */
#include "servokeys.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Indexed by the Easing value, so the order must follow the enum. The names are also the stored
// form: after renaming one, parse() drops the entries that use the old name.
const char *const easingNames[] = {"linear", "in", "out", "inout", "scurve", "hold"};

} // namespace

double ServoKeys::ease(Easing easing, int j, int steps)
{
    // Tested first, so a segment of no steps never divides by zero. These two tests also make the
    // S curve exact at its ends, which its formula only approaches.
    if (steps <= 0 || j >= steps)
        return 1.0;
    if (j <= 0)
        return 0.0;
    const double t = double(j) / steps;
    switch (easing) {
    case Linear:
        return t;
    case EaseIn:
        return t * t * t;
    case EaseOut:
        return 1.0 - std::pow(1.0 - t, 3.0);
    case EaseInOut:
        return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
    // With 20 steps, step 1 gives about 0.011; with 4 steps it already gives about 0.38.
    case SCurve:
        // The logistic of the track's S Curve command: its steepness is per slice, so a long
        // segment has flat shoulders and a short one is nearly linear.
        return 1.0 / (1.0 + std::exp(-0.5 * (j - steps / 2.0)));
    case Hold:
        return 0.0;
    }
    return t;
}

QString ServoKeys::easingName(Easing easing)
{
    return QString::fromLatin1(easingNames[int(easing)]);
}

int ServoKeys::easingFromName(const QStringRef &name)
{
    for (int i = 0; i <= int(Hold); ++i) {
        if (name == QLatin1String(easingNames[i]))
            return i;
    }
    return -1;
}

QString ServoKeys::format(const QVector<Key> &keys)
{
    QString text;
    for (const Key &key : keys) {
        text += QString::number(key.timeMs) + QLatin1Char(':') + QString::number(key.angle)
                + QLatin1Char(':') + easingName(key.easing) + QLatin1Char(',');
    }
    return text;
}

QVector<ServoKeys::Key> ServoKeys::parse(const QString &text)
{
    QVector<Key> keys;
    const QVector<QStringRef> entries = QStringRef(&text).split(QLatin1Char(','),
                                                                Qt::SkipEmptyParts);
    for (const QStringRef &entry : entries) {
        const QVector<QStringRef> fields = entry.trimmed().split(QLatin1Char(':'));
        if (fields.size() != 3)
            continue;
        bool timeOk = false;
        bool angleOk = false;
        const int time = fields.at(0).toInt(&timeOk);
        const int angle = fields.at(1).toInt(&angleOk);
        const int easing = easingFromName(fields.at(2));
        if (!timeOk || !angleOk || easing < 0 || time < 0)
            continue;
        // Rounds down to the slice grid: 1270 becomes 1250.
        keys.append({time - time % sliceLength, angle, Easing(easing)});
    }
    return normalized(keys);
}

QVector<ServoKeys::Key> ServoKeys::normalized(QVector<Key> keys)
{
    // The sort must be stable: among keys of one slice the last given has to stay last, as the
    // loop below keeps that one.
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return sliceOf(a) < sliceOf(b);
    });
    QVector<Key> unique;
    for (const Key &key : qAsConst(keys)) {
        if (!unique.isEmpty() && sliceOf(unique.last()) == sliceOf(key))
            unique.last() = key;
        else
            unique.append(key);
    }
    return unique;
}

QVector<int> ServoKeys::bake(const QVector<Key> &keys, int min, int max)
{
    QVector<int> cells;
    if (keys.isEmpty())
        return cells;
    const auto clamp = [&](double value) {
        // Clamped to the band after the curve: a narrower band flattens the curve where it
        // leaves the band, as it does with cells written by hand.
        const double bounded = std::max<double>(min, std::min<double>(max, std::round(value)));
        return int(bounded);
    };
    const int first = sliceOf(keys.first());
    cells.reserve(sliceOf(keys.last()) - first + 1);
    for (int k = 0; k + 1 < keys.size(); ++k) {
        const Key &from = keys.at(k);
        const Key &to = keys.at(k + 1);
        const int steps = sliceOf(to) - sliceOf(from);
        const double span = double(to.angle) - double(from.angle);
        // The end slice is left to the next segment or the final append, so none is written twice.
        // Linear keys at slices 2 and 5 with angles 0 and 90 give 0, 30, 60, then 90.
        for (int j = 0; j < steps; ++j)
            cells.append(clamp(from.angle + span * ease(from.easing, j, steps)));
    }
    cells.append(clamp(keys.last().angle));
    return cells;
}
