/*
 * Tests the playback manager together with the real project and a test plug-in that logs its
 * calls. A play request picks a clock, deploys the project and starts the clock only once the
 * deployment is over, so most tests spin the event loop until the state changes. They then compare
 * the manager's signals, the clocks' states and the plug-in's log. Manager and project are
 * singletons shared by all tests: init() adds two timelines and selects the controller, and
 * cleanup() stops playback and resets the project. Time comes from m_now, which a test moves by
 * hand.
 */
#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "playback/playbackmgr.h"
#include "playback/sceneplayback.h"
#include "playback/timelineplayback.h"
#include "plugincalls.h"
#include "project/project.h"
#include "project/timeline.h"
#include "projectfixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Lets the tests read the state back out of the QVariant arguments that QSignalSpy records.
Q_DECLARE_METATYPE(PlaybackTimer::PlaybackState)

// The manager with the test plug-in's Halvorn selected. The clocks' elapsed time stands still
// unless a test moves it, so real ticks during the waits change nothing.
class TestPlaybackMgr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.addPlugin(QStringLiteral("plugin.so")));
        QVERIFY(m_folder.install());
        // Comes after the plug-in is added and installed, because the constructor already reads
        // the log from this path.
        m_calls = std::make_unique<PluginCalls>(m_folder.path() + QStringLiteral("/plugin.so"));
        m_manager = PlaybackMgr::instance();
        QCOMPARE(PlaybackMgr::instance(), m_manager);
    }

    void init()
    {
        // Some tests leave Halvorn disconnected, so it is brought back before the controllers are
        // refreshed.
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        PluginLoader::instance()->refreshControllers();
        Project *project = Project::instance();
        for (int i = 0; i < 2; ++i) {
            project->addTimeline();
            project->timelineList().last()->setRightRange(1000);
            // Both timelines read the same m_now, so moving it moves both clocks.
            project->timelineList().last()->playback()->setClock([this] { return m_now; });
        }
        // Drops the calls made by the set-up, so a test sees only its own.
        m_calls->take();
    }
    void cleanup()
    {
        m_manager->stop();
        Project *project = Project::instance();
        // A deployment can still be under way after stop(). The project must be ready again before
        // it is reset.
        QTRY_COMPARE(project->state(), Project::READY);
        QVERIFY(!m_manager->currentClock());
        ProjectFixture::reset();
    }

    void playSceneDeploysForPlaybackThenStartsTheScene()
    {
        Project *project = Project::instance();
        QSignalSpy states(m_manager, &PlaybackMgr::stateChanged);
        m_manager->playScene();
        QCOMPARE(m_manager->currentClock(), project->playback());
        QCOMPARE(project->state(), Project::DEPLOYING);
        // Waiting for the deployment: the chosen clock has not started.
        QCOMPARE(m_manager->state(), PlaybackTimer::STOPPED);
        // Choosing a clock is announced at once, with the state that clock has now, so the first
        // signal says STOPPED.
        QCOMPARE(states.count(), 1);
        QCOMPARE(states.at(0).at(0).value<PlaybackTimer::PlaybackState>(), PlaybackTimer::STOPPED);

        QTRY_COMPARE(m_manager->state(), PlaybackTimer::PLAYING);
        QCOMPARE(m_calls->take(),
                 QStringLiteral("sendScene Halvorn 2 playback;playTimeline Halvorn 0;"));
        QCOMPARE(project->playback()->currentTimeline(), timeline(0));
        QCOMPARE(timeline(0)->playback()->state(), PlaybackTimer::PLAYING);
        QCOMPARE(states.last().at(0).value<PlaybackTimer::PlaybackState>(), PlaybackTimer::PLAYING);
    }

    void playTimelinePlaysThatTimeline()
    {
        m_manager->playTimeline(timeline(1));
        QCOMPARE(m_manager->currentClock(), timeline(1)->playback());
        QTRY_COMPARE(timeline(1)->playback()->state(), PlaybackTimer::PLAYING);
        // The whole scene is sent even for one timeline, as in playScene(); only the position in
        // the second call differs.
        QCOMPARE(m_calls->take(),
                 QStringLiteral("sendScene Halvorn 2 playback;playTimeline Halvorn 1;"));
        QCOMPARE(m_manager->state(), PlaybackTimer::PLAYING);
    }

    void playWhilePausedResumesWhateverIsPaused()
    {
        startAndWait(timeline(1));
        m_manager->pause();
        QCOMPARE(m_manager->state(), PlaybackTimer::PAUSED);
        m_calls->take();
        // While something is paused the argument is ignored: timeline 1 goes on, timeline 0 stays
        // stopped, and the log holds a resume without a new sendScene.
        m_manager->playTimeline(timeline(0));
        QCOMPARE(timeline(1)->playback()->state(), PlaybackTimer::PLAYING);
        QCOMPARE(timeline(0)->playback()->state(), PlaybackTimer::STOPPED);
        QCOMPARE(Project::instance()->state(), Project::READY);
        QCOMPARE(m_calls->take(), QStringLiteral("resume Halvorn;"));
    }

    void playWhileDeployingDoesNothing()
    {
        Project *project = Project::instance();
        project->setState(Project::DEPLOYING);
        QSignalSpy states(m_manager, &PlaybackMgr::stateChanged);
        m_manager->playScene();
        m_manager->playTimeline(timeline(0));
        QVERIFY(!m_manager->currentClock());
        QCOMPARE(states.count(), 0);
        // The state was set by hand and no deployment will end it, so it has to be put back or
        // cleanup() would wait in vain.
        project->setState(Project::READY);
    }

    void cancellingTheDeploymentStopsTheChosenClock()
    {
        Project *project = Project::instance();
        QSignalSpy states(m_manager, &PlaybackMgr::stateChanged);
        m_manager->playTimeline(timeline(0));
        project->cancelDeploy();
        QVERIFY(!m_manager->currentClock());
        // One signal came from choosing the clock and one from the cancellation.
        QCOMPARE(states.count(), 2);
        QCOMPARE(states.last().at(0).value<PlaybackTimer::PlaybackState>(), PlaybackTimer::STOPPED);
        QTRY_COMPARE(project->state(), Project::READY);
        // Gives a late end of the deployment the chance to arrive. It must neither start the clock
        // nor send a third signal.
        QCoreApplication::processEvents();
        QCOMPARE(timeline(0)->playback()->state(), PlaybackTimer::STOPPED);
        QCOMPARE(states.count(), 2);
        QVERIFY(!m_calls->take().contains(QStringLiteral("playTimeline")));
    }

    void aTimelineAtItsEndLeavesTheManagerIdle()
    {
        startAndWait(timeline(0));
        QSignalSpy states(m_manager, &PlaybackMgr::stateChanged);
        // The timeline is 1000 long, so this step takes it exactly to its end. Calling timerTick()
        // directly handles that now instead of at the next real tick.
        m_now += 1000;
        timeline(0)->playback()->timerTick();
        QCOMPARE(states.count(), 1);
        QCOMPARE(states.at(0).at(0).value<PlaybackTimer::PlaybackState>(), PlaybackTimer::STOPPED);
        QVERIFY(!m_manager->currentClock());
        m_calls->take();
        // The next play deploys again.
        startAndWait(timeline(0));
        QVERIFY(m_calls->take().startsWith(QStringLiteral("sendScene Halvorn 2 playback;")));
    }

    void withoutAClockPauseResumeAndStopDoNothing()
    {
        QSignalSpy states(m_manager, &PlaybackMgr::stateChanged);
        m_manager->pause();
        m_manager->resume();
        m_manager->stop();
        QCOMPARE(states.count(), 0);
        QCOMPARE(m_calls->take(), QString());
    }

    void aDeployButtonDeploymentStartsNoPlayback()
    {
        Project *project = Project::instance();
        QSignalSpy states(m_manager, &PlaybackMgr::stateChanged);
        // Ends in the same READY state as a deployment for playback, but no clock was chosen, so
        // nothing may start.
        project->deployProject();
        QTRY_COMPARE(project->state(), Project::READY);
        QCOMPARE(states.count(), 0);
        QCOMPARE(timeline(0)->playback()->state(), PlaybackTimer::STOPPED);
        QCOMPARE(project->playback()->state(), PlaybackTimer::STOPPED);
    }

    void removingTheTimelineOfTheCurrentClockClearsIt()
    {
        startAndWait(timeline(1));
        QSignalSpy states(m_manager, &PlaybackMgr::stateChanged);
        Project::instance()->removeTimeline(1);
        // Removing a single timeline clears the clock before the call returns, with one STOPPED
        // signal.
        QVERIFY(!m_manager->currentClock());
        QCOMPARE(m_manager->state(), PlaybackTimer::STOPPED);
        QCOMPARE(states.count(), 1);
        QCOMPARE(states.at(0).at(0).value<PlaybackTimer::PlaybackState>(), PlaybackTimer::STOPPED);
    }

    void droppedTimelinesClearTheClockWhenTheyGo()
    {
        startAndWait(timeline(0));
        Project::instance()->clearTimelines();
        // clearTimelines() only schedules the deletion, so the clock is still there. Sending the
        // deferred deletes by hand destroys the timelines, and the manager has to let go of the
        // clock at that moment.
        QVERIFY(m_manager->currentClock());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_manager->currentClock());
    }

    void theSceneStopsWhenItsTimelineGoes()
    {
        Project *project = Project::instance();
        m_manager->playScene();
        QTRY_COMPARE(m_manager->state(), PlaybackTimer::PLAYING);
        // The scene's clock belongs to the project and outlives the timeline, so it has to be
        // stopped rather than just forgotten. Timeline 0 is the one a scene begins with.
        project->removeTimeline(0);
        QVERIFY(!m_manager->currentClock());
        QCOMPARE(project->playback()->state(), PlaybackTimer::STOPPED);
    }

    // Pulled out while the preview plays or pauses: the next poll stops it and tells why,
    // once.
    void aControllerThatGoesAwayStopsThePreview_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("playing") << false;
        QTest::newRow("paused") << true;
    }
    void aControllerThatGoesAwayStopsThePreview()
    {
        QFETCH(bool, paused);
        startAndWait(timeline(0));
        QVERIFY(m_manager->controllerWatch().isActive());
        QCOMPARE(m_manager->controllerWatch().interval(), PlaybackMgr::controllerPollInterval);
        QSignalSpy stopped(m_manager, &PlaybackMgr::previewStopped);
        // A poll with the controller still present must leave the preview alone. Calling it
        // directly avoids waiting for the interval.
        m_manager->checkController();
        QCOMPARE(m_manager->state(), PlaybackTimer::PLAYING);
        if (paused)
            m_manager->pause();

        TestPluginFolder::configure(TestPluginFolder::halvorn("Halvorn", false));
        m_manager->checkController();
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(stopped.at(0).at(0).toString(),
                 QStringLiteral("The controller was disconnected; the preview stopped."));
        QVERIFY(!m_manager->currentClock());
        QCOMPARE(m_manager->state(), PlaybackTimer::STOPPED);
        QCOMPARE(timeline(0)->playback()->state(), PlaybackTimer::STOPPED);
        QVERIFY(!m_manager->controllerWatch().isActive());
        // A further poll after the stop must not report the loss a second time.
        m_manager->checkController();
        QCOMPARE(stopped.count(), 1);
    }

    void unpluggedWhileThePreviewIsWrittenItNeverStarts()
    {
        Project *project = Project::instance();
        QSignalSpy stopped(m_manager, &PlaybackMgr::previewStopped);
        // The plug-in is held inside the scene call, and waitHeld() confirms it got there. Only
        // then does the controller go away: any earlier and it would count as offline from the
        // start, where the preview plays on.
        QVERIFY(m_folder.holdNextScene(QStringLiteral("plugin.so")));
        m_manager->playTimeline(timeline(1));
        QVERIFY(m_folder.waitHeld(QStringLiteral("plugin.so"), 10000));
        TestPluginFolder::configure(TestPluginFolder::halvorn("Halvorn", false));
        m_folder.release(QStringLiteral("plugin.so"));
        QTRY_COMPARE(project->state(), Project::READY);
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!m_manager->currentClock());
        QCOMPARE(timeline(1)->playback()->state(), PlaybackTimer::STOPPED);
        QVERIFY(!m_calls->take().contains(QStringLiteral("playTimeline")));
    }

    void aControllerOfflineFromTheStartLeavesThePreviewToTheComputer()
    {
        TestPluginFolder::configure(TestPluginFolder::halvorn("Halvorn", false));
        QSignalSpy stopped(m_manager, &PlaybackMgr::previewStopped);
        startAndWait(timeline(0));
        // The watch is for a controller that was there when the preview began. Here it stays off,
        // and even a direct poll finds nothing to stop.
        QVERIFY(!m_manager->controllerWatch().isActive());
        m_manager->checkController();
        QCOMPARE(stopped.count(), 0);
        QCOMPARE(m_manager->state(), PlaybackTimer::PLAYING);
    }

private:
    Timeline *timeline(int position) const
    {
        return Project::instance()->timelineList().at(position);
    }
    // playTimeline() returns while the deployment is still running, so this spins the event loop
    // until the clock has started. Nothing may be paused beforehand, or that would be resumed
    // instead.
    void startAndWait(Timeline *timeline)
    {
        m_manager->playTimeline(timeline);
        QTRY_COMPARE(timeline->playback()->state(), PlaybackTimer::PLAYING);
    }

    TestPluginFolder m_folder;
    std::unique_ptr<PluginCalls> m_calls;
    PlaybackMgr *m_manager = nullptr;
    // In milliseconds and not reset between tests, so only the distance it is moved matters.
    qint64 m_now = 0;
};

QTEST_MAIN(TestPlaybackMgr)
#include "tst_playbackmgr.moc"
