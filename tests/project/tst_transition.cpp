/*
 * Checks the two ways a Transition changes. A write through a setter emits the property's own
 * signal, then transitionChanged, and marks the shared project for saving and deploying, even if
 * the value stays the same. When the project announces that a timeline is gone, the transition
 * renumbers its destinations by itself: the removed index is dropped, higher ones move down by
 * one, and transitionChanged stays silent.
 */
#include "project/project.h"
#include "project/transition.h"

#include <QSignalSpy>
#include <QtTest>

class TestTransition : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        Transition transition;
        QCOMPARE(transition.type(), Transition::RUNTOEND);
        QVERIFY(transition.destinationIndices().isEmpty());
        QCOMPARE(transition.triggerIndex(), 0);
        QCOMPARE(transition.triggerDelay(), 0);
        QCOMPARE(transition.parent(), nullptr);
    }

    void renumbersWhenATimelineIsRemoved_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QList<int>>("after");
        // Removing 2 from {0, 2, 3}: 0 lies below it and stays, 2 is dropped, 3 becomes 2.
        QTest::newRow("later ones move down") << QList<int>{0, 2, 3} << 2 << QList<int>{0, 2};
        QTest::newRow("only destination gone") << QList<int>{1} << 1 << QList<int>{};
        QTest::newRow("untouched") << QList<int>{0, 1} << 3 << QList<int>{0, 1};
        // A weight of the removed timeline must not pass to the one that moves into its place.
        QTest::newRow("every duplicate goes") << QList<int>{2, 2, 3} << 2 << QList<int>{2};
        // The order is kept, not sorted: 3 becomes 2, 0 is dropped, 1 becomes 0.
        QTest::newRow("first removed") << QList<int>{3, 0, 1} << 0 << QList<int>{2, 0};
        QTest::newRow("empty") << QList<int>{} << 0 << QList<int>{};
    }
    void renumbersWhenATimelineIsRemoved()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, removed);
        QFETCH(QList<int>, after);
        Transition transition;
        transition.setDestinationIndices(before);
        QSignalSpy dest(&transition, &Transition::destIndicesChanged);
        QSignalSpy changed(&transition, &Transition::transitionChanged);
        // Emitted by hand, so no timeline has to exist: a transition reacts to the project from
        // its construction on, without further wiring. One destIndicesChanged follows even in the
        // rows where the list stays the same.
        emit Project::instance()->timelineRemoved(removed);
        QCOMPARE(transition.destinationIndices(), after);
        QCOMPARE(dest.count(), 1);
        QCOMPARE(dest.at(0).at(0).value<QList<int>>(), after);
        QCOMPARE(changed.count(), 0);
    }

    void removingATimelineRenumbersEveryTransition()
    {
        Project *project = Project::instance();
        for (int i = 0; i < 4; ++i)
            project->addTimeline();
        // Just the first transition is given destinations here; the fourth keeps what it got on
        // being added, its own index 3, which the removal turns into 2.
        project->timelineList().at(0)->transition()->setDestinationIndices({0, 2, 3});
        project->removeTimeline(2);
        QCOMPARE(project->timelineList().at(0)->transition()->destinationIndices(),
                 (QList<int>{0, 2}));
        // The former fourth now sits at 2 and still leads into itself.
        QCOMPARE(project->timelineList().at(2)->transition()->destinationIndices(), QList<int>{2});
        // The project outlives this test, so timelines left in it would still be there for the
        // next one.
        project->clearTimelines();
    }

    void everyWriteEmitsAndMarksTheProject_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // Kept as SIGNAL() text because the signals differ in signature while a column holds a
        // single type; QSignalSpy accepts this form.
        QTest::addColumn<QByteArray>("ownSignal");
        // RUNTOEND, trigger index 0 and the empty list are the defaults, so three of the five rows
        // write the value already held and still expect both signals.
        QTest::newRow("type unchanged")
                << "type" << QVariant(int(Transition::RUNTOEND))
                << QByteArray(SIGNAL(typeChanged(Transition::TransitionType)));
        QTest::newRow("type") << "type" << QVariant(int(Transition::ONTRIGGER))
                              << QByteArray(SIGNAL(typeChanged(Transition::TransitionType)));
        QTest::newRow("trigger index")
                << "triggerIndex" << QVariant(0) << QByteArray(SIGNAL(triggerIndexChanged(int)));
        QTest::newRow("trigger delay")
                << "triggerDelay" << QVariant(1234) << QByteArray(SIGNAL(triggerDelayChanged(int)));
        QTest::newRow("destinations") << "destinationIndices" << QVariant::fromValue(QList<int>{})
                                      << QByteArray(SIGNAL(destIndicesChanged(QList<int>)));
    }
    void everyWriteEmitsAndMarksTheProject()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, ownSignal);
        Transition transition;
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QSignalSpy own(&transition, ownSignal.constData());
        QSignalSpy changed(&transition, &Transition::transitionChanged);
        // setProperty() returns false for an undeclared property, so a misspelt name in a row
        // fails here.
        QVERIFY(transition.setProperty(qPrintable(property), value));
        QCOMPARE(own.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(transition.property(qPrintable(property)).toString(), value.toString());
        QVERIFY(project->saveDirty());
        QVERIFY(project->deployDirty());
    }

    void signalOrderOwnThenAggregate()
    {
        Transition transition;
        QStringList events;
        // A listener of transitionChanged may count on the specific signal having gone out
        // already.
        connect(&transition, &Transition::triggerDelayChanged, this, [&] { events << "own"; });
        connect(&transition, &Transition::transitionChanged, this, [&] { events << "changed"; });
        transition.setTriggerDelay(500);
        QCOMPARE(events, (QStringList{"own", "changed"}));
    }
};

QTEST_MAIN(TestTransition)
#include "tst_transition.moc"
