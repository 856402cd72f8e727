/*
 * Checks a servo output, whose row holds one position in degrees per 50 ms slice. Writing min, max
 * or range clamps the stored row to the band, and so does adding an offset to selected slices,
 * while appending or setting values directly stores them as given. Property writes emit even when
 * nothing changes, and all but neutral also mark the project dirty. During playback playAt passes
 * the slice at the given time to the pinout, and stop clears it.
 */
#include "controller/pinout.h"
#include "outputs/servooutput.h"
#include "project/project.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Builds a servo without pinout or parent, so the smart pointer is its only owner. selected lists
// the indexes of slices to mark, and the values are stored without clamping.
std::unique_ptr<ServoOutput> makeServo(const QList<int> &values, const QList<int> &selected = {})
{
    auto servo = std::make_unique<ServoOutput>(QStringLiteral("Servo 1"),
                                               0,
                                               nullptr,
                                               true,
                                               nullptr);
    for (int i = 0; i < values.size(); ++i)
        servo->appendSlice(values.at(i), selected.contains(i));
    return servo;
}

QList<int> valuesOf(const ServoOutput &servo)
{
    QList<int> values;
    // Slices are read as qint16 and widened to int, so that the result can be compared with a
    // plain list of int.
    for (qint16 value : servo.row().values())
        values.append(value);
    return values;
}

} // namespace

class TestServoOutput : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        auto servo = makeServo({});
        QCOMPARE(servo->type(), Output::RCSERVO);
        QCOMPARE(servo->min(), -180);
        QCOMPARE(servo->max(), 180);
        QCOMPARE(servo->inverted(), false);
        QCOMPARE(servo->range(), 0);
        QCOMPARE(servo->neutral(), 0);
        std::unique_ptr<Output> made(
                Output::create(QStringLiteral("S"), Output::RCSERVO, 1, nullptr, true, nullptr));
        // create has to return the derived class for this type; a plain Output would have no
        // slices or limits.
        QVERIFY(qobject_cast<ServoOutput *>(made.get()));
    }

    void bandClampsEverySlice()
    {
        auto servo = makeServo({120, 45, -170});
        // Each setter rewrites the stored slices at once: 120 becomes 90 here, and -170 waits for
        // setMin. Widening the band later cannot bring the old values back.
        servo->setMax(90);
        QCOMPARE(valuesOf(*servo), (QList<int>{90, 45, -170}));
        servo->setMin(-90);
        QCOMPARE(valuesOf(*servo), (QList<int>{90, 45, -90}));
    }

    void minAboveMaxPutsEverySliceAtMin()
    {
        auto servo = makeServo({0, 30, -100});
        // Between the two calls the row is 20 in the middle and otherwise unchanged; setMin(50)
        // then lifts all slices above max. In such a band min wins.
        servo->setMax(20);
        servo->setMin(50);
        QCOMPARE(valuesOf(*servo), (QList<int>{50, 50, 50}));
    }

    void writesEmitEvenUnchanged_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("ownSignal");
        QTest::addColumn<bool>("marksDirty");
        // These rows write the value the servo already has. Neutral gets a new one, 15 instead of
        // 0, and still must not mark the project.
        QTest::newRow("min") << "min" << QVariant(-180) << QByteArray(SIGNAL(minChanged(int)))
                             << true;
        QTest::newRow("max") << "max" << QVariant(180) << QByteArray(SIGNAL(maxChanged(int)))
                             << true;
        QTest::newRow("inverted") << "inverted" << QVariant(false)
                                  << QByteArray(SIGNAL(invertedChanged(bool))) << true;
        QTest::newRow("range") << "range" << QVariant(0)
                               << QByteArray(SIGNAL(servoRangeChanged(int))) << true;
        QTest::newRow("neutral") << "neutral" << QVariant(15)
                                 << QByteArray(SIGNAL(neutralChanged(int))) << false;
    }
    void writesEmitEvenUnchanged()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, ownSignal);
        QFETCH(bool, marksDirty);
        // The slice of 10 fits the band, so clamping changes nothing and outputChanged comes
        // exactly once, from the write itself.
        auto servo = makeServo({10});
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QSignalSpy own(servo.get(), ownSignal.constData());
        QSignalSpy changed(servo.get(), &Output::outputChanged);
        // setProperty returns true only for a declared property, so a misspelt name in the table
        // fails here instead of quietly creating a dynamic one.
        QVERIFY(servo->setProperty(qPrintable(property), value));
        QCOMPARE(own.count(), 1);
        QCOMPARE(own.at(0).at(0), value);
        QCOMPARE(changed.count(), marksDirty ? 1 : 0);
        QCOMPARE(project->saveDirty(), marksDirty);
        QCOMPARE(project->deployDirty(), marksDirty);
        QCOMPARE(servo->property(qPrintable(property)), value);
    }

    void rangeClampsThenAnnouncesChangeBeforeItsOwnSignal()
    {
        auto servo = makeServo({100});
        servo->setMax(50);
        // setMax has already cut the slice to 50. Storing 120 afterwards gives setRange something
        // to clamp, which causes the first of the two output events.
        servo->setValue(0, 120); // stored unclamped
        QStringList events;
        connect(servo.get(), &Output::outputChanged, this, [&] { events << "output"; });
        connect(servo.get(), &ServoOutput::servoRangeChanged, this, [&] { events << "range"; });
        servo->setRange(0);
        QCOMPARE(servo->getValue(0), 50);
        // The clamp's own change, then the write's.
        QCOMPARE(events, (QStringList{"output", "output", "range"}));
    }

    void addSelectedOffsetStaysInTheBand()
    {
        auto servo = makeServo({175, 100, 170, -175}, {0, 1, 3});
        servo->addSelectedOffset(10);
        // 175 + 10 stops at 180, and the third slice is not selected and keeps 170.
        QCOMPARE(valuesOf(*servo), (QList<int>{180, 110, 170, -165}));
        servo->addSelectedOffset(-400);
        QCOMPARE(valuesOf(*servo), (QList<int>{-180, -180, 170, -180}));
        // The selected slices are at -180 here, so the sum still fits an int but is far too large
        // for a qint16. The clamp has to come before the value is narrowed, or it would wrap
        // around.
        servo->addSelectedOffset(INT_MAX);
        QCOMPARE(valuesOf(*servo), (QList<int>{180, 180, 170, 180}));
    }

    void addSelectedOffsetWithMinAboveMaxEndsAtMin()
    {
        auto servo = makeServo({0}, {0});
        servo->setMax(10);
        // The slice already moves to 20 here, as min lies above max. The offset gives -80, which
        // the lower limit brings back to 20.
        servo->setMin(20);
        servo->addSelectedOffset(-100);
        QCOMPARE(servo->getValue(0), 20);
    }

    void setSelectedValueIsNotClamped()
    {
        auto servo = makeServo({0, 0, 500}, {0, 2});
        QSignalSpy values(servo.get(), &SlicedOutput::valuesChanged);
        servo->setSelectedValue(500);
        QCOMPARE(valuesOf(*servo), (QList<int>{500, 0, 500}));
        QCOMPARE(values.count(), 1); // the slice that already held 500 did not change
    }

    void activeOnlyAboveZeroDegrees()
    {
        auto servo = makeServo({0, -30, 1});
        // Times 0, 50 and 100 select the slices 0, -30 and 1. A negative position moves the servo
        // but does not count as active.
        servo->playAt(0);
        QVERIFY(!servo->isActive());
        servo->playAt(50);
        QVERIFY(!servo->isActive());
        servo->playAt(100);
        QVERIFY(servo->isActive());
    }

    // What the connector's marker shows while the editor plays the row: the slice's position
    // at the time, nothing outside the row or after the stop.
    void playShowsThePositionOnTheConnector_data()
    {
        QTest::addColumn<int>("timeMs");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<int>("value");
        QTest::newRow("first slice") << 0 << true << -40;
        // 99 / 50 is 1 in whole numbers, so the second slice still applies. Four slices end at 200
        // ms, which is already outside. A negative time needs its own check, since -1 / 50 would
        // truncate to slice 0.
        QTest::newRow("within the second") << 99 << true << 15;
        QTest::newRow("last slice") << 150 << true << 90;
        QTest::newRow("past the row") << 200 << false << 0;
        QTest::newRow("before the start") << -1 << false << 0;
    }
    void playShowsThePositionOnTheConnector()
    {
        QFETCH(int, timeMs);
        QFETCH(bool, hasValue);
        QFETCH(int, value);
        // Declared before the servo, which keeps a pointer to it, so that the pinout is destroyed
        // after the servo.
        Pinout pinout;
        ServoOutput servo(QStringLiteral("Jaw"), 0, &pinout, false, nullptr);
        for (int v : {-40, 15, 0, 90})
            servo.appendSlice(v, false);
        QSignalSpy changed(&pinout, &Pinout::valueChanged);
        servo.playAt(timeMs);
        QCOMPARE(pinout.hasValue(), hasValue);
        if (hasValue)
            QCOMPARE(pinout.value(), value);
        QCOMPARE(changed.count(), hasValue ? 1 : 0);
        // Playing the same time again must add no signal, because the pinout's value stays the
        // same.
        servo.playAt(timeMs);
        QCOMPARE(changed.count(), hasValue ? 1 : 0);
        servo.stop();
        QVERIFY(!pinout.hasValue());
    }
};

QTEST_GUILESS_MAIN(TestServoOutput)
#include "tst_servooutput.moc"
