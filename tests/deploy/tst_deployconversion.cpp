/*
 * Checks how timelines, their outputs and their transitions become the records of the output
 * plugin interface. Most tests build a timeline on the stack, add an output with known slices or
 * times, convert it with toPluginOutput() or SceneConverter, and compare the record with the
 * numbers of a data row. Times in milliseconds become slices of 50 ms, and the record's narrower
 * fields either wrap or saturate, depending on the field. Several tests also read the source
 * object again after converting, since conversion must leave it as it was.
 */
#include "deploy/sceneconverter.h"
#include "outputs/audiooutput.h"
#include "outputs/fakeaudioplayer.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/projectlimits.h"
#include "project/timeline.h"
#include "project/transition.h"

#include <vxoutputplugininterface/audiooutput.h>
#include <vxoutputplugininterface/digitaloutput.h>
#include <vxoutputplugininterface/rcservooutput.h>
#include <vxoutputplugininterface/scene.h>

#include <QtTest>

#include <algorithm>
#include <memory>

namespace Vx = VxOutputPluginInterface;

namespace {

// An output of the given kind on the timeline, holding exactly these slice values (the
// timeline's length no longer decides how many).
template<typename T>
T *outputOn(Timeline &timeline, Output::OutputType type, int index, const QList<int> &values)
{
    // The cast gives null if the type passed does not create a T, so type and T have to agree: the
    // next lines use the pointer unchecked.
    auto *output = qobject_cast<T *>(
            Output::create(QStringLiteral("out"), type, index, nullptr, false, nullptr));
    timeline.appendOutput(output);
    // The range goes to 0 before any slice is appended. Callers rely on the output then holding
    // just the given values, and compare sliceCount() with their number.
    output->onRangeChanged(0);
    for (int value : values)
        output->appendSlice(value, false);
    return output;
}

QList<int> digitalRow(const Vx::Output *record)
{
    // The cast is not checked at run time, so the caller must already know that the record is a
    // digital one.
    const auto *row = static_cast<const Vx::DigitalOutput *>(record);
    QList<int> values;
    for (int i = 0; i < row->count; ++i)
        values << row->values[i];
    return values;
}

QList<int> servoRow(const Vx::Output *record)
{
    // Unchecked as in digitalRow(): passing a record of another kind would read its memory as
    // servo values.
    const auto *row = static_cast<const Vx::RCServoOutput *>(record);
    QList<int> values;
    for (int i = 0; i < row->count; ++i)
        values << row->values[i];
    return values;
}

QList<int> repeated(int value, int count)
{
    // The QVector constructor takes the size first and the value second, the reverse of this
    // function's parameters.
    return QVector<int>(count, value).toList();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. QFETCH looks columns up by name and type, so a
// renamed column must be renamed in both slots.
class TestDeployConversion : public QObject
{
    Q_OBJECT

private slots:
    void slicedRowLength_data()
    {
        // The expected length is the smaller of slices + 1 and rightRange / 50, rounded down. With
        // 10000 ms there is room for 200 entries: 150 slices give 151, 250 give 200. With 10049 ms
        // the last 49 ms are no full slice, so it stays at 200, and 49 ms alone leave no entry at
        // all.
        QTest::addColumn<int>("rightRange");
        QTest::addColumn<int>("slices");
        QTest::addColumn<int>("length");
        QTest::newRow("as many slices as the timeline") << 10000 << 200 << 200;
        QTest::newRow("fewer: one more entry, a 0") << 10000 << 150 << 151;
        QTest::newRow("more: cut at the timeline") << 10000 << 250 << 200;
        QTest::newRow("none: a single 0") << 10000 << 0 << 1;
        QTest::newRow("remainder of a slice dropped") << 10049 << 201 << 200;
        QTest::newRow("timeline shorter than a slice") << 49 << 0 << 0;
    }
    void slicedRowLength()
    {
        QFETCH(int, rightRange);
        QFETCH(int, slices);
        QFETCH(int, length);
        Timeline timeline;
        timeline.setRightRange(rightRange);
        auto *output = outputOn<SlicedOutput>(timeline, Output::DIGITAL, 0, repeated(1, slices));
        std::unique_ptr<Vx::Output> record(output->toPluginOutput());
        // QVERIFY leaves the test on failure, which keeps the lines below from dereferencing a
        // null record.
        QVERIFY(record);
        const QList<int> row = digitalRow(record.get());
        QCOMPARE(row.size(), length);
        // Every slice was given the value 1, so counting the ones tells copied slices from the
        // closing 0. For 150 slices in a row of 151 that is 150; for 250 slices cut to 200 it is
        // 200.
        QCOMPARE(row.count(1), std::min(slices, length));
        if (slices < length)
            QCOMPARE(row.last(), 0);
        // The cut applies to the record only: with 250 slices on a 200-slice timeline the output
        // still holds 250.
        QCOMPARE(output->sliceCount(), slices);
    }

    void slicedValuesAndRecord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<int>>("row");
        QTest::addColumn<int>("recordIndex");
        // Any value other than 0 is written as 1, so 100 and -5 both become 1, and the row ends
        // with the extra 0.
        QTest::newRow("digital 0, 1, 100") << int(Output::DIGITAL) << 2 << QList<int>{0, 1, 100}
                                           << QList<int>{0, 1, 1, 0} << 2;
        QTest::newRow("relay, a negative value is on")
                << int(Output::RELAY) << 1 << QList<int>{-5, 0} << QList<int>{1, 0, 0} << 1;
        QTest::newRow("wireless keeps its type")
                << int(Output::WIRELESS) << 0 << QList<int>{1} << QList<int>{1, 0} << 0;
        // Only the low byte of the index is kept: 300 - 256 = 44.
        QTest::newRow("index in 8 bits")
                << int(Output::DIGITAL) << 300 << QList<int>{0} << QList<int>{0, 0} << 44;
    }
    void slicedValuesAndRecord()
    {
        QFETCH(int, type);
        QFETCH(int, index);
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, row);
        QFETCH(int, recordIndex);
        Timeline timeline;
        auto *output = outputOn<SlicedOutput>(timeline, Output::OutputType(type), index, values);
        std::unique_ptr<Vx::Output> record(output->toPluginOutput());
        // The record's type is compared with the number of the Output type itself, so the two
        // enums must keep the same values for the kinds listed in the table.
        QCOMPARE(int(record->type), type);
        QCOMPARE(int(record->index), recordIndex);
        QVERIFY(record->name.empty());
        QCOMPARE(int(record->pinout.side), int(Vx::Pinout::LEFT));
        QCOMPARE(int(record->pinout.offset), 0);
        QCOMPARE(digitalRow(record.get()), row);
        QVERIFY(dynamic_cast<Vx::DigitalOutput *>(record.get()));
    }

    void servoRecord_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<int>>("row");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        // Inverting mirrors a value within its range, as min + max - value. From -90 to 90 that
        // only flips the sign, so 30 gives -30. From 0 to 90, 30 gives 60, 90 gives 0, and the
        // closing 0 becomes 90.
        QTest::newRow("-90 to 90")
                << 0 << false << QList<int>{30, -90} << QList<int>{30, -90, 0} << -90 << 90;
        QTest::newRow("-90 to 90 inverted")
                << 0 << true << QList<int>{30, -90} << QList<int>{-30, 90, 0} << -90 << 90;
        QTest::newRow("0 to 90") << 1 << false << QList<int>{30} << QList<int>{30, 0} << 0 << 90;
        QTest::newRow("0 to 90 inverted, the closing 0 too")
                << 1 << true << QList<int>{30, 90} << QList<int>{60, 0, 90} << 0 << 90;
        QTest::newRow("other ranges: -180 to 180")
                << 2 << true << QList<int>{30} << QList<int>{-30, 0} << -180 << 180;
        // Settings other than 0 and 1, such as -1, 2 and 7 here, give -180 to 180.
        QTest::newRow("negative range")
                << -1 << false << QList<int>{-180} << QList<int>{-180, 0} << -180 << 180;
        // The row holds 16 bits: larger values saturate instead of wrapping round.
        QTest::newRow("values beyond 16 bits") << 7 << false << QList<int>{65536 + 7, -40000}
                                               << QList<int>{32767, -32768, 0} << -180 << 180;
        // Here the mirrored result can leave the 16 bits: 90 + 32768 = 32858 saturates to 32767,
        // while 90 - 32767 = -32677 still fits.
        QTest::newRow("mirrored beyond 16 bits") << 1 << true << QList<int>{-32768, 32767}
                                                 << QList<int>{32767, -32677, 90} << 0 << 90;
    }
    void servoRecord()
    {
        QFETCH(int, range);
        QFETCH(bool, inverted);
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, row);
        QFETCH(int, min);
        QFETCH(int, max);
        Timeline timeline;
        // Created without slices, because the settings below would clamp those already present.
        auto *servo = outputOn<ServoOutput>(timeline, Output::RCSERVO, 258, {});
        servo->setRange(range);
        servo->setInverted(inverted);
        servo->setNeutral(70000);
        // After the settings, which clamp to the servo's own band: the values stay as given.
        for (int value : values)
            servo->appendSlice(value, false);

        std::unique_ptr<Vx::Output> record(servo->toPluginOutput());
        const auto *converted = dynamic_cast<const Vx::RCServoOutput *>(record.get());
        QVERIFY(converted);
        QCOMPARE(int(converted->type), int(Vx::RCSERVO));
        QCOMPARE(int(converted->index), 2);
        QVERIFY(converted->name.empty());
        QCOMPARE(servoRow(converted), row);
        QCOMPARE(int(converted->count), row.size());
        QCOMPARE(int(converted->inverted), inverted ? 1 : 0);
        QCOMPARE(int(converted->min), min);
        QCOMPARE(int(converted->max), max);
        // Unlike the slice values, the neutral position wraps: 70000 comes out as 4464. The index
        // above does so in 8 bits, 258 becoming 2.
        QCOMPARE(int(converted->neutral), 70000 - 65536);
        QCOMPARE(servo->inverted(), inverted);
        QCOMPARE(servo->sliceCount(), values.size());
        // The servo itself already stores values saturated to 16 bits, so 65543 reads back as
        // 32767. It is not mirrored, though: an inverted servo given 30 still returns 30 after the
        // conversion. Each data row needs at least one value for first() to be valid.
        QCOMPARE(servo->getValue(0), std::clamp(values.first(), -32768, 32767));
    }

    void servoRowFollowsTheTimeline()
    {
        Timeline timeline;
        timeline.setRightRange(10000);
        auto *servo = outputOn<ServoOutput>(timeline, Output::RCSERVO, 0, repeated(10, 250));
        std::unique_ptr<Vx::Output> record(servo->toPluginOutput());
        // 10000 ms hold 200 slices, so 50 of the 250 are dropped and no room is left for a closing
        // 0.
        QCOMPARE(servoRow(record.get()), repeated(10, 200));
    }

    void audioRecord_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("startSlice");
        QTest::addColumn<int>("endSlice");
        // Times are divided by 50 and rounded down: 1020 gives slice 20 and 4999 gives 99. An end
        // of 12000 is first limited to the timeline's 10000, giving 200. A start slice of -1 marks
        // the row where no record is expected.
        QTest::newRow("past the end of the timeline: cut there") << 1000 << 12000 << 20 << 200;
        QTest::newRow("within the timeline") << 1020 << 4999 << 20 << 99;
        QTest::newRow("no length: no record") << 3000 << 3000 << -1 << -1;
    }
    void audioRecord()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, startSlice);
        QFETCH(int, endSlice);
        Timeline timeline;
        timeline.setRightRange(10000);
        auto *audio = static_cast<AudioOutput *>(Output::create(QStringLiteral("Audio 1"),
                                                                Output::AUDIO,
                                                                258,
                                                                nullptr,
                                                                false,
                                                                nullptr));
        timeline.appendOutput(audio);
        audio->setPlayer(new FakeAudioPlayer());
        const QString file = QStringLiteral("/shows/Gruft \u00fc.wav");
        audio->setFile(file);
        audio->setStartTime(start);
        audio->setEndTime(end);
        audio->setVolume(300);

        std::unique_ptr<Vx::Output> record(audio->toPluginOutput());
        if (startSlice < 0) {
            QVERIFY(!record);
            // toPluginOutput() returns null for a clip without length, and the timeline conversion
            // has to leave it out rather than store a null entry in outputs.
            std::unique_ptr<Vx::Timeline> converted(SceneConverter::convertTimeline(timeline));
            QVERIFY(converted->outputs.empty());
            return;
        }
        const auto *converted = dynamic_cast<const Vx::AudioOutput *>(record.get());
        QVERIFY(converted);
        QCOMPARE(int(converted->type), int(Vx::AUDIO));
        QCOMPARE(int(converted->index), 2);
        QVERIFY(converted->name.empty());
        // The path contains a non-ASCII letter and is read back as UTF-8, so a conversion through
        // another encoding would fail here.
        QCOMPARE(QString::fromStdString(converted->file), file);
        QCOMPARE(int(converted->startSlice), startSlice);
        QCOMPARE(int(converted->endSlice), endSlice);
        QCOMPARE(int(converted->volume), 300 - 256);
        // The end time of the source stays at 12000 even where the record was cut at slice 200.
        QCOMPARE(audio->endTime(), end);
    }

    void transition_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("destinations");
        QTest::addColumn<int>("triggerIndex");
        QTest::addColumn<int>("triggerDelay");
        QTest::addColumn<QList<int>>("bytes");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delay");
        // The delay is counted in whole slices: 1234 / 50 gives 24, and the remaining 34 ms are
        // lost.
        QTest::newRow("on trigger to 2 or 0 after 1234 ms")
                << int(Transition::ONTRIGGER) << QList<int>{2, 0} << 0 << 1234 << QList<int>{2, 0}
                << 0 << 24;
        QTest::newRow("run to end, nowhere")
                << int(Transition::RUNTOEND) << QList<int>{} << 0 << 0 << QList<int>{} << 0 << 0;
        // Destinations and trigger index keep their low byte, so 300 becomes 44 and 257 becomes 1.
        // A delay of 49 ms is less than one slice and gives 0.
        QTest::newRow("low bytes") << int(Transition::RUNTOEND) << QList<int>{300, 15} << 257 << 49
                                   << QList<int>{44, 15} << 1 << 0;
        // 70000 slices do not fit in 16 bits and wrap to 4464.
        QTest::newRow("delay in 16 bits of 50 ms")
                << int(Transition::ONTRIGGER) << QList<int>{1} << 1 << 50 * 70000 << QList<int>{1}
                << 1 << 70000 - 65536;
        // More than a byte counts never wraps to none, were a project to hold that many.
        QTest::newRow("256 destinations")
                << int(Transition::RUNTOEND) << QList<int>().fromVector(QVector<int>(256, 0)) << 0
                << 0 << QList<int>().fromVector(QVector<int>(255, 0)) << 0 << 0;
    }
    void transition()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, destinations);
        QFETCH(int, triggerIndex);
        QFETCH(int, triggerDelay);
        QFETCH(QList<int>, bytes);
        QFETCH(int, index);
        QFETCH(int, delay);
        // The limits are shared by the whole program. They are raised for the row with 256
        // destinations and put back before the first check, because a failing QCOMPARE returns at
        // once and would leave the raised limit to the tests that follow.
        ProjectLimits::current().destinationsPerTransition = 256;
        Transition transition;
        transition.setType(Transition::TransitionType(type));
        transition.setDestinationIndices(destinations);
        ProjectLimits::current() = ProjectLimits();
        transition.setTriggerIndex(triggerIndex);
        transition.setTriggerDelay(triggerDelay);
        std::unique_ptr<Vx::Transition> converted(SceneConverter::convertTransition(transition));
        QCOMPARE(int(converted->type), type);
        QCOMPARE(int(converted->destinationCount), bytes.size());
        QList<int> written;
        for (int i = 0; i < converted->destinationCount; ++i)
            written << converted->destinations[i];
        QCOMPARE(written, bytes);
        if (bytes.isEmpty())
            QVERIFY(!converted->destinations);
        QCOMPARE(int(converted->triggerIndex), index);
        QCOMPARE(int(converted->triggerDelay), delay);
    }

    void timelineAndScene()
    {
        Timeline first;
        first.setRightRange(10000);
        first.transition()->setDestinationIndices({1});
        auto *digital = outputOn<SlicedOutput>(first, Output::DIGITAL, 0, {1, 0});
        // An output without a record of its own is left out.
        first.appendOutput(new Output());
        auto *servo = outputOn<ServoOutput>(first, Output::RCSERVO, 1, {5});
        Timeline second;
        second.setRightRange(1234);
        second.transition()->setType(Transition::ONTRIGGER);

        std::unique_ptr<Vx::Scene> scene = SceneConverter::convertScene({&first, &second});
        QCOMPARE(scene->timelines.size(), size_t(2));
        const Vx::Timeline *converted = scene->timelines[0];
        QCOMPARE(converted->length, 10000u);
        QCOMPARE(converted->transitions.size(), size_t(1));
        QCOMPARE(int(converted->transitions[0]->destinationCount), 1);
        // Three outputs went in and two records come out. They keep the timeline's order, so the
        // servo moves up to position 1 behind the digital output.
        QCOMPARE(converted->outputs.size(), size_t(2));
        QCOMPARE(int(converted->outputs[0]->type), int(Vx::DIGITAL));
        QCOMPARE(digitalRow(converted->outputs[0]), QList<int>({1, 0, 0}));
        QCOMPARE(int(converted->outputs[1]->type), int(Vx::RCSERVO));
        QCOMPARE(servoRow(converted->outputs[1]), QList<int>({5, 0}));
        // The length stays in milliseconds and is not rounded to slices: 1234 is kept, not 1200.
        QCOMPARE(scene->timelines[1]->length, 1234u);
        QVERIFY(scene->timelines[1]->outputs.empty());
        QCOMPARE(int(scene->timelines[1]->transitions[0]->type), int(Vx::ONTRIGGER));
        QCOMPARE(digital->sliceCount(), 2);
        QCOMPARE(servo->sliceCount(), 1);
    }

    void emptyScene()
    {
        std::unique_ptr<Vx::Scene> scene = SceneConverter::convertScene({});
        QVERIFY(scene->timelines.empty());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDeployConversion)
#include "tst_deployconversion.moc"
