/*
 * Runs a SlicedOutput through its whole interface: sizing by time range, writes and toggles over
 * runs of slices, selection, clipboard import and playback. A test builds a row from a list of
 * values, or appends an output to a Timeline that sizes it, then edits it and reads the row back
 * through valuesOf and selectionOf. Signal spies count the notifications, because how often an
 * edit reports is as much part of the contract as the values. The table-driven tests take their
 * rows from the function of the same name ending in _data. Tests that look at the dirty flags
 * share the one Project instance, so they clear the flags before the edit they check.
 */
#include "outputs/slicedoutput.h"
#include "outputs/slicedrowfixture.h"
#include "project/project.h"
#include "project/timeline.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

template<typename T>
QList<T> filled(int count, T value)
{
    // QVector is used for its constructor that repeats a value; the list it converts to is the
    // type the comparisons need.
    return QVector<T>(count, value).toList();
}

QList<int> valuesOf(const SlicedOutput &output)
{
    // The row stores 16-bit values; they are widened to int so that the result compares directly
    // with a QList<int>.
    QList<int> values;
    for (qint16 value : output.row().values())
        values.append(value);
    return values;
}

QList<bool> selectionOf(const SlicedOutput &output)
{
    // Asks slice by slice through the public getter, so the list is as long as the row and shows
    // unselected slices too.
    QList<bool> flags;
    for (int i = 0; i < output.sliceCount(); ++i)
        flags.append(output.getSelected(i));
    return flags;
}

} // namespace

class TestSlicedOutput : public QObject
{
    Q_OBJECT

private slots:
    void newOutputHasNoSlicesUntilItGetsARange()
    {
        auto output = makeOutput({});
        QCOMPARE(output->sliceCount(), 0);
        QSignalSpy values(output.get(), &SlicedOutput::valuesChanged);
        QSignalSpy changed(output.get(), &Output::outputChanged);
        // Emits the signal instead of calling onRangeChanged, so the output's own reaction to it
        // is under test. 10000 gives 200 slices, which makes a slice 50 long.
        emit output->rangeChanged(10000);
        QCOMPARE(output->sliceCount(), 200);
        QCOMPARE(values.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(valuesOf(*output), filled<int>(200, 0));
        // -1 stands for no selection: new slices start unselected as well as at 0.
        QCOMPARE(output->getFirstSelectedIndex(), -1);
    }

    void rangeKeepsTheValuesThatRemain()
    {
        auto output = makeOutput({});
        output->onRangeChanged(10000);
        output->setValue(39, 7);
        output->setValue(40, 9);
        // A QPointer turns null when its object is deleted, which is how the test sees that the
        // view of slice 40 went with its slice.
        QPointer<SlicedValue> dropped = output->slice(40);
        // 2049 / 50 is 40.98 and is rounded down to 40 slices, so slice 39 is the last to stay and
        // slice 40 goes.
        output->onRangeChanged(2049);
        QCOMPARE(output->sliceCount(), 40);
        QCOMPARE(output->getValue(39), 7);
        QVERIFY(dropped.isNull());
        QSignalSpy values(output.get(), &SlicedOutput::valuesChanged);
        output->onRangeChanged(2000);
        QCOMPARE(values.count(), 1); // also when the count stays
        // 2100 gives 42 slices. Slice 40 exists again, but as a new one at 0, not with the 9 it
        // held before.
        output->onRangeChanged(2100);
        QCOMPARE(output->getValue(40), 0);
        // A negative range empties the row.
        output->onRangeChanged(-50);
        QCOMPARE(output->sliceCount(), 0);
    }

    void timelineLengthReachesItsOutputs()
    {
        Timeline timeline;
        auto *output = new SlicedOutput(QStringLiteral("Relay 1"),
                                        Output::RELAY,
                                        0,
                                        nullptr,
                                        true,
                                        nullptr);
        timeline.appendOutput(output);
        // Appending alone sized the row: nothing in this test has set a range yet, and the 200
        // slices match a length of 10000.
        QCOMPARE(output->sliceCount(), 200);
        // 3025 / 50 is 60.5; the half slice is dropped.
        timeline.setRightRange(3025);
        QCOMPARE(output->sliceCount(), 60);
    }

    // The result says whether the index lies in the row, not whether anything changed: an empty
    // run at a valid index returns true and writes nothing.
    void setValueRuns_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("numSlices");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QList<int>>("changed");
        // The run would cover slices 199 to 208; it is cut to the one that exists and still
        // succeeds.
        QTest::newRow("cut at the end") << 199 << 10 << true << QList<int>{199};
        QTest::newRow("past the end") << 200 << 1 << false << QList<int>{};
        QTest::newRow("negative") << -1 << 3 << false << QList<int>{};
        QTest::newRow("no slices") << 5 << 0 << true << QList<int>{};
        // A negative count is an empty run; it does not write backwards from the index.
        QTest::newRow("negative count") << 5 << -2 << true << QList<int>{};
        QTest::newRow("run") << 3 << 3 << true << QList<int>{3, 4, 5};
        // 198 + INT_MAX does not fit into an int, so the run has to be cut without forming that
        // sum in an int.
        QTest::newRow("huge count") << 198 << INT_MAX << true << QList<int>{198, 199};
    }
    void setValueRuns()
    {
        QFETCH(int, index);
        QFETCH(int, numSlices);
        QFETCH(bool, result);
        QFETCH(QList<int>, changed);
        auto output = makeOutput(filled<int>(200, 0));
        QSignalSpy values(output.get(), &SlicedOutput::valuesChanged);
        // The row starts at 0 and the run writes 1, so each slice that was touched stands out in
        // the comparison with the expected list.
        QCOMPARE(output->setValue(index, 1, numSlices), result);
        QList<int> expected = filled<int>(200, 0);
        for (int i : changed)
            expected[i] = 1;
        QCOMPARE(valuesOf(*output), expected);
        // Once for the whole run, when any slice of it changed.
        QCOMPARE(values.count(), changed.isEmpty() ? 0 : 1);
    }

    void setValueWithoutCountIsOneSlice()
    {
        auto output = makeOutput(filled<int>(5, 0));
        // Called by name with two arguments, so the meta-object has to offer setValue without a
        // count. The call itself must succeed, and its return value arrives in m_bool.
        QVERIFY(QMetaObject::invokeMethod(output.get(),
                                          "setValue",
                                          Q_RETURN_ARG(bool, m_bool),
                                          Q_ARG(int, 2),
                                          Q_ARG(int, 250)));
        QVERIFY(m_bool);
        QCOMPARE(valuesOf(*output), (QList<int>{0, 0, 250, 0, 0}));
        QCOMPARE(output->getValue(2), 250);
        // Index 5 is one past the end. Reading outside the row gives 0, so a 0 alone does not tell
        // a missing slice from one that is off.
        QCOMPARE(output->getValue(5), 0);
        QCOMPARE(output->getValue(-1), 0);
    }

    // A run goes to 0 when every slice in it is nonzero, otherwise all of it goes to 1. The result
    // is the value written, or 0 when there was nothing to write.
    void toggleValue_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("numSlices");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("mixed run goes on")
                << QList<int>{0, 1, 0, 1, 1} << 1 << 4 << 1 << QList<int>{0, 1, 1, 1, 1};
        // Slices 1 to 4 all count as on, the 5 included. Toggling back on would give 1, so the 5
        // is not remembered.
        QTest::newRow("all on goes off")
                << QList<int>{0, 1, 1, 5, 1} << 1 << 4 << 0 << QList<int>{0, 0, 0, 0, 0};
        // On means different from 0, not greater than 0.
        QTest::newRow("negative counts as on") << QList<int>{-5} << 0 << 1 << 0 << QList<int>{0};
        // Slices 2 to 10 are asked for and only slice 2 exists; it is on, so the run goes off.
        QTest::newRow("cut run") << QList<int>{0, 0, 1} << 2 << 9 << 0 << QList<int>{0, 0, 0};
        // Index 2 is past the end of two slices: the result 0 here means that nothing was toggled.
        QTest::newRow("outside") << QList<int>{1, 1} << 2 << 1 << 0 << QList<int>{1, 1};
        QTest::newRow("no slices") << QList<int>{0, 0} << 0 << 0 << 0 << QList<int>{0, 0};
    }
    void toggleValue()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, index);
        QFETCH(int, numSlices);
        QFETCH(int, result);
        QFETCH(QList<int>, after);
        auto output = makeOutput(before);
        QCOMPARE(output->toggleValue(index, numSlices), result);
        QCOMPARE(valuesOf(*output), after);
    }

    void toggleValueTwice()
    {
        auto output = makeOutput(filled<int>(200, 0));
        // Slices 10 to 13 go on and slice 11 goes off again, so the first toggle meets a mixed run
        // and fills it, and the second meets a full run and clears it.
        output->setValue(10, 1, 4);
        output->setValue(11, 0);
        QCOMPARE(output->toggleValue(10, 4), 1);
        QCOMPARE(valuesOf(*output).mid(10, 4), (QList<int>{1, 1, 1, 1}));
        QCOMPARE(output->toggleValue(10, 4), 0);
        QCOMPARE(valuesOf(*output).mid(10, 4), (QList<int>{0, 0, 0, 0}));
        // Without a count the toggle covers one slice.
        QCOMPARE(output->toggleValue(7), 1);
        QCOMPARE(output->getValue(7), 1);
    }

    void selectionRuns()
    {
        auto output = makeOutput(filled<int>(6, 0));
        QCOMPARE(output->getFirstSelectedIndex(), -1);
        QVERIFY(output->getSelectedIndices().isEmpty());
        // Five slices from 4 would reach slice 8; in a row of six the run is cut to slices 4 and
        // 5.
        QVERIFY(output->setSelected(4, true, 5));
        QVERIFY(output->setSelected(1, true));
        // Index 6 is one past the end and is refused, while the empty run at index 0 below
        // succeeds and selects nothing.
        QVERIFY(!output->setSelected(6, true));
        QVERIFY(output->setSelected(0, true, 0));
        QCOMPARE(selectionOf(*output), (QList<bool>{false, true, false, false, true, true}));
        QCOMPARE(output->getSelectedIndices(), (QList<int>{1, 4, 5}));
        QCOMPARE(output->getFirstSelectedIndex(), 1);
        QVERIFY(output->getSelected(4));
        QVERIFY(!output->getSelected(6));
        QVERIFY(!output->getSelected(-1));
    }

    // The same rule as for values: a run that is selected throughout is deselected, any other is
    // selected as a whole. The result is the new state, and false also when no slice was reached.
    void toggleSelected_data()
    {
        QTest::addColumn<QList<bool>>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("numSlices");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QList<bool>>("after");
        QTest::newRow("all selected: deselect") << QList<bool>{true, true, true} << 0 << 3 << false
                                                << QList<bool>{false, false, false};
        // Slice 1 is selected and slice 0 is not, so both end up selected; slice 2 lies outside
        // the run and stays as it was.
        QTest::newRow("some: select all of the run") << QList<bool>{false, true, false} << 0 << 2
                                                     << true << QList<bool>{true, true, false};
        QTest::newRow("outside") << QList<bool>{true} << 1 << 1 << false << QList<bool>{true};
        QTest::newRow("no slices") << QList<bool>{false} << 0 << 0 << false << QList<bool>{false};
        QTest::newRow("cut run") << QList<bool>{false, false} << 1 << 5 << true
                                 << QList<bool>{false, true};
    }
    void toggleSelected()
    {
        QFETCH(QList<bool>, before);
        QFETCH(int, index);
        QFETCH(int, numSlices);
        QFETCH(bool, result);
        QFETCH(QList<bool>, after);
        auto output = makeOutput(filled<int>(before.size(), 0));
        // makeOutput takes values only, so the selection is set up slice by slice.
        for (int i = 0; i < before.size(); ++i)
            output->setSelected(i, before.at(i));
        QCOMPARE(output->toggleSelected(index, numSlices), result);
        QCOMPARE(selectionOf(*output), after);
    }

    void selectAllAndDeselectAll()
    {
        auto output = makeOutput(filled<int>(4, 0));
        QSignalSpy values(output.get(), &SlicedOutput::valuesChanged);
        QVERIFY(output->selectAll());
        QCOMPARE(output->getSelectedIndices(), (QList<int>{0, 1, 2, 3}));
        // Selection changes are reported through valuesChanged too, once for all four slices.
        QCOMPARE(values.count(), 1);
        QVERIFY(output->selectAll());
        QCOMPARE(values.count(), 1); // nothing changed
        QVERIFY(output->deselectAll());
        QCOMPARE(output->getFirstSelectedIndex(), -1);
        auto empty = makeOutput({});
        // An empty row has nothing to select, yet both calls succeed.
        QVERIFY(empty->selectAll());
        QVERIFY(empty->deselectAll());
    }

    void selectingMarksTheProjectDirty()
    {
        auto output = makeOutput(filled<int>(3, 0));
        Project *project = Project::instance();
        // Cleared after the row is built, so that the selection below is the one thing that can
        // set the flags.
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QSignalSpy changed(output.get(), &Output::outputChanged);
        output->setSelected(1, true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(project->saveDirty());
        QVERIFY(project->deployDirty());
    }

    void sliceWritesCompareWithTheOldValue()
    {
        // A SlicedValue that belongs to no output. It starts at 0 and unselected, which is why the
        // first two writes below count as no change.
        SlicedValue slice;
        Project *project = Project::instance();
        project->setSaveDirty(false);
        QSignalSpy value(&slice, &SlicedValue::valueChanged);
        QSignalSpy selected(&slice, &SlicedValue::selectedChanged);
        // Written through the property system, so the property's setter is tested, including its
        // comparison with the old value.
        slice.setProperty("value", 0);
        slice.setProperty("selected", false);
        QCOMPARE(value.count(), 0);
        QCOMPARE(selected.count(), 0);
        QVERIFY(!project->saveDirty());
        slice.setProperty("value", 3);
        slice.setProperty("selected", true);
        QCOMPARE(value.count(), 1);
        // The signal carries the new value as its argument.
        QCOMPARE(value.at(0).at(0).toInt(), 3);
        QCOMPARE(selected.count(), 1);
        QVERIFY(project->saveDirty());
    }

    // The text is split at commas, one slice to a part. A part starting with t is 1, one starting
    // with f or an empty one is 0, and numbers are clamped to 0 to 100. A slice is selected when
    // its resulting value is above 0.
    void importFromClipboard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<bool>>("selected");
        // 200 is cut to 100 and -3 is raised to 0. Selection follows the clamped value, so the
        // slice given as -3 stays unselected.
        QTest::newRow("words, numbers and clamping")
                << "t,f,,50,200,-3" << QList<int>{1, 0, 0, 50, 100, 0}
                << QList<bool>{true, false, false, true, true, false};
        // Empty text still has one part, the empty one, and so makes one slice.
        QTest::newRow("empty text") << "" << QList<int>{0} << QList<bool>{false};
        // The first letter decides, in either case: tiger counts as true and Fox as false.
        QTest::newRow("words in any case") << "True,FALSE,tiger,Fox" << QList<int>{1, 0, 1, 0}
                                           << QList<bool>{true, false, true, false};
        // The comma at the end opens a third, empty part, which becomes a slice at 0.
        QTest::newRow("trailing comma")
                << "1,1," << QList<int>{1, 1, 0} << QList<bool>{true, true, false};
        // 300 times "1," and a last "1" make 301 parts. The row takes the length of the text,
        // although the timeline's range gave it 200 slices.
        QTest::newRow("more than the range") << QString("1,").repeated(300) + "1"
                                             << filled<int>(301, 1) << filled<bool>(301, true);
    }
    void importFromClipboard()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, values);
        QFETCH(QList<bool>, selected);
        Timeline timeline;
        auto *output = new SlicedOutput(QStringLiteral("Digital 2"),
                                        Output::DIGITAL,
                                        1,
                                        nullptr,
                                        true,
                                        nullptr);
        timeline.appendOutput(output);
        // The import replaces the slices rather than rewriting them, so a view obtained before it
        // is deleted.
        QPointer<SlicedValue> old = output->slice(0);
        QGuiApplication::clipboard()->setText(text);
        QSignalSpy valuesSpy(output, &SlicedOutput::valuesChanged);
        QSignalSpy changed(output, &Output::outputChanged);
        QVERIFY(output->importFromClipboard());
        QCOMPARE(valuesOf(*output), values);
        QCOMPARE(selectionOf(*output), selected);
        QVERIFY(old.isNull());
        QCOMPARE(valuesSpy.count(), 1);
        // An exact count: one import raises outputChanged twice but valuesChanged once.
        QCOMPARE(changed.count(), 2);
        // The new slices are wired like all others.
        QSignalSpy later(output, &SlicedOutput::valuesChanged);
        output->slice(0)->setValue(77);
        QCOMPARE(later.count(), 1);
    }

    // One bad part rejects the whole text.
    void importRejectsAnyOtherPart_data()
    {
        QTest::addColumn<QString>("text");
        // The first part is valid, yet it must not reach the row: the text has to be parsed to its
        // end before anything is written.
        QTest::newRow("x") << "1,x";
        // Parts are not trimmed, so the space hides the t.
        QTest::newRow("spaced word") << " t";
        // A number beyond the int range fails to parse; it is not clamped to 100 as 200 is.
        QTest::newRow("too large for an int") << "99999999999";
        QTest::newRow("decimal") << "1.5";
    }
    void importRejectsAnyOtherPart()
    {
        QFETCH(QString, text);
        auto output = makeOutput({4, 0, 9});
        output->setSelected(0, true);
        QPointer<SlicedValue> kept = output->slice(0);
        QGuiApplication::clipboard()->setText(text);
        QSignalSpy changed(output.get(), &Output::outputChanged);
        QVERIFY(!output->importFromClipboard());
        QVERIFY(kept);
        // The same view object as before shows that the slices were not rebuilt with equal values.
        QCOMPARE(output->slice(0), kept.data());
        QCOMPARE(valuesOf(*output), (QList<int>{4, 0, 9}));
        QCOMPARE(selectionOf(*output), (QList<bool>{true, false, false}));
        QCOMPARE(changed.count(), 0);
    }

    // The slice is the time divided by 50, rounded down, and the output is active while that slice
    // is above 0.
    void playAtFollowsTheSliceUnderTheTime_data()
    {
        QTest::addColumn<int>("time");
        QTest::addColumn<bool>("active");
        QTest::newRow("0 reads slice 0") << 0 << true;
        QTest::newRow("49 reads slice 0") << 49 << true;
        QTest::newRow("50 reads slice 1") << 50 << false;
        // Time 100 reads slice 2, which holds -5. For playback a negative value is off, although
        // toggleValue counts it as on.
        QTest::newRow("negative value") << 100 << false;
        QTest::newRow("value 100") << 150 << true;
        // Four slices end at 200, so this time would read slice 4, which does not exist.
        QTest::newRow("at the end") << 200 << false;
        QTest::newRow("beyond") << 100000 << false;
    }
    void playAtFollowsTheSliceUnderTheTime()
    {
        QFETCH(int, time);
        QFETCH(bool, active);
        auto output = makeOutput({1, 0, -5, 100});
        QSignalSpy spy(output.get(), &Output::isActiveChanged);
        output->playAt(time);
        QCOMPARE(output->isActive(), active);
        output->playAt(time);
        // The second call repeats the time and the state, and the signal still comes.
        QCOMPARE(spy.count(), 2); // every tick reports
    }

    void pauseKeepsAndStopClears()
    {
        auto output = makeOutput({1});
        output->playAt(0);
        QSignalSpy spy(output.get(), &Output::isActiveChanged);
        output->pause();
        QVERIFY(output->isActive());
        // Pausing leaves the state alone and says nothing; stopping clears it and reports once.
        QCOMPARE(spy.count(), 0);
        output->stop();
        QVERIFY(!output->isActive());
        QCOMPARE(spy.count(), 1);
    }

    void audioSibling()
    {
        auto loose = makeOutput({});
        QVERIFY(!loose->hasAudioSibling());
        Timeline timeline;
        auto *digital = new SlicedOutput(QStringLiteral("Digital 1"),
                                         Output::DIGITAL,
                                         0,
                                         nullptr,
                                         true,
                                         nullptr);
        timeline.appendOutput(digital);
        QVERIFY(!digital->hasAudioSibling());
        timeline.appendOutput(
                Output::create(QStringLiteral("Audio"), Output::AUDIO, 0, nullptr, true, nullptr));
        QVERIFY(digital->hasAudioSibling());
        // Siblings are looked up through the parent, so a parent that is no Timeline has to be
        // recognised and answered with false.
        QObject notATimeline;
        digital->setParent(&notATimeline);
        QVERIFY(!digital->hasAudioSibling());
        // Must come before the end of the scope: notATimeline is destroyed before timeline and
        // would delete digital as its child.
        digital->setParent(&timeline);
    }

private:
    // Takes the return value of the setValue called by name. It starts false, so a call that
    // delivered no result fails the check.
    bool m_bool = false;
};

// The clipboard needs a GUI application object, which this macro creates. The moc file is included
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestSlicedOutput)
#include "tst_slicedoutput.moc"
