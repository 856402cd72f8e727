/*
 * Drives DeployThread with a fake plug-in controller and checks what the project shows afterwards.
 * A test sets up the fake, then start() resets the progress sink, sets DEPLOYING, converts the
 * timelines to a scene and starts the thread, which calls sendScene() on the fake. The outcome
 * comes back through the event loop of the project's thread, so the tests wait for READY with
 * QTRY_COMPARE before they read the fake's records. Tests that must act in the middle of a
 * deployment hold the fake's script between two semaphores.
 */
#include "controller/controller.h"
#include "deploy/deploythread.h"
#include "deploy/sceneconverter.h"
#include "project/project.h"
#include "project/timeline.h"
#include "projectfixture.h"

#include <vxoutputplugininterface/controller.h>
#include <vxoutputplugininterface/scene.h>

#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace Vx = VxOutputPluginInterface;

// Lets a QVariant carry the enum, which the column of outcome_data() and QFETCH need. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Vx::PluginError)

namespace {

// A plug-in controller that ends every deployment the way a plug-in must, with finish(), after
// running what the test gives it on the deployment thread.
class FakeController : public Vx::Controller
{
public:
    const std::string &getId() override { return m_id; }
    bool getOnline() override { return true; }
    unsigned int getAudioSize() override { return 1000; }
    const std::vector<Vx::Trigger> &getTriggers() override { return m_triggers; }
    const std::vector<Vx::Output> &getOutputs() override { return m_outputs; }
    const std::string &getImage() override { return m_id; }
    // Runs on the deployment thread. It records the arguments, calls onScene, copies the timeline
    // lengths and then asks script for the answer, so a script that blocks does so with the
    // records already made.
    Vx::PluginError sendScene(Vx::Scene *scene,
                              bool sendAudio,
                              bool forPlayback,
                              Vx::Progress *progress) override
    {
        ++calls;
        thread = QThread::currentThread();
        this->sendAudio = sendAudio;
        this->forPlayback = forPlayback;
        if (onScene)
            onScene(scene);
        lengths.clear();
        // Plain numbers are kept, so a test can compare them later without touching the scene.
        for (const Vx::Timeline *timeline : scene->timelines)
            lengths << int(timeline->length);
        // The fixed result counts only when no script is set; a script's return value replaces it.
        Vx::PluginError outcome = result;
        if (script)
            outcome = script(progress);
        progress->finish();
        return outcome;
    }
    Vx::PluginError playScene() override { return Vx::PLUGIN_OK; }
    Vx::PluginError playTimeline(int) override { return Vx::PLUGIN_OK; }
    Vx::PluginError pause() override { return Vx::PLUGIN_OK; }
    Vx::PluginError resume() override { return Vx::PLUGIN_OK; }
    Vx::PluginError stop() override { return Vx::PLUGIN_OK; }
    Vx::PluginError sendSimpleConfig(const std::string &,
                                     const std::string &,
                                     int,
                                     Vx::Progress *) override
    {
        return Vx::PLUGIN_OK;
    }

    Vx::PluginError result = Vx::PLUGIN_OK;
    // Runs on the deployment thread, so it may block there while the test goes on. What it
    // captures by reference must outlive the deployment.
    std::function<Vx::PluginError(Vx::Progress *)> script;
    // Called before the lengths are copied and before script, so script can rely on what it
    // stored.
    std::function<void(Vx::Scene *)> onScene;
    int calls = 0;
    // Only compared with the current thread, not followed: the DeployThread deletes itself after
    // it has finished.
    QThread *thread = nullptr;
    bool sendAudio = false;
    bool forPlayback = false;
    QList<int> lengths;

private:
    std::string m_id = "Fake";
    std::vector<Vx::Trigger> m_triggers;
    std::vector<Vx::Output> m_outputs;
};

} // namespace

// The project is the process-wide one: every test leaves it READY, clean and empty.
class TestDeployThread : public QObject
{
    Q_OBJECT

private slots:
    // Gives the tests two timelines of different length, 2500 and the default 10000, so both
    // content and order of the scene can be checked. Both dirty flags start out true, so that a
    // deployment clearing one can be seen.
    void init()
    {
        m_project = ProjectFixture::reset();
        // A new fake drops the call count and also script and onScene, whose lambdas may refer to
        // locals of the test before.
        m_fake = FakeController();
        m_project->addTimeline();
        m_project->timelineList().first()->setRightRange(2500);
        m_project->addTimeline();
        m_project->setDeployDirty(true);
        m_project->setAudioDirty(true);
    }
    void cleanup()
    {
        // The reset has to wait for READY, as a running deployment still reports to the project.
        // If READY does not come in time, the macro returns and the reset is not reached.
        QTRY_COMPARE(m_project->state(), Project::READY);
        ProjectFixture::reset();
    }

    // Each row gives the plug-in's answer and the flags expected after it. Only success clears
    // deployDirty, and audioDirty needs success with audio sent; with a cancellation or an error
    // both stay true.
    void outcome_data()
    {
        QTest::addColumn<Vx::PluginError>("result");
        QTest::addColumn<bool>("sendAudio");
        QTest::addColumn<bool>("deployDirty");
        QTest::addColumn<bool>("audioDirty");
        QTest::addColumn<int>("deployResult");
        QTest::addColumn<QString>("message");
        QTest::newRow("success with audio") << Vx::PLUGIN_OK << true << false << false
                                            << int(Project::DEPLOY_SUCCEEDED) << QString();
        QTest::newRow("success without audio keeps audioDirty")
                << Vx::PLUGIN_OK << false << false << true << int(Project::DEPLOY_SUCCEEDED)
                << QString();
        QTest::newRow("cancelled")
                << Vx::PLUGIN_CANCELLED << true << true << true << int(Project::DEPLOY_CANCELLED)
                << "The deployment was cancelled.";
        QTest::newRow("not connected")
                << Vx::PLUGIN_NOT_CONNECTED << true << true << true << int(Project::DEPLOY_FAILED)
                << "The controller is not connected.";
        QTest::newRow("audio too big")
                << Vx::PLUGIN_AUDIO_TOO_BIG << true << true << true << int(Project::DEPLOY_FAILED)
                << "The audio files do not fit into the controller's memory.";
        QTest::newRow("audio file missing")
                << Vx::PLUGIN_AUDIO_FILE_MISSING << true << true << true
                << int(Project::DEPLOY_FAILED) << "An audio file of the project does not exist.";
        QTest::newRow("audio file unreadable")
                << Vx::PLUGIN_AUDIO_FILE_UNREADABLE << true << true << true
                << int(Project::DEPLOY_FAILED) << "An audio file of the project could not be read.";
        QTest::newRow("timeout") << Vx::PLUGIN_TIMEOUT << false << true << true
                                 << int(Project::DEPLOY_FAILED)
                                 << "The controller did not answer in time.";
        QTest::newRow("too many transitions")
                << Vx::PLUGIN_TOO_MANY_TRANSITIONS << true << true << true
                << int(Project::DEPLOY_FAILED)
                << "The scene has more transitions than the controller can store. Nothing was "
                   "written.";
        // A code without a text of its own gets a general message with its number, so 7 becomes
        // "The controller reported error 7."
        QTest::newRow("a code the program does not know")
                << Vx::PluginError(7) << true << true << true << int(Project::DEPLOY_FAILED)
                << "The controller reported error 7.";
    }
    void outcome()
    {
        QFETCH(Vx::PluginError, result);
        QFETCH(bool, sendAudio);
        QFETCH(bool, deployDirty);
        QFETCH(bool, audioDirty);
        QFETCH(int, deployResult);
        QFETCH(QString, message);
        m_fake.result = result;
        // The spies are connected before start(), so they count from the first signal.
        QSignalSpy completed(m_project, &Project::deployCompleted);
        QSignalSpy failed(m_project, &Project::deployFailed);
        Controller controller(&m_fake, QStringLiteral("Test"), QStringLiteral("/nonexistent"));

        start(&controller, sendAudio, false);
        // Holds however fast the thread is: the project returns to READY on this thread, which
        // handles no events until the QTRY_COMPARE below.
        QCOMPARE(m_project->state(), Project::DEPLOYING);
        QTRY_COMPARE(m_project->state(), Project::READY);

        QCOMPARE(m_fake.calls, 1);
        QVERIFY(m_fake.thread != QThread::currentThread());
        QCOMPARE(m_fake.sendAudio, sendAudio);
        QCOMPARE(m_fake.forPlayback, false);
        // The first timeline was cut to 2500 in init(), the second kept its default length.
        QCOMPARE(m_fake.lengths, QList<int>({2500, 10000}));
        QCOMPARE(completed.count(), 1);
        // The argument is false even in the cancelled row. True is what cancelDeploy() reports,
        // and here the plug-in itself answered PLUGIN_CANCELLED.
        QCOMPARE(completed.at(0).at(0).toBool(), false);
        QCOMPARE(m_project->deployDirty(), deployDirty);
        QCOMPARE(m_project->audioDirty(), audioDirty);
        QCOMPARE(int(m_project->deployResult()), deployResult);
        QCOMPARE(m_project->deployMessage(), message);
        // A cancellation is not a failure: it sets a message but emits no deployFailed.
        QCOMPARE(failed.count(), deployResult == Project::DEPLOY_FAILED ? 1 : 0);
        if (failed.count())
            QCOMPARE(failed.at(0).at(0).toString(), message);
    }

    // Collects the signals of one successful deployment in a single list, since separate spies
    // would not show the order between different signals.
    void endsInOrderOnTheProjectThread()
    {
        Controller controller(&m_fake, QStringLiteral("Test"), QStringLiteral("/nonexistent"));
        QStringList events;
        const auto note = [&](const QString &event) {
            events << event + (QThread::currentThread() == thread() ? "" : " (other thread)");
        };
        connect(m_project, &Project::stateChanged, this, [&](Project::ProjectState state) {
            note(QStringLiteral("state %1").arg(state));
        });
        connect(m_project, &Project::deployCompleted, this, [&](bool cancelled) {
            note(QStringLiteral("completed %1").arg(cancelled));
        });
        connect(m_project, &Project::deployDirtyChanged, this, [&](bool dirty) {
            note(QStringLiteral("deployDirty %1").arg(dirty));
        });
        connect(m_project, &Project::audioDirtyChanged, this, [&](bool dirty) {
            note(QStringLiteral("audioDirty %1").arg(dirty));
        });
        connect(m_project, &Project::deployResultChanged, this, [&](Project::DeployResult result) {
            note(QStringLiteral("result %1").arg(result));
        });
        start(&controller, true, true);
        QTRY_COMPARE(m_project->state(), Project::READY);
        // The lambdas refer to the local list, and the reset in cleanup() could still emit signals
        // after it is gone.
        disconnect(m_project, nullptr, this, nullptr);
        // State 1 is DEPLOYING, set inside start(), and state 0 is READY. The flags fall and the
        // result is set only after READY and deployCompleted, so a slot on READY still sees the
        // old flags.
        QCOMPARE(events,
                 QStringList({"state 1",
                              "state 0",
                              "completed 0",
                              "deployDirty 0",
                              "audioDirty 0",
                              "result 1"}));
        QCOMPARE(m_fake.forPlayback, true);
    }

    // Sends progress from the plug-in's side and checks which values, maximums and texts the
    // project signals, and in which order.
    void progressReachesTheProjectInOrder()
    {
        m_fake.script = [](Vx::Progress *progress) {
            progress->reset();
            progress->setText("Calculating deployment time");
            progress->setMaximum(3);
            QList<int> steps;
            // Four steps against a maximum of 3: increment() returns 1, 2, 3 and then 3 again.
            for (int i = 0; i < 4; ++i)
                steps << progress->increment();
            // 150 is above the maximum and the value is already 3, so no signal follows; the list
            // below goes from 3 straight to the closing 0.
            progress->setValue(150);
            progress->setText("\xc9tape finale"); // Latin-1
            // The steps are checked on the deployment thread, where the lambda must return a code.
            // Wrong steps become PLUGIN_TIMEOUT, and the test then fails at the check for
            // DEPLOY_SUCCEEDED.
            return steps == QList<int>({1, 2, 3, 3}) ? Vx::PLUGIN_OK : Vx::PLUGIN_TIMEOUT;
        };
        Controller controller(&m_fake, QStringLiteral("Test"), QStringLiteral("/nonexistent"));
        QList<int> values;
        QList<int> maximums;
        QStringList texts;
        bool allOnProjectThread = true;
        connect(m_project, &Project::progressChanged, this, [&](int value) {
            values << value;
            allOnProjectThread &= QThread::currentThread() == thread();
            // The getter must already give the new value when the signal arrives.
            QCOMPARE(m_project->progress(), value);
        });
        connect(m_project, &Project::progressMaxChanged, this, [&](int maximum) {
            maximums << maximum;
            QCOMPARE(m_project->progressMax(), maximum);
        });
        connect(m_project, &Project::progressTextChanged, this, [&](const QString &text) {
            texts << text;
            allOnProjectThread &= QThread::currentThread() == thread();
            QCOMPARE(m_project->progressText(), text);
        });
        start(&controller, false, false);
        QTRY_COMPARE(m_project->state(), Project::READY);
        disconnect(m_project, nullptr, this, nullptr);

        QCOMPARE(m_project->deployResult(), Project::DEPLOY_SUCCEEDED);
        QVERIFY(allOnProjectThread);
        // The start, the plug-in's reset, three steps, and the reset at the end.
        QCOMPARE(values, QList<int>({0, 0, 1, 2, 3, 0}));
        // One signal for the plug-in's setMaximum(3); the reset at the end leaves the maximum
        // alone.
        QCOMPARE(maximums, QList<int>({3}));
        // Each reset signals an empty text, even when the text was empty before: one from start(),
        // one from the plug-in, one at the end. The Latin-1 byte c9 arrives as the character
        // U+00C9.
        QCOMPARE(texts,
                 QStringList({"", "", "Calculating deployment time", "\u00c9tape finale", ""}));
        QCOMPARE(m_project->progressMax(), 3);
    }

    // Cancelling takes two steps: the project reports it at once, but stays DEPLOYING until the
    // plug-in has returned.
    void cancelWhileTheControllerWrites()
    {
        QSemaphore entered;
        QSemaphore proceed;
        // Reads the cancel flag only after proceed is released, which the test does after
        // cancelDeploy().
        m_fake.script = [&](Vx::Progress *progress) {
            entered.release();
            proceed.acquire();
            return progress->isCancelled() ? Vx::PLUGIN_CANCELLED : Vx::PLUGIN_OK;
        };
        Controller controller(&m_fake, QStringLiteral("Test"), QStringLiteral("/nonexistent"));
        QSignalSpy completed(m_project, &Project::deployCompleted);
        QSignalSpy failed(m_project, &Project::deployFailed);
        start(&controller, true, false);
        // Waits up to ten seconds without handling events, so the thread has to reach the plug-in
        // without help from the project's thread.
        QVERIFY(entered.tryAcquire(1, 10000));
        m_project->cancelDeploy();
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.at(0).at(0).toBool(), true);
        QCOMPARE(m_project->state(), Project::DEPLOYING);
        proceed.release();
        QTRY_COMPARE(m_project->state(), Project::READY);
        // The first deployCompleted came from cancelDeploy() with true, the second comes with
        // false when the thread has ended.
        QCOMPARE(completed.count(), 2);
        QCOMPARE(completed.at(1).at(0).toBool(), false);
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_CANCELLED);
        QVERIFY(m_project->deployDirty());
        QVERIFY(m_project->audioDirty());
        QCOMPARE(failed.count(), 0);
        // The cancel flag is down again after the end, so it does not carry over.
        QVERIFY(!m_project->progressSink()->isCancelled());
    }

    // Does the steps of start() by hand to cancel between DEPLOYING and the thread's start.
    // Calling start() after the cancel would reset the sink and lose it.
    void cancelBeforeTheControllerIsCalled()
    {
        Controller controller(&m_fake, QStringLiteral("Test"), QStringLiteral("/nonexistent"));
        m_project->progressSink()->reset();
        m_project->setState(Project::DEPLOYING);
        m_project->cancelDeploy();
        launch(&controller, true, false);
        QTRY_COMPARE(m_project->state(), Project::READY);
        // The thread sees the cancel before it calls the plug-in, and the result is still
        // DEPLOY_CANCELLED.
        QCOMPARE(m_fake.calls, 0);
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_CANCELLED);
        QVERIFY(m_project->deployDirty());
    }

    void aChangeWhileDeployingKeepsItsFlag_data()
    {
        QTest::addColumn<bool>("atReady");
        QTest::addColumn<bool>("audio");
        QTest::newRow("a model change while the controller writes") << false << false;
        QTest::newRow("an audio file change while the controller writes") << false << true;
        // Here the change is made inside the stateChanged signal for READY, which comes before the
        // flags are cleared.
        QTest::newRow("a worker's result on the way back to READY") << true << false;
    }
    // The flags are still true from init() while the deployment runs, so setting one to true again
    // changes no value. The project must remember the call itself and keep that flag, while the
    // other is cleared.
    void aChangeWhileDeployingKeepsItsFlag()
    {
        QFETCH(bool, atReady);
        QFETCH(bool, audio);
        QSemaphore entered;
        QSemaphore proceed;
        m_fake.script = [&](Vx::Progress *) {
            entered.release();
            proceed.acquire();
            return Vx::PLUGIN_OK;
        };
        const auto change = [this, audio] {
            if (audio)
                m_project->setAudioDirty(true);
            else
                m_project->setDeployDirty(true);
        };
        // Context of the connection below. It is declared after change and so destroyed before it,
        // which cuts the connection while the lambda's reference is still valid.
        QObject scope;
        if (atReady)
            connect(m_project, &Project::stateChanged, &scope, [&](Project::ProjectState s) {
                if (s == Project::READY)
                    change();
            });
        Controller controller(&m_fake, QStringLiteral("Test"), QStringLiteral("/nonexistent"));
        start(&controller, true, false);
        QVERIFY(entered.tryAcquire(1, 10000));
        if (!atReady)
            change();
        proceed.release();
        QTRY_COMPARE(m_project->state(), Project::READY);
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_SUCCEEDED);
        // With audio true only audioDirty survives; in the other two rows only deployDirty does.
        QCOMPARE(m_project->deployDirty(), !audio);
        QCOMPARE(m_project->audioDirty(), audio);
    }

    void theControllerGetsTheSnapshotWhateverTheProjectDoesMeanwhile()
    {
        QSemaphore entered;
        QSemaphore proceed;
        QList<int> lengthsAfterTheEdit;
        m_fake.script = [&](Vx::Progress *) {
            entered.release();
            proceed.acquire();
            return Vx::PLUGIN_OK;
        };
        Controller controller(&m_fake, QStringLiteral("Test"), QStringLiteral("/nonexistent"));
        // Wraps the first script. The capture copies it before the assignment replaces it, so the
        // call inside reaches the old one. The lengths are read again after the wait, still within
        // sendScene(), while the scene exists.
        m_fake.script = [&, script = m_fake.script](Vx::Progress *progress) {
            const Vx::PluginError result = script(progress);
            for (const Vx::Timeline *timeline : m_sent->timelines)
                lengthsAfterTheEdit << int(timeline->length);
            return result;
        };
        m_sent = nullptr;
        m_fake.onScene = [this](Vx::Scene *scene) {
            m_sent = scene;
        };
        start(&controller, true, false);
        QVERIFY(entered.tryAcquire(1, 10000));
        // Every timeline the scene was made from goes away, and a new one comes.
        m_project->timelineList().first()->setRightRange(500);
        m_project->removeTimeline(1);
        m_project->clearTimelines();
        // Carries out pending deleteLater() calls now, as this thread runs no event loop here.
        // Otherwise such objects would still exist when the script reads the scene.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_project->addTimeline();
        proceed.release();
        QTRY_COMPARE(m_project->state(), Project::READY);
        QCOMPARE(lengthsAfterTheEdit, QList<int>({2500, 10000}));
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_SUCCEEDED);
        // The deployment succeeded, but with the older content, so the edits leave the project
        // dirty.
        QVERIFY(m_project->deployDirty());
    }

    void noController_data()
    {
        QTest::addColumn<bool>("forPlayback");
        QTest::addColumn<int>("deployResult");
        QTest::addColumn<QString>("message");
        QTest::newRow("deploy") << false << int(Project::DEPLOY_FAILED)
                                << "No controller is selected.";
        // Without a controller a preview is no error: no result, no message and no deployFailed.
        QTest::newRow("preview plays on the computer alone")
                << true << int(Project::DEPLOY_NONE) << QString();
    }
    void noController()
    {
        QFETCH(bool, forPlayback);
        QFETCH(int, deployResult);
        QFETCH(QString, message);
        QSignalSpy completed(m_project, &Project::deployCompleted);
        QSignalSpy failed(m_project, &Project::deployFailed);
        start(nullptr, true, forPlayback);
        QTRY_COMPARE(m_project->state(), Project::READY);
        // deployCompleted comes even when there was nothing to send to.
        QCOMPARE(completed.count(), 1);
        QCOMPARE(int(m_project->deployResult()), deployResult);
        QCOMPARE(m_project->deployMessage(), message);
        QCOMPARE(failed.count(), message.isEmpty() ? 0 : 1);
        QVERIFY(m_project->deployDirty());
        QVERIFY(m_project->audioDirty());
    }

    void threadIsDeletedWhenItHasEnded()
    {
        Controller controller(&m_fake, QStringLiteral("Test"), QStringLiteral("/nonexistent"));
        // The QPointer turns null when the thread object is deleted, which a plain pointer would
        // not show.
        QPointer<DeployThread> thread = start(&controller, false, false);
        QVERIFY(thread);
        QCOMPARE(thread->parent(), m_project);
        // Deletion needs this thread's event loop, which QTRY_VERIFY runs: launch() ties finished
        // to deleteLater().
        QTRY_VERIFY(!thread);
        QCOMPARE(m_project->state(), Project::READY);
    }

private:
    // What the project does to start a deployment, with a controller of the test's choosing.
    DeployThread *start(Controller *controller, bool sendAudio, bool forPlayback)
    {
        // The reset comes before DEPLOYING, so it clears an old cancel but not one made for this
        // deployment.
        m_project->progressSink()->reset();
        m_project->setState(Project::DEPLOYING);
        return launch(controller, sendAudio, forPlayback);
    }
    // The scene is converted here, on the project's thread, before the new thread starts. The
    // returned pointer stays valid only until events are handled after the thread has finished.
    DeployThread *launch(Controller *controller, bool sendAudio, bool forPlayback)
    {
        auto *thread = new DeployThread(m_project,
                                        m_project->progressSink(),
                                        controller,
                                        SceneConverter::convertScene(m_project->timelineList()),
                                        sendAudio,
                                        forPlayback);
        // Connected before start(), so that the signal of a very short run is not missed.
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
        return thread;
    }

    Project *m_project = nullptr;
    FakeController m_fake;
    // Set by onScene and read by script, both on the deployment thread within one sendScene()
    // call.
    Vx::Scene *m_sent = nullptr;
};

QTEST_MAIN(TestDeployThread)
#include "tst_deploythread.moc"
