/*
 * Gives one servo track a known motion and compares the warning lines under different speed and
 * acceleration limits. The same lines are asked for twice, from LimitCheck and from the project,
 * and both must agree.
 */
#include "deploy/limitcheck.h"
#include "outputs/servooutput.h"
#include "project/project.h"
#include "project/timeline.h"
#include "projectfixture.h"

#include <QtTest>

// The lines a deployment shows before it starts: one per servo track whose motion breaks its
// limits, naming the timeline and the track.
class TestLimitCheck : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ProjectFixture::reset(); }

    void warnings_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("accel");
        QTest::addColumn<QStringList>("lines");
        // A limit of 0 means that there is none.
        QTest::newRow("no limits") << 0 << 0 << QStringList();
        // The motion reaches 800 degrees a second, which stays below 1000.
        QTest::newRow("within the speed") << 1000 << 0 << QStringList();
        // 0 to 40 at slice 2, back to 0 at slice 6: 800 degrees a second.
        QTest::newRow("beyond the speed")
                << 400 << 0
                << QStringList{"Timeline \"Head\", track \"Jaw\": 2 moves beyond its limits, "
                               "the first at 0.05 s"};
        // The speed limit is off here, so these lines come from the acceleration alone.
        QTest::newRow("beyond the acceleration")
                << 0 << 2000
                << QStringList{"Timeline \"Head\", track \"Jaw\": 4 moves beyond its limits, "
                               "the first at 0.05 s"};
    }
    void warnings()
    {
        QFETCH(int, speed);
        QFETCH(int, accel);
        QFETCH(QStringList, lines);
        Project *project = ProjectFixture::reset();
        project->addTimeline();
        project->addTimeline();
        // The second timeline is used; the first stays empty and must add no line.
        Timeline *head = project->timelineList().at(1);
        head->setName(QStringLiteral("Head"));
        head->setRightRange(500);
        auto *jaw = new ServoOutput(QStringLiteral("Jaw"), 0, nullptr, false, nullptr);
        head->appendOutput(jaw);
        // 40 degrees from slice 2 for 4 slices, so it ends at slice 6.
        jaw->setValue(2, 40, 4);
        jaw->setSpeedLimit(speed);
        jaw->setAccelLimit(accel);
        QCOMPARE(LimitCheck::warnings(*project), lines);
        QCOMPARE(project->limitWarnings(), lines);
    }
};

QTEST_GUILESS_MAIN(TestLimitCheck)
#include "tst_limitcheck.moc"
