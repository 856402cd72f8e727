// Every kind of change the window can make, done, undone and redone as one step: the project's
// saved document after undo is the document before, byte for byte, and after redo the document
// after. Each change is made through the model's own operations, as the window makes it.
#include "undofixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Checks a table of edits for exact undo and redo, first one at a time and then as a long series
// on one project. An entry holds a name, the edit, and whether undoing it makes the audio dirty.
// The first test builds a project for an entry, demands exactly one step, and goes back and forth
// twice. The second runs the entries after one another, keeps the document after each step, and
// walks the whole list backwards and forwards. Edits that finish later are waited for with
// settle() before documents are compared.
struct StepKind
{
    // Not just a label: the series test runs entries whose name starts with "remove" after the
    // others, so a new entry that deletes something needs that prefix.
    const char *name;
    // Has to leave exactly one step. An edit that makes several calls which would each be a step
    // opens one around them itself.
    std::function<void(UndoFixture &, Project *)> edit;
    // Whether the controller needs its audio again after the step is undone.
    bool audio;
};

// Looked up when the edit runs, as the table is filled before a project has been built.
Comment *sceneComment(Project *project)
{
    return project->commentList().first();
}

Comment *timelineComment()
{
    return UndoFixture::timeline()->commentList().first();
}

const StepKind Kinds[] = {
        {"rename timeline",
         [](UndoFixture &, Project *) { UndoFixture::timeline()->setName("Intro"); },
         false},
        {"timeline shorter, cutting its rows",
         [](UndoFixture &, Project *) { UndoFixture::timeline()->setRightRange(400); },
         false},
        {"timeline longer",
         [](UndoFixture &, Project *) { UndoFixture::timeline()->setRightRange(2500); },
         false},
        {"timeline shorter and longer in one gesture",
         [](UndoFixture &, Project *project) {
             // The cut to 300 drops cells that the later 650 and 1200 don't bring back. The single
             // step must restore them from before the first cut.
             project->beginStep("Timeline Length");
             for (int range : {800, 300, 650, 1200})
                 UndoFixture::timeline()->setRightRange(range);
             project->endStep();
         },
         false},
        {"add timeline", [](UndoFixture &, Project *project) { project->addTimeline(); }, false},
        {"remove the timeline with outputs and comments, renumbering the others",
         [](UndoFixture &, Project *project) { project->removeTimeline(0); },
         true},
        {"remove the last timeline",
         [](UndoFixture &, Project *project) { project->removeTimeline(1); },
         false},
        {"transition dialog",
         [](UndoFixture &, Project *project) {
             Transition *transition = UndoFixture::timeline()->transition();
             project->beginStep("Transition");
             transition->setType(Transition::ONTRIGGER);
             transition->setTriggerIndex(0);
             transition->setTriggerDelay(1500);
             transition->setDestinationIndices({1, 1, 0});
             project->endStep();
         },
         false},
        {"add output",
         [](UndoFixture &, Project *) { UndoFixture::timeline()->addOutput(8); },
         false},
        {"remove servo with its slices",
         [](UndoFixture &, Project *) {
             UndoFixture::timeline()->removeOutput(UndoFixture::servo());
         },
         false},
        {"remove audio",
         [](UndoFixture &, Project *) {
             UndoFixture::timeline()->removeOutput(UndoFixture::audio());
         },
         true},
        {"rename output",
         [](UndoFixture &, Project *) { UndoFixture::relay()->setName("Fog"); },
         false},
        {"servo band that clamps positions",
         [](UndoFixture &, Project *project) {
             // The band comes down to -20..20, so the cells at 30 and at -45 lie outside it. Undo
             // has to restore the cells along with the two limits.
             project->beginStep("Servo Settings");
             UndoFixture::servo()->setMin(-20);
             UndoFixture::servo()->setMax(20);
             project->endStep();
         },
         false},
        {"servo direction and travel",
         [](UndoFixture &, Project *project) {
             project->beginStep("Servo Settings");
             UndoFixture::servo()->setInverted(true);
             UndoFixture::servo()->setRange(1);
             project->endStep();
         },
         false},
        {"audio file",
         [](UndoFixture &fixture, Project *) { UndoFixture::audio()->setFile(fixture.toneB); },
         true},
        {"volume", [](UndoFixture &, Project *) { UndoFixture::audio()->setVolume(80); }, true},
        {"audio range",
         [](UndoFixture &, Project *project) {
             project->beginStep("Audio Range");
             UndoFixture::audio()->setStartTime(100);
             UndoFixture::audio()->setEndTime(700);
             project->endStep();
         },
         true},
        {"toggle",
         [](UndoFixture &, Project *) { UndoFixture::digital()->toggleValue(4, 2); },
         false},
        {"fill",
         [](UndoFixture &, Project *) { UndoFixture::digital()->setValue(2, 1, 9); },
         false},
        {"slice written through its view",
         [](UndoFixture &, Project *) { UndoFixture::relay()->slice(5)->setValue(1); },
         false},
        {"servo offset",
         [](UndoFixture &, Project *) { UndoFixture::servo()->addSelectedOffset(15); },
         false},
        {"servo position",
         [](UndoFixture &, Project *) { UndoFixture::servo()->setSelectedValue(-20); },
         false},
        {"curve function over the selection",
         [](UndoFixture &, Project *project) {
             ServoOutput *servo = UndoFixture::servo();
             project->beginStep("Ramp");
             // The first value is the 30 that slice 0 holds already; the others climb to 70. The
             // surrounding step joins the five calls.
             for (int i = 0; i < 5; ++i)
                 servo->setValue(i, 30 + 10 * i);
             project->endStep();
         },
         false},
        {"clipboard import of a shorter row",
         [](UndoFixture &, Project *) {
             // Four cells for a row of 20 slices, in both number and word form. Going through the
             // system clipboard replaces what it held before.
             QGuiApplication::clipboard()->setText(QStringLiteral("1,0,true,1"));
             QVERIFY(UndoFixture::relay()->importFromClipboard());
         },
         false},
        {"sync to audio",
         [](UndoFixture &, Project *) {
             UndoFixture::relay()->syncToAudio(10);
             // The sync finishes after the call returns, so the edit waits here; otherwise the
             // test would take its document and count the steps too early.
             QVERIFY(UndoFixture::settle());
         },
         false},
        {"servo sync to audio",
         [](UndoFixture &, Project *) {
             UndoFixture::servo()->syncToAudio(true, 1, 0.0, 0.0, 0.0);
             QVERIFY(UndoFixture::settle());
         },
         false},
        {"add scene comment",
         [](UndoFixture &, Project *project) { project->addComment(40, 50); },
         false},
        {"move timeline comment",
         [](UndoFixture &, Project *project) {
             project->beginStep("Move Comment");
             timelineComment()->setX(90);
             timelineComment()->setY(15);
             project->endStep();
         },
         false},
        {"edit scene comment",
         [](UndoFixture &, Project *project) { sceneComment(project)->setText("Lights\r\nout"); },
         false},
        {"remove timeline comment",
         [](UndoFixture &, Project *) {
             UndoFixture::timeline()->removeComment(timelineComment());
         },
         false},
};

} // namespace

class TestUndoSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase()
    {
        ProjectFixture::reset();
        m_fixture.tearDown();
    }
    void cleanup() { ProjectFixture::reset(); }

    void everyKindIsOneStepBackAndForth_data()
    {
        QTest::addColumn<int>("kind");
        // The index goes through the data table, as int is a type Qt Test can store without
        // registration, unlike a struct with a std::function.
        for (int k = 0; k < int(std::size(Kinds)); ++k)
            QTest::newRow(Kinds[k].name) << k;
    }
    void everyKindIsOneStepBackAndForth()
    {
        QFETCH(int, kind);
        Project *project = m_fixture.build();
        const QByteArray before = project->toXml();
        QSignalSpy canUndo(project, &Project::canUndoChanged);

        Kinds[kind].edit(m_fixture, project);
        // A QVERIFY inside an entry returns from its lambda only, so without this the test would
        // go on after a failed edit and report misleading errors.
        if (QTest::currentTestFailed())
            return;
        const QByteArray after = project->toXml();
        QVERIFY(after != before);
        QCOMPARE(project->history()->count(), 1);
        QVERIFY(project->canUndo());
        QCOMPARE(canUndo.count(), 1);
        QVERIFY(!project->undoText().isEmpty());

        // Twice round: a step undone and redone can be undone again.
        for (int round = 0; round < 2; ++round) {
            // The edit and the redo may set this flag themselves. Cleared first, it shows after
            // the undo only what the undo did.
            project->setAudioDirty(false);
            project->undo();
            QVERIFY(UndoFixture::settle());
            QCOMPARE(project->toXml(), before);
            QVERIFY(!project->canUndo());
            QVERIFY(project->canRedo());
            // The document is the one before the edit, yet undo counts as a change for the
            // controller, so the deploy flag is set.
            QVERIFY(project->deployDirty());
            QCOMPARE(project->audioDirty(), Kinds[kind].audio);

            project->redo();
            QVERIFY(UndoFixture::settle());
            QCOMPARE(project->toXml(), after);
            QVERIFY(project->canUndo());
            QVERIFY(!project->canRedo());
        }
        QCOMPARE(project->history()->count(), 1);
    }

    // Each step undone in turn, newest first, brings back each document before it.
    void aSeriesOfStepsUndoesInOrder()
    {
        Project *project = m_fixture.build();
        // Index i holds the document after i steps, so the history count must stay one less than
        // the size of the list.
        QList<QByteArray> documents{project->toXml()};
        for (const StepKind &kind : Kinds) {
            // Kinds that remove what later kinds use go last.
            if (QByteArray(kind.name).startsWith("remove"))
                continue;
            kind.edit(m_fixture, project);
            QVERIFY(UndoFixture::settle());
            // One that finds nothing to change here (the band clamps the offset) makes no step.
            if (project->toXml() != documents.last())
                documents << project->toXml();
            QCOMPARE(project->history()->count(), documents.size() - 1);
        }
        for (const StepKind &kind : Kinds) {
            if (!QByteArray(kind.name).startsWith("remove"))
                continue;
            kind.edit(m_fixture, project);
            documents << project->toXml();
            // The second timeline removal finds none left to remove.
            if (project->timelineList().size() < 2)
                break;
        }
        QCOMPARE(project->history()->count(), documents.size() - 1);
        // The last entry is the current document, so the first undo must give the one before it.
        // Reaching index 0 uses up the history.
        for (int i = documents.size() - 2; i >= 0; --i) {
            project->undo();
            QVERIFY(UndoFixture::settle());
            QCOMPARE(project->toXml(), documents.at(i));
        }
        QVERIFY(!project->canUndo());
        for (int i = 1; i < documents.size(); ++i) {
            project->redo();
            QVERIFY(UndoFixture::settle());
            QCOMPARE(project->toXml(), documents.at(i));
        }
    }

private:
    UndoFixture m_fixture;
};

// Qt Test supplies main() here. The class with Q_OBJECT is defined in this .cpp, so the moc output
// has to be included below it, where the class is known.
QTEST_MAIN(TestUndoSteps)
#include "tst_undosteps.moc"
