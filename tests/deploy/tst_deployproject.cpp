/*
 * Checks what a deployment sends to the controller, how it ends and which dirty flags it leaves
 * behind. Before each data row init() builds a fresh project with two timelines, and the tests
 * then read either the plug-in's call log through newCalls() or the scene it holds in memory.
 * Tests that act in the middle of a deployment need a fixed order: holdNextScene(),
 * deployProject(), waitHeld(), the action, release(), then waiting for READY. Tests find an output
 * by its position, which comes from the order of the addOutput() calls in init().
 */
#include "audio/audiocacheentry.h"
#include "audio/wavfile.h"
#include "controller/pluginloader.h"
#include "controller/testplugin/scenedump.h"
#include "controller/testplugin/testpluginfolder.h"
#include "deploy/deploythread.h"
#include "deploy/sceneconverter.h"
#include "outputs/audiooutput.h"
#include "outputs/fakeaudioplayer.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "project/projectlimits.h"
#include "project/timeline.h"
#include "projectfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

typedef std::function<void()> Edit;
// QVariant can hold a type of one's own once it is declared here, at namespace scope. The table of
// test data stores its cells that way, so addColumn<Edit>() and QFETCH(Edit, ...) depend on it.
Q_DECLARE_METATYPE(Edit)

// Deployments through the project, to the test plug-in's Halvorn, in the process-wide project.
class TestDeployProject : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. The plug-in has to be added before the folder is
    // installed, and the controllers are refreshed after configure() so that one is selected; the
    // deployments below go to that one.
    void initTestCase()
    {
        QVERIFY(m_folder.addPlugin(QStringLiteral("plugin.so")));
        QVERIFY(m_folder.install());
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        PluginLoader::instance()->refreshControllers();
        QVERIFY(PluginLoader::instance()->selected());
    }

    void init()
    {
        m_project = ProjectFixture::reset();
        m_project->addTimeline();
        m_project->addTimeline();
        Timeline *timeline = m_project->timelineList().first();
        timeline->setRightRange(1000);
        // The order matters: these calls put the digital row at position 0, the relay at 1, the
        // servo at 2 and the audio at 3. Tests cast the outputs at those positions without
        // checking, so a new output belongs at the end, after the player has been set.
        timeline->addOutput(1); // Digital 1
        timeline->addOutput(7); // Relay 1
        timeline->addOutput(9); // Servo 1
        timeline->addOutput(0); // Audio 1
        // Has to follow the audio connector directly, since last() is cast to AudioOutput
        // unchecked.
        static_cast<AudioOutput *>(timeline->outputList().last())->setPlayer(new FakeAudioPlayer());
        // The plug-in's log carries over from one test to the next. Marking its present end here
        // keeps earlier calls out of what newCalls() returns.
        m_calls = calls();
    }
    void cleanup()
    {
        // Runs after a failed check too. A test that stopped between holdNextScene() and its own
        // release() would otherwise leave the deployment held while the project is reset.
        m_folder.release(plugin());
        ProjectFixture::reset();
        // withoutAControllerEndsAtOnce() swaps the configuration for an empty one. Putting it back
        // and refreshing gives the next test a selected controller again.
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        PluginLoader::instance()->refreshControllers();
    }

    void deploysToTheSelectedController_data()
    {
        // The text in this column is matched in the test to choose one of three invocations; a row
        // with any other text runs the two-argument one.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("audioCleared");
        QTest::newRow("Deploy, from QML without arguments") << "deployProject()"
                                                            << "sendScene Halvorn 2 audio;" << true;
        QTest::newRow("deployProject(false)") << "deployProject(false)"
                                              << "sendScene Halvorn 2;" << false;
        QTest::newRow("for playback") << "deployProject(false, true)"
                                      << "sendScene Halvorn 2 playback;" << false;
    }
    void deploysToTheSelectedController()
    {
        QFETCH(QString, call);
        QFETCH(QString, sent);
        QFETCH(bool, audioCleared);
        // Both flags are raised first, so that a cleared flag proves the deployment did it and a
        // raised one proves it was left alone.
        m_project->setDeployDirty(true);
        m_project->setAudioDirty(true);
        QSignalSpy state(m_project, &Project::stateChanged);
        QSignalSpy completed(m_project, &Project::deployCompleted);

        // Invoked by name through the meta object, as QML does. This covers the shorter signatures
        // that moc registers for default arguments, which a direct C++ call would not test.
        if (call == QLatin1String("deployProject()"))
            QVERIFY(QMetaObject::invokeMethod(m_project, "deployProject"));
        else if (call == QLatin1String("deployProject(false)"))
            QVERIFY(QMetaObject::invokeMethod(m_project, "deployProject", Q_ARG(bool, false)));
        else
            QVERIFY(QMetaObject::invokeMethod(m_project,
                                              "deployProject",
                                              Q_ARG(bool, false),
                                              Q_ARG(bool, true)));
        // No event loop has run since the call, so this shows that the state changes and the
        // thread object exists before deployProject() returns.
        QCOMPARE(m_project->state(), Project::DEPLOYING);
        QCOMPARE(m_project->findChildren<DeployThread *>().size(), 1);

        // The test plug-in never calls finish(): the deployment ends all the same.
        QTRY_COMPARE(m_project->state(), Project::READY);
        QCOMPARE(newCalls(), sent);
        // One change to DEPLOYING and one back to READY.
        QCOMPARE(state.count(), 2);
        QCOMPARE(completed.count(), 1);
        QVERIFY(!m_project->deployDirty());
        // Audio stays marked as dirty when the deployment did not include it, as with
        // deployProject(false).
        QCOMPARE(m_project->audioDirty(), !audioCleared);
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_SUCCEEDED);
        // The thread object may outlive the return to READY for a moment, so its removal is waited
        // for rather than checked at once.
        QTRY_VERIFY(m_project->findChildren<DeployThread *>().isEmpty());
    }

    void aSecondDeploymentIsIgnored()
    {
        QSignalSpy state(m_project, &Project::stateChanged);
        m_project->deployProject(true, false);
        m_project->deployProject(false, true);
        // A single state change means that the second call altered nothing. The two calls differ
        // in their arguments so that the log below also tells which of them ran: the second would
        // have been logged with "playback".
        QCOMPARE(state.count(), 1);
        QCOMPARE(m_project->findChildren<DeployThread *>().size(), 1);
        QTRY_COMPARE(m_project->state(), Project::READY);
        QCOMPARE(newCalls(), QStringLiteral("sendScene Halvorn 2 audio;"));
    }

    void withoutAControllerEndsAtOnce()
    {
        // With an empty configuration the refresh finds nothing to select, which the check on
        // selected() confirms before the deployment starts.
        TestPluginFolder::configure(QByteArray());
        PluginLoader::instance()->refreshControllers();
        QVERIFY(!PluginLoader::instance()->selected());
        m_project->setDeployDirty(true);
        QSignalSpy failed(m_project, &Project::deployFailed);
        m_project->deployProject();
        QTRY_COMPARE(m_project->state(), Project::READY);
        // Nothing was stored anywhere, so the project still counts as undeployed.
        QVERIFY(m_project->deployDirty());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("No controller is selected."));
    }

    // What the controller cannot hold ends the deployment with the reason, before anything
    // reaches the controller; for a preview too.
    void whatTheControllerCannotHoldIsRefused_data()
    {
        QTest::addColumn<int>("rightRange");
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("forPlayback");
        QTest::addColumn<QString>("reason");
        // One slice too many: 65536 * 50 ms = 3276800 ms, or 54 min 36.80 s, against the limit of
        // 65535 * 50 ms = 3276750 ms, or 54 min 36.75 s.
        QTest::newRow("65536 slices") << 65536 * 50 << 0 << false
                                      << "Timeline 1 is 54 min 36.80 s long; the controller plays "
                                         "at most 65535 slices of 50 ms (54 min 36.75 s). Nothing "
                                         "was written.";
        QTest::newRow("a trigger delay past 16 bits") << 1000 << 65536 * 50 << false
                                                      << "The trigger delay of Timeline 1, 3276800 "
                                                         "ms, is beyond what the controller can "
                                                         "wait: 0 to 3276750 ms. Nothing was "
                                                         "written.";
        QTest::newRow("a negative trigger delay, previewing")
                << 1000 << -50 << true
                << "The trigger delay of Timeline 1, -50 ms, is beyond what the controller can "
                   "wait: 0 to 3276750 ms. Nothing was written.";
        // Length and delay both sit exactly on the limit of 3276750 ms. An empty reason tells the
        // test to expect a normal deployment, so this row catches a check that is off by one.
        QTest::newRow("the longest of both fits") << 65535 * 50 << 65535 * 50 << false << "";
    }
    void whatTheControllerCannotHoldIsRefused()
    {
        QFETCH(int, rightRange);
        QFETCH(int, delay);
        QFETCH(bool, forPlayback);
        QFETCH(QString, reason);
        // As a file made by a program that knows no such limit would hold it.
        ProjectLimits::current().slicesPerRow = 70000;
        Timeline *timeline = m_project->timelineList().first();
        timeline->setRightRange(rightRange);
        // The limits are shared by the whole process, so they go back to their defaults before any
        // check can leave the function early. 70000 slices of 50 ms make 3500000 ms, enough room
        // for the longest row's 3276800 ms, and the range that was set stays as it is.
        ProjectLimits::current() = ProjectLimits();
        timeline->transition()->setType(Transition::ONTRIGGER);
        timeline->transition()->setTriggerDelay(delay);
        m_project->setDeployDirty(true);
        QSignalSpy failed(m_project, &Project::deployFailed);
        m_project->deployProject(true, forPlayback);
        QTRY_COMPARE(m_project->state(), Project::READY);
        // The row that fits ends here: no failure, and the scene has reached the plug-in.
        if (reason.isEmpty()) {
            QCOMPARE(failed.count(), 0);
            QCOMPARE(newCalls(), QStringLiteral("sendScene Halvorn 2 audio;"));
            return;
        }
        // An empty log proves that the refusal came before sendScene was called.
        QCOMPARE(newCalls(), QString());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), reason);
        QVERIFY(m_project->deployDirty());
    }

    void editsWhileDeployingAreKeptAndLeaveTheProjectDirty_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("marksDeployDirty");
        // Qt Test calls this function before init(), so the rows can't hold pointers to timelines
        // or outputs: init() builds those anew for each row. Only the process-wide project is
        // captured; the helpers below look up the rest when the edit runs.
        Project *project = Project::instance();
        const auto timeline = [project] {
            return project->timelineList().first();
        };
        const auto output = [timeline](int n) {
            return timeline()->outputList().at(n);
        };
        const auto digital = [output] {
            return static_cast<SlicedOutput *>(output(0));
        };
        const auto servo = [output] {
            return static_cast<ServoOutput *>(output(2));
        };
        const auto audio = [output] {
            return static_cast<AudioOutput *>(output(3));
        };
        QTest::newRow("addTimeline") << Edit([project] { project->addTimeline(); }) << true;
        QTest::newRow("removeTimeline") << Edit([project] { project->removeTimeline(0); }) << true;
        QTest::newRow("clearTimelines") << Edit([project] { project->clearTimelines(); }) << true;
        QTest::newRow("resetProject") << Edit([project] { project->resetProject(); }) << true;
        QTest::newRow("rightRange")
                << Edit([timeline] { timeline()->setRightRange(5000); }) << true;
        QTest::newRow("addOutput") << Edit([timeline] { timeline()->addOutput(2); }) << true;
        QTest::newRow("removeOutput")
                << Edit([timeline, output] { timeline()->removeOutput(output(1)); }) << true;
        QTest::newRow("setValue") << Edit([digital] { digital()->setValue(3, 1, 4); }) << true;
        QTest::newRow("toggleValue") << Edit([digital] { digital()->toggleValue(0); }) << true;
        QTest::newRow("slice value from QML")
                << Edit([digital] { digital()->setValue(5, 1); }) << true;
        QTest::newRow("importFromClipboard") << Edit([digital] {
            QGuiApplication::clipboard()->setText(QStringLiteral("1,0,1"));
            digital()->importFromClipboard();
        }) << true;
        QTest::newRow("setSelectedValue")
                << Edit([servo] { servo()->setSelectedValue(45); }) << true;
        QTest::newRow("addSelectedOffset")
                << Edit([servo] { servo()->addSelectedOffset(20); }) << true;
        QTest::newRow("servo min") << Edit([servo] { servo()->setMin(10); }) << true;
        QTest::newRow("servo max") << Edit([servo] { servo()->setMax(-10); }) << true;
        QTest::newRow("servo inverted") << Edit([servo] { servo()->setInverted(true); }) << true;
        QTest::newRow("servo range") << Edit([servo] { servo()->setRange(1); }) << true;
        QTest::newRow("servo neutral") << Edit([servo] { servo()->setNeutral(12); }) << false;
        // The file need not exist. A changed path is enough to alter the snapshot and to mark the
        // project.
        QTest::newRow("audio file")
                << Edit([audio] { audio()->setFile("/nowhere/a.wav"); }) << true;
        QTest::newRow("audio start") << Edit([audio] { audio()->setStartTime(100); }) << true;
        QTest::newRow("audio end") << Edit([audio] { audio()->setEndTime(5000); }) << true;
        QTest::newRow("audio volume") << Edit([audio] { audio()->setVolume(80); }) << true;
        QTest::newRow("transition type")
                << Edit([timeline] { timeline()->transition()->setType(Transition::ONTRIGGER); })
                << true;
        QTest::newRow("destinations") << Edit([timeline] {
            timeline()->transition()->setDestinationIndices({1, 0});
        }) << true;
        QTest::newRow("trigger index")
                << Edit([timeline] { timeline()->transition()->setTriggerIndex(3); }) << true;
        QTest::newRow("trigger delay")
                << Edit([timeline] { timeline()->transition()->setTriggerDelay(500); }) << true;
    }
    void editsWhileDeployingAreKeptAndLeaveTheProjectDirty()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, marksDeployDirty);
        // The setSelectedValue and addSelectedOffset rows work on the selection. With no slice
        // selected they would have nothing to change, and the check that the edit had an effect
        // would fail.
        static_cast<ServoOutput *>(m_project->timelineList().first()->outputList().at(2))
                ->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("1,0,1"));
        // Two records of the starting point: the snapshot describes the model and shows whether
        // the edit took effect, while the scene dump is what the controller should hold in the
        // end.
        const QString before = snapshot();
        const std::string scene = dumpScene(
                *SceneConverter::convertScene(m_project->timelineList()));

        // Must be requested before the deployment starts, or sendScene could run through before
        // the edit is made.
        QVERIFY(m_folder.holdNextScene(plugin()));
        m_project->deployProject();
        // Once this returns, the plug-in is inside sendScene with the scene already converted, so
        // the edit that follows comes too late for this deployment.
        QVERIFY(m_folder.waitHeld(plugin(), 10000));
        edit();
        const QString edited = snapshot();
        // Guards against an edit that does nothing, for which the comparison after the deployment
        // would prove nothing. A new row must therefore change something that snapshot() lists.
        QVERIFY(edited != before);
        m_folder.release(plugin());
        QTRY_COMPARE(m_project->state(), Project::READY);

        // The controller got the project as it was when the deployment started, and the edit
        // is still there, waiting for the next deployment.
        QCOMPARE(m_folder.memory(plugin()).toStdString(), scene);
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_SUCCEEDED);
        QCOMPARE(snapshot(), edited);
        // The servo's neutral is no user edit and marks nothing.
        QCOMPARE(m_project->deployDirty(), marksDeployDirty);
    }

    void anAudioFileChangeWhileDeployingKeepsAudioDirty()
    {
        auto *audio = static_cast<AudioOutput *>(
                m_project->timelineList().first()->outputList().at(3));
        // A deployment with audio normally clears this flag. Finding it raised at the end shows
        // that the file change made meanwhile was not lost.
        m_project->setAudioDirty(true);
        QVERIFY(m_folder.holdNextScene(plugin()));
        m_project->deployProject();
        QVERIFY(m_folder.waitHeld(plugin(), 10000));
        audio->setFile(tone(QStringLiteral("tone.wav"), 1));
        m_folder.release(plugin());
        QTRY_COMPARE(m_project->state(), Project::READY);
        QVERIFY(m_project->audioDirty());
        QVERIFY(m_project->deployDirty());
    }

    void whatTheDeploymentUsesIsRefused()
    {
        QVERIFY(m_folder.holdNextScene(plugin()));
        m_project->deployProject();
        QVERIFY(m_folder.waitHeld(plugin(), 10000));
        // Kept to compare the pointer later: a refresh during the deployment must not replace the
        // controller that is receiving the scene.
        Controller *selected = PluginLoader::instance()->selected();
        QSignalSpy controllers(PluginLoader::instance(), &PluginLoader::controllersChanged);
        QSignalSpy loadFailed(m_project, &Project::loadFailed);
        QSignalSpy timelines(m_project, &Project::timelinesChanged);

        PluginLoader::instance()->refreshControllers();
        m_project->deployProject(false, true);
        // This path leads nowhere, but the expected message names the running deployment, so the
        // refusal has to come before any attempt to read the file.
        m_project->setLocalFilename(QStringLiteral("/nowhere/show.zpr"));
        m_project->loadProject();

        QCOMPARE(controllers.count(), 0);
        QCOMPARE(PluginLoader::instance()->selected(), selected);
        QCOMPARE(m_project->findChildren<DeployThread *>().size(), 1);
        QCOMPARE(loadFailed.count(), 1);
        QCOMPARE(loadFailed.at(0).at(0).toString(),
                 QStringLiteral("A project cannot be opened while a deployment is running."));
        QCOMPARE(timelines.count(), 0);
        m_folder.release(plugin());
        QTRY_COMPARE(m_project->state(), Project::READY);
        // One entry in the log: the deployment for playback requested meanwhile was dropped, not
        // queued until this one ended.
        QCOMPARE(newCalls(), QStringLiteral("sendScene Halvorn 2 audio;"));
    }

    void aTrackStillDecodingIsDeployedWhole_data()
    {
        QTest::addColumn<bool>("forPlayback");
        QTest::newRow("Deploy") << false;
        QTest::newRow("before a preview") << true;
    }
    void aTrackStillDecodingIsDeployedWhole()
    {
        QFETCH(bool, forPlayback);
        Timeline *timeline = m_project->timelineList().first();
        // Longer than the two-second tone, so the timeline does not cut the track short.
        timeline->setRightRange(5000);
        auto *audio = static_cast<AudioOutput *>(timeline->outputList().at(3));
        audio->setFile(tone(QStringLiteral("tone.wav"), 2));
        // The precondition of the test: had the file been decoded already, the deployment would
        // have nothing to wait for.
        QVERIFY(!audio->cacheEntry()->isLoaded());
        QSignalSpy texts(m_project, &Project::progressTextChanged);

        m_project->deployProject(!forPlayback, forPlayback);
        // Checked before the event loop runs again, so the text has to be set within
        // deployProject() itself.
        QCOMPARE(m_project->progressText(), QStringLiteral("Reading audio files..."));
        QCOMPARE(m_project->state(), Project::DEPLOYING);
        QTRY_COMPARE(m_project->state(), Project::READY);

        QVERIFY(texts.contains(QVariantList{QStringLiteral("Reading audio files...")}));
        // The end time follows the decoded length: 2 s are 2000 ms. In the scene line below this
        // appears as 40, that is 2000 ms in slices of 50 ms.
        QCOMPARE(audio->endTime(), 2000);
        const QString memory = m_folder.memory(plugin());
        QVERIFY2(memory.contains(
                         QStringLiteral(" output 0 0 '' '%1' 0 40 50\n").arg(audio->file())),
                 qPrintable(memory));
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_SUCCEEDED);
        QVERIFY(!m_project->deployDirty());
    }

    void aFileThatCannotBeDecodedDoesNotHoldTheDeploymentBack()
    {
        auto *audio = static_cast<AudioOutput *>(
                m_project->timelineList().first()->outputList().at(3));
        // Nothing writes this file, so it can never finish decoding. If the deployment waited for
        // success, the wait for READY below would time out.
        audio->setFile(m_dir.filePath(QStringLiteral("missing.wav")));
        m_project->deployProject();
        QTRY_COMPARE(m_project->state(), Project::READY);
        QCOMPARE(newCalls(), QStringLiteral("sendScene Halvorn 2 audio;"));
    }

    void cancelWhileReadingAudio()
    {
        auto *audio = static_cast<AudioOutput *>(
                m_project->timelineList().first()->outputList().at(3));
        audio->setFile(tone(QStringLiteral("tone.wav"), 2));
        m_project->setDeployDirty(true);
        QSignalSpy completed(m_project, &Project::deployCompleted);
        m_project->deployProject();
        QCOMPARE(m_project->progressText(), QStringLiteral("Reading audio files..."));
        // The event loop does not run between the start and this call, so the deployment is still
        // waiting for the audio when it is cancelled.
        m_project->cancelDeploy();
        QTRY_COMPARE(m_project->state(), Project::READY);
        // Cancelling emits the signal twice, first with true and then with false, whereas a
        // deployment that runs to its end emits it once.
        QCOMPARE(completed.count(), 2);
        QCOMPARE(completed.at(0).at(0).toBool(), true);
        QCOMPARE(completed.at(1).at(0).toBool(), false);
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_CANCELLED);
        // The cancelled deployment never got as far as the plug-in, which is why the project stays
        // dirty.
        QCOMPARE(newCalls(), QString());
        QVERIFY(m_project->deployDirty());
        QCOMPARE(m_project->progressText(), QString());
    }

    void anEditWhileReadingAudioGoesIntoTheScene()
    {
        Timeline *timeline = m_project->timelineList().first();
        auto *audio = static_cast<AudioOutput *>(timeline->outputList().at(3));
        audio->setFile(tone(QStringLiteral("tone.wav"), 1));
        m_project->deployProject();
        QCOMPARE(m_project->progressText(), QStringLiteral("Reading audio files..."));
        // Unlike an edit made while sendScene is held, this one comes before the scene is
        // converted. The controller therefore gets 1500 instead of 1000, and no dirty flag remains
        // because nothing is left to deploy.
        timeline->setRightRange(1500);
        QTRY_COMPARE(m_project->state(), Project::READY);
        QVERIFY(m_folder.memory(plugin()).startsWith(QStringLiteral("timeline 1500\n")));
        QVERIFY(!m_project->deployDirty());
    }

private:
    // Everything a deployment reads.
    QString snapshot() const
    {
        // Builds one line for each timeline and an indented one for each of its outputs, so two
        // states can be compared as strings and a failed comparison prints readable text. It walks
        // whatever timelines exist and so also works after an edit that removed them all. A newly
        // deployed setting has to be added here before an edit of it can be seen.
        QStringList parts;
        for (const Timeline *timeline : m_project->timelineList()) {
            const Transition *transition = timeline->transition();
            QStringList destinations;
            for (int destination : transition->destinationIndices())
                destinations << QString::number(destination);
            parts << QStringLiteral("timeline %1 %2 %3 %4 [%5]")
                             .arg(timeline->rightRange())
                             .arg(transition->type())
                             .arg(transition->triggerIndex())
                             .arg(transition->triggerDelay())
                             .arg(destinations.join(','));
            for (const Output *output : timeline->outputList()) {
                QStringList values;
                // The casts are independent of each other: an output contributes its slice values,
                // its settings, both or neither, depending on its class.
                if (const auto *sliced = qobject_cast<const SlicedOutput *>(output)) {
                    for (qint16 value : sliced->row().values())
                        values << QString::number(value);
                }
                QString settings;
                if (const auto *audio = qobject_cast<const AudioOutput *>(output))
                    settings = QStringLiteral(" %1 %2 %3 %4")
                                       .arg(audio->file())
                                       .arg(audio->startTime())
                                       .arg(audio->endTime())
                                       .arg(audio->volume());
                if (const auto *servo = qobject_cast<const ServoOutput *>(output))
                    settings = QStringLiteral(" %1 %2 %3 %4 %5")
                                       .arg(servo->min())
                                       .arg(servo->max())
                                       .arg(servo->inverted())
                                       .arg(servo->range())
                                       .arg(servo->neutral());
                // The last two placeholders are filled by a single arg() call, so text in the
                // settings that looks like "%4" is not replaced by the values.
                parts << QStringLiteral("  output %1 %2%3 [%4]")
                                 .arg(output->type())
                                 .arg(output->index())
                                 .arg(settings, values.join(','));
            }
        }
        return parts.join('\n');
    }

    static QString plugin() { return QStringLiteral("plugin.so"); }
    QString calls() const { return m_folder.calls(plugin()); }
    // A file of seconds of a steady tone, written once.
    QString tone(const QString &name, int seconds)
    {
        // The length is part of the file name: tone("tone.wav", 2) gives "2tone.wav". Tones of
        // different lengths can thus share a name without one being reused for the other. The
        // length comes from the sample count, 8000 for each second at 8000 Hz.
        const QString path = m_dir.filePath(QString::number(seconds) + name);
        if (!QFile::exists(path))
            WavFile::write(path,
                           8000,
                           1,
                           WavFile::Int16,
                           WavFile::blocks({{0.5f}}, 8000 * seconds));
        return path;
    }
    QString newCalls()
    {
        // Returns what was logged since the last call or since init(), then moves the mark
        // forward, so the same entry is not reported twice. With "a;" marked and "a;b;" in the
        // log, the result is "b;". Cutting by length works because the log grows at its end.
        const QString all = calls();
        const QString added = all.mid(m_calls.size());
        m_calls = all;
        return added;
    }

    TestPluginFolder m_folder;
    // Lives as long as the test object, so a tone written for one test can be reused by a later
    // one; the directory is removed with its contents at the end.
    QTemporaryDir m_dir;
    // Set by init() and null before its first run, so the functions that build test data must not
    // rely on it.
    Project *m_project = nullptr;
    QString m_calls;
};

// Creates an application object with GUI support, which the tests using the clipboard need; the
// variant of this macro without a GUI would not do.
QTEST_MAIN(TestDeployProject)
#include "tst_deployproject.moc"
