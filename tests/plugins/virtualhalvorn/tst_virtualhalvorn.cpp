// The Virtual Halvorn as the program meets it: loaded from the build's controllerPlugins beside
// the Halvorn plug-in (talking to the emulated Halvorn), written by Project::deployProject, and
// played on a clock the test steps.
#include "app/commanddeploy.h"
#include "app/commandline.h"
#include "audio/wavfile.h"
#include "controller/pluginloader.h"
#include "e2e/storedshow.h"
#include "outputs/audiooutput.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "project/timeline.h"
#include "project/transition.h"
#include "steppedclock.h"

#include <halvornemulator.h>
#include <memoryfile.h>

#include <vxoutputplugininterface/controller.h>
#include <vxoutputplugininterface/virtualcontroller.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

using Halvorn::Emulator;

namespace {

// The emulated Halvorn is plugged in under this serial, and deploy() asks the emulator for its
// memory by the same one, so both must use this constant.
const std::wstring Serial = L"HV-VIRTUAL-1";
// One audio output, six digital outputs, two relays and three servos: 1 + 6 + 2 + 3. The highest
// number connector() gives for these is 9 + 2 = 11, the last place in the vector of
// expectedActive().
constexpr int Connectors = 12;

// The connector of a timeline output in the Halvorn's list: audio, six digital outputs, two
// relays, three servos.
int connector(const Output *output)
{
    // Each kind of output counts its index from 0, so a kind's base is the number of connectors
    // before it. The second servo has index 1 and becomes 9 + 1 = 10. A type not named here is
    // taken for a servo.
    switch (output->type()) {
    case Output::AUDIO:
        return 0;
    case Output::DIGITAL:
        return 1 + output->index();
    case Output::RELAY:
        return 7 + output->index();
    default:
        return 9 + output->index();
    }
}

// Which connectors the deployed rows of a timeline drive in slice s: a digital output or relay
// that is on, a servo away from the start of its travel, a sound between its start and its end.
std::vector<uint8_t> expectedActive(const Timeline *timeline, int s, bool withAudio)
{
    // Starts with everything off, so a connector that has no output on the timeline is expected to
    // stay off.
    std::vector<uint8_t> active(Connectors, 0);
    for (const Output *output : timeline->outputList()) {
        bool on = false;
        if (const auto *audio = qobject_cast<const AudioOutput *>(output)) {
            // Times are in milliseconds and a slice lasts 50 of them. A sound that ends at 1200 on
            // a timeline whose right range is 1000 is cut to 1000 / 50 = 20, so slice 19 is the
            // last one in which it is heard.
            const int end = std::min(audio->endTime(), timeline->rightRange()) / 50;
            on = withAudio && s >= audio->startTime() / 50 && s < end;
        } else if (const auto *servo = qobject_cast<const ServoOutput *>(output)) {
            // The two travels of the servo dialog: -90 to 90, and 0 to 90.
            const int min = servo->range() == 1 ? 0 : -90;
            // The middle of the travel: 45 for 0 to 90, and 0 for -90 to 90.
            const int middle = min + (90 - min) / 2;
            const int value = servo->getValue(s);
            // An inverted servo is mirrored about the middle before it is compared. With the
            // travel 0 to 90, a value of 90 becomes 2 * 45 - 90 = 0, the start of the travel, and
            // so counts as off, while a value of 0 becomes 90 and counts as on.
            on = (servo->inverted() ? 2 * middle - value : value) > min;
        } else {
            // The cast is unchecked: an output that is neither audio nor servo has to be a
            // SlicedOutput.
            on = static_cast<const SlicedOutput *>(output)->getValue(s) != 0;
        }
        active[size_t(connector(output))] = on ? 1 : 0;
    }
    return active;
}

// One character for each connector, connector 0 first, so a failed QCOMPARE prints both patterns
// and shows which connector differs.
QString describe(const std::vector<uint8_t> &active)
{
    QString text;
    for (uint8_t on : active)
        text += on ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// The list of bools that Controller::activeOutputs() is compared with; the plug-in itself reports
// bytes, which describe() handles.
QVariantList asProperty(const std::vector<uint8_t> &active)
{
    QVariantList list;
    for (uint8_t on : active)
        list << bool(on);
    return list;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share the project, the plug-in
// loader, the emulator and the store on disk. Several tests play what an earlier one deployed, so
// a test that changes any of these puts it back through a scope guard, and moving a slot can break
// those after it.
class TestVirtualHalvorn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_dataHome = m_dir.filePath(QStringLiteral("data"));
        // Set before the plug-ins are loaded, so the virtual controller's store goes into the
        // temporary folder and not into the user's own data.
        qputenv("XDG_DATA_HOME", m_dataHome.toLocal8Bit());
        Emulator::instance().reset();
        Halvorn::DeviceEntry device;
        device.serial = Serial;
        Emulator::instance().setDevices({device});
        // Both hooks go in before the loader is given the plug-in folder, so no plug-in thread
        // started by the loader runs on the real clock.
        QVERIFY(Halvorn::WaitRecorder::instance().install(QUILLON_PLUGIN_PATH));
        QVERIFY(SteppedClock::instance().install(VIRTUAL_PLUGIN_PATH));
        QVERIFY(PluginLoader::setPluginFolder(QStringLiteral(PLUGIN_DIR)));
        QCOMPARE(PluginLoader::instance()->controllers().size(), 2);

        // Used beyond the build of the show: one test compares the stored audio with this file's
        // bytes, and another moves it away to make a deployment fail.
        m_audioFile = m_dir.filePath(QStringLiteral("howl.wav"));
        QVERIFY(WavFile::write(m_audioFile,
                               8000,
                               1,
                               WavFile::Int16,
                               WavFile::blocks({{0.5f, -0.5f}}, 8000)));
        StoredShow::build(m_audioFile);
    }

    void cleanupTestCase()
    {
        // deploy() gives up after ten seconds, so after a failed test a deployment may still be
        // running. It is left to finish before the clock is taken away.
        Project *project = Project::instance();
        if (project->state() == Project::DEPLOYING)
            QTRY_COMPARE(project->state(), Project::READY);
        SteppedClock::instance().uninstall();
    }

    void theVirtualControllerComesLastAndIsTheDefaultOnlyWithoutARealOne_data()
    {
        QTest::addColumn<bool>("halvornPlugged");
        QTest::addColumn<QString>("selected");
        QTest::newRow("a Halvorn online") << true << QStringLiteral("Halvorn");
        QTest::newRow("no Halvorn") << false << QStringLiteral("Virtual Halvorn");
    }

    void theVirtualControllerComesLastAndIsTheDefaultOnlyWithoutARealOne()
    {
        QFETCH(bool, halvornPlugged);
        QFETCH(QString, selected);
        PluginLoader *loader = PluginLoader::instance();
        Halvorn::DeviceEntry device;
        device.serial = Serial;
        Emulator::instance().setDevices(halvornPlugged ? std::vector<Halvorn::DeviceEntry>{device}
                                                       : std::vector<Halvorn::DeviceEntry>{});
        // Clears the selection left by an earlier row or test, so the refresh has to choose the
        // default by itself. Without this the last name check could pass on an old choice.
        loader->setSelectedIndex(-1);
        loader->refreshControllers();

        const QList<QObject *> controllers = loader->controllers();
        QCOMPARE(controllers.size(), 2);
        const auto *real = static_cast<Controller *>(controllers.first());
        const auto *virtualOne = static_cast<Controller *>(controllers.last());
        QCOMPARE(real->name(), QStringLiteral("Halvorn"));
        QVERIFY(!real->isVirtual());
        QCOMPARE(virtualOne->name(), QStringLiteral("Virtual Halvorn"));
        QVERIFY(virtualOne->isVirtual());
        QCOMPARE(real->online(), halvornPlugged);
        // Online in both rows: the virtual controller does not depend on a device being plugged
        // in.
        QVERIFY(virtualOne->online());
        QVERIFY(loader->selected());
        QCOMPARE(loader->selected()->name(), selected);

        // As the Halvorn, apart from the name.
        QCOMPARE(virtualOne->audioSize(), real->audioSize());
        QCOMPARE(virtualOne->image(), real->image());
        QCOMPARE(virtualOne->triggers().size(), real->triggers().size());
        QCOMPARE(virtualOne->outputs().size(), real->outputs().size());
        for (int i = 0; i < real->outputs().size(); ++i) {
            const auto *a = static_cast<Output *>(real->outputs().at(i));
            const auto *b = static_cast<Output *>(virtualOne->outputs().at(i));
            QCOMPARE(b->name(), a->name());
            QCOMPARE(b->type(), a->type());
            QCOMPARE(b->index(), a->index());
        }
        // The Halvorn back for the deployments below; the wrappers above go with the refresh.
        Emulator::instance().setDevices({device});
        loader->refreshControllers();
        // Checked here, because a Halvorn that stayed offline would otherwise show only as a
        // failed deployment in the next test.
        QVERIFY(static_cast<Controller *>(loader->controllers().first())->online());
    }

    void itStoresWhatTheEmulatedHalvornDecodesForTheSameDeployment()
    {
        // The emulator's memory is the reference: it is what the real plug-in's protocol leaves
        // behind for the same project.
        const Halvorn::ControllerMemory halvorn = deploy(QStringLiteral("Halvorn"));
        QVERIFY(halvorn.protocolErrors.empty());
        const Halvorn::ControllerMemory stored = deploy(QStringLiteral("Virtual Halvorn"));

        // deploy() returns an empty memory when it fails, and two empty memories would compare
        // equal. This check keeps the comparisons below from passing on nothing.
        QVERIFY(!stored.cells.empty());
        QVERIFY(stored.cells == halvorn.cells);
        QVERIFY(stored.eventStream == halvorn.eventStream);
        QVERIFY(stored.audioStream() == halvorn.audioStream());
        QVERIFY(stored.audioFiles == halvorn.audioFiles);
        // Equality alone would miss a mistake both controllers share, so the stored scene is also
        // decoded and checked against the show itself.
        StoredShow::verify(Halvorn::StoredScene::decode(stored), true);
        QFile file(m_audioFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(stored.audioFiles.size(), size_t(1));
        // The whole file has to be stored byte for byte, its WAV header included, and not just the
        // samples.
        QVERIFY(stored.audioFiles[0] == std::vector<uint8_t>(bytes.cbegin(), bytes.cend()));
    }

    void aRestartedControllerPlaysTheDeployedRowsTickByTick()
    {
        // A new controller object reads what the last one stored.
        PluginLoader::instance()->refreshControllers();
        Controller *controller = virtualController();
        QVERIFY(controller);
        VxOutputPluginInterface::VirtualController *plugin = extension(controller);
        const QList<Timeline *> timelines = Project::instance()->timelineList();

        QCOMPARE(controller->playTimeline(0), VxOutputPluginInterface::PLUGIN_OK);
        QVERIFY(plugin->getPlaying());
        // The controller's property is updated through the event loop, so it is waited for, while
        // the plug-in can be asked directly. The stepped time stands still during the wait, so
        // slice 0 cannot slip by.
        QTRY_COMPARE(controller->activeOutputs(),
                     asProperty(expectedActive(timelines.at(0), 0, true)));
        // With a right range of 1000 there are 1000 / 50 = 20 slices. The loop compares slices 0
        // to 19, each before its tick, and the twentieth tick leaves the timeline.
        const int length = timelines.at(0)->rightRange() / 50;
        for (int s = 0; s < length; ++s) {
            QCOMPARE(describe(plugin->getActiveOutputs()),
                     describe(expectedActive(timelines.at(0), s, true)));
            tick(plugin);
        }
        // Run to its end into the second timeline.
        QCOMPARE(describe(plugin->getActiveOutputs()),
                 describe(expectedActive(timelines.at(1), 0, true)));
        tick(plugin);
        QCOMPARE(describe(plugin->getActiveOutputs()),
                 describe(expectedActive(timelines.at(1), 1, true)));

        QCOMPARE(controller->stop(), VxOutputPluginInterface::PLUGIN_OK);
        QVERIFY(!plugin->getPlaying());
        QCOMPARE(describe(plugin->getActiveOutputs()), QString(Connectors, QLatin1Char('0')));
        QTRY_COMPARE(controller->activeOutputs(), asProperty(std::vector<uint8_t>(Connectors, 0)));
    }

    // Servo 2 of the first timeline rests at 0 until slice 4, then at 45 degrees; servo 3 is not
    // on it, and the digital outputs report their states.
    void theServoAnglesFollowThePlayedRows()
    {
        Controller *controller = virtualController();
        VxOutputPluginInterface::VirtualController *plugin = extension(controller);
        // These are connector numbers as connector() gives them, 9 + index, and not servo indices.
        const int servo2 = 10;
        const int servo1 = 9;
        const QVariantList before = controller->outputValues();
        // An invalid value means that no angle is known yet. That is different from 0, which is a
        // real angle and the first one expected below.
        QVERIFY(!before.at(servo2).isValid());
        controller->playTimeline(0);
        // Pairs of slice and angle. Slices 3 and 4 lie on either side of the change, and slice 12
        // shows that the angle is held afterwards.
        const QList<QPair<int, int>> chosen{{0, 0}, {3, 0}, {4, 45}, {12, 45}};
        // Counts the ticks made so far across the pairs, so each pair adds only what is missing:
        // 0, 3, 1 and 8 ticks for slices 0, 3, 4 and 12.
        int at = 0;
        for (const auto &[slice, angle] : chosen) {
            for (; at < slice; ++at)
                tick(plugin);
            // Read by the controller's watch, once a slice.
            QTRY_COMPARE(controller->outputValues().at(servo2), QVariant(angle));
            // Element 1 is the first digital output, whose value is reported as 0 or 1.
            const int digital = expectedActive(Project::instance()->timelineList().at(0),
                                               slice,
                                               true)[1];
            QTRY_COMPARE(controller->outputValues().at(1), QVariant(digital));
            // Asked again without waiting: the event loop has run since the first check, and the
            // angle must not have moved with the time standing still.
            QCOMPARE(controller->outputValues().at(servo2), QVariant(angle));
        }
        QVERIFY(!controller->outputValues().at(servo1).isValid());
        controller->stop();
    }

    void aPauseHoldsTheOutputsUntilResumed()
    {
        Controller *controller = virtualController();
        VxOutputPluginInterface::VirtualController *plugin = extension(controller);
        const Timeline *first = Project::instance()->timelineList().at(0);
        controller->playTimeline(0);
        for (int s = 0; s < 3; ++s)
            tick(plugin);
        controller->pause();
        QVERIFY(!plugin->getPlaying());
        // The time moves on by 5 * 50 = 250 ms during the pause. tick() still returns, because
        // getPlaying() is false, and the scene has to stay at slice 3.
        for (int s = 0; s < 5; ++s)
            tick(plugin);
        QCOMPARE(describe(plugin->getActiveOutputs()), describe(expectedActive(first, 3, true)));
        controller->resume();
        QVERIFY(plugin->getPlaying());
        // Two ticks after the resume lead from slice 3 to slice 5. Had the pause been counted, the
        // scene would be at slice 10.
        tick(plugin);
        tick(plugin);
        // Proves that the two slices look different; otherwise the next check would also pass for
        // a scene that never resumed.
        QVERIFY(expectedActive(first, 5, true) != expectedActive(first, 3, true));
        QCOMPARE(describe(plugin->getActiveOutputs()), describe(expectedActive(first, 5, true)));
        controller->stop();
    }

    void theTriggerMovesTheSceneToTheDestinationAfterItsDelay()
    {
        // One destination, so the move is certain.
        Project *project = Project::instance();
        Timeline *second = project->timelineList().at(1);
        second->transition()->setDestinationIndices({0});
        // The guard also runs when a QVERIFY leaves the test early. Later tests deploy the same
        // project and check it against the show, so they need both destinations back.
        const auto restore = qScopeGuard([second] {
            second->transition()->setDestinationIndices({0, 1});
        });
        // The controller plays from its store, so the changed destination takes effect only once
        // it is deployed.
        deploy(QStringLiteral("Virtual Halvorn"));
        Controller *controller = virtualController();
        VxOutputPluginInterface::VirtualController *plugin = extension(controller);
        const int delay = second->transition()->triggerDelay() / 50;
        // The delay in slices. It has to be more than one, or the loop that watches the scene wait
        // would never run.
        QVERIFY(delay > 1);
        const std::vector<uint8_t> secondAt0 = expectedActive(second, 0, true);
        const std::vector<uint8_t> firstAt0 = expectedActive(project->timelineList().at(0),
                                                             0,
                                                             true);
        // The move can be seen only if the two timelines start with different outputs.
        QVERIFY(secondAt0 != firstAt0);

        // Without the trigger the waiting timeline plays again.
        controller->playTimeline(1);
        const int length = second->rightRange() / 50;
        // As many ticks as the timeline has slices bring it round to its own slice 0.
        for (int s = 0; s < length; ++s)
            tick(plugin);
        QCOMPARE(describe(plugin->getActiveOutputs()), describe(secondAt0));

        // The trigger is fired in slice 1 and not in slice 0, so a delay counted from the start of
        // the timeline would be noticed.
        tick(plugin);
        QVERIFY(controller->fireTrigger(0));
        // After s ticks the second timeline is at slice 1 + s, wrapped because it repeats while it
        // waits. With a delay of 4 slices, the first three ticks show slices 2, 3 and 4, and the
        // fourth, after the loop, shows slice 0 of the first timeline.
        for (int s = 1; s < delay; ++s) {
            tick(plugin);
            QCOMPARE(describe(plugin->getActiveOutputs()),
                     describe(expectedActive(second, (1 + s) % length, true)));
        }
        tick(plugin);
        QCOMPARE(describe(plugin->getActiveOutputs()), describe(firstAt0));
        controller->stop();

        // A trigger while the controller stands still starts its scene.
        QVERIFY(controller->fireTrigger(0));
        // No tick comes between the trigger and these checks: from standstill the destination
        // starts at once, without the delay.
        QVERIFY(plugin->getPlaying());
        QCOMPARE(describe(plugin->getActiveOutputs()), describe(firstAt0));
        controller->stop();
    }

    // The program's start does not wait for the store: it is read when first needed.
    void theStoreIsReadWhenFirstNeeded()
    {
        deploy(QStringLiteral("Virtual Halvorn"));
        QFile file(QString::fromStdString(MemoryFile::pathFor("Virtual Halvorn")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The contents are kept here, so the same store can be put back after the controller has
        // been created without it.
        const QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(file.remove());

        // The new controller object is made while the file is missing. If it read the store now,
        // it would be empty and could not play the timeline below.
        PluginLoader::instance()->refreshControllers();
        Controller *controller = virtualController();
        QVERIFY(controller);
        QVERIFY(controller->online());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();

        QCOMPARE(controller->playTimeline(0), VxOutputPluginInterface::PLUGIN_OK);
        QVERIFY(extension(controller)->getPlaying());
        controller->stop();
    }

    void aDamagedStoreIsAnEmptyController_data()
    {
        // The number selects the damage done in the test; 0 removes the file, and the others write
        // it anew with other contents.
        QTest::addColumn<int>("damage");
        QTest::newRow("missing") << 0;
        QTest::newRow("empty") << 1;
        QTest::newRow("not this format") << 2;
        QTest::newRow("cut short") << 3;
        QTest::newRow("one byte changed") << 4;
    }

    void aDamagedStoreIsAnEmptyController()
    {
        QFETCH(int, damage);
        deploy(QStringLiteral("Virtual Halvorn"));
        const QString path = QString::fromStdString(MemoryFile::pathFor("Virtual Halvorn"));
        // Pins the place and name of the file. A change here would make a program lose the scene
        // its users have already stored.
        QCOMPARE(path, m_dataHome + QStringLiteral("/sceneeditor/virtual-halvorn.memory"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        // Makes sure there is enough to damage: more than 100 bytes leave at least 50 after the
        // cut, and the byte in the middle exists.
        QVERIFY(bytes.size() > 100);

        // A good store plays.
        PluginLoader::instance()->refreshControllers();
        Controller *controller = virtualController();
        controller->playTimeline(0);
        // The control for the checks below: the same store plays while it is whole, so a
        // controller that stands still later does so because of the damage.
        QVERIFY(extension(controller)->getPlaying());
        controller->stop();

        if (damage == 0) {
            QVERIFY(QFile::remove(path));
        } else {
            // The last case flips a single bit in the middle. An XOR with 0x10 changes any byte,
            // so the damage is certain, and the length stays the same, so only a check of the
            // contents can find it.
            if (damage == 1)
                bytes.clear();
            else if (damage == 2)
                bytes = "not a controller memory at all";
            else if (damage == 3)
                bytes.truncate(bytes.size() / 2);
            else
                bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
            file.close();
        }
        // The controller above has already read the good store; a new object has to read the
        // damaged one.
        PluginLoader::instance()->refreshControllers();
        controller = virtualController();
        QVERIFY(controller);
        QVERIFY(controller->online());
        controller->playTimeline(0);
        QVERIFY(!extension(controller)->getPlaying());
        QCOMPARE(describe(extension(controller)->getActiveOutputs()),
                 QString(Connectors, QLatin1Char('0')));

        // It takes a deployment again.
        const Halvorn::ControllerMemory stored = deploy(QStringLiteral("Virtual Halvorn"));
        // The damaged file must not stand in the way of the next store: what is read back is the
        // complete show.
        StoredShow::verify(Halvorn::StoredScene::decode(stored), true);
    }

    void aRefusedDeploymentLeavesTheStoreAlone()
    {
        deploy(QStringLiteral("Virtual Halvorn"));
        const std::string path = MemoryFile::pathFor("Virtual Halvorn");
        struct stat before = {};
        QCOMPARE(::stat(path.c_str(), &before), 0);
        // Refused before the controller is cleared: its audio file has gone.
        const QString moved = m_audioFile + QStringLiteral(".away");
        QVERIFY(QFile::rename(m_audioFile, moved));
        // Later tests deploy with audio again, so the file goes back to its old name even if a
        // check below fails.
        const auto restore = qScopeGuard([this, moved] { QFile::rename(moved, m_audioFile); });

        Project *project = Project::instance();
        // Called directly, since deploy() treats a failure as an error of the test. The virtual
        // controller is still selected from the deployment above.
        project->deployProject();
        QTRY_COMPARE(project->state(), Project::READY);
        QCOMPARE(project->deployResult(), Project::DEPLOY_FAILED);
        struct stat after = {};
        QCOMPARE(::stat(path.c_str(), &after), 0);
        // Every store is a new file renamed over the old one.
        QCOMPARE(after.st_ino, before.st_ino);
    }

    void aStoreThatCannotBeWrittenFailsTheDeployment()
    {
        // A file where the program's data folder should be.
        const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
        QVERIFY(QDir().mkpath(blocked));
        // A plain file bearing the folder's name stops the folder from being created, even for
        // root, whom a write-protected folder would not stop.
        QFile obstacle(blocked + QStringLiteral("/sceneeditor"));
        QVERIFY(obstacle.open(QIODevice::WriteOnly));
        obstacle.close();
        qputenv("XDG_DATA_HOME", blocked.toLocal8Bit());
        // The variable goes back before the refresh, so the controllers the refresh creates use
        // the usual folder again.
        const auto restore = qScopeGuard([this] {
            qputenv("XDG_DATA_HOME", m_dataHome.toLocal8Bit());
            PluginLoader::instance()->refreshControllers();
        });
        PluginLoader::instance()->refreshControllers();
        PluginLoader *loader = PluginLoader::instance();
        // The refresh has replaced the controller objects, so the virtual one is looked up and
        // selected anew.
        loader->setSelectedIndex(loader->controllers().indexOf(virtualController()));

        Project *project = Project::instance();
        // Set on purpose, so the last check shows that a failed deployment does not clear it,
        // whatever earlier deployments left.
        project->setDeployDirty(true);
        QSignalSpy failed(project, &Project::deployFailed);
        project->deployProject();
        QTRY_COMPARE(project->state(), Project::READY);
        QCOMPARE(project->deployResult(), Project::DEPLOY_FAILED);
        // The failure must be reported exactly once, although writing the store is the last part
        // of a deployment to go wrong.
        QCOMPARE(failed.count(), 1);
        // Why, not that the controller went away.
        QVERIFY2(project->deployMessage().startsWith("The controller could not keep the scene. "
                                                     "Cannot create the folder of "),
                 qPrintable(project->deployMessage()));
        QVERIFY2(project->deployMessage().contains(blocked
                                                   + "/sceneeditor/virtual-halvorn.memory: "),
                 qPrintable(project->deployMessage()));
        QVERIFY(project->deployDirty());
    }

    // A store that is no regular file, or larger than any controller memory, is never opened
    // or read: a FIFO would block the start, a device never end.
    void aStoreThatIsNoRegularFileOrTooLargeIsRefusedUnopened_data()
    {
        QTest::addColumn<QString>("kind");
        // The middle part of the expected message. It is empty for a missing store, which is the
        // normal first start and gives no message.
        QTest::addColumn<QString>("problem");
        QTest::newRow("a FIFO") << "fifo"
                                << "is not a regular file";
        QTest::newRow("a link to a FIFO") << "link"
                                          << "is not a regular file";
        QTest::newRow("a link to a device") << "device"
                                            << "is not a regular file";
        QTest::newRow("a sparse 1 GiB file") << "large"
                                             << "is larger than a controller's memory";
        QTest::newRow("missing") << "missing"
                                 << "";
    }
    void aStoreThatIsNoRegularFileOrTooLargeIsRefusedUnopened()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        const QString store = m_dir.filePath(QStringLiteral("store/virtual-halvorn.memory"));
        const QString fifo = m_dir.filePath(QStringLiteral("store/fifo"));
        QVERIFY(QDir().mkpath(QFileInfo(store).path()));
        // Runs at the end of each row, so the next one can create its FIFO or link under the same
        // name. For a link, only the link is removed and not what it points to.
        const auto removeAll = qScopeGuard([&] {
            QFile::remove(store);
            QFile::remove(fifo);
        });
        const QByteArray name = QFile::encodeName(store);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == QLatin1String("link")) {
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            QVERIFY(QFile::link(fifo, store));
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), store));
        } else if (kind == QLatin1String("large")) {
            QFile large(store);
            // 1 << 30 is 1073741824 bytes. Only the length is set and no data written, so the file
            // takes almost no space on a file system with sparse files.
            QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(qint64(1) << 30));
        }
        std::string said;
        // MemoryFile is used directly, with no controller or clock thread in between. A load that
        // opened the FIFO would hang here, as nobody writes to it.
        const Halvorn::ControllerMemory memory = MemoryFile(name.toStdString()).load(&said);
        QVERIFY(memory.cells.empty() && memory.eventStream.empty() && memory.audioFiles.empty());
        QCOMPARE(QString::fromStdString(said),
                 problem.isEmpty() ? QString()
                                   : store + " " + problem + ": the controller starts empty");

        // Where a store goes anyway, the next deployment puts a good one.
        Halvorn::ControllerMemory stored;
        // Any cell will do: it only has to be told from an empty memory when it is read back.
        stored.cells[7] = 42;
        std::string error;
        // The save renames a new file over this path. A rename replaces the link itself, so
        // neither the FIFO nor the device behind it is written to.
        QVERIFY(MemoryFile(name.toStdString()).save(stored, &error));
        QCOMPARE(MemoryFile(name.toStdString()).load().cells, stored.cells);
    }

    // What a store killed before its rename left goes with the next store, and nothing else.
    void theNextStoreRemovesWhatAKilledOneLeft()
    {
        const QString folder = m_dir.filePath(QStringLiteral("leftovers"));
        QVERIFY(QDir().mkpath(folder));
        // A child that ends at once supplies the process id of a process that is gone. It leaves
        // through _exit, so it neither flushes the parent's buffered output a second time nor runs
        // its exit handlers.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The name of an unfinished store holds the store's name and the id of the process writing
        // it. Only this one has both the right name and a dead process.
        const QString killed = QStringLiteral(".halvorn.memory.%1.saving").arg(child);
        // The parent process is still alive, so this file may be a store in progress and has to
        // stay.
        const QString running = QStringLiteral(".halvorn.memory.%1.saving").arg(::getppid());
        // The process is dead here too, but the file belongs to another store, which this save
        // must not touch.
        const QString other = QStringLiteral(".other.memory.%1.saving").arg(child);
        for (const QString &file : {killed, running, other}) {
            QFile left(QDir(folder).filePath(file));
            QVERIFY(left.open(QIODevice::WriteOnly));
        }
        std::string error;
        QVERIFY(MemoryFile(QDir(folder).filePath("halvorn.memory").toStdString())
                        .save(Halvorn::ControllerMemory(), &error));
        // The names begin with a dot, so without QDir::Hidden the list would miss them and the
        // check would prove nothing about them.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{running, other, "halvorn.memory"}));
    }

    // Last: the command loads the project anew from its file.
    void theCommandLineWritesToItOnlyWhenNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::newRow("no name, no Halvorn") << QString() << int(CommandLine::NoController);
        QTest::newRow("named") << QStringLiteral("Virtual Halvorn") << int(CommandLine::Succeeded);
    }

    void theCommandLineWritesToItOnlyWhenNamed()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        Project *project = Project::instance();
        const QString file = m_dir.filePath(QStringLiteral("show.zpr"));
        project->setLocalFilename(file);
        QString error;
        // The command reads the project from this file and not from the one in memory, so it has
        // to be saved first.
        QVERIFY2(project->save(&error), qPrintable(error));
        const std::string store = MemoryFile::pathFor("Virtual Halvorn");
        // Without the old store, a file found after the command can only come from the command
        // itself.
        QFile::remove(QString::fromStdString(store));
        Emulator::instance().setDevices({});
        // Plugs the Halvorn in again for the next row, which unplugs it itself, and leaves the
        // shared loader as it was found.
        const auto restore = qScopeGuard([] {
            Halvorn::DeviceEntry device;
            device.serial = Serial;
            Emulator::instance().setDevices({device});
            PluginLoader::instance()->refreshControllers();
        });
        PluginLoader::instance()->refreshControllers();

        // The status tells the two rows apart: without a name the virtual controller must not be
        // chosen in place of the absent Halvorn, and no store may appear.
        QCOMPARE(CommandDeploy(file, name).exec(), status);
        const Halvorn::ControllerMemory stored = MemoryFile(store).load();
        if (status == CommandLine::Succeeded)
            StoredShow::verify(Halvorn::StoredScene::decode(stored), true);
        else
            QVERIFY(!QFile::exists(QString::fromStdString(store)));
    }

private:
    QTemporaryDir m_dir;
    // Kept so that the test which points XDG_DATA_HOME elsewhere can set it back.
    QString m_dataHome;
    QString m_audioFile;

    // Returns nullptr when no controller has the name. The pointer is good only until the next
    // refreshControllers(), so tests look it up again after each refresh.
    static Controller *controllerNamed(const QString &name)
    {
        for (QObject *object : PluginLoader::instance()->controllers()) {
            auto *controller = static_cast<Controller *>(object);
            if (controller->name() == name)
                return controller;
        }
        return nullptr;
    }

    static Controller *virtualController()
    {
        return controllerNamed(QStringLiteral("Virtual Halvorn"));
    }

    static VxOutputPluginInterface::VirtualController *extension(Controller *controller)
    {
        auto *found = dynamic_cast<VxOutputPluginInterface::VirtualController *>(
                controller->pluginController());
        // Ends the whole run, so callers can use the result without a check for null.
        if (!found)
            qFatal("the Virtual Halvorn offers no VirtualController");
        return found;
    }

    static void tick(VxOutputPluginInterface::VirtualController *plugin)
    {
        // One tick is one slice of 50 ms. The call returns when the plug-in's thread sleeps
        // towards a later time or playback has stopped, so the outputs can be read right after it
        // without waiting.
        SteppedClock::instance().advance(50, [plugin] { return plugin->getPlaying(); });
    }

    // Deploys the project with its audio to the named controller, as the Deploy button does;
    // the memory it holds afterwards.
    Halvorn::ControllerMemory deploy(const QString &name)
    {
        PluginLoader *loader = PluginLoader::instance();
        Controller *controller = controllerNamed(name);
        if (!controller)
            return {};
        // The project deploys to the selected controller, so the choice made here also holds for
        // later tests that call deployProject() themselves.
        loader->setSelectedIndex(loader->controllers().indexOf(controller));
        Project *project = Project::instance();
        project->setAudioDirty(true);
        // Created before the deployment starts, so a failure reported straight away is counted
        // too.
        QSignalSpy failed(project, &Project::deployFailed);
        project->deployProject();
        // The project becomes READY after a failure as well, so the state only says that it is
        // over; the result and the signal count say how it went. The wait runs the event loop for
        // up to ten seconds.
        if (!QTest::qWaitFor([project] { return project->state() == Project::READY; }, 10000)
            || project->deployResult() != Project::DEPLOY_SUCCEEDED || failed.count() != 0) {
            qWarning("Deploying to %s failed", qPrintable(name));
            return {};
        }
        // The virtual controller's memory is read back from its file and not from the running
        // plug-in, so callers see what a restart would find.
        if (controller->isVirtual())
            return MemoryFile(MemoryFile::pathFor("Virtual Halvorn")).load();
        return Emulator::instance().memory(Serial);
    }
};

QTEST_MAIN(TestVirtualHalvorn)
#include "tst_virtualhalvorn.moc"
