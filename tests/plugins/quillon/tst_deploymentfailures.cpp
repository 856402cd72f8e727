#include "quillonfixture.h"
#include "scenebuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace VxOutputPluginInterface;
using Halvorn::Emulator;
using Halvorn::WaitRecorder;

namespace {

// Two timelines with every kind of record, two audio files and a transition.
Scene *richScene(const std::string &directory)
{
    auto *scene = new Scene();
    scene->timelines.push_back(SceneBuilder::timeline(
            5000,
            {SceneBuilder::digital(0, {0, 1, 0, 1, 1, 0}),
             SceneBuilder::servo(0, -90, 90, {0, 10, 20}),
             SceneBuilder::audio(QuillonFixture::makeFile(directory, "one.wav", 3000), 0, 40, 80)},
            SceneBuilder::transition(ONTRIGGER, {1}, 3)));
    scene->timelines.push_back(SceneBuilder::timeline(
            5000,
            {SceneBuilder::relay(1, {1, 0, 1}),
             SceneBuilder::audio(QuillonFixture::makeFile(directory, "two.wav", 2000), 2, 30, 60)},
            SceneBuilder::transition(RUNTOEND, {0})));
    return scene;
}

// Position of the first accepted report of kind, plus skip, in a deployment that went through.
int indexOfReport(int kind, int skip)
{
    const std::vector<Halvorn::Report> reports = Emulator::instance().reports();
    for (size_t i = 0; i < reports.size(); ++i) {
        if (reports[i].bytes[1] == kind && skip-- == 0)
            return int(i);
    }
    return -1;
}

void verifyEndedOnce(const RecordingProgress &progress)
{
    QCOMPARE(progress.finishes, 1);
    QCOMPARE(progress.log.back(), std::string("finish"));
    QCOMPARE(progress.maximums.size(), size_t(1));
}

} // namespace

class TestDeploymentFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::string error;
        QVERIFY2(QuillonFixture::load(&error), error.c_str());
        QVERIFY(m_dir.isValid());
    }

    void cancellation_data()
    {
        QTest::addColumn<QString>("cancelOnText");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<int>("cancelOnWait");
        QTest::addColumn<int>("reports");
        QTest::addColumn<int>("waits");

        QTest::newRow("at the first step") << QString() << 0 << 0 << 0 << 0;
        // The counting pass shows no text of its own: it starts under the deployment's first.
        QTest::newRow("during the counting pass")
                << "Calculating deployment time" << 1 << 0 << 0 << 0;
        QTest::newRow("during the event walk of the writing pass")
                << "Deploying timelines" << 1 << 0 << 3 << 51;
        QTest::newRow("during the clearing wait") << QString() << 0 << 3 << 3 << 3;
        QTest::newRow("during the audio stream")
                << "Deploying audio files. This may take a while" << 1 << 0 << -1 << -1;
    }

    void cancellation()
    {
        QFETCH(QString, cancelOnText);
        QFETCH(int, occurrence);
        QFETCH(int, cancelOnWait);
        QFETCH(int, reports);
        QFETCH(int, waits);

        QuillonFixture fixture;
        std::unique_ptr<Scene> scene(richScene(m_dir.path().toStdString()));
        RecordingProgress progress;
        if (!cancelOnText.isEmpty())
            progress.cancelOnText(cancelOnText.toStdString(), occurrence);
        else if (cancelOnWait == 0)
            progress.cancelAtStep(1);
        int seen = 0;
        WaitRecorder::instance().setCallback([&](int) {
            if (++seen == cancelOnWait)
                progress.cancel();
        });

        QCOMPARE(fixture.deploy(*scene, true, false, progress), PLUGIN_CANCELLED);
        verifyEndedOnce(progress);
        QVERIFY(!Emulator::instance().storedScene().headerWritten);
        QCOMPARE(Emulator::instance().refusedWrites(), 0);
        if (reports >= 0) {
            QCOMPARE(int(Emulator::instance().reports().size()), reports);
            QCOMPARE(int(WaitRecorder::instance().waits().size()), waits);
        } else {
            // The step after four audio reports notices it; nothing follows.
            QCOMPARE(QuillonFixture::reportsOfKind(2).size(), size_t(4));
            QCOMPARE(int(Emulator::instance().reports().back().bytes[1]), 2);
        }
        WaitRecorder::instance().clear();
    }

    void cablePulled_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("skip");
        QTest::newRow("at the first event report") << 3 << 0;
        QTest::newRow("at the first audio report") << 2 << 0;
        QTest::newRow("in the middle of the audio") << 2 << 40;
    }

    void cablePulled()
    {
        QFETCH(int, kind);
        QFETCH(int, skip);
        std::unique_ptr<Scene> scene(richScene(m_dir.path().toStdString()));
        int failing = -1;
        {
            QuillonFixture dryRun;
            RecordingProgress progress;
            QCOMPARE(dryRun.deploy(*scene, true, false, progress), PLUGIN_OK);
            failing = indexOfReport(kind, skip);
            QVERIFY(failing > 0);
        }
        QuillonFixture fixture;
        Emulator::instance().failWritesAfter(failing);
        RecordingProgress progress;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Writing (the event stream|audio file .*) to "
                                                "the controller failed$"));
        QCOMPARE(fixture.deploy(*scene, true, false, progress), PLUGIN_NOT_CONNECTED);
        verifyEndedOnce(progress);
        // Nothing was tried after the refused report.
        QCOMPARE(Emulator::instance().writeAttempts(), failing + 1);
        QCOMPARE(Emulator::instance().refusedWrites(), 1);
        QVERIFY(!Emulator::instance().storedScene().headerWritten);
    }

    // Every report of a small deployment refused in turn, the last ones included: the result is
    // never success, and nothing is sent after the refused report.
    void aRefusedReportAnywhereFailsTheDeployment_data()
    {
        QTest::addColumn<bool>("sendAudio");
        QTest::addColumn<bool>("forPlayback");
        QTest::newRow("with audio") << true << false;
        QTest::newRow("without audio") << false << false;
        QTest::newRow("for playback") << false << true;
    }
    void aRefusedReportAnywhereFailsTheDeployment()
    {
        QFETCH(bool, sendAudio);
        QFETCH(bool, forPlayback);
        Scene scene;
        scene.timelines.push_back(SceneBuilder::timeline(
                500,
                {SceneBuilder::digital(0, {0, 1, 1, 0}),
                 SceneBuilder::audio(QuillonFixture::makeFile(m_dir.path().toStdString(),
                                                              "short.wav",
                                                              300),
                                     0,
                                     0,
                                     8)},
                SceneBuilder::transition(RUNTOEND, {0, 0})));
        int reports = 0;
        {
            QuillonFixture dryRun;
            RecordingProgress progress;
            QCOMPARE(dryRun.deploy(scene, sendAudio, forPlayback, progress), PLUGIN_OK);
            reports = int(Emulator::instance().reports().size());
            QVERIFY(reports > 10);
        }
        QtMessageHandler previous = qInstallMessageHandler(
                [](QtMsgType, const QMessageLogContext &, const QString &) {});
        for (int failing = 0; failing < reports; ++failing) {
            QuillonFixture fixture;
            Emulator::instance().failWritesAfter(failing);
            RecordingProgress progress;
            const PluginError result = fixture.deploy(scene, sendAudio, forPlayback, progress);
            QVERIFY2(result == PLUGIN_NOT_CONNECTED,
                     qPrintable(QStringLiteral("report %1 of %2 refused: result %3")
                                        .arg(failing)
                                        .arg(reports)
                                        .arg(int(result))));
            QCOMPARE(progress.finishes, 1);
            QCOMPARE(Emulator::instance().writeAttempts(), failing + 1);
            QCOMPARE(Emulator::instance().refusedWrites(), 1);
        }
        qInstallMessageHandler(previous);
    }

    void audioMustFit_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<bool>("sendAudio");
        QTest::addColumn<int>("result");
        QTest::newRow("one byte too many")
                << QList<int>{7680001} << true << int(PLUGIN_AUDIO_TOO_BIG);
        QTest::newRow("rounding makes it too big")
                << QList<int>{1025, 7678976} << true << int(PLUGIN_AUDIO_TOO_BIG);
        QTest::newRow("checked without sending audio too")
                << QList<int>{7000000, 680001} << false << int(PLUGIN_AUDIO_TOO_BIG);
        QTest::newRow("exactly the memory") << QList<int>{1024, 7678976} << true << int(PLUGIN_OK);
    }

    void audioMustFit()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(bool, sendAudio);
        QFETCH(int, result);
        QuillonFixture fixture;
        Scene scene;
        for (int i = 0; i < sizes.size(); ++i) {
            const std::string path = m_dir.filePath(QString("big%1.wav").arg(i)).toStdString();
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.resize(sizes[i]));
            scene.timelines.push_back(
                    SceneBuilder::timeline(1000, {SceneBuilder::audio(path, 0, 10, 50)}));
        }
        RecordingProgress progress;
        QCOMPARE(int(fixture.deploy(scene, sendAudio, false, progress)), result);
        verifyEndedOnce(progress);
        if (result == PLUGIN_OK) {
            QCOMPARE(Emulator::instance().memory().audioStreamSize(), size_t(1024 + 7678976));
            QCOMPARE(Emulator::instance().storedScene().audioTable.back().end, 7680000u);
        } else {
            QCOMPARE(Emulator::instance().writeAttempts(), 0);
        }
    }

    void unusableAudioFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing" << int(PLUGIN_AUDIO_FILE_MISSING) << "does not exist";
        QTest::newRow("a folder") << "folder" << int(PLUGIN_AUDIO_FILE_UNREADABLE)
                                  << "cannot be read";
        QTest::newRow("no permission")
                << "locked" << int(PLUGIN_AUDIO_FILE_UNREADABLE) << "cannot be read";
    }

    void unusableAudioFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, result);
        QFETCH(QString, message);
        if (kind == "locked" && geteuid() == 0)
            QSKIP("root reads files without permission");
        std::string path = m_dir.filePath("unusable-" + kind).toStdString();
        if (kind == "folder")
            QVERIFY(QDir().mkpath(QString::fromStdString(path)));
        if (kind == "locked") {
            path = QuillonFixture::makeFile(m_dir.path().toStdString(), "locked.wav", 100);
            QVERIFY(QFile::setPermissions(QString::fromStdString(path),
                                          QFileDevice::Permissions()));
        }
        QuillonFixture fixture;
        Scene scene;
        scene.timelines.push_back(SceneBuilder::timeline(
                1000,
                {SceneBuilder::audio(QuillonFixture::makeFile(m_dir.path().toStdString(),
                                                              "ok.wav",
                                                              9),
                                     0,
                                     1,
                                     1)}));
        scene.timelines.push_back(
                SceneBuilder::timeline(1000, {SceneBuilder::audio(path, 0, 10, 50)}));
        RecordingProgress progress;
        const QRegularExpression warning("^Audio file .* " + message + "$");
        QTest::ignoreMessage(QtWarningMsg, warning);
        QTest::ignoreMessage(QtWarningMsg, warning);
        QCOMPARE(int(fixture.deploy(scene, true, false, progress)), result);
        verifyEndedOnce(progress);
        QCOMPARE(Emulator::instance().writeAttempts(), 0);

        // For playback the audio is neither checked nor sent.
        RecordingProgress playback;
        QCOMPARE(fixture.deploy(scene, false, true, playback), PLUGIN_OK);
    }

    void notConnected_data()
    {
        QTest::addColumn<bool>("openable");
        QTest::newRow("no controller attached") << false;
        QTest::newRow("unplugged after discovery") << true;
    }

    void notConnected()
    {
        QFETCH(bool, openable);
        Halvorn::DeviceEntry device = QuillonFixture::device();
        device.openable = openable;
        QuillonFixture fixture({device});
        Scene scene;
        scene.timelines.push_back(SceneBuilder::timeline(1000, {SceneBuilder::digital(0, {1})}));
        RecordingProgress progress;
        if (!openable) {
            QCOMPARE(fixture.deploy(scene, false, false, progress), PLUGIN_NOT_CONNECTED);
            QCOMPARE(Emulator::instance().writeAttempts(), 0);
        } else {
            // The first clearing command is refused, and nothing is tried after it.
            Emulator::instance().unplug(QuillonFixture::Serial);
            QTest::ignoreMessage(QtWarningMsg, "Sending command 2 to the controller failed");
            QCOMPARE(fixture.deploy(scene, false, false, progress), PLUGIN_NOT_CONNECTED);
            QCOMPARE(Emulator::instance().writeAttempts(), 1);
            QCOMPARE(Emulator::instance().refusedWrites(), 1);
        }
        verifyEndedOnce(progress);
    }

    // The cable pulled during one of the clearing waits, where no report goes out for up to
    // 50 s: the poll after that very wait ends the deployment, before any later wait or report.
    void unpluggedDuringAWait_data()
    {
        QTest::addColumn<bool>("sendAudio");
        QTest::addColumn<bool>("forPlayback");
        QTest::addColumn<int>("unplugAtWait");
        QTest::addColumn<int>("writes");
        QTest::newRow("first second of the clear") << true << false << 1 << 1;
        QTest::newRow("in the 50 s clear of the audio") << true << false << 10 << 3;
        QTest::newRow("at the last second of the audio clear") << true << false << 51 << 3;
        QTest::newRow("in the 8 s clear of a deployment") << false << false << 4 << 3;
        QTest::newRow("in the 8 s clear of a preview") << false << true << 9 << 3;
    }
    void unpluggedDuringAWait()
    {
        QFETCH(bool, sendAudio);
        QFETCH(bool, forPlayback);
        QFETCH(int, unplugAtWait);
        QFETCH(int, writes);
        QuillonFixture fixture;
        Scene scene;
        scene.timelines.push_back(SceneBuilder::timeline(1000, {SceneBuilder::digital(0, {1})}));
        int seen = 0;
        WaitRecorder::instance().setCallback([&](int) {
            if (++seen == unplugAtWait)
                Emulator::instance().unplug(QuillonFixture::Serial);
        });
        RecordingProgress progress;
        QTest::ignoreMessage(QtWarningMsg,
                             "The controller was disconnected while it stored the scene");
        QCOMPARE(fixture.deploy(scene, sendAudio, forPlayback, progress), PLUGIN_NOT_CONNECTED);
        verifyEndedOnce(progress);
        QCOMPARE(int(WaitRecorder::instance().waits().size()), unplugAtWait);
        QCOMPARE(Emulator::instance().writeAttempts(), writes);
        QCOMPARE(Emulator::instance().refusedWrites(), 0);
        WaitRecorder::instance().clear();
    }

    void transitionTableLimit_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("result");
        QTest::newRow("149 entries fit") << 149 << int(PLUGIN_OK);
        QTest::newRow("the 150th is refused") << 150 << int(PLUGIN_TOO_MANY_TRANSITIONS);
    }

    void transitionTableLimit()
    {
        QFETCH(int, entries);
        QFETCH(int, result);
        QuillonFixture fixture;
        Scene scene;
        for (int k = 0; k < 10; ++k) {
            std::vector<int> destinations;
            for (int d = 0; d < 15 && k * 15 + d < entries; ++d)
                destinations.push_back((k + d) % 10);
            scene.timelines.push_back(
                    SceneBuilder::timeline(1000,
                                           {},
                                           SceneBuilder::transition(RUNTOEND, destinations)));
        }
        RecordingProgress progress;
        QCOMPARE(int(fixture.deploy(scene, false, true, progress)), result);
        verifyEndedOnce(progress);
        const Halvorn::StoredScene stored = Emulator::instance().storedScene();
        const Halvorn::ControllerMemory memory = Emulator::instance().memory();
        if (result == PLUGIN_OK) {
            QCOMPARE(stored.entryCount, 150);
            QCOMPARE(stored.transitions.size(), size_t(150));
        } else {
            // Refused before the controller was cleared: not one report reached it.
            QCOMPARE(Emulator::instance().writeAttempts(), 0);
            QVERIFY(memory.cellWrites.empty());
            QVERIFY(memory.commands.empty());
        }
    }

    // What a Halvorn cannot hold is refused before its memory is cleared: the show it holds
    // stays, whole.
    void refusalsLeaveTheMemoryUntouched_data()
    {
        QTest::addColumn<uint32_t>("length");
        QTest::addColumn<int>("destinations");
        QTest::addColumn<int>("result");
        QTest::newRow("65536 slices") << uint32_t(65536 * 50) << 1 << int(PLUGIN_TIMELINE_TOO_LONG);
        QTest::newRow("80000 slices") << uint32_t(80000 * 50) << 1 << int(PLUGIN_TIMELINE_TOO_LONG);
        QTest::newRow("150 transition entries")
                << uint32_t(1000) << 150 << int(PLUGIN_TOO_MANY_TRANSITIONS);
    }
    void refusalsLeaveTheMemoryUntouched()
    {
        QFETCH(uint32_t, length);
        QFETCH(int, destinations);
        QFETCH(int, result);
        QuillonFixture fixture;
        Scene stored;
        stored.timelines.push_back(SceneBuilder::timeline(1000,
                                                          {SceneBuilder::digital(0, {1, 0, 1})},
                                                          SceneBuilder::transition(RUNTOEND, {0})));
        RecordingProgress first;
        QCOMPARE(fixture.deploy(stored, false, false, first), PLUGIN_OK);
        const Halvorn::ControllerMemory before = Emulator::instance().memory();
        const size_t reports = Emulator::instance().reports().size();

        Scene scene;
        std::vector<int> targets(size_t(destinations), 0);
        scene.timelines.push_back(
                SceneBuilder::timeline(length,
                                       {SceneBuilder::digital(0, {1})},
                                       SceneBuilder::transition(RUNTOEND, targets)));
        RecordingProgress progress;
        QCOMPARE(int(fixture.deploy(scene, true, false, progress)), result);
        verifyEndedOnce(progress);
        QCOMPARE(Emulator::instance().reports().size(), reports);
        const Halvorn::ControllerMemory after = Emulator::instance().memory();
        QVERIFY(after.cells == before.cells);
        QVERIFY(after.eventStream == before.eventStream);
        QCOMPARE(after.commands.size(), before.commands.size());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestDeploymentFailures)
#include "tst_deploymentfailures.moc"
