/*
 * Paints servo strips into images and checks the pixels, as the bars, marks and curves exist only
 * as drawing. makeServo builds the output, strip puts an item of known size, colour and zoom on
 * it, and paintStrip renders that over white for the colour helpers to read. A selected cell has
 * the plain colour, an unselected one is faded, and white laid over a cell shows how far its bar
 * reaches. The item works on a model it is merely given, so the tests declare the output first and
 * it outlives the item. The last test creates the items through QML instead.
 */
#include "app/engine.h"
#include "items/servoslices.h"
#include "outputs/servooutput.h"
#include "stripimage.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

namespace {

// Faded with alpha 160 over white this becomes about (95, 195, 95), far enough from the full
// colour for near() to tell them apart.
const QColor green(0, 160, 0);

// selected holds the indexes of slices, not their values. The output has no parent, so the
// returned pointer is its only owner.
std::unique_ptr<ServoOutput> makeServo(const QList<int> &values, const QList<int> &selected = {})
{
    auto servo = std::make_unique<ServoOutput>(QStringLiteral("Jaw"), 0, nullptr, true, nullptr);
    servo->setMin(-90);
    servo->setMax(90);
    for (int i = 0; i < values.size(); ++i)
        servo->appendSlice(values.at(i), selected.contains(i));
    return servo;
}

QList<int> repeated(int value, int count)
{
    return QVector<int>(count, value).toList();
}

// The first row, from the top, in column x where the cell's own colour shows uncovered.
int barTop(const QImage &image, int x, QRgb cellColour)
{
    for (int y = 0; y < image.height(); ++y) {
        if (near(image.pixel(x, y), cellColour))
            return y;
    }
    return -1;
}

} // namespace

class TestServoSlices : public QObject
{
    Q_OBJECT

private:
    // A cell is 25 pixels wide at this zoom, so the width passed in should be 25 times the number
    // of cells wanted. How many slices share a cell is set by the resolution, in milliseconds.
    static std::unique_ptr<ServoSlices> strip(QObject *model, int width, int height)
    {
        auto item = std::make_unique<ServoSlices>();
        item->setSize(QSizeF(width, height));
        item->setColor(green);
        item->setModel(model);
        // Labels would cover the bar's edge in the middle of the cell.
        item->setTimeScale(0.5);
        return item;
    }

private slots:
    void fadesMoreThanSlicedStrips()
    {
        // The alpha is checked before and after a colour is set, as it must not depend on the
        // colour.
        ServoSlices item;
        QCOMPARE(item.fadedColor().alpha(), 160);
        item.setColor(green);
        QCOMPARE(item.fadedColor(), QColor(0, 160, 0, 160));
    }

    void labels_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("45") << 45.0f << QStringLiteral("45\u00b0");
        // Rounding would give -38 or, rounding down, the same; cutting the fraction off gives -37.
        QTest::newRow("-37.5 truncates towards zero") << -37.5f << QStringLiteral("-37\u00b0");
        QTest::newRow("37.9") << 37.9f << QStringLiteral("37\u00b0");
        QTest::newRow("0") << 0.0f << QStringLiteral("0\u00b0");
    }
    void labels()
    {
        QFETCH(float, value);
        QFETCH(QString, label);
        QCOMPARE(ServoSlices().labelFor(value), label);
    }

    // The strip is 100 pixels high, so top is the percentage that the bar leaves free: 45 is (45 +
    // 90) / 180 = 75 percent of the band, which puts the top at 25.
    void barHeightFollowsThePosition_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("top");
        QTest::newRow("45 of -90..90: three quarters") << QList<int>{45} << 25;
        QTest::newRow("max: full height") << QList<int>{90} << 0;
        QTest::newRow("middle: half") << QList<int>{0} << 50;
        QTest::newRow("min: no bar") << QList<int>{-90} << -1;
        // Five times 90 and five times 0 average 45, the same bar as in the first row.
        QTest::newRow("average of 10 slices") << (repeated(90, 5) + repeated(0, 5)) << 25;
        QTest::newRow("beyond the band is held to it") << QList<int>{500} << 0;
    }
    void barHeightFollowsThePosition()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, top);
        // Slice 0 is selected so that the cell has its full colour; a faded one would never match
        // in barTop.
        auto servo = makeServo(values, {0});
        auto item = strip(servo.get(), 50, 100);
        // One cell spans all the values, at 50 ms a slice.
        item->setResolution(values.size() * 50);
        const QImage image = paintStrip(*item);
        // The cell is 25 pixels wide at this zoom; x = 12 is its middle column. Above the bar the
        // cell shows through half-transparent white.
        QCOMPARE(barTop(image, 12, green.rgb()), top);
        // White with alpha 128 over green is the same mix as green with alpha 127 over white,
        // about (128, 208, 128). A full bar leaves no such pixel at the top.
        if (top != 0)
            QVERIFY(near(image.pixel(12, 0), overWhite(green, 255 - 128), 2));
    }

    void selectedCellsAreFullColour()
    {
        // All slices are at the maximum, so the bars fill the cells and only the selection can
        // change the colour.
        auto servo = makeServo({90, 90, 90, 90}, {1, 2});
        auto item = strip(servo.get(), 100, 40);
        item->setResolution(100);
        // Cells of two slices: 0-1 (one selected), 2-3 (one selected); both full colour.
        const QImage image = paintStrip(*item);
        QVERIFY(all(image, QRect(0, 0, 50, 40), green.rgb()));
        // The same item is painted again, so it has to follow the model's new selection.
        servo->deselectAll();
        const QImage faded = paintStrip(*item);
        QVERIFY(all(faded, QRect(0, 0, 50, 40), overWhite(green, 160)));
    }

    // With min equal to max the band has no width to divide by; the bar is then expected to fill
    // the cell.
    void bandOfOnePosition()
    {
        auto servo = makeServo({10, 10});
        servo->setMax(10);
        servo->setMin(10);
        auto item = strip(servo.get(), 50, 40);
        const QImage image = paintStrip(*item);
        QVERIFY(all(image, QRect(0, 0, 50, 40), overWhite(green, 160)));
    }

    // 200 degrees a second is 10 a slice: the moves out of cells 1 and 3 are too fast.
    void limitBreaksAreMarkedUnderTheirCells()
    {
        auto servo = makeServo({0, 0, 60, 60, 0, 0});
        servo->setSpeedLimit(200);
        auto item = strip(servo.get(), 150, 40);
        item->setResolution(50);
        const QImage image = paintStrip(*item);
        const QRgb red = qRgb(230, 30, 30);
        for (int cell = 0; cell < 6; ++cell) {
            // The mark is the lowest 4 of the 40 pixel rows, across the whole cell. It belongs to
            // the cell that the move leaves: the jump from 0 to 60 is between cells 1 and 2 and is
            // marked under 1.
            const QRect mark(cell * 25, 36, 25, 4);
            const bool marked = cell == 1 || cell == 3;
            QVERIFY2(marked ? all(image, mark, red) : countOf(image, mark, red) == 0,
                     qPrintable(QString::number(cell)));
        }
        // A limit of 0 means none, so the same moves are no longer marked.
        servo->setSpeedLimit(0);
        QCOMPARE(countOf(paintStrip(*item), QRect(0, 0, 150, 40), red), 0);
    }

    // The curve runs from the first key's cell to the last key's, nowhere else.
    void theCurveLiesBetweenTheKeys()
    {
        auto servo = makeServo(repeated(0, 8));
        // The keys are at 50 and 250 ms, in cells 1 and 5, whose middles are near x = 37 and x =
        // 137. The areas checked for no curve stay some pixels clear of both.
        servo->setKeysText(QStringLiteral("50:-60:linear,250:60:linear,"));
        auto item = strip(servo.get(), 200, 40);
        item->setResolution(50);
        const QImage image = paintStrip(*item);
        const QRgb curve = qRgb(255, 230, 90);
        QVERIFY(countOf(image, QRect(37, 0, 100, 40), curve) > 50);
        QCOMPARE(countOf(image, QRect(0, 0, 30, 40), curve), 0);
        QCOMPARE(countOf(image, QRect(145, 0, 55, 40), curve), 0);
    }

    // The item also takes an output that is no servo. The cells are then filled to the top
    // whatever their value, and only the selection sets their colour.
    void aSlicedModelGivesCellsWithoutBars()
    {
        SlicedOutput relay(QStringLiteral("Fog"), Output::RELAY, 0, nullptr, true, nullptr);
        relay.appendSlice(1, true);
        relay.appendSlice(0, false);
        auto item = strip(&relay, 50, 40);
        const QImage image = paintStrip(*item);
        QVERIFY(all(image, QRect(0, 0, 25, 40), green.rgb()));
        QVERIFY(all(image, QRect(25, 0, 25, 40), overWhite(green, 160)));
    }

    void registeredForQml_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("servo");
        QTest::addColumn<int>("fadeAlpha");
        QTest::newRow("TimelineSlices") << "TimelineSlices" << false << 70;
        QTest::newRow("ServoSlices") << "ServoSlices" << true << 160;
    }
    void registeredForQml()
    {
        QFETCH(QString, type);
        QFETCH(bool, servo);
        QFETCH(int, fadeAlpha);
        // Has to come before the component is created, or the import in its text finds no module.
        // It runs once for each data row, so repeating it must do no harm.
        Engine::registerQmlTypes();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import Timeline 1.0\n%1 { resolution: 500 }")
                                  .arg(type)
                                  .toUtf8(),
                          QUrl());
        // Declared after the engine, so the object is destroyed before the engine that made it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *item = qobject_cast<TimelineSlices *>(object.get());
        QVERIFY(item);
        // Shows that the property can be set from QML, not just that the type can be created.
        QCOMPARE(item->resolution(), 500);
        // A servo strip is also a TimelineSlices, so the cast above passes for both types and only
        // this one tells them apart.
        QCOMPARE(dynamic_cast<ServoSlices *>(item) != nullptr, servo);
        QCOMPARE(item->fadedColor().alpha(), fadeAlpha);
    }
};

QTEST_MAIN(TestServoSlices)
#include "tst_servoslices.moc"
