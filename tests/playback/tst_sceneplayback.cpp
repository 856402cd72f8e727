/*
 * Drives a scene through its timelines and checks which one plays, in what order the states change
 * and when the scene ends. Scene and timeline states go into one shared log, so a test can compare
 * their order as well as their number. Time moves only through m_now: runToEnd advances it to a
 * timeline's end and ticks that clock, whose stop makes the scene choose the next destination.
 * Tests add their timelines first, set transitions and cursors next, and then play.
 */
#include "controller/pluginloader.h"
#include "playback/sceneplayback.h"
#include "playback/timelineplayback.h"
#include "project/project.h"
#include "project/timeline.h"
#include "projectfixture.h"
#include "recordingoutput.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

// The scene of the process-wide project, without a controller. Every timeline clock runs on the
// test's elapsed time; a timeline ends when the test ticks it past its length.
class TestScenePlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_noPlugins.isValid());
        // The temporary directory is empty, so no controller can be loaded from it and the
        // playback stays local.
        QVERIFY(PluginLoader::setPluginFolder(m_noPlugins.path()));
        m_scene = Project::instance()->playback();
        connect(m_scene,
                &PlaybackTimer::stateChanged,
                this,
                [this](PlaybackTimer::PlaybackState s) {
                    m_log << QStringLiteral("scene %1").arg(s);
                });
    }

    void cleanup()
    {
        // Stopping and resetting can still write to the logs through the connections, so the logs
        // are cleared last. Otherwise the next test would start with entries such as "scene 0".
        m_scene->stop();
        ProjectFixture::reset();
        m_log.clear();
        m_outputLog.clear();
    }

    void runToEndWithoutDestinationsPlaysOnce()
    {
        addTimelines(1);
        timeline(0)->transition()->setDestinationIndices({});
        m_scene->play();
        QCOMPARE(m_scene->currentTimeline(), timeline(0));
        QCOMPARE(clock(0)->state(), PlaybackTimer::PLAYING);
        runToEnd(0);
        // The numbers are the enumeration's values: 0 stopped, 1 paused, 2 playing. The scene
        // announces that it plays before its timeline does, and at the end it stops only after the
        // timeline has stopped.
        QCOMPARE(m_log, QStringList({"scene 2", "t0 2", "t0 0", "scene 0"}));
        QVERIFY(!m_scene->currentTimeline());
    }

    void leadingIntoItselfPlaysAgainAndAgain()
    {
        addTimelines(1); // a new timeline leads into itself
        m_scene->play();
        for (int round = 0; round < 3; ++round)
            runToEnd(0);
        QCOMPARE(clock(0)->state(), PlaybackTimer::PLAYING);
        QCOMPARE(m_scene->state(), PlaybackTimer::PLAYING);
        // Four starts are the first play and one more after each of the three rounds. The scene
        // itself stays in PLAYING throughout and so announces it just once.
        QCOMPARE(m_log.count(QStringLiteral("t0 2")), 4);
        QCOMPARE(m_log.count(QStringLiteral("scene 2")), 1);
    }

    void aTimelineThatPlaysAgainKeepsItsOutputsPlaying()
    {
        addTimelines(1);
        timeline(0)->appendOutput(new RecordingOutput(&m_outputLog));
        m_scene->play();
        runToEnd(0);
        // The tick at the end moves the output to 1000, the clock's stop then reaches it, and the
        // replay starts it again from 0. The last entry must be a playAt: a stop arriving after
        // the restart would silence the new round.
        QCOMPARE(m_outputLog, QStringList({"playAt 0", "playAt 1000", "stop", "playAt 0"}));
    }

    void onTriggerRepeatsUntilStopped()
    {
        addTimelines(2);
        timeline(0)->transition()->setType(Transition::ONTRIGGER);
        timeline(0)->transition()->setDestinationIndices({1});
        m_scene->play();
        runToEnd(0);
        // The second round shows that the repeat is not a single extra pass: destination 1 is set
        // but is still not entered.
        runToEnd(0);
        QCOMPARE(m_scene->currentTimeline(), timeline(0));
        QCOMPARE(clock(0)->state(), PlaybackTimer::PLAYING);
        QCOMPARE(clock(1)->state(), PlaybackTimer::STOPPED);
    }

    void followsRunToEndFromTimelineToTimeline()
    {
        addTimelines(2);
        timeline(0)->transition()->setDestinationIndices({1});
        timeline(1)->transition()->setDestinationIndices({});
        clock(1)->setTime(300); // each timeline plays from its own cursor
        QList<ulong> times;
        QObject scope;
        connect(m_scene, &PlaybackTimer::timeChanged, &scope, [&](ulong t) { times << t; });
        m_scene->play();
        runToEnd(0);
        QCOMPARE(m_scene->currentTimeline(), timeline(1));
        QCOMPARE(m_scene->time(), ulong(300));
        m_now += 100;
        clock(1)->timerTick();
        QCOMPARE(m_scene->time(), ulong(400));
        runToEnd(1);
        QCOMPARE(m_log, QStringList({"scene 2", "t0 2", "t0 0", "t1 2", "t1 0", "scene 0"}));
        QCOMPARE(clock(1)->time(), ulong(300));
        // 1000 is the end tick of the first timeline and 0 its return to the start. 400 is the
        // second one's tick from 300, 1000 its end and 300 its return to its own cursor. Starting
        // the second timeline emits no time of its own.
        QCOMPARE(times, QList<ulong>({1000, 0, 400, 1000, 300}));
    }

    void aDestinationThatNamesNoTimelineEndsTheScene_data()
    {
        QTest::addColumn<int>("destination");
        // With two timelines the valid positions are 0 and 1, so 2 is the first one past the end.
        QTest::newRow("past the end") << 2;
        QTest::newRow("negative") << -1;
    }
    void aDestinationThatNamesNoTimelineEndsTheScene()
    {
        QFETCH(int, destination);
        addTimelines(2);
        timeline(0)->transition()->setDestinationIndices({destination});
        m_scene->play();
        runToEnd(0);
        QCOMPARE(m_scene->state(), PlaybackTimer::STOPPED);
        QVERIFY(!m_scene->currentTimeline());
    }

    void aProjectWithoutTimelinesStopsAtOnce()
    {
        m_scene->play();
        // The scene still announces playing before it finds nothing to play, so a listener sees
        // both changes within the one call.
        QCOMPARE(m_log, QStringList({"scene 2", "scene 0"}));
    }

    void theNextTimelineIsPickedByRand()
    {
        addTimelines(3);
        timeline(0)->transition()->setDestinationIndices({1, 2});
        timeline(1)->transition()->setDestinationIndices({0});
        timeline(2)->transition()->setDestinationIndices({0});
        std::srand(7);
        QList<Timeline *> expected;
        for (int i = 0; i < 6; ++i) {
            // Position 1 or 2, as an even draw takes the first entry of {1, 2} and an odd one the
            // second. The test relies on one draw per transition, in playing order.
            expected << timeline(1 + std::rand() % 2);
            std::rand(); // the way back has a single destination, still drawn
            expected << timeline(0);
        }
        // Makes sure the seed leads to both destinations. With a sequence that picked just one of
        // them, a fixed choice would pass too.
        QVERIFY(expected.contains(timeline(1)) && expected.contains(timeline(2)));
        // The same seed restarts the same sequence. Nothing else may call rand between here and
        // the last transition, or the draws shift.
        std::srand(7);
        m_scene->play();
        QList<Timeline *> played;
        // Twelve transitions are the six rounds computed above, each one going out and coming
        // back.
        for (int i = 0; i < 12; ++i) {
            runToEnd(Project::instance()->getTimelineIndex(m_scene->currentTimeline()));
            played << m_scene->currentTimeline();
        }
        QCOMPARE(played, expected);
    }

    void stoppingTheSceneStopsItFirst()
    {
        addTimelines(2);
        timeline(0)->transition()->setDestinationIndices({1});
        m_scene->play();
        m_log.clear();
        m_scene->stop();
        // The scene's state changes before the timeline's. If the timeline stopped first while
        // still connected, the scene would take it for a normal end and move on to destination 1.
        QCOMPARE(m_log, QStringList({"scene 0", "t0 0"}));
        QVERIFY(!m_scene->currentTimeline());
        QCOMPARE(clock(1)->state(), PlaybackTimer::STOPPED);
        QCOMPARE(m_scene->time(), ulong(0));
        // Disconnected: the old timeline no longer reaches the scene.
        m_log.clear();
        clock(0)->play();
        clock(0)->stop();
        QCOMPARE(m_log, QStringList({"t0 2", "t0 0"}));
    }

    void pauseAndResumeGoThroughTheTimeline()
    {
        addTimelines(1);
        m_scene->play();
        m_scene->pause();
        QCOMPARE(clock(0)->state(), PlaybackTimer::PAUSED);
        QCOMPARE(m_scene->state(), PlaybackTimer::PAUSED);
        m_scene->resume();
        QCOMPARE(clock(0)->state(), PlaybackTimer::PLAYING);
        QCOMPARE(m_scene->state(), PlaybackTimer::PLAYING);
        // Pause and resume run in the opposite order to play: the timeline changes first and the
        // scene follows its signal.
        QCOMPARE(m_log, QStringList({"scene 2", "t0 2", "t0 1", "scene 1", "t0 2", "scene 2"}));
    }

    void writingTheSceneTimeOnlyEmits()
    {
        addTimelines(1);
        m_scene->play();
        QSignalSpy time(m_scene, &PlaybackTimer::timeChanged);
        m_scene->setTime(700);
        QCOMPARE(time.count(), 1);
        // The write does not reach the timeline, and the scene goes on reporting the timeline's
        // time instead of the 700.
        QCOMPARE(clock(0)->time(), ulong(0));
        QCOMPARE(m_scene->time(), ulong(0));
    }

    void removingThePlayingTimelineStopsTheScene()
    {
        addTimelines(2);
        m_scene->play();
        Project::instance()->removeTimeline(0);
        QVERIFY(!m_scene->currentTimeline());
        QCOMPARE(m_scene->state(), PlaybackTimer::STOPPED);
        QCOMPARE(m_scene->time(), ulong(0));
    }

private:
    // Log names count from t0 in each call, so they match the positions only when a test calls
    // this once on an empty project.
    void addTimelines(int count)
    {
        Project *project = Project::instance();
        for (int i = 0; i < count; ++i) {
            project->addTimeline();
            Timeline *added = project->timelineList().last();
            added->setRightRange(1000);
            // The clocks all read the same m_now, so one addition moves time for every timeline.
            // Each of them notices it only when it is ticked.
            added->playback()->setClock([this] { return m_now; });
            connect(added->playback(),
                    &PlaybackTimer::stateChanged,
                    this,
                    [this, i](PlaybackTimer::PlaybackState s) {
                        // The position is captured by value when the timeline is added and does
                        // not follow later removals.
                        m_log << QStringLiteral("t%1 %2").arg(i).arg(s);
                    });
        }
    }
    Timeline *timeline(int position) const
    {
        return Project::instance()->timelineList().at(position);
    }
    TimelinePlayback *clock(int position) const { return timeline(position)->playback(); }
    void runToEnd(int position)
    {
        TimelinePlayback *playing = clock(position);
        // Adds just what is left: at time 400 of 1000, m_now grows by 600 and the tick lands
        // exactly on the end. Both values are made signed first, because an unsigned difference
        // would wrap if the time were past the end.
        m_now += qint64(timeline(position)->rightRange()) - qint64(playing->time());
        playing->timerTick();
    }

    QTemporaryDir m_noPlugins;
    // Fetched once and used in all tests, so it has to stay the same object across the resets. The
    // test does not own it.
    ScenePlayback *m_scene = nullptr;
    QStringList m_log;
    QStringList m_outputLog;
    // Not set back between tests, as the clocks use only the difference since they started.
    qint64 m_now = 0;
};

QTEST_MAIN(TestScenePlayback)
#include "tst_sceneplayback.moc"
