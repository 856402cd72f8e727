/*
 * Checks two sides of MotionLimits with tables of positions, one value for each slice: breaks()
 * lists the slices where a motion exceeds the limits, and limited() rewrites the cells from a
 * first to a last index to stay within them. A limit of 0 is switched off. The last test joins the
 * two, as it rewrites a wild motion and expects breaks() to find nothing in the result.
 */
#include "outputs/motionlimits.h"

#include <QtTest>

// Moves beyond a servo's speed and acceleration, and the motion rewritten within them. At 200
// degrees a second a slice may travel 10 degrees; at 2000 a second squared its step may change
// by 5.
class TestMotionLimits : public QObject
{
    Q_OBJECT

private slots:
    void breaks_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("accel");
        QTest::addColumn<QVector<int>>("values");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("no limits") << 0 << 0 << QVector<int>{0, 90, -90} << QList<int>{};
        // One degree over is put down to rounding: the steps of 11 pass at a limit of 10, while
        // the 12 of the next row does not.
        QTest::newRow("steps up to 11 round to 10")
                << 200 << 0 << QVector<int>{0, 10, 11, 22, 22} << QList<int>{};
        // The index is the slice in which the move begins: 0 to 12 starts at 0, and 12 to 0 starts
        // at 2.
        QTest::newRow("12 up, 12 down")
                << 200 << 0 << QVector<int>{0, 12, 12, 0} << QList<int>{0, 2};
        // The steps are 0, 8, 0. The change of 8 is beyond 5 even with rounding, once when
        // starting in slice 1 and once when stopping in slice 2.
        QTest::newRow("a start and a stop too sudden")
                << 0 << 2000 << QVector<int>{0, 0, 8, 8} << QList<int>{1, 2};
        // The steps are 0, 7, 7, 7, so the only change is 7, and it passes.
        QTest::newRow("step changing by 7 is within 5 after rounding")
                << 0 << 2000 << QVector<int>{0, 0, 7, 14, 21} << QList<int>{};
        // The step of 30 in slice 1 is too fast and too sudden at once, but is listed once.
        QTest::newRow("both limits, each mark once")
                << 200 << 2000 << QVector<int>{0, 0, 30, 30} << QList<int>{1, 2};
        // One position has no step, so there is nothing to break.
        QTest::newRow("a single slice") << 200 << 2000 << QVector<int>{45} << QList<int>{};
    }
    void breaks()
    {
        QFETCH(int, speed);
        QFETCH(int, accel);
        QFETCH(QVector<int>, values);
        QFETCH(QList<int>, found);
        QCOMPARE(MotionLimits(speed, accel).breaks(values), found);
    }

    void limited_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("accel");
        QTest::addColumn<QVector<int>>("values");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QVector<int>>("result");
        // Cell 1 keeps its 0 as the start of the ramp, which then climbs by 10 a slice and reaches
        // 50 in cell 6.
        QTest::newRow("speed: a jump becomes a ramp")
                << 200 << 0 << QVector<int>{0, 0, 50, 50, 50, 50, 50, 50} << 1 << 7
                << QVector<int>{0, 0, 10, 20, 30, 40, 50, 50};
        // Three slices allow only 30 degrees, so the ramp gets from 40 to 10 and never to -40.
        // Cell 4 lies outside and keeps its 0.
        QTest::newRow("speed: downwards, cut at the selection's end")
                << 200 << 0 << QVector<int>{40, -40, -40, -40, 0} << 1 << 3
                << QVector<int>{40, 30, 20, 10, 0};
        // The steps are 5, 10, 5, 0, each 5 apart, so the motion arrives at 20 without passing it.
        QTest::newRow("acceleration: speeds up and brakes onto the target")
                << 0 << 2000 << QVector<int>{0, 0, 20, 20, 20, 20, 20} << 1 << 6
                << QVector<int>{0, 0, 5, 15, 20, 20, 20};
        // The jump from 0 to 90 lies before the first cell of the run and is left as it is.
        QTest::newRow("cells outside the run stay")
                << 200 << 0 << QVector<int>{0, 90, 90, 90} << 2 << 3 << QVector<int>{0, 90, 90, 90};
        QTest::newRow("no limits change nothing")
                << 0 << 0 << QVector<int>{0, 90, 0} << 0 << 2 << QVector<int>{0, 90, 0};
    }
    void limited()
    {
        QFETCH(int, speed);
        QFETCH(int, accel);
        QFETCH(QVector<int>, values);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QVector<int>, result);
        const MotionLimits limits(speed, accel);
        const QVector<int> rewritten = limits.limited(values, first, last);
        QCOMPARE(rewritten, result);
    }

    // Whatever the motion asked for, the rewritten run breaks no limit.
    void limitedRowsHaveNoBreaks()
    {
        const QVector<int> wild{0, 90, -90, 45, 45, -30, 90, 90, 0, -90, -90, 10, 80, -80, 0};
        // The pairs cover speed alone, acceleration alone and both together.
        for (const auto &[speed, accel] : {std::pair{120, 0}, {0, 900}, {300, 3000}, {45, 200}}) {
            const MotionLimits limits(speed, accel);
            QVector<int> row = wild;
            // The 200 extra slices at the last position give the slowest pair time to catch up and
            // come to rest before the row ends.
            row.append(QVector<int>(200, row.last()));
            const QVector<int> rewritten = limits.limited(row, 0, row.size() - 1);
            // The first cell is where the servo already stands, so it must not be moved.
            QCOMPARE(rewritten.first(), row.first());
            QCOMPARE(limits.breaks(rewritten), QList<int>{});
        }
    }
};

QTEST_GUILESS_MAIN(TestMotionLimits)
#include "tst_motionlimits.moc"
