// The real back end with the shipped QuillonPlugin from a controllerPlugins folder, talking to
// the emulated Halvorn: a project goes onto the controller, plays there, and a pulled cable
// reaches the user as a failure.
#include "audio/wavfile.h"
#include "controller/pluginloader.h"
#include "outputs/slicedoutput.h"
#include "playback/playbackmgr.h"
#include "playback/timelineplayback.h"
#include "project/project.h"
#include "project/timeline.h"
#include "storedshow.h"

#include <halvornemulator.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Halvorn::Emulator;

namespace {

// Wide characters because the emulator identifies its devices that way. The same value names the
// device in every call below.
const std::wstring Serial = L"HV-E2E-1";

} // namespace

// The tests share one project and one emulated controller and build on each other: the first
// leaves the show deployed, the second replaces it with the version for playback, the third
// damages the connection.
class TestDeployPlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Clears the emulator before the device is added, and the device is there before the
        // controller is looked up and expected to be online.
        Emulator::instance().reset();
        Halvorn::DeviceEntry device;
        device.serial = Serial;
        Emulator::instance().setDevices({device});
        QVERIFY(Halvorn::WaitRecorder::instance().install(QUILLON_PLUGIN_PATH));
        QVERIFY(PluginLoader::setPluginFolder(QStringLiteral(QUILLON_PLUGIN_DIR)));
        Controller *controller = PluginLoader::instance()->selected();
        QVERIFY(controller);
        QVERIFY(controller->online());
        QVERIFY(m_dir.isValid());
        m_audioFile = m_dir.filePath(QStringLiteral("howl \u00e4.wav"));
        QVERIFY(WavFile::write(m_audioFile,
                               8000,
                               1,
                               WavFile::Int16,
                               WavFile::blocks({{0.5f, -0.5f}}, 8000)));
        StoredShow::build(m_audioFile);
    }

    void theControllerHoldsExactlyTheProject()
    {
        Project *project = Project::instance();
        // Marks the sound as changed so that it is sent too. The checks below expect it on the
        // controller and the mark cleared.
        project->setAudioDirty(true);
        QSignalSpy failed(project, &Project::deployFailed);
        QSignalSpy texts(project, &Project::progressTextChanged);
        project->deployProject();
        // deployProject() returns while the work is still going on. QTRY_COMPARE keeps the event
        // loop running until the state changes or its time is up.
        QCOMPARE(project->state(), Project::DEPLOYING);
        QTRY_COMPARE(project->state(), Project::READY);

        QCOMPARE(project->deployResult(), Project::DEPLOY_SUCCEEDED);
        QCOMPARE(failed.count(), 0);
        QVERIFY(!project->deployDirty());
        QVERIFY(!project->audioDirty());
        QVERIFY(texts.contains(QVariantList{QStringLiteral("Calculating deployment time")}));
        verifyStoredScene(true);
        const Halvorn::ControllerMemory memory = Emulator::instance().memory(Serial);
        QFile file(m_audioFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Exactly one sound, checked before element 0 is read, and identical to the file byte for
        // byte.
        QCOMPARE(memory.audioFiles.size(), size_t(1));
        QVERIFY(memory.audioFiles[0] == std::vector<uint8_t>(bytes.cbegin(), bytes.cend()));
    }

    void playingATimelinePlaysItOnTheController()
    {
        Project *project = Project::instance();
        Timeline *second = project->timelineList().at(1);
        // The clock stands still at 0, so the timeline cannot reach its end while the test waits.
        // The lambda refers to this local variable and is therefore taken out again at the end.
        qint64 now = 0;
        second->playback()->setClock([&now] { return now; });
        // The controller's command list keeps growing across tests, so only what follows this
        // position belongs to this one.
        const size_t before = Emulator::instance().memory(Serial).commands.size();

        PlaybackMgr::instance()->playTimeline(second);
        // Playing starts with a deployment, and the state PLAYING follows only when that is
        // through.
        QCOMPARE(project->state(), Project::DEPLOYING);
        QTRY_COMPARE(PlaybackMgr::instance()->state(), PlaybackTimer::PLAYING);
        PlaybackMgr::instance()->stop();
        QCOMPARE(PlaybackMgr::instance()->state(), PlaybackTimer::STOPPED);

        const std::vector<Halvorn::Command> commands = Emulator::instance().memory(Serial).commands;
        std::vector<Halvorn::Command> added(commands.begin() + long(before), commands.end());
        // The deployment for playback (clear, continue, keep the audio), then play and stop.
        QVERIFY(added == (std::vector<Halvorn::Command>{{2, 0}, {12, 0}, {4, 0}, {5, 1}, {8, 0}}));
        // Written for playback: the controller leaves the sound to the computer.
        verifyStoredScene(false);
        second->playback()->setClock(nullptr);
    }

    void aPulledCableIsReportedAndKeepsTheProjectDirty_data()
    {
        QTest::addColumn<int>("writesLeft");
        QTest::newRow("pulled during the deployment") << 10;
        // Stays the last row, because nothing plugs the device in again afterwards.
        QTest::newRow("unplugged before the deployment") << -1;
    }
    void aPulledCableIsReportedAndKeepsTheProjectDirty()
    {
        QFETCH(int, writesLeft);
        Project *project = Project::instance();
        Timeline *first = project->timelineList().first();
        // Changing one slice makes the project differ from what was deployed, so there is
        // something to write and a mark that a failure must leave alone.
        static_cast<SlicedOutput *>(first->outputList().first())->toggleValue(0);
        project->setAudioDirty(true);
        QVERIFY(project->deployDirty());
        // The emulator counts over the whole program, so the numbers below are compared with these
        // starting values.
        const size_t accepted = Emulator::instance().reports().size();
        const int refused = Emulator::instance().refusedWrites();
        if (writesLeft < 0)
            Emulator::instance().unplug(Serial);
        else
            Emulator::instance().failWritesAfter(Emulator::instance().writeAttempts() + writesLeft);
        QSignalSpy failed(project, &Project::deployFailed);

        project->deployProject();
        QTRY_COMPARE(project->state(), Project::READY);
        // One lost connection must give one message, however many writes were refused.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("The controller is not connected."));
        QCOMPARE(project->deployResult(), Project::DEPLOY_FAILED);
        // Both marks survive the failure, so the next deployment sends the slices and the sound
        // again.
        QVERIFY(project->deployDirty());
        QVERIFY(project->audioDirty());
        QVERIFY(Emulator::instance().refusedWrites() > refused);
        // Ten reports for the cable pulled midway, none for the one unplugged before.
        QCOMPARE(Emulator::instance().reports().size() - accepted,
                 size_t(writesLeft < 0 ? 0 : writesLeft));
        // Lifts the write limit, so it does not reach into whatever runs next.
        Emulator::instance().failWritesAfter(-1);
    }

private:
    QTemporaryDir m_dir;
    QString m_audioFile;

    // withAudio tells whether the stored timelines should start the sound themselves. A failure in
    // here returns to the caller, which goes on, but the test still counts as failed.
    void verifyStoredScene(bool withAudio)
    {
        QVERIFY(Emulator::instance().memory(Serial).protocolErrors.empty());
        StoredShow::verify(Emulator::instance().storedScene(Serial), withAudio);
    }
};

QTEST_MAIN(TestDeployPlayback)
#include "tst_deployplayback.moc"
