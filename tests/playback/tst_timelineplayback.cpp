/*
 * Checks the clock of one timeline: how it counts time, what it tells its outputs and which
 * commands it sends to the controller. Three records are compared: m_log for the recording output,
 * the calls taken from the test plug-in, and signal spies on state and time. Each test gets a
 * fresh project whose second timeline is the one under test, with m_now as its source of elapsed
 * time. tick moves m_now and calls timerTick directly, so results do not depend on real time
 * except in the last test, which uses the built-in clock.
 */
#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "outputs/slicedoutput.h"
#include "playback/timelineplayback.h"
#include "plugincalls.h"
#include "project/project.h"
#include "project/timeline.h"
#include "projectfixture.h"
#include "recordingoutput.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// A timeline of the project with a recording output, its clock driven by hand: the elapsed time
// is the test's to move and ticks come when the test calls them.
class TestTimelinePlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.addPlugin(QStringLiteral("plugin.so")));
        QVERIFY(m_folder.install());
        // Needs the path of the plug-in placed in the folder above, so it is created last.
        m_calls = std::make_unique<PluginCalls>(m_folder.path() + QStringLiteral("/plugin.so"));
    }

    void init()
    {
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        // The controllers are read again after the configuration changes, so a controller list
        // left by an earlier test is not carried over.
        PluginLoader::instance()->refreshControllers();
        Project *project = Project::instance();
        project->addTimeline();
        project->addTimeline();
        // The second timeline is used so that the position in "playTimeline Halvorn 1;" differs
        // from 0 and shows that the real position is sent.
        m_timeline = project->timelineList().at(1);
        m_timeline->setRightRange(10000);
        m_timeline->appendOutput(new RecordingOutput(&m_log));
        m_clock = m_timeline->playback();
        m_clock->setClock([this] { return m_now; });
        // Elapsed time starts far from zero, so a clock that used the absolute value instead of
        // the difference since play would be noticed.
        m_now = 1000000;
        m_log.clear();
        // Drops the calls made during setup, so a test sees only its own.
        m_calls->take();
    }
    void cleanup() { ProjectFixture::reset(); }

    void stopReturnsToWherePlaybackBegan()
    {
        m_clock->setTime(2000);
        m_clock->play();
        QCOMPARE(m_clock->playStart(), ulong(2000));
        tick(120);
        QCOMPARE(m_clock->time(), ulong(2120));
        QSignalSpy time(m_clock, &PlaybackTimer::timeChanged);
        m_clock->stop();
        QCOMPARE(m_clock->time(), ulong(2000));
        // One signal covers the jump back from 2120 to 2000, with no separate report of the time
        // that was left.
        QCOMPARE(time.count(), 1);
        QCOMPARE(time.at(0).at(0).value<ulong>(), ulong(2000));
        QCOMPARE(m_clock->state(), PlaybackTimer::STOPPED);
    }

    void pauseAndResumeKeepThePlayStart()
    {
        m_clock->setTime(1000);
        m_clock->play();
        tick(100);
        m_clock->pause();
        m_now += 5000; // time spent paused does not count
        m_clock->resume();
        tick(50);
        // 1000 at the start, 100 before the pause and 50 after it. Resume has to take a new
        // reference from the elapsed time, or the 5000 would be added as well.
        QCOMPARE(m_clock->time(), ulong(1150));
        QCOMPARE(m_clock->playStart(), ulong(1000));
        m_clock->stop();
        QCOMPARE(m_clock->time(), ulong(1000));
    }

    void playWhilePausedKeepsThePlayStartAndPlaysTheControllerAgain()
    {
        m_clock->setTime(500);
        m_clock->play();
        tick(200);
        m_clock->pause();
        m_calls->take();
        m_clock->play();
        QCOMPARE(m_clock->state(), PlaybackTimer::PLAYING);
        QCOMPARE(m_clock->playStart(), ulong(500));
        // Play out of a pause sends playTimeline instead of resume, yet the start stays at 500, so
        // a later stop goes back there and not to 700.
        QCOMPARE(m_calls->take(), QStringLiteral("playTimeline Halvorn 1;"));
    }

    void aSeekMovesTheOutputsOnlyWhilePlaying_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("afterTick");
        // The seek to 6000 stops the output and starts it there, and the 40 of the next tick lead
        // to 6040. The 300 that passed before the seek must not appear, or the result would be
        // 6340.
        QTest::newRow("playing: the outputs start over there")
                << "playing" << QStringList({"stop", "playAt 6000", "playAt 6040"}) << 6040;
        // While paused or stopped, the seek only moves the cursor: no output is touched and the
        // tick is ignored, so the time stays at 6000.
        QTest::newRow("paused: resumed from there") << "paused" << QStringList() << 6000;
        QTest::newRow("stopped: the next play starts there") << "stopped" << QStringList() << 6000;
    }
    void aSeekMovesTheOutputsOnlyWhilePlaying()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, log);
        QFETCH(int, afterTick);
        if (state != QLatin1String("stopped")) {
            m_clock->play();
            tick(100);
        }
        if (state == QLatin1String("paused"))
            m_clock->pause();
        m_log.clear();
        m_now += 300; // time before the seek does not count after it
        m_clock->setTime(6000);
        tick(40);
        QCOMPARE(m_log, log);
        QCOMPARE(m_clock->time(), ulong(afterTick));
        if (state == QLatin1String("stopped")) {
            // The seek made while stopped becomes the new start, so a later stop will return to
            // 6000.
            m_clock->play();
            QCOMPARE(m_clock->playStart(), ulong(6000));
        }
    }

    void theTickThatReachesTheEndMovesTheOutputsThenStops_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("just before the end")
                << 9990 << 9 << QStringList({"playAt 9990", "playAt 9999"});
        // The end itself counts as reached: 9990 + 10 equals the right range of 10000 and stops
        // the clock.
        QTest::newRow("exactly at the end")
                << 9990 << 10 << QStringList({"playAt 9990", "playAt 10000", "stop"});
        // The outputs get the time as computed, 10720, without a cut to 10000, and the stop
        // follows.
        QTest::newRow("beyond the end, a late tick")
                << 9990 << 730 << QStringList({"playAt 9990", "playAt 10720", "stop"});
        // A negative difference counts as zero, so the time stays at 9990 and is sent to the
        // outputs once more.
        QTest::newRow("a clock that ran backwards does not move")
                << 9990 << -40 << QStringList({"playAt 9990", "playAt 9990"});
    }
    void theTickThatReachesTheEndMovesTheOutputsThenStops()
    {
        QFETCH(int, start);
        QFETCH(int, elapsed);
        QFETCH(QStringList, log);
        m_clock->setTime(ulong(start));
        m_clock->play();
        tick(elapsed);
        QCOMPARE(m_log, log);
        // The expected state comes from the row's log: a final "stop" means the clock must also
        // have stopped.
        const bool stopped = log.last() == QLatin1String("stop");
        QCOMPARE(m_clock->state(), stopped ? PlaybackTimer::STOPPED : PlaybackTimer::PLAYING);
        QCOMPARE(m_clock->tickTimer().isActive(), !stopped);
        // The stop at the end is a full stop: the time returns to where play began, not to the
        // end.
        if (stopped)
            QCOMPARE(m_clock->time(), ulong(start));
    }

    void writingTheTimeWhilePlayingContinuesFromThere()
    {
        m_clock->play();
        tick(100);
        QSignalSpy time(m_clock, &PlaybackTimer::timeChanged);
        // A write through the property system must have the same effect as setTime, with the seek
        // of the outputs included.
        m_clock->setProperty("time", QVariant::fromValue(ulong(5000)));
        // The outputs start over at the new time at once, so that the sound seeks with them.
        QCOMPARE(m_log.mid(m_log.size() - 2), QStringList({"stop", "playAt 5000"}));
        tick(60);
        QCOMPARE(m_clock->time(), ulong(5060));
        // One signal comes from the write and one from the tick. The seek itself must not announce
        // the time twice.
        QCOMPARE(time.count(), 2);
        QCOMPARE(m_log.last(), QStringLiteral("playAt 5060"));
    }

    void operationsThatDoNothing()
    {
        QSignalSpy state(m_clock, &PlaybackTimer::stateChanged);
        QSignalSpy time(m_clock, &PlaybackTimer::timeChanged);
        // On a stopped clock, pause, resume and a tick are ignored.
        m_clock->pause();
        m_clock->resume();
        m_clock->timerTick();
        m_clock->play();
        m_calls->take();
        m_log.clear();
        state.clear();
        m_clock->resume();
        m_clock->play();
        // After the clearing, this covers resume and play on a clock that is already playing. The
        // time spy is not cleared, so its zero holds for the whole test and shows that starting at
        // the cursor emits no time.
        QCOMPARE(state.count(), 0);
        QCOMPARE(time.count(), 0);
        QVERIFY(m_log.isEmpty());
        QCOMPARE(m_calls->take(), QString());
    }

    void outputsAndControllerFollowTheClock()
    {
        // State changes go into the same log as the output calls, which makes their relative order
        // visible.
        connect(m_clock, &PlaybackTimer::stateChanged, this, [&](PlaybackTimer::PlaybackState s) {
            m_log << QStringLiteral("state %1").arg(s);
        });
        m_clock->setTime(300);
        m_clock->play();
        QCOMPARE(m_calls->take(), QStringLiteral("playTimeline Halvorn 1;"));
        QVERIFY(m_clock->tickTimer().isActive());
        QCOMPARE(m_clock->tickTimer().interval(), 50);
        QVERIFY(!m_clock->tickTimer().isSingleShot());
        tick(50);
        m_clock->pause();
        QCOMPARE(m_calls->take(), QStringLiteral("pause Halvorn;"));
        QVERIFY(!m_clock->tickTimer().isActive());
        m_clock->resume();
        QCOMPARE(m_calls->take(), QStringLiteral("resume Halvorn;"));
        QVERIFY(m_clock->tickTimer().isActive());
        m_clock->stop();
        QCOMPARE(m_calls->take(), QStringLiteral("stop Halvorn;"));
        QVERIFY(!m_clock->tickTimer().isActive());
        // The outputs are stopped before the state says so.
        QCOMPARE(m_log,
                 QStringList({"state 2",
                              "playAt 300",
                              "playAt 350",
                              "state 1",
                              "pause",
                              "state 2",
                              "playAt 350",
                              "stop",
                              "state 0"}));
    }

    void stopWhenStoppedStillStops()
    {
        QSignalSpy state(m_clock, &PlaybackTimer::stateChanged);
        // Stop has no shortcut for a stopped clock. The output, the controller and the listeners
        // are all told again, so stop also reaches a controller whose own state may differ.
        m_clock->stop();
        QCOMPARE(state.count(), 1);
        QCOMPARE(m_log, QStringList({"stop"}));
        QCOMPARE(m_calls->take(), QStringLiteral("stop Halvorn;"));
    }

    void withoutAControllerTheClockPlaysLocally()
    {
        TestPluginFolder::configure(QByteArray());
        PluginLoader::instance()->refreshControllers();
        // Confirms that no controller is selected, without which the empty call record at the end
        // would prove nothing.
        QVERIFY(!PluginLoader::instance()->selected());
        m_calls->take();
        m_clock->play();
        tick(100);
        m_clock->pause();
        m_clock->resume();
        m_clock->stop();
        QCOMPARE(m_calls->take(), QString());
        QCOMPARE(m_log, QStringList({"playAt 0", "playAt 100", "pause", "playAt 100", "stop"}));
    }

    void noControllerCommandWhileADeploymentWrites()
    {
        // In this state the clock runs and changes its own state as usual, but none of the four
        // operations sends a command to the controller.
        Project::instance()->setState(Project::DEPLOYING);
        m_clock->play();
        m_clock->pause();
        m_clock->resume();
        m_clock->stop();
        QCOMPARE(m_calls->take(), QString());
        QCOMPARE(m_clock->state(), PlaybackTimer::STOPPED);
    }

    void aTimelineOutsideTheProjectIsNotPlayedOnTheController()
    {
        Timeline loose;
        QStringList log;
        loose.appendOutput(new RecordingOutput(&log));
        loose.playback()->play();
        // The controller is addressed by a timeline's position in the project, and this one has
        // none. Its outputs still play locally.
        QCOMPARE(m_calls->take(), QString());
        QCOMPARE(log, QStringList({"playAt 0"}));
        loose.playback()->stop();
    }

    void aClockWithoutATimelineStopsItself()
    {
        // Declared before the clock and so destroyed after it. It is a plain QObject, which leaves
        // the clock without a timeline.
        QObject owner;
        TimelinePlayback clock(&owner);
        QList<PlaybackTimer::PlaybackState> states;
        connect(&clock, &PlaybackTimer::stateChanged, this, [&](PlaybackTimer::PlaybackState s) {
            states << s;
        });
        // Both states are emitted inside this one call, so a caller of play cannot assume that the
        // clock is still playing afterwards.
        clock.play();
        QCOMPARE(states,
                 QList<PlaybackTimer::PlaybackState>(
                         {PlaybackTimer::PLAYING, PlaybackTimer::STOPPED}));
        QVERIFY(!clock.tickTimer().isActive());
    }

    void removingAPlayingTimelineStopsTheController()
    {
        m_clock->play();
        m_calls->take();
        // The timeline is removed while it plays. The controller still has to get its stop, or it
        // would go on playing a timeline the project no longer has.
        Project::instance()->removeTimeline(1);
        QCOMPARE(m_calls->take(), QStringLiteral("stop Halvorn;"));
    }

    void slicedOutputsFollowTheirSlice()
    {
        m_timeline->addOutput(1); // Digital 1
        // The cast relies on the new output being appended last and being a sliced one.
        auto *digital = static_cast<SlicedOutput *>(m_timeline->outputList().last());
        // Slice 2 has to be active at 100 and over at 150, which fits slices of 50 ms: the third
        // one runs from 100 up to 150.
        digital->setValue(2, 1);
        m_clock->play();
        QVERIFY(!digital->isActive());
        tick(100);
        QVERIFY(digital->isActive());
        tick(50);
        QVERIFY(!digital->isActive());
        m_clock->stop();
        QVERIFY(!digital->isActive());
    }

    void theShippedClockTicksByItself()
    {
        // No clock is set here, so the timeline uses its own source of time and its own timer.
        Timeline timeline;
        TimelinePlayback *clock = timeline.playback();
        QSignalSpy time(clock, &PlaybackTimer::timeChanged);
        clock->play();
        // Runs the event loop until the first time signal and gives up after 2000 ms, so the test
        // normally takes about one tick.
        QVERIFY(time.wait(2000));
        QVERIFY(clock->time() > 0);
        clock->stop();
    }

private:
    // The value may be negative to imitate a clock that runs backwards.
    void tick(qint64 elapsed)
    {
        m_now += elapsed;
        m_clock->timerTick();
    }

    // Declared before m_calls, so the folder is destroyed after the object that was given a path
    // in it.
    TestPluginFolder m_folder;
    std::unique_ptr<PluginCalls> m_calls;
    // This pointer and m_clock lead into the project and are set anew before each test, because
    // cleanup resets it.
    Timeline *m_timeline = nullptr;
    TimelinePlayback *m_clock = nullptr;
    QStringList m_log;
    qint64 m_now = 0;
};

QTEST_MAIN(TestTimelinePlayback)
#include "tst_timelineplayback.moc"
