/*
 * Checks what edits of a servo's row report and to whom. An edit that leaves the row as it was
 * must raise no signal and no dirty flag, a bulk write reports once, and the views of single
 * slices hear of changes to their own slice. Most tests start from makeRow, apply edits through
 * the output or through a SlicedValue view, and compare the row and the signal counts. The Project
 * instance is shared, so its flags are cleared before the spies that watch it are created.
 */
#include "outputs/servooutput.h"
#include "project/project.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Edit = std::function<void(ServoOutput &)>;

// Values 0, 1, 1, 1, 5; slices 2 and 3 selected.
std::unique_ptr<ServoOutput> makeRow()
{
    auto servo = std::make_unique<ServoOutput>(QStringLiteral("Servo 1"),
                                               0,
                                               nullptr,
                                               true,
                                               nullptr);
    const QList<int> values{0, 1, 1, 1, 5};
    for (int i = 0; i < values.size(); ++i)
        servo->appendSlice(values.at(i), i == 2 || i == 3);
    return servo;
}

QList<int> valuesOf(const SlicedOutput &output)
{
    QList<int> values;
    for (qint16 value : output.row().values())
        values.append(value);
    return values;
}

} // namespace

// Lets a std::function travel through a test data column and QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestSlicedOutputEdits : public QObject
{
    Q_OBJECT

private slots:
    // Each row is an edit that ends where it began, judged against the row of makeRow.
    void anEditThatChangesNothingIsSilent_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("same value") << Edit([](ServoOutput &s) { s.setValue(1, 1); });
        QTest::newRow("same value over a run") << Edit([](ServoOutput &s) { s.setValue(1, 1, 3); });
        QTest::newRow("no slices") << Edit([](ServoOutput &s) { s.setValue(0, 9, 0); });
        // Five slices end at index 4.
        QTest::newRow("past the end") << Edit([](ServoOutput &s) { s.setValue(5, 9); });
        QTest::newRow("selected again") << Edit([](ServoOutput &s) { s.setSelected(2, true, 2); });
        QTest::newRow("deselected again")
                << Edit([](ServoOutput &s) { s.setSelected(0, false, 2); });
        QTest::newRow("toggle outside") << Edit([](ServoOutput &s) { s.toggleValue(7, 2); });
        // The selected slices 2 and 3 already hold 1.
        QTest::newRow("selected to their value")
                << Edit([](ServoOutput &s) { s.setSelectedValue(1); });
        QTest::newRow("offset 0") << Edit([](ServoOutput &s) { s.addSelectedOffset(0); });
        // 180 + 10 stays at 180. The lambda writes 180 again, which is silent because the test
        // body has put it there before the spies start.
        QTest::newRow("offset against the top")
                << Edit([](ServoOutput &s) { s.setValue(2, 180, 2), s.addSelectedOffset(10); });
        // The values fall on slices 1 to 5. The first four match what is there, and 77 falls past
        // the end and is dropped.
        QTest::newRow("the values it holds") << Edit([](ServoOutput &s) {
            s.writeValues(1, {1, 1, 1, 5, 77});
        });
        // Pairs of index and value: the first two match the row, and index 9 does not exist.
        QTest::newRow("pairs it holds") << Edit([](ServoOutput &s) {
            s.writeValues({{0, 0}, {4, 5}, {9, 3}});
        });
        QTest::newRow("through a view") << Edit([](ServoOutput &s) {
            s.slice(4)->setValue(5);
            s.slice(2)->setSelected(true);
        });
        // 40000 does not fit into 16 bits and is stored as 32767. The comparison with the old
        // value has to use the stored number, or the second write would look like a change.
        QTest::newRow("a value that saturates to what it holds")
                << Edit([](ServoOutput &s) { s.setValue(4, 32767), s.setValue(4, 40000); });
    }
    void anEditThatChangesNothingIsSilent()
    {
        QFETCH(Edit, edit);
        auto servo = makeRow();
        // Set up what the row's edge rows need before the spies start.
        if (QByteArray(QTest::currentDataTag()).startsWith("offset against"))
            servo->setValue(2, 180, 2);
        // The setup is found by the start of the row's name, so renaming a row means changing this
        // text as well.
        if (QByteArray(QTest::currentDataTag()).startsWith("a value that"))
            servo->setValue(4, 32767);
        // Taken after the setup, so it is the state that the edit itself has to preserve.
        const QList<int> before = valuesOf(*servo);
        const QList<int> selectedBefore = servo->getSelectedIndices();
        Project *project = Project::instance();
        // Both flags are lowered before their spies exist, so a mark set by the edit would show
        // both as a signal and in the flag.
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QSignalSpy values(servo.get(), &SlicedOutput::valuesChanged);
        QSignalSpy changed(servo.get(), &Output::outputChanged);
        QSignalSpy saveDirty(project, &Project::saveDirtyChanged);
        QSignalSpy deployDirty(project, &Project::deployDirtyChanged);
        edit(*servo);
        QCOMPARE(valuesOf(*servo), before);
        QCOMPARE(servo->getSelectedIndices(), selectedBefore);
        QCOMPARE(values.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(saveDirty.count(), 0);
        QCOMPARE(deployDirty.count(), 0);
        QVERIFY(!project->saveDirty());
        QVERIFY(!project->deployDirty());
    }

    void bulkWritesSignalOnce()
    {
        auto servo = makeRow();
        Project *project = Project::instance();
        project->setDeployDirty(false);
        QSignalSpy values(servo.get(), &SlicedOutput::valuesChanged);
        QSignalSpy deployDirty(project, &Project::deployDirtyChanged);
        // The part past the end of the row is dropped.
        QVERIFY(servo->writeValues(3, {7, 8, 9, 10}));
        // 7 and 8 land on slices 3 and 4; 9 and 10 would need slices 5 and 6.
        QCOMPARE(valuesOf(*servo), (QList<int>{0, 1, 1, 7, 8}));
        const int marksOfOneWrite = deployDirty.count();
        // In the form with pairs an index outside the row is skipped and the others are written,
        // so the call succeeds with one pair out of three.
        QVERIFY(servo->writeValues({{0, -4}, {-1, 3}, {5, 3}}));
        QCOMPARE(valuesOf(*servo), (QList<int>{-4, 1, 1, 7, 8}));
        QCOMPARE(values.count(), 2);
        // However many slices a write changes, the flag signals once, and not again once set.
        QCOMPARE(marksOfOneWrite, 1);
        QCOMPARE(deployDirty.count(), marksOfOneWrite);
        QVERIFY(project->deployDirty());
        // Counted from -2, the third value would fall on slice 0, which already holds -4. The call
        // returns false and the row stays as it is.
        QVERIFY(!servo->writeValues(-2, {5, 5, -4}));
        QCOMPARE(valuesOf(*servo), (QList<int>{-4, 1, 1, 7, 8}));
    }

    void aViewFollowsItsSlice()
    {
        auto servo = makeRow();
        QCOMPARE(servo->slice(5), nullptr);
        QCOMPARE(servo->slice(-1), nullptr);
        SlicedValue *view = servo->slice(3);
        QVERIFY(view);
        // Asking twice gives the same object, so connections made to a view stay valid for later
        // callers.
        QCOMPARE(servo->slice(3), view);
        QCOMPARE(view->index(), 3);
        QCOMPARE(view->value(), 1);
        QVERIFY(view->selected());
        QSignalSpy value(view, &SlicedValue::valueChanged);
        QSignalSpy selected(view, &SlicedValue::selectedChanged);
        QSignalSpy values(servo.get(), &SlicedOutput::valuesChanged);

        // Edits of the output reach the view of the slices they change, and only those.
        servo->setValue(0, 40, 5);
        QCOMPARE(value.count(), 1);
        QCOMPARE(value.at(0).at(0).toInt(), 40);
        servo->setSelected(3, false);
        servo->setSelected(4, true);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toBool(), false);
        // Slices 2 and 4 are selected by now and slice 3 is not, so the offset passes this view
        // by.
        servo->addSelectedOffset(-10);
        QCOMPARE(value.count(), 1);

        // Writes through the view are edits of the output.
        values.clear();
        view->setProperty("value", 55);
        QCOMPARE(servo->getValue(3), 55);
        QCOMPARE(value.count(), 2);
        QCOMPARE(values.count(), 1);
        // Selecting through the view also counts as a change of the row and raises valuesChanged.
        view->setProperty("selected", true);
        QVERIFY(servo->getSelected(3));
        QCOMPARE(values.count(), 2);

        // A view goes with its slice; views of the slices that remain stay.
        QPointer<SlicedValue> gone = view;
        QPointer<SlicedValue> kept = servo->slice(1);
        // 150 leaves slices 0 to 2: the view of slice 3 goes, and that of slice 1 stays with its
        // value.
        servo->onRangeChanged(150);
        QVERIFY(gone.isNull());
        QVERIFY(kept);
        QCOMPARE(kept->value(), 40);
        // The output owns its views, so the last one ends with it.
        servo.reset();
        QVERIFY(kept.isNull());
    }

    // A receiver may shorten the row while the edit that signalled is still running, so an edit
    // must not rely on a slice count taken before the signal.
    void aReceiverThatShortensTheRowEndsTheRun()
    {
        auto servo = makeRow();
        bool shortened = false;
        connect(servo.get(), &SlicedOutput::valuesChanged, this, [&] {
            // onRangeChanged raises valuesChanged itself. The flag is set before the call, or the
            // receiver would call itself without end.
            if (!shortened) {
                shortened = true;
                servo->onRangeChanged(100);
            }
        });
        // Five slices are asked for and two are left by the time the call returns; it still
        // reports success.
        QVERIFY(servo->setValue(0, 9, 5));
        QCOMPARE(valuesOf(*servo), (QList<int>{9, 9}));
        servo->selectAll();
        // Grows the row to five slices again. The three new ones are unselected, so
        // setSelectedValue writes slices 0 and 1.
        servo->onRangeChanged(250);
        // Arms the receiver again for the second edit; until here it ignored the signals of
        // selectAll and of the growing range.
        shortened = false;
        servo->setSelectedValue(-4);
        QCOMPARE(valuesOf(*servo), (QList<int>{-4, -4}));
    }

    void aViewOfItsOwnHoldsItsSlice()
    {
        // Without an output the view keeps value and selection itself. Its index is -1, and 70000
        // stays whole, where a row would cut it to 16 bits.
        SlicedValue slice;
        QCOMPARE(slice.index(), -1);
        slice.setValue(70000);
        QCOMPARE(slice.value(), 70000);
        slice.setSelected(true);
        QVERIFY(slice.selected());
    }

    void selectionAcrossAWordEdgeFollowsTheRange()
    {
        auto servo = makeRow();
        servo->onRangeChanged(200 * 50);
        servo->deselectAll();
        // Selects slices 60 to 70, on both sides of the edge between slices 63 and 64.
        QVERIFY(servo->setSelected(60, true, 11));
        // 65 slices keep 60 to 64 and drop the selected slices 65 to 70.
        servo->onRangeChanged(65 * 50);
        QCOMPARE(servo->getSelectedIndices(), (QList<int>{60, 61, 62, 63, 64}));
        // The slices that come back must be unselected: marks of the dropped ones may not survive
        // in the storage.
        servo->onRangeChanged(200 * 50);
        QCOMPARE(servo->sliceCount(), 200);
        QCOMPARE(servo->getSelectedIndices(), (QList<int>{60, 61, 62, 63, 64}));
        QVERIFY(!servo->getSelected(65));
        // Slices 63 and 64 are selected and 65 is not, so the whole run is selected. The next
        // toggle finds 60 to 65 full and clears them.
        QVERIFY(servo->toggleSelected(63, 3));
        QCOMPARE(servo->getSelectedIndices(), (QList<int>{60, 61, 62, 63, 64, 65}));
        QVERIFY(!servo->toggleSelected(60, 6));
        QCOMPARE(servo->getFirstSelectedIndex(), -1);
        servo->selectAll();
        QCOMPARE(servo->getSelectedIndices().size(), 200);
        // 200 is no multiple of 64, so the last word is partly used; selecting all must not yield
        // indices past 199.
        QCOMPARE(servo->getSelectedIndices().last(), 199);
    }
};

QTEST_MAIN(TestSlicedOutputEdits)
#include "tst_slicedoutputedits.moc"
