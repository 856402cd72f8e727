/*
 * Checks how servo keys become a row of positions and how they are stored as text. A key holds a
 * time in milliseconds, a position and the easing of the segment that starts there. bake applies
 * ease between neighbouring keys and returns one cell per 50 ms, limited to a band; parse and
 * format convert between keys and text.
 */
#include "outputs/servokeys.h"

#include <QtTest>

using Key = ServoKeys::Key;
// Lets a vector of keys travel through QVariant, which the test tables need. It has to stand at
// global scope and before the first use of the type.
Q_DECLARE_METATYPE(QVector<Key>)

// The easings and the baking of keys into slices.
class TestServoKeys : public QObject
{
    Q_OBJECT

private slots:
    void easingEndsAndShape_data()
    {
        QTest::addColumn<int>("easing");
        QTest::addColumn<double>("atQuarter");
        QTest::addColumn<double>("atHalf");
        // With t as the share of the way, the cubic rows follow from t³: ease in gives 0.25³ =
        // 0.015625, ease out 1 - 0.75³ = 0.578125, ease in-out 4 · 0.25³ = 0.0625. Hold stays at 0
        // until the last step.
        QTest::newRow("linear") << int(ServoKeys::Linear) << 0.25 << 0.5;
        QTest::newRow("ease in") << int(ServoKeys::EaseIn) << 0.015625 << 0.125;
        QTest::newRow("ease out") << int(ServoKeys::EaseOut) << 0.578125 << 0.875;
        QTest::newRow("ease in-out") << int(ServoKeys::EaseInOut) << 0.0625 << 0.5;
        // 1 / (1 + e^(-0.5 (2 - 4))) and the middle of the logistic.
        QTest::newRow("s curve") << int(ServoKeys::SCurve) << 1.0 / (1.0 + std::exp(1.0)) << 0.5;
        QTest::newRow("hold") << int(ServoKeys::Hold) << 0.0 << 0.0;
    }
    void easingEndsAndShape()
    {
        QFETCH(int, easing);
        QFETCH(double, atQuarter);
        QFETCH(double, atHalf);
        const auto e = ServoKeys::Easing(easing);
        // Eight steps put step 2 at a quarter and step 4 at half of the way.
        const int steps = 8;
        // The bare logistic would give about 0.12 at step 0 and 0.88 at step 8, so the S curve
        // needs its ends set to exactly 0 and 1. Otherwise a segment would miss its keys.
        QCOMPARE(ServoKeys::ease(e, 0, steps), 0.0);
        QCOMPARE(ServoKeys::ease(e, steps, steps), 1.0);
        QVERIFY(qAbs(ServoKeys::ease(e, 2, steps) - atQuarter) < 1e-9);
        QVERIFY(qAbs(ServoKeys::ease(e, 4, steps) - atHalf) < 1e-9);
        for (int j = 0; j < steps; ++j)
            QVERIFY2(ServoKeys::ease(e, j + 1, steps) >= ServoKeys::ease(e, j, steps),
                     qPrintable(QString::number(j)));
    }

    void bake_data()
    {
        QTest::addColumn<QVector<Key>>("keys");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QVector<int>>("cells");
        QTest::newRow("none") << QVector<Key>{} << -90 << 90 << QVector<int>{};
        // The row starts at the first key's time, not at zero: a single key at 100 ms gives one
        // cell, with no empty cells before it.
        QTest::newRow("one key is one cell")
                << QVector<Key>{{100, 20, ServoKeys::EaseIn}} << -90 << 90 << QVector<int>{20};
        QTest::newRow("linear, ends exact")
                << QVector<Key>{{0, 0, ServoKeys::Linear}, {200, 40, ServoKeys::Linear}} << -90
                << 90 << QVector<int>{0, 10, 20, 30, 40};
        // 60 * (1/64, 1/8, 27/64) rounded.
        QTest::newRow("ease in, downwards")
                << QVector<Key>{{50, 60, ServoKeys::EaseIn}, {250, 0, ServoKeys::Hold}} << -90 << 90
                << QVector<int>{60, 59, 53, 35, 0};
        // The cells at 0, 50 and 100 ms keep 10, and the jump to 50 comes exactly at the second
        // key.
        QTest::newRow("hold until the next key")
                << QVector<Key>{{0, 10, ServoKeys::Hold}, {150, 50, ServoKeys::Linear}} << -90 << 90
                << QVector<int>{10, 10, 10, 50};
        // Halfway through the first segment ease out gives 0.875 · 80 = 70; halfway through the
        // second, linear gives 60. The key at 100 ms belongs to both segments but fills one cell.
        QTest::newRow("two segments, each with its own easing")
                << QVector<Key>{{0, 0, ServoKeys::EaseOut},
                                {100, 80, ServoKeys::Linear},
                                {200, 40, ServoKeys::Linear}}
                << -90 << 90 << QVector<int>{0, 70, 80, 60, 40};
        // The curve runs 0, 20, 40, 60, 80 and only then is cut at 45. Limiting the keys first
        // would flatten the slope and change the middle cells too.
        QTest::newRow("clamped to the band after the curve")
                << QVector<Key>{{0, 0, ServoKeys::Linear}, {200, 80, ServoKeys::Linear}} << -90
                << 45 << QVector<int>{0, 20, 40, 45, 45};
        // The lower limit is applied last and wins: 80 drops to 10 and is then raised to 30.
        QTest::newRow("min above max puts every cell at min")
                << QVector<Key>{{0, 0, ServoKeys::Linear}, {50, 80, ServoKeys::Linear}} << 30 << 10
                << QVector<int>{30, 30};
    }
    void bake()
    {
        QFETCH(QVector<Key>, keys);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QVector<int>, cells);
        QCOMPARE(ServoKeys::bake(keys, min, max), cells);
    }

    void segmentsAreMonotonic()
    {
        for (int easing = ServoKeys::Linear; easing <= ServoKeys::Hold; ++easing) {
            // 1500 ms are 30 steps of 50 ms, hence 31 cells. Both positions lie inside the band,
            // so clamping cannot hide a dip in the curve.
            const QVector<Key> keys{{0, -70, ServoKeys::Easing(easing)},
                                    {1500, 85, ServoKeys::Linear}};
            const QVector<int> cells = ServoKeys::bake(keys, -90, 90);
            QCOMPARE(cells.size(), 31);
            QCOMPARE(cells.first(), -70);
            QCOMPARE(cells.last(), 85);
            for (int i = 0; i + 1 < cells.size(); ++i)
                QVERIFY2(cells.at(i + 1) >= cells.at(i),
                         qPrintable(ServoKeys::easingName(ServoKeys::Easing(easing))));
        }
    }

    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<Key>>("keys");
        QTest::addColumn<QString>("written");
        QTest::newRow("every easing")
                << "0:0:linear,50:-5:in,100:7:out,150:9:inout,200:1:scurve,1500:45:hold,"
                << QVector<Key>{{0, 0, ServoKeys::Linear},
                                {50, -5, ServoKeys::EaseIn},
                                {100, 7, ServoKeys::EaseOut},
                                {150, 9, ServoKeys::EaseInOut},
                                {200, 1, ServoKeys::SCurve},
                                {1500, 45, ServoKeys::Hold}}
                << "0:0:linear,50:-5:in,100:7:out,150:9:inout,200:1:scurve,1500:45:hold,";
        // Times snap down to a multiple of 50: 120 becomes 100, while 40 and 2 both become 0,
        // where the later entry wins. Dropped are a time that is no number, an unknown easing, a
        // negative time and an entry with too few fields.
        QTest::newRow("sorted, snapped, malformed dropped, last of a slice kept")
                << "120:3:linear,x:1:in,40:1:in,2:2:out,10:4:bounce,-50:1:in,1:2,"
                << QVector<Key>{{0, 2, ServoKeys::EaseOut}, {100, 3, ServoKeys::Linear}}
                << "0:2:out,100:3:linear,";
        QTest::newRow("empty") << "" << QVector<Key>{} << "";
    }
    void text()
    {
        QFETCH(QString, text);
        QFETCH(QVector<Key>, keys);
        QFETCH(QString, written);
        QCOMPARE(ServoKeys::parse(text), keys);
        // format gets the expected keys rather than the parsed ones, so a fault in parse cannot
        // affect this check.
        QCOMPARE(ServoKeys::format(keys), written);
    }
};

QTEST_GUILESS_MAIN(TestServoKeys)
#include "tst_servokeys.moc"
