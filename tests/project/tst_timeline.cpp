/*
 * Checks what a Timeline does with its length, name, comments and outputs: which signals it emits,
 * what it passes on to its outputs, and what dies with it. Changes are followed into
 * Project::instance(), one object shared by the tests, so a test that reads its save and deploy
 * flags first clears them. Signals are counted with spies, or written to a list where their order
 * matters, and a logging output makes playback calls visible.
 */
#include "outputs/output.h"
#include "project/comment.h"
#include "project/project.h"
#include "project/timeline.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Records what the timeline's playback asks of it.
class RecordingOutput : public Output
{
public:
    // The log is borrowed and written on each playback call, so it has to outlive the output; a
    // test declares it before the timeline that owns the output.
    explicit RecordingOutput(QStringList *log, const QString &tag)
        : Output(tag, DIGITAL, 0, nullptr, true, nullptr)
        , m_log(log)
    {}
    void playAt(int timeMs) override
    {
        *m_log << QStringLiteral("%1 play %2").arg(name()).arg(timeMs);
    }
    void pause() override { *m_log << name() + QStringLiteral(" pause"); }
    void stop() override { *m_log << name() + QStringLiteral(" stop"); }

private:
    QStringList *m_log;
};

} // namespace

class TestTimeline : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        Timeline timeline;
        QCOMPARE(timeline.rightRange(), 10000);
        QCOMPARE(timeline.name(), QString());
        QVERIFY(timeline.comments().isEmpty());
        QCOMPARE(timeline.transition()->parent(), nullptr);
        QCOMPARE(timeline.property("transition").value<Transition *>(), timeline.transition());
    }

    void rightRangeEmitsOnlyOnChange_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("emitted");
        // 10000 is the length a new timeline starts with, so writing it again must emit nothing;
        // the other rows differ from it, zero included, and emit once.
        QTest::newRow("same") << 10000 << 0;
        QTest::newRow("longer") << 180000 << 1;
        QTest::newRow("shorter") << 2049 << 1;
        QTest::newRow("zero") << 0 << 1;
    }
    void rightRangeEmitsOnlyOnChange()
    {
        QFETCH(int, value);
        QFETCH(int, emitted);
        Timeline timeline;
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QSignalSpy range(&timeline, &Timeline::rightRangeChanged);
        QSignalSpy changed(&timeline, &Timeline::timelineChanged);
        // Writing by name also covers the property's declaration: a name Qt does not find would
        // become a dynamic property and leave rightRange() at 10000.
        timeline.setProperty("rightRange", value);
        QCOMPARE(timeline.rightRange(), value);
        QCOMPARE(range.count(), emitted);
        QCOMPARE(changed.count(), emitted);
        if (emitted)
            QCOMPARE(range.at(0).at(0).toInt(), value);
        QCOMPARE(project->saveDirty(), bool(emitted));
        QCOMPARE(project->deployDirty(), bool(emitted));
    }

    void nameEmitsEvenUnchanged()
    {
        Timeline timeline;
        // Set before the flags are cleared and the handlers connected, so that just the second,
        // identical write is observed. Unlike the length, the name is announced even when it stays
        // the same.
        timeline.setName(QStringLiteral("Crypt"));
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QStringList events;
        connect(&timeline, &Timeline::nameChanged, this, [&](const QString &n) { events << n; });
        connect(&timeline, &Timeline::timelineChanged, this, [&] { events << "changed"; });
        timeline.setName(QStringLiteral("Crypt"));
        QCOMPARE(events, (QStringList{"Crypt", "changed"}));
        QVERIFY(project->saveDirty());
        QVERIFY(project->deployDirty());
    }

    void commentsMarkOnlySaveDirty()
    {
        Timeline timeline;
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QSignalSpy changed(&timeline, &Timeline::timelineChanged);
        // A comment has to be saved but does not count as a change to deploy, so timelineChanged
        // stays silent as well.
        timeline.addComment(100, 20);
        QVERIFY(project->saveDirty());
        QVERIFY(!project->deployDirty());
        QCOMPARE(changed.count(), 0);
    }

    void appendedOutputFollowsTheLength()
    {
        Timeline timeline;
        // Set before the outputs are added, so that the 4000 they receive on being appended cannot
        // be mistaken for the default 10000.
        timeline.setRightRange(4000);
        auto *a = new Output();
        auto *b = new Output();
        QSignalSpy aRange(a, &Output::rangeChanged);
        QSignalSpy bRange(b, &Output::rangeChanged);
        QSignalSpy outputs(&timeline, &Timeline::outputsChanged);
        QSignalSpy changed(&timeline, &Timeline::timelineChanged);
        timeline.appendOutput(a);
        timeline.appendOutput(b);
        // Appending the same output again is a no-op: the list stays a, b and a gets no second
        // rangeChanged.
        timeline.appendOutput(a);
        QCOMPARE(a->parent(), &timeline);
        QCOMPARE(timeline.outputs(), (QList<QObject *>{a, b}));
        QCOMPARE(outputs.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(aRange.count(), 1);
        QCOMPARE(aRange.at(0).at(0).toInt(), 4000);
        timeline.setRightRange(6000);
        // The repeated value adds nothing, so each output ends with two signals: one on being
        // appended and one for 6000.
        timeline.setRightRange(6000);
        QCOMPARE(aRange.count(), 2);
        QCOMPARE(bRange.count(), 2);
        QCOMPARE(bRange.at(1).at(0).toInt(), 6000);
    }

    void removeOutputOnlyItsOwn()
    {
        Timeline timeline;
        Timeline other;
        auto *own = new Output();
        auto *foreign = new Output();
        timeline.appendOutput(own);
        other.appendOutput(foreign);
        QPointer<Output> ownGuard = own;
        QPointer<Output> foreignGuard = foreign;
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QSignalSpy outputs(&timeline, &Timeline::outputsChanged);
        QSignalSpy changed(&timeline, &Timeline::timelineChanged);

        // An output of another timeline and a null pointer are both ignored: no signal, no save
        // flag, and the foreign output stays alive.
        timeline.removeOutput(foreign);
        timeline.removeOutput(nullptr);
        QCOMPARE(outputs.count(), 0);
        QCOMPARE(changed.count(), 0);
        QVERIFY(foreignGuard);
        QVERIFY(!project->saveDirty());

        timeline.removeOutput(own);
        // Removal deletes the output at once, without waiting for the event loop, so a caller must
        // not use the pointer afterwards.
        QVERIFY(ownGuard.isNull());
        QCOMPARE(outputs.count(), 1);
        QVERIFY(outputs.at(0).at(0).value<QList<QObject *>>().isEmpty());
        QCOMPARE(changed.count(), 1);
        QVERIFY(project->saveDirty());
        QVERIFY(project->deployDirty());
    }

    void playbackReachesEveryOutputInOrder()
    {
        QStringList log;
        Timeline timeline;
        timeline.appendOutput(new RecordingOutput(&log, QStringLiteral("a")));
        timeline.appendOutput(new RecordingOutput(&log, QStringLiteral("b")));
        timeline.playAt(1250);
        timeline.pause();
        timeline.stop();
        QCOMPARE(log,
                 (QStringList{
                         "a play 1250", "b play 1250", "a pause", "b pause", "a stop", "b stop"}));
    }

    void destructionDestroysOutputsFirst()
    {
        auto *timeline = new Timeline();
        timeline->addComment();
        QPointer<QObject> comment = timeline->commentList().first();
        auto *output = new Output();
        timeline->appendOutput(output);
        bool commentAliveWhenOutputDied = false;
        // The comment is looked at while the output's destroyed signal is being sent. It was added
        // before the output, so deleting in order of creation would fail here: outputs have to go
        // before comments.
        connect(output, &QObject::destroyed, this, [&] { commentAliveWhenOutputDied = comment; });
        delete timeline;
        QVERIFY(commentAliveWhenOutputDied);
        QVERIFY(comment.isNull());
    }

    void destructionTakesTheCommentsAlong()
    {
        auto *timeline = new Timeline();
        timeline->addComment();
        QPointer<QObject> comment = timeline->commentList().first();
        delete timeline;
        QVERIFY(comment.isNull());
    }
};

QTEST_MAIN(TestTimeline)
#include "tst_timeline.moc"
