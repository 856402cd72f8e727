// How the history behaves as a whole: gestures as one step, the saved step and saveDirty, the
// caps that drop the oldest steps, what is never recorded, what clears it, and undo during a
// deployment.
#include "undofixture.h"

#include "undo/undohistory.h"

#include <QSignalSpy>
#include <QtTest>

// Drives the project's undo history through edits on its outputs, timelines and comments, and
// checks step counts, step names, dirty flags and the saved XML. The usual pattern is to build a
// project, keep its document as bytes, edit, then undo or redo and compare the bytes. An edit made
// between beginStep and endStep joins that step, while one made outside is pushed at once. The
// saved step is a position in the history, so the save flag is followed as undo, redo, new steps
// and the caps move or remove that position.
class TestUndoHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase()
    {
        ProjectFixture::reset();
        m_fixture.tearDown();
    }
    void cleanup()
    {
        // A deployment test that fails halfway would leave the plugin held, so it is released here
        // whatever the outcome.
        m_fixture.plugins().release(UndoFixture::plugin());
        // The cap tests set tiny limits on the history of the shared project; put back here, they
        // can't drop steps in a later test.
        Project::instance()->history()->setCaps(UndoHistory::defaultMemoryCap,
                                                UndoHistory::defaultCountCap);
        ProjectFixture::reset();
    }

    void aGestureIsOneStep()
    {
        Project *project = m_fixture.build();
        SlicedOutput *digital = UndoFixture::digital();
        const QByteArray before = project->toXml();
        QSignalSpy canUndo(project, &Project::canUndoChanged);
        QSignalSpy undoText(project, &Project::undoTextChanged);

        project->beginStep("Paint");
        for (int i = 4; i < 9; ++i)
            digital->setValue(i, 1);
        // A nested one, as a model operation opens it, joins the gesture.
        project->beginStep("Toggle Slices");
        digital->toggleValue(15);
        project->endStep();
        // Only the inner end has come so far. The step is pushed when the outermost one closes, so
        // until then there is nothing to undo.
        QCOMPARE(project->history()->count(), 0);
        QVERIFY(!project->canUndo());
        project->endStep();

        QCOMPARE(project->history()->count(), 1);
        QCOMPARE(project->undoText(), QStringLiteral("Paint"));
        // Six edits and two ends give one signal, since undo became possible only once. The outer
        // name wins over the nested "Toggle Slices".
        QCOMPARE(canUndo.count(), 1);
        QCOMPARE(undoText.last().first().toString(), QStringLiteral("Paint"));
        project->undo();
        QCOMPARE(project->toXml(), before);
        QCOMPARE(project->redoText(), QStringLiteral("Paint"));
    }

    void aGestureWithoutANameTakesTheFirstNameInside()
    {
        Project *project = m_fixture.build();
        project->beginStep(QString());
        // The servo edit carries the name "Move Servo" and comes first; the rename after it has a
        // name too, which is ignored.
        UndoFixture::servo()->setSelectedValue(12);
        UndoFixture::timeline()->setName("Both");
        project->endStep();
        QCOMPARE(project->history()->count(), 1);
        QCOMPARE(project->undoText(), QStringLiteral("Move Servo"));
    }

    void emptyAndUnbalancedGesturesPushNothing()
    {
        Project *project = m_fixture.build();
        project->beginStep("Paint");
        // Written with what it holds already: no change.
        UndoFixture::digital()->setValue(0, 1, 3);
        UndoFixture::timeline()->setName(UndoFixture::timeline()->name());
        project->endStep();
        // Two ends more than there were begins. They must not push a step, nor take the nesting
        // depth below zero, which would upset the next edit.
        project->endStep();
        project->endStep();
        QCOMPARE(project->history()->count(), 0);
        QVERIFY(!project->canUndo());

        // The unbalanced ends left nothing open: the next edit is a step of its own.
        UndoFixture::digital()->toggleValue(6);
        QCOMPARE(project->history()->count(), 1);
        QCOMPARE(project->undoText(), QStringLiteral("Toggle Slices"));
    }

    // An undo in the middle of a gesture (a shortcut while dragging) ends the gesture first.
    void undoEndsAGestureStillOpen()
    {
        Project *project = m_fixture.build();
        const QByteArray before = project->toXml();
        project->beginStep("Paint");
        UndoFixture::digital()->setValue(5, 1, 2);
        // The open step is closed and pushed first, then undone, so it ends up as the one step
        // that can be redone. The endStep after it is an end without a begin and changes nothing.
        project->undo();
        QCOMPARE(project->toXml(), before);
        project->endStep();
        QCOMPARE(project->history()->count(), 1);
        QVERIFY(project->canRedo());
    }

    // A change no gesture wraps is a step of its own at once, without waiting for the event loop.
    void aChangeOutsideAnyOperationIsAStepOfItsOwn()
    {
        Project *project = m_fixture.build();
        const QByteArray before = project->toXml();
        // At 50 ms a slice this leaves 6 of the rows' slices, and undo has to bring back the cells
        // cut off. The count is checked directly after the call, with no event processing in
        // between.
        UndoFixture::timeline()->setRightRange(300);
        QCOMPARE(project->history()->count(), 1);
        const QByteArray cut = project->toXml();
        QVERIFY(cut != before);

        UndoFixture::relay()->setValue(0, 1, 2);
        UndoFixture::timeline()->setName("Next");
        QCOMPARE(project->history()->count(), 3);
        project->undo();
        // Two undos take back the rename and the relay edit, which leaves the shortened timeline;
        // the third restores its length.
        project->undo();
        QCOMPARE(project->toXml(), cut);
        project->undo();
        QCOMPARE(project->toXml(), before);
    }

    // A press the window gave up (the pointer taken by another item) leaves nothing behind: the
    // document, the history and the flags are as before it.
    void aCancelledGestureLeavesNothing_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("paint") << "paint";
        QTest::newRow("servo move") << "servo";
        QTest::newRow("length cut") << "length";
        QTest::newRow("comment and output") << "lists";
    }
    void aCancelledGestureLeavesNothing()
    {
        QFETCH(QString, edit);
        Project *project = m_fixture.build();
        const QByteArray before = project->toXml();
        QSignalSpy canUndo(project, &Project::canUndoChanged);

        project->beginStep("Gesture");
        if (edit == QLatin1String("paint")) {
            // Two edits on one row in the same step, a fill and then a toggle of slices within
            // reach of the old values. Cancelling has to go back to the cells before both.
            UndoFixture::digital()->setValue(2, 1, 9);
            UndoFixture::digital()->toggleValue(0, 2);
        } else if (edit == QLatin1String("servo")) {
            UndoFixture::servo()->addSelectedOffset(25);
            // The selected cells go from 30 to 55 and then the band ends at 40. Cancelling must
            // give back 30 and the old maximum, not the 55 in between.
            UndoFixture::servo()->setMax(40);
        } else if (edit == QLatin1String("length")) {
            UndoFixture::timeline()->setRightRange(250);
            // Cut to 5 slices and then extended to 30: the slices added last must go and the ones
            // cut first must return with their values.
            UndoFixture::timeline()->setRightRange(1500);
        } else {
            project->addComment(40, 40);
            UndoFixture::timeline()->removeOutput(UndoFixture::relay());
        }
        // Proves that the edit did something, as otherwise a cancel that does nothing would pass
        // too.
        QVERIFY(project->toXml() != before);
        QVERIFY(project->saveDirty());
        project->cancelStep();

        QCOMPARE(project->toXml(), before);
        QCOMPARE(project->history()->count(), 0);
        // Nothing was ever pushed, so the views hear nothing about undo. Both dirty flags go back
        // as well, since the document is again the one that was built.
        QCOMPARE(canUndo.count(), 0);
        QVERIFY(!project->saveDirty());
        QVERIFY(!project->deployDirty());
        // Its end comes after it was given up, and changes nothing.
        project->endStep();
        QCOMPARE(project->history()->count(), 0);
        UndoFixture::digital()->toggleValue(6);
        QCOMPARE(project->history()->count(), 1);
        project->undo();
        QCOMPARE(project->toXml(), before);
    }

    // However many slices and outputs an edit writes, each flag signals once, when it is set;
    // an edit with the flags set already signals neither, and each output tells its views once.
    void anEditMarksTheProjectOnce_data()
    {
        QTest::addColumn<bool>("wholeShow");
        QTest::newRow("whole row") << false;
        QTest::newRow("whole show") << true;
    }
    void anEditMarksTheProjectOnce()
    {
        QFETCH(bool, wholeShow);
        Project *project = m_fixture.build();
        QList<SlicedOutput *> rows{UndoFixture::servo()};
        if (wholeShow)
            rows << UndoFixture::digital() << UndoFixture::relay();
        // A QSignalSpy can't be copied, so the list holds pointers, which are deleted at the end
        // of the test.
        QList<QSignalSpy *> values;
        for (SlicedOutput *row : qAsConst(rows))
            values.append(new QSignalSpy(row, &SlicedOutput::valuesChanged));
        QSignalSpy saveDirty(project, &Project::saveDirtyChanged);
        QSignalSpy deployDirty(project, &Project::deployDirtyChanged);

        // The second pass writes 9 over 7, so it is a real change and a second step, yet the flags
        // are still set from the first pass and their counts stay at 1.
        for (int value : {7, 9}) {
            project->beginStep("Set Slices");
            for (SlicedOutput *row : qAsConst(rows)) {
                row->selectAll();
                row->setValue(0, value, row->sliceCount());
            }
            project->endStep();
            QCOMPARE(saveDirty.count(), 1);
            QCOMPARE(deployDirty.count(), 1);
            QVERIFY(project->saveDirty() && project->deployDirty());
        }
        // The selection of the first pass is a change of its own for the views.
        const int perOutput = 3;
        for (QSignalSpy *spy : qAsConst(values))
            QCOMPARE(spy->count(), perOutput);
        QCOMPARE(project->history()->count(), 2);
        qDeleteAll(values);
    }

    void selectionAndReadingAreNoSteps()
    {
        Project *project = m_fixture.build();
        ServoOutput *servo = UndoFixture::servo();
        servo->selectAll();
        servo->deselectAll();
        servo->setSelected(3, true, 4);
        servo->toggleSelected(1);
        UndoFixture::digital()->setSelected(2, true);
        QCOMPARE(project->history()->count(), 0);

        project->setLocalFilename(m_fixture.filePath("read.zpr"));
        project->saveProject();
        QVERIFY(project->load());
        // Waits for work that loading starts and then runs the queued events, so that a step
        // pushed late would still be seen by the checks below.
        QVERIFY(UndoFixture::settle());
        QCoreApplication::processEvents();
        QCOMPARE(project->history()->count(), 0);
        QVERIFY(!project->canUndo());
    }

    void typingIntoACommentIsOneStep()
    {
        Project *project = m_fixture.build();
        Comment *comment = project->commentList().first();
        const QByteArray before = project->toXml();
        // Texts set one after the other on the same comment merge into a single step, whose undo
        // goes back to the text before the first letter.
        for (const char *text : {"L", "Li", "Lig", "Ligh", "Light"})
            comment->setText(text);
        QCOMPARE(project->history()->count(), 1);
        // Another comment's text is a step of its own, and so is each move.
        UndoFixture::timeline()->commentList().first()->setText("Door");
        QCOMPARE(project->history()->count(), 2);
        comment->setX(70);
        comment->setX(90);
        // Text merges only with a step directly before it that is text of the same comment. The
        // moves lie in between, so this is step 5: typing, "Door", two moves, "Lights".
        comment->setText("Lights");
        QCOMPARE(project->history()->count(), 5);
        for (int i = 0; i < 5; ++i)
            project->undo();
        QCOMPARE(project->toXml(), before);
    }

    void saveDirtyFollowsTheSavedStep()
    {
        Project *project = m_fixture.build();
        project->setLocalFilename(m_fixture.filePath("saved.zpr"));
        SlicedOutput *digital = UndoFixture::digital();
        digital->toggleValue(5);
        digital->toggleValue(6);
        // Saved at position 2, after two steps. The walk below goes 3, 2, 1, 2, 3, and the flag is
        // clear only at 2.
        project->saveProject();
        QVERIFY(!project->saveDirty());
        digital->toggleValue(7);
        QVERIFY(project->saveDirty());
        QSignalSpy saveDirty(project, &Project::saveDirtyChanged);

        project->undo();
        QVERIFY(!project->saveDirty());
        project->undo();
        QVERIFY(project->saveDirty());
        project->redo();
        QVERIFY(!project->saveDirty());
        project->redo();
        QVERIFY(project->saveDirty());
        QCOMPARE(saveDirty.count() > 0, true);
        QCOMPARE(saveDirty.last().first().toBool(), true);

        // A new step where the redo steps were: the saved step is gone for good.
        project->undo();
        project->undo();
        // Back at position 1, this edit discards the redo steps, the saved one among them. The new
        // step is again the second, but its document differs from the file, so position 2 must not
        // count as saved.
        digital->toggleValue(9);
        QVERIFY(project->saveDirty());
        project->undo();
        QVERIFY(project->saveDirty());
        QVERIFY(!project->history()->isClean());
    }

    // A project read from somewhere other than its file, as a recovered one is.
    void aProjectUnlikeItsFileHasNoSavedStep()
    {
        Project *project = m_fixture.build();
        project->setLocalFilename(m_fixture.filePath("recovered.zpr"));
        project->saveProject();
        QVERIFY(project->load());
        // Loading leaves the project clean at its first position. Without forgetting that, the
        // undo below would come back to it and clear the save flag, although the file holds
        // something else.
        project->history()->forgetSavedStep();
        project->setSaveDirty(true);
        UndoFixture::digital()->toggleValue(5);
        project->undo();
        QVERIFY(project->saveDirty());
        // An ordinary save sets a saved step again, so returning to this position by redo and undo
        // clears the flag.
        project->saveProject();
        QVERIFY(!project->saveDirty());
        project->redo();
        project->undo();
        QVERIFY(!project->saveDirty());
    }

    void capsDropTheOldestSteps_data()
    {
        QTest::addColumn<qint64>("memory");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mostKept");
        // A toggle step holds a few hundred bytes.
        QTest::newRow("by memory") << qint64(4000) << 1000 << 12;
        QTest::newRow("by count") << UndoHistory::defaultMemoryCap << 10 << 10;
    }
    void capsDropTheOldestSteps()
    {
        QFETCH(qint64, memory);
        QFETCH(int, count);
        QFETCH(int, mostKept);
        Project *project = m_fixture.build();
        project->history()->setCaps(memory, count);
        SlicedOutput *relay = UndoFixture::relay();
        // The entry at index i is the document after i toggles, with the untouched project at 0.
        QList<QByteArray> documents{project->toXml()};
        for (int i = 0; i < 20; ++i) {
            relay->toggleValue(i);
            documents << project->toXml();
            // Checked after each push, since the caps must hold all the time and not just once the
            // edits are over.
            QVERIFY(project->history()->memoryBytes() <= memory);
            QVERIFY(project->history()->count() <= count);
        }
        const int kept = project->history()->count();
        QVERIFY(kept > 1);
        QVERIFY(kept <= mostKept);
        QVERIFY(project->history()->memoryBytes() > 0);

        // The steps that stay are the newest, each still exact.
        for (int i = 0; i < kept; ++i)
            project->undo();
        QVERIFY(!project->canUndo());
        // There are 21 documents. With 10 steps kept, undoing them all ends at index 21 - 1 - 10 =
        // 10, the document after the tenth toggle, because the first ten steps are gone.
        QCOMPARE(project->toXml(), documents.at(documents.size() - 1 - kept));
        for (int i = 0; i < kept; ++i)
            project->redo();
        QCOMPARE(project->toXml(), documents.last());
    }

    void droppingTheSavedStepLeavesTheProjectUnsaved()
    {
        Project *project = m_fixture.build();
        project->setLocalFilename(m_fixture.filePath("dropped.zpr"));
        project->history()->setCaps(UndoHistory::defaultMemoryCap, 4);
        SlicedOutput *relay = UndoFixture::relay();
        relay->toggleValue(0);
        project->saveProject();
        // Six steps in all with room for four, so at least the first two are dropped. The saved
        // state, after step 1, can't be reached any more, and no position on the way down or up
        // may pass for it.
        for (int i = 1; i < 6; ++i)
            relay->toggleValue(i);
        while (project->canUndo()) {
            project->undo();
            QVERIFY(project->saveDirty());
        }
        while (project->canRedo()) {
            project->redo();
            QVERIFY(project->saveDirty());
        }
        // A new save marks the current position, after which undo and redo set and clear the flag
        // as usual.
        project->saveProject();
        QVERIFY(!project->saveDirty());
        project->undo();
        QVERIFY(project->saveDirty());
        project->redo();
        QVERIFY(!project->saveDirty());
    }

    void theSavedStepKeepsItsPlaceWhenOldStepsGo()
    {
        Project *project = m_fixture.build();
        project->setLocalFilename(m_fixture.filePath("kept.zpr"));
        project->history()->setCaps(UndoHistory::defaultMemoryCap, 4);
        SlicedOutput *relay = UndoFixture::relay();
        for (int i = 0; i < 4; ++i)
            relay->toggleValue(i);
        project->saveProject();
        const QByteArray saved = project->toXml();
        relay->toggleValue(10);
        relay->toggleValue(11);
        // Makes sure that old steps were really dropped. The saved position has to move down with
        // them: it was the fourth, and two undos from the end must still find it.
        QVERIFY(project->history()->count() < 6);
        project->undo();
        QVERIFY(project->saveDirty());
        project->undo();
        QVERIFY(!project->saveDirty());
        QCOMPARE(project->toXml(), saved);
    }

    void newAndOpenClearTheHistory_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("new") << "new";
        QTest::newRow("open") << "open";
        QTest::newRow("open damaged") << "damaged";
    }
    void newAndOpenClearTheHistory()
    {
        QFETCH(QString, how);
        Project *project = m_fixture.build();
        project->setLocalFilename(m_fixture.filePath("open.zpr"));
        project->saveProject();
        if (how == QLatin1String("damaged")) {
            // The file object closes at the end of this block, so the file is already cut in half
            // and closed when the project is loaded from it.
            QFile file(project->filename());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        }
        // Edits made after the save give the history something to lose. They also make undo
        // possible before the spy starts, so the one signal counted below is its loss.
        UndoFixture::digital()->toggleValue(5);
        UndoFixture::timeline()->setName("Gone");
        QVERIFY(project->canUndo());
        QSignalSpy canUndo(project, &Project::canUndoChanged);

        if (how == QLatin1String("new"))
            project->resetProject();
        else
            project->loadProject();
        QVERIFY(UndoFixture::settle());
        QCoreApplication::processEvents();

        QVERIFY(!project->canUndo());
        QVERIFY(!project->canRedo());
        QCOMPARE(project->history()->count(), 0);
        QCOMPARE(canUndo.count(), 1);
        const QByteArray now = project->toXml();
        // Undo on an empty history has to leave the new document alone; a step kept from the old
        // project would be applied to the wrong one.
        project->undo();
        QCOMPARE(project->toXml(), now);
    }

    void aFailedOpenKeepsTheHistory()
    {
        Project *project = m_fixture.build();
        UndoFixture::digital()->toggleValue(5);
        // No file of this name was written, so loading fails before the open project is replaced,
        // and its step must stay usable.
        project->setLocalFilename(m_fixture.filePath("missing.zpr"));
        QSignalSpy failed(project, &Project::loadFailed);
        project->loadProject();
        QCOMPARE(failed.count(), 1);
        QCOMPARE(project->history()->count(), 1);
        QVERIFY(project->canUndo());
    }

    void undoAndRedoGoOnDuringADeployment()
    {
        Project *project = m_fixture.build();
        const QByteArray untouched = project->toXml();
        UndoFixture::digital()->toggleValue(5);
        const QByteArray one = project->toXml();
        UndoFixture::digital()->toggleValue(6);
        const QByteArray both = project->toXml();
        // Must come before the deployment starts, as it holds the next scene. The project then
        // stays in DEPLOYING while the history is used.
        QVERIFY(m_fixture.plugins().holdNextScene(UndoFixture::plugin()));
        project->deployProject();
        QVERIFY(m_fixture.plugins().waitHeld(UndoFixture::plugin(), 10000));
        QCOMPARE(project->state(), Project::DEPLOYING);

        // The deployment writes the snapshot it took; the history is the model's, as any edit.
        project->undo();
        QCOMPARE(project->toXml(), one);
        project->redo();
        QCOMPARE(project->toXml(), both);
        project->undo();
        // Slice 6 has just been undone, so the rename takes the place of its redo step. The
        // history now holds slice 5 and the rename.
        UndoFixture::timeline()->setName("During");
        QCOMPARE(project->undoText(), QStringLiteral("Rename Timeline"));

        m_fixture.plugins().release(UndoFixture::plugin());
        QVERIFY(QTest::qWaitFor([project] { return project->state() == Project::READY; }, 10000));
        QCOMPARE(project->deployResult(), Project::DEPLOY_SUCCEEDED);
        // What the controller got is not what the project holds now.
        QVERIFY(project->deployDirty());
        // The deployment took slices 5 and 6 and no rename, while the project has slice 5 and the
        // rename. The two undos check that the end of the deployment neither added nor removed a
        // step.
        project->undo();
        QCOMPARE(project->toXml(), one);
        project->undo();
        QCOMPARE(project->toXml(), untouched);
    }

private:
    UndoFixture m_fixture;
};

QTEST_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
