// The built program run as a script would run it: "--deploy" without a display, against the
// emulated Halvorn behind the shipped QuillonPlugin (preloaded into the child, see
// halvornchild.cpp) or against the test plug-in, checking the exit status, the messages and
// what the controller stores.
#include "audio/audioplayer.h"
#include "audio/wavfile.h"
#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "outputs/audiooutput.h"
#include "outputs/servooutput.h"
#include "project/project.h"
#include "project/timeline.h"
#include "storedshow.h"

#include <halvornemulator.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using Halvorn::Emulator;

namespace {

// Which controller plug-in the child finds beside it.
enum Plugins { Quillon, TestPlugins };

// A Halvorn of the test plug-in with room for only 1000 bytes of audio.
const char TinyHalvorn[] = "ZANTIRO_TEST_CONTROLLERS=Halvorn|1|1000|halvorn.png|"
                           "A,D,D,D,D,D,D,R,R,S,S,S|i";
// Room for 4194304 bytes lets the test sound pass the size check, so the outcome of a run comes
// from ZANTIRO_TEST_SEND_RESULT instead.
const char RoomyHalvorn[] = "ZANTIRO_TEST_CONTROLLERS=Halvorn|1|4194304|halvorn.png|"
                            "A,D,D,D,D,D,D,R,R,S,S,S|i";

// What one run of the child left behind, filled in by start(). A status still at -1 means start()
// gave up before the child had ended normally.
struct Run
{
    int status = -1;
    QString out;
    QString err;
    // Taken from the "waits" line of the report file, so it stays 0 for runs with the test
    // plug-in.
    int waits = 0;
    // One controller memory per serial number, rebuilt here by replaying the child's reports in
    // the order they were written.
    QMap<QString, Halvorn::ControllerMemory> memories;
    // Holds the errors the child wrote down itself as well as those found while replaying its
    // reports, so one isEmpty() covers both.
    QStringList protocolErrors;
    int reports = 0;
};

// Its child writes into a pipe whose reader is gone, with the default reaction to that (the
// end of the process), which a shell's child has but this test's children would not inherit.
class ProcessWithoutReader : public QProcess
{
protected:
    // QProcess calls this in the forked child after its own channels are in place and before the
    // program is executed. Only plain system calls belong here, and the dup2() replaces the
    // channel QProcess made for standard output, so Run::out stays empty.
    void setupChildProcess() override
    {
        // ends[0] is the reading end and ends[1] the writing end. With the reading end closed and
        // the writing end on standard output, the program's first write there meets a pipe without
        // a reader.
        int ends[2];
        // _exit() leaves without running the exit handlers inherited from the test process. Status
        // 99 then fails the caller's comparison with 0.
        if (::pipe(ends) != 0)
            ::_exit(99);
        ::close(ends[0]);
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[1]);
        ::signal(SIGPIPE, SIG_DFL);
    }
};

} // namespace

// Lets QTest carry the enum in a data column. The macro specialises a Qt template and has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Plugins)

class TestDeployCommand : public QObject
{
    Q_OBJECT

private slots:
    // Prepares everything the tests share: the show in memory and on disk, the project files that
    // must be refused, and a second program folder. QTest skips the tests if this fails, so they
    // may rely on the members being set.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The parent builds the show against its own emulated Halvorn, as the editor would.
        Emulator::instance().reset();
        // This device exists only in the test process. The child gets devices of its own through
        // HALVORN_CHILD_DEVICES.
        Halvorn::DeviceEntry device;
        device.serial = L"HV-BUILD";
        Emulator::instance().setDevices({device});
        QVERIFY(Halvorn::WaitRecorder::instance().install(QUILLON_PLUGIN_PATH));
        QVERIFY(PluginLoader::setPluginFolder(QStringLiteral(QUILLON_PLUGIN_DIR)));
        QVERIFY(PluginLoader::instance()->selected());
        // The child loads the same library file the recorder is installed into.
        QCOMPARE(QFileInfo(QFileInfo(SCENEEDITOR_PATH).dir(), "controllerPlugins")
                         .canonicalFilePath(),
                 QFileInfo(QUILLON_PLUGIN_DIR).canonicalFilePath());

        // The space and the umlaut take a path that is not plain ASCII through the project file
        // and, with the project's own name below, through the command line and the messages.
        m_audioFile = m_dir.filePath(QStringLiteral("howl \u00e4.wav"));
        QVERIFY(WavFile::write(m_audioFile,
                               8000,
                               1,
                               WavFile::Int16,
                               WavFile::blocks({{0.5f, -0.5f}}, 8000)));
        // build() reports through QTest and returns nothing, so its failure has to be asked for
        // before the show is saved.
        StoredShow::build(m_audioFile);
        QVERIFY(!QTest::currentTestFailed());
        m_project = m_dir.filePath(QStringLiteral("Schau \u00e4.zpr"));
        Project::instance()->setLocalFilename(m_project);
        QString error;
        QVERIFY2(Project::instance()->save(&error), qPrintable(error));

        // Files the controller cannot hold, or the program only in part.
        const QByteArray head = "<?xml version=\"1.0\"?><Project><Timelines>";
        // Sixteen timelines with sixteen destinations each make 16 x 16 = 256 links between
        // timelines, more than the controller stores, while no single timeline is unusual.
        QByteArray everywhere;
        for (int k = 0; k < 16; ++k)
            everywhere += "<Timeline Name=\"T\"><RightRange>1000</RightRange><Transition "
                          "Type=\"RunToEnd\"><DestIndices>0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,"
                          "</DestIndices></Transition></Timeline>";
        // Each name is used by one row of the failure test. The long delay and the many
        // transitions are refused when deploying (status 1), the overlong timeline already when
        // the file is opened (status 3).
        const QMap<QString, QByteArray>
                beyond{{QStringLiteral("long-wait.zpr"),
                        "<Timeline Name=\"Wait\"><RightRange>1000</RightRange><Transition "
                        "Type=\"OnTrigger\"><TriggerDelay>4000000</TriggerDelay><DestIndices>0,"
                        "</DestIndices></Transition></Timeline>"},
                       {QStringLiteral("everywhere.zpr"), everywhere},
                       {QStringLiteral("cut.zpr"),
                        "<Timeline Name=\"Long\"><RightRange>4000000</RightRange></Timeline>"}};
        // The file object goes out of scope with each round, which flushes and closes it before a
        // child reads it.
        for (auto file = beyond.cbegin(); file != beyond.cend(); ++file) {
            QFile out(m_dir.filePath(file.key()));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(head + file.value() + "</Timelines></Project>");
        }

        // Well-formed markup with a different root element, so the file can be read and parsed and
        // is refused for what it contains.
        QFile notProject(m_dir.filePath(QStringLiteral("notes.zpr")));
        QVERIFY(notProject.open(QIODevice::WriteOnly));
        notProject.write("<html><body>not a show</body></html>\n");
        notProject.close();

        // A copy of the program with the test plug-in as its only controller plug-in.
        const QString bin = m_dir.filePath(QStringLiteral("testbin"));
        // mkpath() also makes the testbin folder above, and both must exist first because
        // QFile::copy() creates no folders.
        QVERIFY(QDir().mkpath(bin + QStringLiteral("/controllerPlugins")));
        // The copy keeps the permissions of the source, so it can be started like the original.
        QVERIFY(QFile::copy(SCENEEDITOR_PATH, bin + QStringLiteral("/sceneeditor")));
        QVERIFY(QFile::copy(ZANTIRO_TEST_PLUGIN,
                            bin + QStringLiteral("/controllerPlugins/libtestplugin.so")));
        // The folder of this path is also what @testbin stands for in expected messages.
        m_testProgram = bin + QStringLiteral("/sceneeditor");
    }

    // The help belongs on standard output with status 0 and an empty error output, so a script can
    // pipe it on.
    void helpListsTheCommandsAndStatuses()
    {
        Run run;
        start(Quillon, {QStringLiteral("--help")}, {}, run);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        for (const char *text : {"sceneeditor [PROJECT.zpr]",
                                 "--deploy PROJECT.zpr",
                                 "--controller NAME",
                                 "  4    no controller is online",
                                 "  130  interrupted"})
            QVERIFY2(run.out.contains(QLatin1String(text)), text);
        // start() insists on a report file for this plug-in, so 0 means that nothing was written
        // to the controller, not that nobody was counting.
        QCOMPARE(run.reports, 0);
    }

    // The column "out" holds only the beginning of the expected output, so the -h row needs no
    // copy of the whole help. The column "err" is compared in full.
    void theTerminalGetsItsAnswer_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString version = QStringLiteral("sceneeditor " ZANTIRO_TEST_VERSION "\n");
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
        QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: sceneeditor [PROJECT.zpr]\n"
                            << "";
        QTest::newRow("unknown option")
                << QStringList{"--frobnicate", "show.zpr"} << 2 << ""
                << "sceneeditor: Unknown option 'frobnicate'.\nTry 'sceneeditor --help'.\n";
    }
    void theTerminalGetsItsAnswer()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        Run run;
        start(TestPlugins, arguments, {}, run);
        QCOMPARE(run.status, status);
        // Every text starts with an empty one, so a row that expects no output needs the separate
        // isEmpty() check.
        QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.startsWith(out), qPrintable(run.out));
        QCOMPARE(run.err, err);
    }

    // The editor without a display says why on the terminal, not only in its log, and fails.
    void aStartWithoutADisplayTellsWhy()
    {
        // Does not use start(), which removes QT_QPA_PLATFORM and fails on a crash, while here a
        // crash is an accepted way to end.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Forces a platform that needs a display, whatever the machine running the tests has set.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_dir.path());
        process.start(m_testProgram, QStringList());
        QVERIFY(process.waitForFinished(60000));
        // Qt may abort the process when the platform cannot be loaded, or the program may return a
        // status of its own. Only a normal exit with 0 is wrong.
        QVERIFY(process.exitStatus() == QProcess::CrashExit || process.exitCode() != 0);
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(err.contains("sceneeditor: ") && err.contains("display"), err.constData());
    }

    // Arguments and messages may hold the placeholders of expand(). "reports" is the exact number
    // of reports the controller accepted: 0 shows that it was left untouched, and -1 leaves the
    // number unchecked.
    void aFailureExitsWithItsStatusAndMessage_data()
    {
        QTest::addColumn<Plugins>("plugins");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("reports");

        // Serial numbers separated by commas. Each one gives the child an emulated Halvorn that is
        // online.
        const QStringList one{QStringLiteral("HALVORN_CHILD_DEVICES=HV-CLI-1")};
        const QStringList two{QStringLiteral("HALVORN_CHILD_DEVICES=HV-CLI-1,HV-CLI-2")};
        const QStringList none{QStringLiteral("HALVORN_CHILD_DEVICES=")};
        const QString deploy = QStringLiteral("--deploy");
        const QString controller = QStringLiteral("--controller");
        const QString project = QStringLiteral("@project");

        QTest::newRow("file missing")
                << Quillon << QStringList{deploy, QStringLiteral("@dir/missing.zpr")} << one << 3
                << "Could not open @dir/missing.zpr: No such file or directory" << 0;
        QTest::newRow("not a project")
                << Quillon << QStringList{deploy, QStringLiteral("@dir/notes.zpr")} << one << 3
                << "@dir/notes.zpr is not a project file." << 0;
        QTest::newRow("no controller online")
                << Quillon << QStringList{deploy, project} << none << 4
                << "No controller is online. Controllers found: Halvorn (offline)." << 0;
        QTest::newRow("no controller plug-in")
                << TestPlugins << QStringList{deploy, project}
                << QStringList{QStringLiteral("ZANTIRO_TEST_CONTROLLERS=")} << 4
                << "No controller was found: the folder @testbin/controllerPlugins holds no "
                   "controller plug-in."
                << 0;
        QTest::newRow("two online")
                << Quillon << QStringList{deploy, project} << two << 5
                << "Several controllers are online: Halvorn (online), Halvorn (online). Name "
                   "one with --controller."
                << 0;
        // Naming a controller cannot settle this case because both have the same name. The status
        // stays 5 but the advice changes from naming one to unplugging one.
        QTest::newRow("two online with the name given")
                << Quillon << QStringList{deploy, project, controller, QStringLiteral("Halvorn")}
                << two << 5
                << "2 controllers called Halvorn are online; connect only the one to write to."
                << 0;
        QTest::newRow("named one missing")
                << Quillon << QStringList{deploy, project, controller, QStringLiteral("Kestra")}
                << one << 6
                << "No controller is called Kestra. Controllers found: Halvorn (online)." << 0;
        // A known name that is offline has a status of its own, 7, apart from 6 for a name that
        // was not found at all.
        QTest::newRow("named one offline")
                << Quillon << QStringList{deploy, project, controller, QStringLiteral("Halvorn")}
                << none << 7 << "The controller Halvorn is offline." << 0;
        // Refused by comparing sizes before anything is sent. The expected size is measured from
        // the file through @audiosize, so the row holds for a different test sound too, as long as
        // it exceeds 1000 bytes.
        QTest::newRow("audio too large")
                << TestPlugins << QStringList{deploy, project}
                << QStringList{QString::fromLatin1(TinyHalvorn)} << 8
                << "The audio files of @project take @audiosize bytes, more than the 1000 bytes "
                   "of audio memory of Halvorn. Nothing was written."
                << 0;
        // The size check passes here and the refusal comes from sending. Both ways end with status
        // 8, but only the row above can promise that nothing was written.
        QTest::newRow("audio refused by the controller")
                << TestPlugins << QStringList{deploy, project}
                << QStringList{QString::fromLatin1(RoomyHalvorn),
                               QStringLiteral("ZANTIRO_TEST_SEND_RESULT=3")}
                << 8 << "The audio files do not fit into the controller's memory." << 0;
        // The first ten writes succeed and later ones fail, so exactly ten reports must have
        // arrived.
        QTest::newRow("write failed")
                << Quillon << QStringList{deploy, project}
                << (one + QStringList{QStringLiteral("HALVORN_CHILD_FAIL_WRITES_AFTER=10")}) << 1
                << "The controller is not connected." << 10;
        QTest::newRow("controller timed out")
                << TestPlugins << QStringList{deploy, project}
                << QStringList{QString::fromLatin1(RoomyHalvorn),
                               QStringLiteral("ZANTIRO_TEST_SEND_RESULT=5")}
                << 1 << "The controller did not answer in time." << 0;
        // Status 130 is the shell's 128 + 2 for SIGINT. How many reports went out before the
        // cancellation took effect is not part of the check, hence -1.
        QTest::newRow("interrupted")
                << Quillon << QStringList{deploy, project}
                << (one + QStringList{QStringLiteral("HALVORN_CHILD_INTERRUPT_AT_WAIT=2")}) << 130
                << "The deployment was cancelled. The controller may hold part of the project."
                << -1;
        // Both signals end with 130 like Ctrl+C, not with the 129 (128 + 1) and 143 (128 + 15) a
        // shell reports for a process killed by them. The program therefore has to handle them and
        // stop by itself.
        for (const char *signal : {"HUP", "TERM"})
            QTest::addRow("interrupted by SIG%s", signal)
                    << Quillon << QStringList{deploy, project}
                    << (one
                        + QStringList{QStringLiteral("HALVORN_CHILD_INTERRUPT_AT_WAIT=2"),
                                      QStringLiteral("HALVORN_CHILD_SIGNAL=") + signal})
                    << 130
                    << "The deployment was cancelled. The controller may hold part of the "
                       "project."
                    << -1;
        // The limit is checked before the first write: 4000000 ms is over 3276750 ms, so the
        // message names the timeline and the report count stays 0.
        QTest::newRow("a trigger delay beyond the controller's")
                << Quillon << QStringList{deploy, QStringLiteral("@dir/long-wait.zpr")} << one << 1
                << "The trigger delay of Wait, 4000000 ms, is beyond what the controller can "
                   "wait: 0 to 3276750 ms. Nothing was written."
                << 0;
        QTest::newRow("more transitions than the controller stores")
                << Quillon << QStringList{deploy, QStringLiteral("@dir/everywhere.zpr")} << one << 1
                << "The scene has more transitions than the controller can store. Nothing was "
                   "written."
                << 0;
        // The same 3276750 ms limit, but met on loading. The shortened timeline would differ from
        // the file, so the run ends with the status of a file that cannot be used.
        QTest::newRow("a file opened in part")
                << Quillon << QStringList{deploy, QStringLiteral("@dir/cut.zpr")} << one << 3
                << "@dir/cut.zpr holds more than a project can: timeline \"Long\" of 4000000 ms "
                   "cut to 3276750 ms. Nothing was written."
                << 0;
        // The usage error spans two lines and carries the program's name only on the first, which
        // is how the test puts the expected text together.
        QTest::newRow("no project file named")
                << Quillon << QStringList{deploy} << one << 2
                << "Missing value after '--deploy'.\nTry 'sceneeditor --help'." << 0;
    }
    void aFailureExitsWithItsStatusAndMessage()
    {
        QFETCH(Plugins, plugins);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, reports);

        Run run;
        start(plugins, arguments, environment, run);
        // A failed QVERIFY inside start() returns from start() only, so without this check the
        // test would go on with a half-filled Run.
        if (QTest::currentTestFailed())
            return;
        // Puts the child's error output into the failure text, since a wrong status alone would
        // not tell what went wrong.
        QVERIFY2(run.status == status,
                 qPrintable(QStringLiteral("status %1, printed: %2").arg(run.status).arg(run.err)));
        // Dropping empty parts removes the final line break, so the joined lines can be compared
        // with a message that has none.
        QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The note printed as Ctrl+C arrives comes first.
        if (status == 130) {
            // takeFirst() must not be called on an empty list. It removes the note, so what
            // remains has to be the final message alone.
            QVERIFY(!lines.isEmpty());
            QVERIFY(lines.takeFirst().startsWith(
                    QStringLiteral("sceneeditor: Cancelling the deployment")));
        }
        // Compares the whole error output, so an additional warning or a repeated message fails
        // the row as well.
        QCOMPARE(lines.join(QLatin1Char('\n')), QStringLiteral("sceneeditor: ") + expand(message));
        QVERIFY(!run.out.contains(QStringLiteral("Deployed")));
        if (reports >= 0)
            QCOMPARE(run.reports, reports);
        // Even a deployment that broke off may have sent only well-formed reports in a valid
        // order.
        QVERIFY(run.protocolErrors.isEmpty());
    }

    // Leaving out the name and giving it must lead to the same stored show.
    void theControllerHoldsExactlyTheProject_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("the only online controller") << QStringList();
        QTest::newRow("the controller named")
                << QStringList{QStringLiteral("--controller"), QStringLiteral("Halvorn")};
    }
    void theControllerHoldsExactlyTheProject()
    {
        QFETCH(QStringList, extra);
        Run run;
        start(Quillon,
              QStringList{QStringLiteral("--deploy"), m_project} + extra,
              {QStringLiteral("HALVORN_CHILD_DEVICES=HV-CLI-1")},
              run);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        // The plug-in's waits went to the recorder, not to the clock.
        QVERIFY(run.waits > 0);

        // Checked before decoding, because a scene rebuilt from faulty reports would say little
        // about the deployment.
        QVERIFY(run.protocolErrors.isEmpty());
        // Exactly one serial number received reports.
        QCOMPARE(run.memories.keys(), QStringList{QStringLiteral("HV-CLI-1")});
        const Halvorn::ControllerMemory memory = run.memories.value(QStringLiteral("HV-CLI-1"));
        // The expected show is the one still in this process's memory. The child knew it only from
        // the saved file, so this also covers saving and loading.
        StoredShow::verify(Halvorn::StoredScene::decode(memory), true);
        if (QTest::currentTestFailed())
            return;
        QFile file(m_audioFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The size has to be settled before element 0 is read below. The sound must then match
        // byte for byte, including the WAV header.
        QCOMPARE(memory.audioFiles.size(), size_t(1));
        QVERIFY(memory.audioFiles[0] == std::vector<uint8_t>(bytes.cbegin(), bytes.cend()));

        // Not a terminal: every text once as it changes, whole percentages on lines of their
        // own, rising to the end.
        QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The first and last lines are fixed and are left out of the loop below.
        QCOMPARE(lines.first(), QStringLiteral("Deploying %1 to Halvorn").arg(m_project));
        QCOMPARE(lines.last(), QStringLiteral("Deployed %1.").arg(m_project));
        QCOMPARE(lines.count(QStringLiteral("Calculating deployment time")), 1);
        QVERIFY(lines.contains(
                QStringLiteral("Clearing controller memory. This may take a while")));
        const QRegularExpression percentLine(QStringLiteral("^(\\d+)%$"));
        int lastPercent = -1;
        QString lastText;
        // Of ten lines, mid(1, 8) gives the eight between the first and the last. Percentages must
        // rise strictly, so 10% twice fails. lastText outlives percentage lines, so a text
        // repeated after only a percentage fails too.
        for (const QString &line : lines.mid(1, lines.size() - 2)) {
            const QRegularExpressionMatch match = percentLine.match(line);
            if (match.hasMatch()) {
                QVERIFY2(match.captured(1).toInt() > lastPercent, qPrintable(line));
                lastPercent = match.captured(1).toInt();
            } else {
                QVERIFY2(line != lastText, qPrintable(line));
                lastText = line;
            }
        }
        // The progress must reach 100 and not stop at a smaller number when the work is done.
        QCOMPARE(lastPercent, 100);
    }

    // Pulled out during the 50 s clear: the very next poll of the bus ends the deployment,
    // with nothing sent after the clearing commands.
    void anUnpluggedControllerEndsTheDeploymentAtTheNextPoll()
    {
        // The cable goes at the fifth wait. Reports are counted after the run, so anything sent
        // later would show in the numbers below.
        Run run;
        start(Quillon,
              {QStringLiteral("--deploy"), m_project},
              {QStringLiteral("HALVORN_CHILD_DEVICES=HV-CLI-1"),
               QStringLiteral("HALVORN_CHILD_UNPLUG_AT_WAIT=5")},
              run);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.trimmed(),
                 QStringLiteral("sceneeditor: The controller is not connected."));
        // No sixth wait: the program noticed the loss right after the wait in which it happened
        // and did not sit out the rest of the clear.
        QCOMPARE(run.waits, 5);
        QCOMPARE(run.reports, 3);
    }

    // What the command loads opens no sound system: its outputs have no media player.
    void loadingTheProjectMakesNoMediaPlayer()
    {
        // Runs in the test process, not in a child, because the objects themselves have to be
        // inspected.
        Project *project = Project::instance();
        project->setLocalFilename(m_project);
        QVERIFY(project->load());
        // Counts the sound tracks seen. Without the final check the test would pass on a project
        // with no sound at all.
        int tracks = 0;
        for (Timeline *timeline : project->timelineList()) {
            for (auto *output : timeline->outputList()) {
                if (auto *track = qobject_cast<AudioOutput *>(output)) {
                    ++tracks;
                    QVERIFY(!track->file().isEmpty());
                    QVERIFY(track->findChildren<AudioPlayer *>().isEmpty());
                }
            }
        }
        QVERIFY(tracks > 0);
    }

    // Servo 2 jumps from 0 to 45 degrees after slice 3: beyond 100 degrees a second.
    void movesBeyondALimitAreNamedBeforeTheDeployment()
    {
        // The fourth track of the first timeline. The cast gives null if build() ever orders its
        // outputs differently, and the check stops the test before the pointer is used.
        auto *servo = qobject_cast<ServoOutput *>(
                Project::instance()->timelineList().first()->outputList().at(3));
        QVERIFY(servo);
        // Slice 3 begins at 0.15 s, so a slice lasts 50 ms. A jump of 45 degrees within one slice
        // is 900 degrees a second, well over 100.
        servo->setSpeedLimit(100);
        const QString limited = m_dir.filePath(QStringLiteral("limited.zpr"));
        Project::instance()->setLocalFilename(limited);
        QString error;
        // The result is kept and checked only after the limit and the file name are restored. A
        // QVERIFY here would return at once and leave the changed show to the following tests.
        const bool saved = Project::instance()->save(&error);
        servo->setSpeedLimit(0);
        Project::instance()->setLocalFilename(m_project);
        QVERIFY2(saved, qPrintable(error));

        Run run;
        start(Quillon,
              QStringList{QStringLiteral("--deploy"), limited},
              {QStringLiteral("HALVORN_CHILD_DEVICES=HV-CLI-1")},
              run);
        if (QTest::currentTestFailed())
            return;
        // Moves beyond a limit are only a warning: the deployment goes on and succeeds.
        QCOMPARE(run.status, 0);
        // The warning is the whole error output, so the second servo and the second timeline must
        // not be reported.
        QCOMPARE(run.err,
                 QStringLiteral("Warning: Timeline \"%1\", track \"%2\": 1 move beyond its "
                                "limits, the first at 0.15 s\n")
                         .arg(Project::instance()->timelineList().first()->name(), servo->name()));
        QVERIFY(run.out.startsWith(QStringLiteral("Deploying %1 to Halvorn").arg(limited)));
    }

    // Last: it takes the sound out of the show. With a sound the audio libraries happen to
    // ignore the signal of a pipe without reader; without one the program must see to it.
    void aReaderThatGoesAwayLeavesTheDeploymentWhole()
    {
        // Changes the show in memory and does not put it back, which only the final test may do.
        Timeline *first = Project::instance()->timelineList().first();
        first->removeOutput(first->outputList().last());
        // Confirms that the removed track was the sound and that no other sound track follows at
        // the end of the list.
        QVERIFY(!qobject_cast<AudioOutput *>(first->outputList().last()));
        const QString quiet = m_dir.filePath(QStringLiteral("quiet.zpr"));
        Project::instance()->setLocalFilename(quiet);
        QString error;
        QVERIFY2(Project::instance()->save(&error), qPrintable(error));

        Run run;
        start(Quillon,
              {QStringLiteral("--deploy"), quiet},
              {QStringLiteral("HALVORN_CHILD_DEVICES=HV-CLI-1")},
              run,
              true);
        if (QTest::currentTestFailed())
            return;
        // A child killed by the pipe signal would already have failed in start(), which demands a
        // normal exit. Status 0 adds that failed writes to standard output are not taken for a
        // failed deployment.
        QCOMPARE(run.status, 0);
        QVERIFY(run.protocolErrors.isEmpty());
        // Compares with the project in memory, from which the sound was removed as well, so both
        // sides describe the quiet show.
        StoredShow::verify(Halvorn::StoredScene::decode(run.memories.value("HV-CLI-1")), true);
    }

private:
    // Holds every file the tests write and is deleted with the test object.
    QTemporaryDir m_dir;
    QString m_audioFile;
    QString m_project;
    QString m_testProgram;
    // Numbers the working folders, so a run cannot pick up the report file of an earlier one.
    int m_runs = 0;

    // Replaces the placeholders in arguments and in expected messages alike, so both name the same
    // paths. Text without placeholders comes back unchanged.
    QString expand(QString text) const
    {
        text.replace(QStringLiteral("@project"), m_project);
        text.replace(QStringLiteral("@testbin"), QFileInfo(m_testProgram).path());
        text.replace(QStringLiteral("@dir"), m_dir.path());
        text.replace(QStringLiteral("@audiosize"), QString::number(QFileInfo(m_audioFile).size()));
        return text;
    }

    // Runs the program to its end with no display at all, in a working folder of its own.
    // closeOutput: the output goes into a pipe nobody reads, as when a script pipes it into
    // head.
    void start(Plugins plugins,
               const QStringList &arguments,
               const QStringList &variables,
               Run &run,
               bool closeOutput = false)
    {
        // The counter is raised before use: the first run works in run1, the next in run2.
        const QString work = m_dir.filePath(QStringLiteral("run%1").arg(++m_runs));
        QVERIFY(QDir().mkpath(work));
        const QString reports = work + QStringLiteral("/reports.txt");
        // Starts from the environment of the test process. The display settings go first and the
        // caller's variables come last, so a row can override what is set here.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QUICK_BACKEND"})
            environment.remove(QString::fromLatin1(name));
        if (plugins == Quillon) {
#ifdef SANITIZER_RUNTIME_PATH
            // The sanitizer's runtime has to come first in the list of preloaded libraries, or it
            // refuses to start. The colon separates it from the next entry.
            const QString preload = QStringLiteral(SANITIZER_RUNTIME_PATH ":");
#else
            const QString preload;
#endif
            // Preloaded libraries are searched before the ones the program links to, which puts
            // the emulated Halvorn in place without changing the program. The test plug-in needs
            // none of this.
            environment.insert(QStringLiteral("LD_PRELOAD"),
                               preload
                                       + QStringLiteral(HALVORN_EMULATOR_PATH
                                                        ":" HALVORN_CHILD_PATH));
            environment.insert(QStringLiteral("HALVORN_CHILD_PLUGIN"),
                               QStringLiteral(QUILLON_PLUGIN_PATH));
            environment.insert(QStringLiteral("HALVORN_CHILD_REPORTS"), reports);
        }
        for (const QString &variable : variables) {
            // Splits at the first equals sign only, so a value may contain more of them. Each
            // entry must have one: "HALVORN_CHILD_FAIL_WRITES_AFTER=10" gives the name and the
            // value "10".
            const int equals = variable.indexOf(QLatin1Char('='));
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        QStringList expanded;
        for (const QString &argument : arguments)
            expanded << expand(argument);

        // Both objects exist but only the chosen one is started, since a QProcess cannot be copied
        // into a common variable.
        ProcessWithoutReader unread;
        QProcess plain;
        QProcess &process = closeOutput ? unread : plain;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work);
        process.start(plugins == Quillon ? QStringLiteral(SCENEEDITOR_PATH) : m_testProgram,
                      expanded);
        QVERIFY(process.waitForStarted());
        // Two minutes at most. After kill() the second wait collects the ended process before the
        // QProcess is destroyed.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            QFAIL("the program did not end");
        }
        // The exit code means something only after a normal exit. A crash fails here and leaves
        // the status at -1.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        run.status = process.exitCode();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());

        // Runs with the test plug-in write no report file and return below, keeping waits, reports
        // and memories at their defaults.
        QFile file(reports);
        if (plugins == Quillon)
            QVERIFY2(file.open(QIODevice::ReadOnly), "the emulated Halvorn left no reports");
        else
            return;
        // One record a line: "waits" with a number, "report" with a serial number and the bytes in
        // hex, or "error" with free text. value() gives an empty field where one is missing, so
        // short lines do no harm.
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
            if (fields.value(0) == "waits") {
                run.waits = fields.value(1).toInt();
            } else if (fields.value(0) == "report" && fields.size() == 3) {
                const QByteArray bytes = QByteArray::fromHex(fields.at(2));
                Halvorn::ReportBytes report{};
                // The array has a fixed size, so the length must match before the bytes are copied
                // into it.
                QCOMPARE(size_t(bytes.size()), report.size());
                std::copy(bytes.cbegin(), bytes.cend(), report.begin());
                // The first report of a serial number creates its memory. Later ones build on that
                // state, so the lines must be applied in file order.
                run.memories[QString::fromLatin1(fields.at(1))].apply(report, report.size());
                ++run.reports;
            } else if (fields.value(0) == "error") {
                // The message was split at its spaces and is put together again without the
                // leading keyword.
                run.protocolErrors << QString::fromLatin1(fields.mid(1).join(' '));
            }
        }
        for (const Halvorn::ControllerMemory &memory : run.memories)
            for (const std::string &error : memory.protocolErrors)
                run.protocolErrors << QString::fromStdString(error);
    }
};

// QTest runs the slots in the order of their declaration, which the test that removes the sound
// relies on.
QTEST_MAIN(TestDeployCommand)
#include "tst_deploycommand.moc"
