// The key gestures of a servo track as the window makes them: each is one step, undone and redone
// byte for byte, and afterwards the keyed slices are the curve of the keys.
#include "undofixture.h"

#include <QtTest>

#include <functional>

namespace {

// The fixture's servo: 20 slices, 30 degrees in 0..9, -45 in 12..14, 0..4 selected; keyed here
// from slice 0 (30) to slice 9 (-60), with an ease in-out first.
const QString keyed = QStringLiteral("0:30:inout,450:-60:linear,");

// Runs key edits on a servo track and checks the key text, the baked slices and the undo history
// they leave. A table pairs an edit with the key text expected after it; one data-driven test
// wraps the entry in a step, then undoes and redoes it while comparing the project's XML. Separate
// tests cover a track without keys, a timeline made longer, and the speed limiter. They share one
// fixture, which is set up once and builds the project anew at the start of a test.
struct Gesture
{
    const char *name;
    std::function<void(ServoOutput *)> edit;
    QString keys;
};

// A key reads as milliseconds, angle and easing; a slice is 50 ms, so 250 is slice 5. A straight
// line from 30 to -60 over nine slices would give -20 there, and the ease makes it -28. A key put
// between two others takes the easing of the one before it. A drag to 330 lands on 350, the
// nearest slice start.
const Gesture Gestures[] = {
        {"add a key at a cell, with its value",
         [](ServoOutput *servo) { servo->addKey(5); },
         QStringLiteral("0:30:inout,250:-28:inout,450:-60:linear,")},
        {"drag a key, snapping to the slice grid",
         [](ServoOutput *servo) { servo->moveKey(1, 330, 10); },
         QStringLiteral("0:30:inout,350:10:linear,")},
        {"drag a key onto another one, which it replaces",
         [](ServoOutput *servo) {
             // After the add the keys lie at 0, 250 and 450, so index 2 is the last one. Its new
             // time 240 snaps to 250, where it takes the other key's place and keeps its own
             // linear easing.
             servo->addKey(5);
             servo->moveKey(2, 240, 0);
         },
         QStringLiteral("0:30:inout,250:0:linear,")},
        {"drag a key beyond the band: its angle stops at max",
         [](ServoOutput *servo) { servo->moveKey(0, 0, 500); },
         QStringLiteral("0:180:inout,450:-60:linear,")},
        {"delete the selected keys",
         [](ServoOutput *servo) { servo->removeKeys({0}); },
         QStringLiteral("450:-60:linear,")},
        {"set the easing from the key's menu",
         [](ServoOutput *servo) { servo->setKeyEasing(0, ServoKeys::Hold); },
         QStringLiteral("0:30:hold,450:-60:linear,")},
        {"a cell set by hand between keys becomes a key",
         [](ServoOutput *servo) { servo->setValue(3, 80); },
         QStringLiteral("0:30:inout,150:80:inout,450:-60:linear,")},
        {"a cell set by hand on a key moves the key",
         [](ServoOutput *servo) { servo->setValue(9, -10); },
         QStringLiteral("0:30:inout,450:-10:linear,")},
        {"a cell set by hand past the keys is only a cell",
         [](ServoOutput *servo) { servo->setValue(15, 70); },
         keyed},
        {"the hover slider on selected cells keys each one",
         [](ServoOutput *servo) { servo->setSelectedValue(20); },
         QStringLiteral("0:20:inout,50:20:inout,100:20:inout,150:20:inout,200:20:inout,"
                        "450:-60:linear,")},
};

} // namespace

class TestServoKeyEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase()
    {
        ProjectFixture::reset();
        m_fixture.tearDown();
    }
    // Qt Test runs this after each data row, also when a failed check left the test function
    // early.
    void cleanup() { ProjectFixture::reset(); }

    void gestureIsOneStep_data()
    {
        QTest::addColumn<int>("gesture");
        for (int g = 0; g < int(std::size(Gestures)); ++g)
            QTest::newRow(Gestures[g].name) << g;
    }
    void gestureIsOneStep()
    {
        QFETCH(int, gesture);
        Project *project = m_fixture.build();
        ServoOutput *servo = UndoFixture::servo();
        servo->setKeysText(keyed);
        // Setting the keys is preparation: cleared here, it can't count as a step, and the
        // document to come back to already holds the keys.
        project->history()->clear();
        const QByteArray before = project->toXml();

        // Some entries make two calls, such as addKey and then moveKey; without the step around
        // them they would count as two.
        project->beginStep(QStringLiteral("Gesture"));
        Gestures[gesture].edit(servo);
        project->endStep();

        QCOMPARE(servo->keysText(), Gestures[gesture].keys);
        assertBaked(servo);
        const QByteArray after = project->toXml();
        QVERIFY(after != before);
        QCOMPARE(project->history()->count(), 1);
        // The second round undoes a step that has already been redone, so a redo that loses part
        // of the undo data shows up.
        for (int round = 0; round < 2; ++round) {
            project->undo();
            QCOMPARE(project->toXml(), before);
            QCOMPARE(servo->keysText(), keyed);
            project->redo();
            QCOMPARE(project->toXml(), after);
        }
    }

    // Without keys a hand edit stays a cell, and the first key is a step of its own.
    void keylessTrackKeepsItsCells()
    {
        Project *project = m_fixture.build();
        ServoOutput *servo = UndoFixture::servo();
        servo->setValue(3, 80);
        QCOMPARE(servo->keysText(), QString());
        QCOMPARE(servo->getValue(3), 80);
        const int steps = project->history()->count();
        // The new key is the first, so its index is 0. It takes the 80 already in slice 3, at 3 *
        // 50 = 150 ms, and a lone key is linear.
        QCOMPARE(servo->addKey(3), 0);
        QCOMPARE(project->history()->count(), steps + 1);
        QCOMPARE(servo->keysText(), QStringLiteral("150:80:linear,"));
        project->undo();
        QCOMPARE(servo->keysText(), QString());
        QCOMPARE(servo->getValue(3), 80);
    }

    // Keys past the end of the timeline bake the slices a longer timeline brings.
    void aLongerTimelineFollowsTheKeys()
    {
        Project *project = m_fixture.build();
        ServoOutput *servo = UndoFixture::servo();
        // 58 degrees over 29 slices is 2 a slice: slice 19, the last one of the 1000 ms timeline,
        // holds 38, and at 1500 ms slice 25 holds 50 and slice 29 reaches the second key.
        servo->setKeysText(QStringLiteral("0:0:linear,1450:58:linear,"));
        QCOMPARE(servo->getValue(19), 38);
        project->history()->clear();
        const QByteArray before = project->toXml();
        UndoFixture::timeline()->setRightRange(1500);
        QCOMPARE(servo->sliceCount(), 30);
        QCOMPARE(servo->getValue(25), 50);
        QCOMPARE(servo->getValue(29), 58);
        QCOMPARE(project->history()->count(), 1);
        project->undo();
        QCOMPARE(project->toXml(), before);
    }

    void limitSpeedIsOneStep()
    {
        Project *project = m_fixture.build();
        ServoOutput *servo = UndoFixture::servo();
        servo->setSpeedLimit(200);
        servo->deselectAll();
        servo->setSelected(9, true, 4);
        // A break is named by the slice before the jump: 30 to 0 after slice 9, 0 to -45 after 11,
        // and -45 to 0 after 14. Slices 9 to 12 are selected.
        QCOMPARE(servo->limitBreaks(), (QList<int>{9, 11, 14}));
        project->history()->clear();
        const QByteArray before = project->toXml();

        QVERIFY(servo->limitSpeed());
        // From 30 at rest at slice 8, 10 degrees a slice towards the cells asked for; the
        // selection ends at 12, so the jump to -45 after it stays.
        QList<int> values;
        for (int i = 8; i < 16; ++i)
            values << servo->getValue(i);
        QCOMPARE(values, (QList<int>{30, 30, 20, 10, 0, -45, -45, 0}));
        QCOMPARE(servo->limitBreaks(), (QList<int>{12, 14}));
        QCOMPARE(project->history()->count(), 1);
        project->undo();
        QCOMPARE(project->toXml(), before);
    }

private:
    // Needs at least one key, as it reads the first. A failed QCOMPARE returns from this helper
    // only; the row is marked as failed but the calling test runs on.
    static void assertBaked(ServoOutput *servo)
    {
        const QVector<ServoKeys::Key> &keys = servo->keyFrames();
        const QVector<int> curve = ServoKeys::bake(keys, servo->min(), servo->max());
        const int first = ServoKeys::sliceOf(keys.first());
        // The curve starts at the first key's slice, not at slice 0, and may run past the end of
        // the timeline, hence both bounds.
        for (int j = 0; j < curve.size() && first + j < servo->sliceCount(); ++j)
            QCOMPARE(servo->getValue(first + j), curve.at(j));
    }

    UndoFixture m_fixture;
};

QTEST_MAIN(TestServoKeyEdits)
#include "tst_servokeyedits.moc"
