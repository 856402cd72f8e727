/*
 * Tests the compact storage behind a sliced row: values held in 16 bits and a selection held as
 * bits in words of 64. The cases sit where such storage goes wrong, at the ends of the 16-bit
 * range, on both sides of a word edge, and where a row is cut and grown again. The setters'
 * results matter throughout, as they say whether the stored state changed.
 */
#include "outputs/slicerow.h"

#include <QtTest>

namespace {

QList<int> selectedOf(const SliceRow &row)
{
    QList<int> indices;
    // nextSelected gives the first selected index at or after its argument, or -1. Going on from i
    // + 1 is what moves the loop past the index just found.
    for (int i = row.nextSelected(0); i >= 0; i = row.nextSelected(i + 1))
        indices.append(i);
    return indices;
}

} // namespace

class TestSliceRow : public QObject
{
    Q_OBJECT

private slots:
    void valuesSaturateAtSixteenBits_data()
    {
        QTest::addColumn<qint64>("given");
        QTest::addColumn<int>("stored");
        QTest::newRow("ordinary") << qint64(-180) << -180;
        QTest::newRow("highest") << qint64(32767) << 32767;
        QTest::newRow("one above") << qint64(32768) << 32767;
        // Cut to its low 16 bits, 65536 would be 0 and turn the slice off; saturating keeps it on.
        QTest::newRow("a wrap to 0 stays on") << qint64(65536) << 32767;
        QTest::newRow("lowest") << qint64(-32768) << -32768;
        QTest::newRow("one below") << qint64(-32769) << -32768;
        // Widened before the multiplication, so the product does not overflow an int.
        QTest::newRow("far beyond int") << qint64(INT_MAX) * 4 << 32767;
        QTest::newRow("int max") << qint64(INT_MAX) << 32767;
        QTest::newRow("int min") << qint64(INT_MIN) << -32768;
    }
    void valuesSaturateAtSixteenBits()
    {
        QFETCH(qint64, given);
        QFETCH(int, stored);
        SliceRow row;
        // append is given an int, so the wide number is first clamped to that range. This does not
        // alter the expectation, since the clamped number still saturates to the same end.
        row.append(int(std::clamp<qint64>(given, INT_MIN, INT_MAX)), false);
        QCOMPARE(row.value(0), stored);
        row.append(0, false);
        // The new slice holds 0, so the write counts as a change exactly when the stored number is
        // not 0.
        QVERIFY(row.setValue(1, given) == (stored != 0));
        QCOMPARE(row.value(1), stored);
        // Storing what it holds again changes nothing.
        QVERIFY(!row.setValue(1, given));
    }

    void selectionBitsAtWordEdges_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("selected");
        // Slices 0 and 63 are the lowest and highest bit of one full word.
        QTest::newRow("first and last of a word") << 64 << QList<int>{0, 63};
        QTest::newRow("either side of a word edge") << 130 << QList<int>{63, 64, 127, 128, 129};
        // The 65th slice is alone in the second word.
        QTest::newRow("one past a word") << 65 << QList<int>{64};
        QTest::newRow("none") << 200 << QList<int>{};
    }
    void selectionBitsAtWordEdges()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, selected);
        SliceRow row;
        // Each slice holds its own index as value, so a value stored in the wrong place shows.
        for (int i = 0; i < size; ++i)
            row.append(i, selected.contains(i));
        QCOMPARE(selectedOf(row), selected);
        for (int i = 0; i < size; ++i) {
            QCOMPARE(row.selected(i), selected.contains(i));
            QCOMPARE(row.value(i), i);
        }
        QCOMPARE(row.nextSelected(size), -1);
        // A negative start searches from slice 0.
        QCOMPARE(row.nextSelected(-5), selected.isEmpty() ? -1 : selected.first());
        for (int i : selected) {
            QVERIFY(row.setSelected(i, false));
            // Clearing a bit that is already clear reports no change.
            QVERIFY(!row.setSelected(i, false));
        }
        QCOMPARE(selectedOf(row), QList<int>{});
    }

    void shorterAndLongerAgain_data()
    {
        QTest::addColumn<int>("shortTo");
        // The cut falls inside the second word: bits 64 to 69 stay, and those above have to be
        // cleared or they would return when the row grows.
        QTest::newRow("inside a word") << 70;
        QTest::newRow("on a word edge") << 64;
        QTest::newRow("to nothing") << 0;
        QTest::newRow("one slice") << 1;
    }
    void shorterAndLongerAgain()
    {
        QFETCH(int, shortTo);
        SliceRow row;
        for (int i = 0; i < 200; ++i)
            row.append(5, true);
        row.resize(shortTo);
        QCOMPARE(row.size(), shortTo);
        QCOMPARE(selectedOf(row).size(), shortTo);
        // The slices that come back are new: value 0, not selected.
        row.resize(200);
        QCOMPARE(row.size(), 200);
        for (int i = 0; i < 200; ++i) {
            QCOMPARE(row.value(i), i < shortTo ? 5 : 0);
            QCOMPARE(row.selected(i), i < shortTo);
        }
        // A negative size empties the row.
        row.resize(-3);
        QVERIFY(row.isEmpty());
        QCOMPARE(row.nextSelected(0), -1);
    }

    void aFullRowCostsAboutTwoBytesASlice()
    {
        SliceRow row;
        row.resize(65535);
        // With only the last slice selected, the search from 0 has to cross every word before it.
        row.setSelected(65534, true);
        QCOMPARE(row.nextSelected(0), 65534);
        // Two bytes a value and one bit a selection come to about 139 KB. The limit of three bytes
        // a slice is about 197 KB and leaves room for spare capacity in the containers.
        QVERIFY2(row.heapBytes() <= 65535 * 3, qPrintable(QString::number(row.heapBytes())));
    }
};

// SliceRow needs no GUI, so the test runs with a core application.
QTEST_GUILESS_MAIN(TestSliceRow)
#include "tst_slicerow.moc"
