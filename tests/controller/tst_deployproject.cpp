/*
 * Runs deployments through the process-wide Project against a copy of the test plug-in and reads
 * what arrived from the plug-in's own call log. initTestCase() installs the plug-in folder and has
 * the controller discovered; init() then builds two timelines for each test and cleanup() takes
 * them away. One half of the tests follows a deployment from the call to its result, the other
 * applies a table of edits while the state is DEPLOYING and again when it is READY, comparing text
 * snapshots of the project.
 */
#include "controller/deploythread.h"
#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "outputs/audiooutput.h"
#include "outputs/fakeaudioplayer.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "project/timeline.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLibrary>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

// Lets a table row carry an edit as a value: QTest::addColumn() and QFETCH need a type the
// meta-type system knows.
typedef std::function<void()> Edit;
Q_DECLARE_METATYPE(Edit)

// Deployments through the project, to the test plug-in's Halvorn, in the process-wide project.
class TestDeployProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.addPlugin(QStringLiteral("plugin.so")));
        QVERIFY(m_folder.install());
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        PluginLoader::instance()->refreshControllers();
        // Nothing here picks a controller: the refresh chose the only one by default, and the
        // deployments below go to it.
        QVERIFY(PluginLoader::instance()->selected());
    }

    void init()
    {
        m_project = Project::instance();
        // The plug-in logs how many timelines a scene has, hence the 2 in the expected calls; the
        // destinations row needs two timelines as well.
        m_project->addTimeline();
        m_project->addTimeline();
        Timeline *timeline = m_project->timelineList().first();
        timeline->setRightRange(1000);
        // The argument is a position in the controller's connector list: audio is 0, the digital
        // outputs 1 to 6, the relays 7 and 8, the servos 9 to 11. The order of the calls matters
        // too, since the edit table finds the outputs by their place in the timeline.
        timeline->addOutput(1); // Digital 1
        timeline->addOutput(7); // Relay 1
        timeline->addOutput(9); // Servo 1
        timeline->addOutput(0); // Audio 1
        static_cast<AudioOutput *>(timeline->outputList().last())->setPlayer(new FakeAudioPlayer());
        // Sets the mark for newCalls(), so that calls logged by earlier tests are left out.
        m_calls = calls();
    }
    void cleanup()
    {
        // Must come first: clearTimelines() is refused while deploying, and a test that failed
        // half-way may have left that state behind.
        m_project->setState(Project::READY);
        m_project->clearTimelines();
        // Carries out pending deleteLater() calls now instead of during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_project->setDeployResult(Project::DEPLOY_NONE, QString());
        // Brings the controller back after the test that removes it, even if that test failed.
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        PluginLoader::instance()->refreshControllers();
    }

    void deploysToTheSelectedController_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("sent");
        // Says whether the audio flag is expected to go clean, which happens only when the scene
        // is sent with audio.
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
        m_project->setDeployDirty(true);
        m_project->setAudioDirty(true);
        QSignalSpy state(m_project, &Project::stateChanged);
        QSignalSpy completed(m_project, &Project::deployCompleted);

        // invokeMethod() looks the method up by name and argument types at run time, as QML does,
        // so each of the three argument counts has to be known to the meta-object.
        if (call == QLatin1String("deployProject()"))
            QVERIFY(QMetaObject::invokeMethod(m_project, "deployProject"));
        else if (call == QLatin1String("deployProject(false)"))
            QVERIFY(QMetaObject::invokeMethod(m_project, "deployProject", Q_ARG(bool, false)));
        else
            QVERIFY(QMetaObject::invokeMethod(m_project,
                                              "deployProject",
                                              Q_ARG(bool, false),
                                              Q_ARG(bool, true)));
        // No event loop has run yet, so the call itself must have switched the state and made the
        // thread object.
        QCOMPARE(m_project->state(), Project::DEPLOYING);
        QCOMPARE(m_project->findChildren<DeployThread *>().size(), 1);

        // The test plug-in never calls finish(): the deployment ends all the same.
        QTRY_COMPARE(m_project->state(), Project::READY);
        QCOMPARE(newCalls(), sent);
        // One change to DEPLOYING and one back to READY.
        QCOMPARE(state.count(), 2);
        QCOMPARE(completed.count(), 1);
        QVERIFY(!m_project->deployDirty());
        // Without audio the flag set above must survive: for deployProject(false), audioCleared is
        // false and audioDirty() has to be true.
        QCOMPARE(m_project->audioDirty(), !audioCleared);
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_SUCCEEDED);
        // The thread object may outlive the change to READY for a while, so this waits with the
        // event loop running.
        QTRY_VERIFY(m_project->findChildren<DeployThread *>().isEmpty());
    }

    void aSecondDeploymentIsIgnored()
    {
        QSignalSpy state(m_project, &Project::stateChanged);
        m_project->deployProject(true, false);
        m_project->deployProject(false, true);
        // The second call changed no state and made no thread. Had it been queued instead, the log
        // below would also hold a playback scene.
        QCOMPARE(state.count(), 1);
        QCOMPARE(m_project->findChildren<DeployThread *>().size(), 1);
        QTRY_COMPARE(m_project->state(), Project::READY);
        QCOMPARE(newCalls(), QStringLiteral("sendScene Halvorn 2 audio;"));
    }

    void withoutAControllerEndsAtOnce()
    {
        TestPluginFolder::configure(QByteArray());
        PluginLoader::instance()->refreshControllers();
        QVERIFY(!PluginLoader::instance()->selected());
        m_project->setDeployDirty(true);
        QSignalSpy failed(m_project, &Project::deployFailed);
        m_project->deployProject();
        QTRY_COMPARE(m_project->state(), Project::READY);
        // Nothing was sent, so the project still counts as not deployed.
        QVERIFY(m_project->deployDirty());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("No controller is selected."));
    }

    void editsAreRefusedWhileDeploying_data()
    {
        QTest::addColumn<Edit>("edit");
        Project *project = Project::instance();
        // The table is filled before init() runs, when there are no timelines yet, and init()
        // makes new ones for each row. The lambdas therefore keep only the project and look the
        // rest up when the edit runs.
        const auto timeline = [project] {
            return project->timelineList().first();
        };
        // Positions follow the order in init(): 0 digital, 1 relay, 2 servo, 3 audio. The static
        // casts below depend on it.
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
        QTest::newRow("addTimeline") << Edit([project] { project->addTimeline(); });
        QTest::newRow("removeTimeline") << Edit([project] { project->removeTimeline(0); });
        QTest::newRow("clearTimelines") << Edit([project] { project->clearTimelines(); });
        QTest::newRow("resetProject") << Edit([project] { project->resetProject(); });
        QTest::newRow("rightRange") << Edit([timeline] { timeline()->setRightRange(5000); });
        QTest::newRow("addOutput") << Edit([timeline] { timeline()->addOutput(2); });
        QTest::newRow("removeOutput")
                << Edit([timeline, output] { timeline()->removeOutput(output(1)); });
        QTest::newRow("setValue") << Edit([digital] { digital()->setValue(3, 1, 4); });
        QTest::newRow("toggleValue") << Edit([digital] { digital()->toggleValue(0); });
        QTest::newRow("slice value from QML")
                << Edit([digital] { digital()->slices().at(5)->setValue(1); });
        QTest::newRow("importFromClipboard") << Edit([digital] {
            QGuiApplication::clipboard()->setText(QStringLiteral("1,0,1"));
            digital()->importFromClipboard();
        });
        QTest::newRow("setSelectedValue") << Edit([servo] { servo()->setSelectedValue(45); });
        QTest::newRow("addSelectedOffset") << Edit([servo] { servo()->addSelectedOffset(20); });
        QTest::newRow("servo min") << Edit([servo] { servo()->setMin(10); });
        QTest::newRow("servo max") << Edit([servo] { servo()->setMax(-10); });
        QTest::newRow("servo inverted") << Edit([servo] { servo()->setInverted(true); });
        QTest::newRow("servo range") << Edit([servo] { servo()->setRange(1); });
        QTest::newRow("servo neutral") << Edit([servo] { servo()->setNeutral(12); });
        QTest::newRow("audio file") << Edit([audio] { audio()->setFile("/nowhere/a.wav"); });
        QTest::newRow("audio start") << Edit([audio] { audio()->setStartTime(100); });
        QTest::newRow("audio end") << Edit([audio] { audio()->setEndTime(5000); });
        QTest::newRow("audio volume") << Edit([audio] { audio()->setVolume(80); });
        QTest::newRow("transition type")
                << Edit([timeline] { timeline()->transition()->setType(Transition::ONTRIGGER); });
        QTest::newRow("destinations") << Edit([timeline] {
            timeline()->transition()->setDestinationIndices({1, 0});
        });
        QTest::newRow("trigger index")
                << Edit([timeline] { timeline()->transition()->setTriggerIndex(3); });
        QTest::newRow("trigger delay")
                << Edit([timeline] { timeline()->transition()->setTriggerDelay(500); });
    }
    void editsAreRefusedWhileDeploying()
    {
        QFETCH(Edit, edit);
        // The two rows that edit the selected servo values need a selection, or they would change
        // nothing in the second pass either.
        static_cast<ServoOutput *>(m_project->timelineList().first()->outputList().at(2))
                ->selectAll();
        const QString before = snapshot();

        // Only the state is set and no thread is started, so nothing ends the deployment in the
        // middle of the check.
        m_project->setState(Project::DEPLOYING);
        QSignalSpy deployDirty(m_project, &Project::deployDirtyChanged);
        QSignalSpy timelines(m_project, &Project::timelinesChanged);
        edit();
        QCOMPARE(snapshot(), before);
        QCOMPARE(deployDirty.count(), 0);
        QCOMPARE(timelines.count(), 0);

        // The same edit once the deployment is over.
        m_project->setState(Project::READY);
        // Proves that the row is a real edit which the snapshot can see; an edit without effect
        // would pass the first half for the wrong reason.
        edit();
        QVERIFY(snapshot() != before);
    }

private:
    // Everything a deployment reads.
    QString snapshot() const
    {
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
                // Stays empty for an output that is not sliced, which then ends in [].
                QStringList values;
                if (const auto *sliced = qobject_cast<const SlicedOutput *>(output)) {
                    for (const SlicedValue *slice : sliced->slices())
                        values << QString::number(slice->value());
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
                // The last arg() call fills %3 and %4 in one pass, so a percent sign and digit
                // inside the settings, such as in a file name, are not taken for a place to fill.
                parts << QStringLiteral("  output %1 %2%3 [%4]")
                                 .arg(output->type())
                                 .arg(output->index())
                                 .arg(settings, values.join(','));
            }
        }
        return parts.join('\n');
    }

    QString calls() const
    {
        // Opening the same path again reaches the copy the loader already uses, with its log. The
        // QLibrary destructor does not unload it.
        QLibrary library(m_folder.path() + QStringLiteral("/plugin.so"));
        auto fn = reinterpret_cast<const char *(*) ()>(library.resolve("zantiroTestPluginCalls"));
        return fn ? QString::fromLatin1(fn()) : QStringLiteral("<no such library>");
    }
    // Returns what was logged since the last call or since init(), and moves the mark. This works
    // because the log only grows: after "a;" has been read, "a;b;" gives "b;", and asking once
    // more gives an empty string.
    QString newCalls()
    {
        const QString all = calls();
        const QString added = all.mid(m_calls.size());
        m_calls = all;
        return added;
    }

    TestPluginFolder m_folder;
    Project *m_project = nullptr;
    QString m_calls;
};

// The clipboard row needs a GUI application, which the guiless variant would not create.
QTEST_MAIN(TestDeployProject)
#include "tst_deployproject.moc"
