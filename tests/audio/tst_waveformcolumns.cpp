/*
 * Checks how WaveformColumns::compute folds sample pairs into the low and high value of each pixel
 * column. pairsOf builds the input from left values alone, and the table rows fix the window of
 * pairs, the zoom and the width. In these rows a column takes step / timeScale pairs, and the
 * columns end at the first limit met: the end index, the pairs at hand or the width. A second test
 * draws a tone and compares both channels.
 */
#include "audio/waveformcolumns.h"

#include <QtTest>

#include <cmath>

// Lets QVector<Column> travel through the test table; addColumn and QFETCH work only with types
// known to the meta-type system.
Q_DECLARE_METATYPE(WaveformColumns::Column)

namespace {

QVector<SamplePair> pairsOf(const QVector<float> &left)
{
    QVector<SamplePair> pairs;
    // Right is half of left, so a result taken from the wrong channel shows.
    for (float value : left)
        pairs.append(SamplePair{value, value / 2});
    return pairs;
}

} // namespace

// Each pixel column of the waveform holds the least and the greatest value of its pairs.
class TestWaveformColumns : public QObject
{
    Q_OBJECT

private slots:
    void columns_data()
    {
        using Column = WaveformColumns::Column;
        using Columns = QVector<Column>;
        QTest::addColumn<QVector<float>>("left");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("timeScale");
        QTest::addColumn<int>("width");
        QTest::addColumn<Columns>("expected");

        const QVector<float> alternating{1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f};
        QTest::newRow("two pairs a column: the whole band")
                << alternating << 0 << 100 << 1 << 0.5 << 10 << Columns(4, Column{-1.0f, 1.0f});
        // 10 / 5.0 is two pairs a column, so eight pairs fill four columns although end and width
        // would allow more.
        QTest::newRow("resolution 500 at 5 px: ten pairs in two columns")
                << alternating << 0 << 100 << 10 << 5.0 << 10 << Columns(4, Column{-1.0f, 1.0f});
        QTest::newRow("one pair a column: the pair itself")
                << QVector<float>{0.5f, -0.25f} << 0 << 100 << 1 << 1.0 << 10
                << Columns{{0.5f, 0.5f}, {-0.25f, -0.25f}};
        QTest::newRow("three pairs a column, last column cut")
                << QVector<float>{0.1f, 0.3f, -0.2f, 0.0f, 0.4f} << 0 << 100 << 3 << 1.0 << 10
                << Columns{{-0.2f, 0.3f}, {0.0f, 0.4f}};
        // end is exclusive: indexes 1 to 4 are used, and the outer 0.9 and -0.9 must not reach a
        // column.
        QTest::newRow("start and end bound the pairs")
                << QVector<float>{0.9f, 0.1f, 0.2f, -0.3f, 0.4f, -0.9f} << 1 << 5 << 2 << 1.0 << 10
                << Columns{{0.1f, 0.2f}, {-0.3f, 0.4f}};
        QTest::newRow("width bounds the columns")
                << alternating << 0 << 100 << 2 << 1.0 << 3 << Columns(3, Column{-1.0f, 1.0f});
        QTest::newRow("start at end: nothing")
                << alternating << 4 << 4 << 1 << 0.5 << 10 << Columns{};
        QTest::newRow("start beyond the pairs")
                << alternating << 20 << 100 << 1 << 0.5 << 10 << Columns{};
        QTest::newRow("step 0: nothing") << alternating << 0 << 100 << 0 << 0.5 << 10 << Columns{};
    }
    void columns()
    {
        QFETCH(QVector<float>, left);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, step);
        QFETCH(double, timeScale);
        QFETCH(int, width);
        QFETCH(QVector<WaveformColumns::Column>, expected);
        const auto columns
                = WaveformColumns::compute(pairsOf(left), true, start, end, step, timeScale, width);
        // A failed QCOMPARE leaves the function, so the loop never indexes expected beyond its
        // size.
        QCOMPARE(columns.size(), expected.size());
        for (int c = 0; c < columns.size(); ++c) {
            QCOMPARE(columns[c].low, expected[c].low);
            QCOMPARE(columns[c].high, expected[c].high);
        }
    }

    // A 300 Hz tone kept at one pair per millisecond, drawn at 20 pairs a column: every column
    // spans nearly the whole band instead of tracing a slow wave.
    void fastToneFillsEveryColumn()
    {
        QVector<float> tone;
        // At 300 Hz the values repeat every ten pairs and peak at about 0.951, so a column of 10 /
        // 0.5 = 20 pairs clears the 0.9 bound on both sides.
        for (int i = 0; i < 2000; ++i)
            tone.append(float(std::sin(2.0 * M_PI * 300.0 * i / 1000.0)));
        const auto left = WaveformColumns::compute(pairsOf(tone), true, 0, 2000, 10, 0.5, 100);
        const auto right = WaveformColumns::compute(pairsOf(tone), false, 0, 2000, 10, 0.5, 100);
        QCOMPARE(left.size(), 100);
        for (int c = 0; c < left.size(); ++c) {
            QVERIFY2(left[c].low < -0.9f && left[c].high > 0.9f, qPrintable(QString::number(c)));
            QCOMPARE(right[c].high, left[c].high / 2);
        }
    }
};

QTEST_GUILESS_MAIN(TestWaveformColumns)
#include "tst_waveformcolumns.moc"
