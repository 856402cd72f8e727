#pragma once

#include <QList>
#include <QVector>

// Speed and acceleration limits of a servo over its 50 ms slices. Positions are whole degrees,
// each a rounding of the real motion by up to half a degree: a move breaks a limit only when no
// motion that rounds to these positions keeps it (a step of d degrees is at least d - 1 of real
// travel, a change of step of c at least c - 2).
class MotionLimits
{
public:
    static constexpr double sliceSeconds = 0.05;

    // speed in degrees per second, accel in degrees per second squared; 0 is no limit.
    MotionLimits(int speed, int accel)
        : m_speed(speed)
        , m_accel(accel)
    {}

    bool isSet() const { return m_speed > 0 || m_accel > 0; }
    // Indices i of values where the move from i to i + 1 breaks a limit: faster than the speed,
    // or changing the speed of the move into i by more than the acceleration allows.
    QList<int> breaks(const QVector<int> &values) const;
    // values[first..last] rewritten to follow the original as closely as the limits let a motion
    // starting from values[first - 1] (at rest when first is 0) do; whole degrees.
    QVector<int> limited(const QVector<int> &values, int first, int last) const;

private:
    double maxStep() const { return m_speed * sliceSeconds; }
    double maxStepChange() const { return m_accel * sliceSeconds * sliceSeconds; }

    int m_speed = 0;
    int m_accel = 0;
};
