#include "motionlimits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

QList<int> MotionLimits::breaks(const QVector<int> &values) const
{
    QList<int> found;
    // A hair of slack: maxStep() is a product of decimals.
    constexpr double slack = 1e-9;
    for (int i = 0; i + 1 < values.size(); ++i) {
        const qint64 step = qint64(values.at(i + 1)) - values.at(i);
        bool broken = m_speed > 0 && double(std::llabs(step) - 1) > maxStep() + slack;
        if (!broken && m_accel > 0 && i > 0) {
            const qint64 change = step - (qint64(values.at(i)) - values.at(i - 1));
            broken = double(std::llabs(change) - 2) > maxStepChange() + slack;
        }
        if (broken)
            found.append(i);
    }
    return found;
}

QVector<int> MotionLimits::limited(const QVector<int> &values, int first, int last) const
{
    QVector<int> result = values;
    first = std::max(first, 0);
    last = std::min(last, int(values.size()) - 1);
    if (first > last || !isSet())
        return result;
    const double stepCap = m_speed > 0 ? maxStep() : std::numeric_limits<double>::infinity();
    const double changeCap = m_accel > 0 ? maxStepChange()
                                         : std::numeric_limits<double>::infinity();
    // The real motion: where it is and its step per slice.
    double x = first > 0 ? values.at(first - 1) : values.at(first);
    double v = first > 1 ? double(values.at(first - 1)) - values.at(first - 2) : 0.0;
    const int start = first > 0 ? first : first + 1;
    for (int i = start; i <= last; ++i) {
        const double target = values.at(i);
        const double distance = target - x;
        double wanted = distance;
        if (m_accel > 0) {
            // No faster than it can still brake to the target: steps that shrink by changeCap
            // a slice from changeCap * n cover changeCap * n (n + 1) / 2.
            const double n = std::floor(
                    (std::sqrt(1.0 + 8.0 * std::abs(distance) / changeCap) - 1.0) / 2.0);
            const double brake = std::max(changeCap * n, std::min(std::abs(distance), changeCap));
            wanted = std::copysign(std::min(std::abs(distance), brake), distance);
        }
        double step = std::clamp(wanted, v - changeCap, v + changeCap);
        step = std::clamp(step, -stepCap, stepCap);
        x += step;
        v = step;
        result[i] = int(std::lround(x));
    }
    return result;
}
