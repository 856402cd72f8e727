/*
 * Tests how a TimelineSlices item turns a row of slices into pixels. The painting tests build a
 * row with makeOutput, give its raw pointer to an item, set the zoom, resolution, scroll or range,
 * render with paintStrip and compare the colours inside chosen rectangles. One slice is 50 ms; a
 * cell covers resolution / 50 slices and is timeScale * 50 pixels wide, which gives the expected
 * coordinates. The tests own the row and declare it before the item, so the item is destroyed
 * first. Other tests check the defaults and notify signals.
 */
#include "items/timelineslices.h"
#include "outputs/slicedoutput.h"
#include "outputs/slicedrowfixture.h"
#include "project/project.h"
#include "stripimage.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QColor blue(0, 0, 255);
const QRgb white = qRgb(255, 255, 255);
const QRgb solid = blue.rgb();
// The item's faded colour has alpha 70, so on the white background it shows as this blend.
const QRgb faded = overWhite(blue, 70);

QList<int> repeated(int value, int count)
{
    // The count comes first and the value second. Braces instead of parentheses would make a list
    // of just these two numbers.
    return QVector<int>(count, value).toList();
}

// The top rows of a cell: well clear of the label in its middle.
QRect topOf(int left, int right)
{
    // Both corners belong to the rectangle: topOf(25, 74) is 50 pixels wide and 6 high. Callers
    // pass the last pixel wanted, not the one after it.
    return QRect(QPoint(left, 0), QPoint(right, 5));
}

} // namespace

class TestTimelineSlices : public QObject
{
    Q_OBJECT

private:
    // Leaves the zoom at 1.0 and the resolution at 50, so one slice fills one cell of 50 pixels
    // and the default width shows six. The caller keeps ownership of the model.
    std::unique_ptr<TimelineSlices> strip(SlicedOutput *model, int width = 300, int height = 40)
    {
        auto item = std::make_unique<TimelineSlices>();
        item->setSize(QSizeF(width, height));
        item->setColor(blue);
        item->setModel(model);
        return item;
    }

private slots:
    void defaults()
    {
        TimelineSlices item;
        QCOMPARE(item.timeScale(), 1.0);
        QCOMPARE(item.resolution(), 50);
        QCOMPARE(item.contentX(), 0);
        // The largest int acts as no limit: the row's own length then decides where drawing ends.
        QCOMPARE(item.rightRange(), std::numeric_limits<int>::max());
        QCOMPARE(item.color(), QColor(QStringLiteral("blue")));
        QCOMPARE(item.model(), nullptr);
        QCOMPARE(item.fadedColor().alpha(), 70);
        // rgb() leaves the alpha out, so this checks that fading changes nothing but the opacity.
        QCOMPARE(item.fadedColor().rgb(), QColor(QStringLiteral("blue")).rgb());
    }

    void propertyWritesNotify_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("notifies");
        QTest::newRow("timeScale") << "timeScale" << QVariant(2.5) << 1;
        // The zoom writes every strip: an equal value repaints nothing.
        QTest::newRow("timeScale, same") << "timeScale" << QVariant(1.0) << 0;
        QTest::newRow("resolution") << "resolution" << QVariant(500) << 1;
        QTest::newRow("resolution, same") << "resolution" << QVariant(50) << 0;
        QTest::newRow("contentX") << "contentX" << QVariant(125) << 1;
        // Unlike timeScale and resolution, contentX and color notify even when the value is equal.
        QTest::newRow("contentX, same") << "contentX" << QVariant(0) << 1;
        QTest::newRow("rightRange") << "rightRange" << QVariant(10000) << 1;
        QTest::newRow("color") << "color" << QVariant(QColor(Qt::red)) << 1;
        QTest::newRow("color, same") << "color" << QVariant(QColor(QStringLiteral("blue"))) << 1;
    }
    void propertyWritesNotify()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(int, notifies);
        TimelineSlices item;
        // Access by name through the meta-object tests the declared setter, getter and notify
        // signal together.
        const QMetaProperty meta = item.metaObject()->property(
                item.metaObject()->indexOfProperty(qPrintable(property)));
        QSignalSpy notify(&item, meta.notifySignal());
        QVERIFY(meta.write(&item, value));
        QCOMPARE(notify.count(), notifies);
        // The signal has to carry the new value as its first argument. Without an emission the spy
        // is empty and first() must not be called.
        if (notifies > 0)
            QCOMPARE(notify.first().first(), value);
        QCOMPARE(meta.read(&item), value);
    }

    void colourWriteFadesTheColour()
    {
        TimelineSlices item;
        item.setColor(QColor(10, 200, 30));
        QCOMPARE(item.fadedColor(), QColor(10, 200, 30, 70));
    }

    void modelFollowsItsOutputOnly()
    {
        auto first = makeOutput({1});
        auto second = makeOutput({1});
        TimelineSlices item;
        QSignalSpy models(&item, &TimelineSlices::modelChanged);
        item.setModel(first.get());
        item.setModel(second.get());
        QCOMPARE(models.count(), 2);
        QCOMPARE(models.last().first().value<QObject *>(), second.get());
        QCOMPARE(item.model(), second.get());
        // An output that goes away leaves an empty strip, not a dangling one.
        second.reset();
        QCOMPARE(item.model(), nullptr);
        // The size gives the paint call 100 by 20 pixels to cover, so it really runs with the
        // model gone.
        item.setSize(QSizeF(100, 20));
        QVERIFY(all(paintStrip(item), QRect(0, 0, 100, 20), white));
    }

    void scrolledCellsStartAtTheCellUnderTheLeftEdge()
    {
        // Slice 3 is on: with contentX 125 the first cell drawn is slice 2, at x = -25.
        auto output = makeOutput({0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
        auto item = strip(output.get());
        // Cell n starts at n * 50 - 125, so slice 3 covers x = 25 to 74 and slice 4 starts at 75.
        item->setContentX(125);
        const QImage image = paintStrip(*item);
        QVERIFY(all(image, topOf(0, 24), faded));
        QVERIFY(all(image, topOf(25, 74), solid));
        QVERIFY(all(image, topOf(75, 124), faded));
        // Slices 2 to 9 reach x = 374; the strip ends at 300.
        QVERIFY(all(image, topOf(125, 299), faded));
    }

    void cellAverages_data()
    {
        QTest::addColumn<int>("onSlices");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("patterned");
        QTest::addColumn<bool>("fadedBlock");
        QTest::newRow("4 of 10: patterned") << 4 << "On/Off" << true << false;
        QTest::newRow("10 of 10: solid") << 10 << "On" << false << false;
        QTest::newRow("none: faded") << 0 << "Off" << false << true;
    }
    void cellAverages()
    {
        QFETCH(int, onSlices);
        QFETCH(QString, label);
        QFETCH(bool, patterned);
        QFETCH(bool, fadedBlock);
        auto output = makeOutput(repeated(1, onSlices) + repeated(0, 10 - onSlices));
        auto item = strip(output.get(), 50, 40);
        // 500 / 50 = 10 slices a cell, so the strip of 50 pixels is one cell that averages the
        // whole row.
        item->setResolution(500);
        const float average = onSlices / 10.0f;
        QCOMPARE(item->labelFor(average), label);
        const QImage image = paintStrip(*item);
        const QRect top = topOf(0, 49);
        const int area = top.width() * top.height();
        if (patterned) {
            // The area is 50 * 6 = 300 pixels: more than 150 must be solid and some white. The sum
            // then rules out a third colour, so a blended edge would fail.
            QVERIFY(countOf(image, top, solid) > area / 2);
            QVERIFY(countOf(image, top, white) > 0);
            QCOMPARE(countOf(image, top, solid) + countOf(image, top, white), area);
        } else {
            QVERIFY(all(image, top, fadedBlock ? faded : solid));
        }
    }

    void labelPenAndSize_data()
    {
        QTest::addColumn<double>("timeScale");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("labelled");
        // The step at which labels appear lies between these two zooms; 0.5 itself is still
        // without them.
        QTest::newRow("0.5: no labels") << 0.5 << 1 << false;
        QTest::newRow("0.6: labels") << 0.6 << 1 << true;
        QTest::newRow("on: white label") << 1.0 << 1 << true;
        QTest::newRow("off: grey label") << 1.0 << 0 << true;
    }
    void labelPenAndSize()
    {
        QFETCH(double, timeScale);
        QFETCH(int, value);
        QFETCH(bool, labelled);
        auto output = makeOutput(repeated(value, 4));
        auto item = strip(output.get(), 200, 40);
        item->setTimeScale(timeScale);
        const QImage image = paintStrip(*item);
        const int cellWidth = int(timeScale * 50);
        // The middle of the first cell: block colour, or the label drawn over it.
        const QRect middle(0, 10, cellWidth, 20);
        const QRgb block = value ? solid : faded;
        const QRgb pen = value ? white : QColor(QStringLiteral("grey")).rgb();
        // Label pixels replace block pixels, so a full count means no label. The pen is counted
        // separately because the text must also have the right colour.
        QCOMPARE(countOf(image, middle, block) < middle.width() * middle.height(), labelled);
        QCOMPARE(countOf(image, middle, pen) > 0, labelled);
        QCOMPARE(all(image, topOf(0, cellWidth - 1), block), true);
        if (!labelled)
            QVERIFY(all(image, QRect(0, 0, 4 * cellWidth, 40), block));
    }

    void halfZoomHasNarrowCells()
    {
        auto output = makeOutput({1, 0, 1, 0});
        auto item = strip(output.get(), 200, 40);
        // Cells are 25 pixels wide, so the four slices end at x = 100. No label is drawn at this
        // zoom, which is why the whole height can be compared.
        item->setTimeScale(0.5);
        const QImage image = paintStrip(*item);
        QVERIFY(all(image, QRect(0, 0, 25, 40), solid));
        QVERIFY(all(image, QRect(25, 0, 25, 40), faded));
        QVERIFY(all(image, QRect(50, 0, 25, 40), solid));
        QVERIFY(all(image, QRect(100, 0, 100, 40), white));
    }

    void theLastPartialCellIsDrawnAsFarAsItGoes_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("rightRange");
        QTest::addColumn<int>("drawnTo");
        // 37 slices at 500 ms a cell: three whole cells and 7 of the fourth's 10 slices.
        QTest::newRow("500 ms, row ends") << 500 << std::numeric_limits<int>::max() << 185;
        // A 1200 ms timeline at 500 ms a cell ends 2/5 into its third cell.
        QTest::newRow("500 ms, range ends") << 500 << 1200 << 120;
        // The range is in ms: 200 ms are four slices of 50 ms.
        QTest::newRow("50 ms, range ends") << 50 << 200 << 200;
    }
    void theLastPartialCellIsDrawnAsFarAsItGoes()
    {
        QFETCH(int, resolution);
        QFETCH(int, rightRange);
        QFETCH(int, drawnTo);
        auto output = makeOutput(repeated(1, 37));
        auto item = strip(output.get(), 300, 40);
        item->setResolution(resolution);
        item->setRightRange(rightRange);
        const QImage image = paintStrip(*item);
        // drawnTo is the first blank pixel, hence the - 1 for the inclusive corner. Solid up to
        // there also means a partial cell averages over the slices it has: 7 on out of 7, not out
        // of 10.
        QVERIFY(all(image, topOf(0, drawnTo - 1), solid));
        QVERIFY(all(image, QRect(drawnTo, 0, 300 - drawnTo, 40), white));
    }

    void selectedCellsCarryAFrame()
    {
        auto output = makeOutput(repeated(0, 4));
        output->setSelected(1, true);
        auto item = strip(output.get(), 200, 40);
        const QImage image = paintStrip(*item);
        const QRgb frame = QColor(QStringLiteral("#1F4E79")).rgb();
        QCOMPARE(countOf(image, QRect(0, 0, 50, 40), frame), 0);
        // A line one pixel wide around a 50 by 40 cell has 2 * 50 + 2 * 38 = 176 pixels, so more
        // than 100 asks for a frame and not a stray mark.
        QVERIFY(countOf(image, QRect(50, 0, 50, 40), frame) > 100);
    }

    void theRowEndsBeyondTheRightEdge()
    {
        // 1000 slices would take 50000 pixels. The strip has 120, so its third cell is cut after x
        // = 119.
        auto output = makeOutput(repeated(1, 1000));
        auto item = strip(output.get(), 120, 40);
        const QImage image = paintStrip(*item);
        QVERIFY(all(image, topOf(0, 119), solid));
    }

    void nothingToDivideBy_data()
    {
        QTest::addColumn<double>("timeScale");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("contentX");
        // 0.01 * 50 is half a pixel, which leaves a whole-pixel width of 0.
        QTest::newRow("cell width 0") << 0.01 << 50 << 0;
        // The scroll of 10 adds an offset that would have to be divided by the zero width.
        QTest::newRow("zero zoom") << 0.0 << 50 << 10;
        QTest::newRow("negative zoom") << -1.0 << 50 << 0;
        QTest::newRow("not a number") << std::nan("") << 50 << 0;
        QTest::newRow("infinite zoom") << HUGE_VAL << 50 << 0;
        // 20 / 50 is 0 in whole slices, and -500 / 50 in the next row is -10.
        QTest::newRow("no slices per cell") << 1.0 << 20 << 0;
        QTest::newRow("negative resolution") << 1.0 << -500 << 0;
    }
    void nothingToDivideBy()
    {
        QFETCH(double, timeScale);
        QFETCH(int, resolution);
        QFETCH(int, contentX);
        auto output = makeOutput(repeated(1, 20));
        auto item = strip(output.get(), 100, 20);
        item->setTimeScale(timeScale);
        item->setResolution(resolution);
        item->setContentX(contentX);
        QVERIFY(all(paintStrip(*item), QRect(0, 0, 100, 20), white));
    }

    void scrolledBeforeTheStart()
    {
        auto output = makeOutput(repeated(1, 10));
        auto item = strip(output.get(), 200, 40);
        // Slice 0 starts at 0 - (-100) = 100, and the time before it stays blank.
        item->setContentX(-100);
        const QImage image = paintStrip(*item);
        QVERIFY(all(image, QRect(0, 0, 100, 40), white));
        QVERIFY(all(image, topOf(100, 199), solid));
    }

    void modelsThatAreNotSlicedDrawNothing()
    {
        // An audio output is an Output without a row of slices, and a bare QObject is not an
        // Output at all. Either may be passed to setModel.
        std::unique_ptr<Output> audio(
                Output::create(QStringLiteral("Audio"), Output::AUDIO, 0, nullptr, true, nullptr));
        QObject plain;
        // The cast gives both elements the same pointer type, which a braced list in a range loop
        // needs.
        for (QObject *model : {static_cast<QObject *>(audio.get()), &plain}) {
            TimelineSlices item;
            item.setSize(QSizeF(100, 20));
            item.setModel(model);
            QVERIFY(all(paintStrip(item), QRect(0, 0, 100, 20), white));
        }
    }
};

QTEST_MAIN(TestTimelineSlices)
#include "tst_timelineslices.moc"
