/*
 * Deploys whole scenes and checks what the emulated controller has stored afterwards. SceneBuilder
 * makes the scene, the fixture deploys it, and the emulator decodes its memory into a StoredScene
 * with events, tables and header for the tests to compare. Times are in slices of 50 ms. The cells
 * hold the header first, then three per timeline, two per audio file and four per transition
 * entry, so the start of each table follows from the counts before it. Further tests follow the
 * order of commands and the progress shown to the user, and the last one replays stored events
 * against random rows.
 */
#include "quillonfixture.h"
#include "scenebuilder.h"

#include <QTemporaryDir>
#include <QtTest>

#include <random>

using namespace VxOutputPluginInterface;
using Halvorn::Emulator;
using Halvorn::Event;
using Halvorn::StoredScene;

// The data rows carry a function instead of a scene, so a scene is built when its row runs and
// belongs to that run. The lambdas must not capture anything, or they would not convert to this
// pointer type.
typedef Scene *(*SceneFactory)();
// QTest passes the columns through QVariant, which needs both types registered here.
Q_DECLARE_METATYPE(SceneFactory)
Q_DECLARE_METATYPE(std::vector<Event>)

namespace {

// Lies outside the class because the scene factories capture nothing and so cannot reach m_dir.
// initTestCase() must fill it before the first factory runs.
std::string audioDir;

// Writes a file of the given size into the test directory and gives back its path, ready to be
// used in an audio output.
std::string audioFile(const std::string &name, size_t size = 100)
{
    return QuillonFixture::makeFile(audioDir, name, size);
}

// Makes a scene with one timeline of 10000 ms, which is 200 slices. The caller owns the scene and
// has to delete it.
Scene *oneTimeline(const std::vector<Output *> &outputs)
{
    auto *scene = new Scene();
    scene->timelines.push_back(SceneBuilder::timeline(10000, outputs));
    return scene;
}

// Pulse from the documented formula, worked out here independently of the plug-in.
uint16_t expectedPulse(int value, int min, int max)
{
    // The middle of -90 to 90 gives f = 0.5 and 1499 + 3004 = 4503, or 0x1197. min and max must
    // differ, since equal ones would divide by zero; the row for a servo without travel therefore
    // states its bytes directly.
    const double f = double(value - min) / double(max - min);
    return uint16_t(std::clamp(1499 + int(f * 6008), 1499, 7507));
}

// Runs one deployment and returns what the controller then holds. An unexpected result is written
// to the log and the decoded scene is returned all the same, so it is the caller's checks on the
// scene that decide the test.
StoredScene deployAndDecode(QuillonFixture &fixture,
                            Scene &scene,
                            bool sendAudio,
                            bool forPlayback,
                            RecordingProgress &progress,
                            PluginError expected = PLUGIN_OK)
{
    const PluginError result = fixture.deploy(scene, sendAudio, forPlayback, progress);
    if (result != expected)
        qWarning("deployment returned %d", int(result));
    return Emulator::instance().storedScene();
}

} // namespace

class TestSceneDeployment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::string error;
        QVERIFY2(QuillonFixture::load(&error), error.c_str());
        QVERIFY(m_dir.isValid());
        // Set once, before the data functions and tests run, because QtTest calls initTestCase()
        // first.
        audioDir = m_dir.path().toStdString();
    }

    void events_data()
    {
        QTest::addColumn<SceneFactory>("factory");
        QTest::addColumn<bool>("forPlayback");
        QTest::addColumn<std::vector<Event>>("events");
        QTest::addColumn<int>("volumeWord");

        // An event is stored where the state changes, and at slice 0 to set the starting state
        // even if it is 0. The repeated values at slices 1 and 3 store nothing.
        QTest::newRow("digital row 0 0 1 1 0") << SceneFactory([] {
            return oneTimeline({SceneBuilder::digital(0, {0, 0, 1, 1, 0})});
        }) << true << std::vector<Event>{{0, 1, 0x00}, {2, 1, 0x01}, {4, 1, 0x00}}
                                               << 0;
        // The digital outputs share one state byte with a bit for each index. Outputs 0 and 2 give
        // 0x01 + 0x04 = 0x05, and one event is enough for both.
        QTest::newRow("digitals 0 and 2 switch on together") << SceneFactory([] {
            return oneTimeline({SceneBuilder::digital(0, {0, 0, 0, 1, 1}),
                                SceneBuilder::digital(2, {0, 0, 0, 1, 1})});
        }) << true << std::vector<Event>{{0, 1, 0x00}, {3, 1, 0x05}}
                                                             << 0;
        // The bit follows from the relay's index, not from its place in the scene: relay 1 is
        // listed first and still sets 0x02.
        QTest::newRow("relays share their state byte") << SceneFactory([] {
            return oneTimeline(
                    {SceneBuilder::relay(1, {1, 1, 0}), SceneBuilder::relay(0, {0, 1, 1})});
        }) << true << std::vector<Event>{{0, 2, 0x02}, {1, 2, 0x03}, {2, 2, 0x01}}
                                                       << 0;
        // A pulse needs two events, the high byte with code 19 plus the index and then the low
        // byte with code 3 plus the index. Here 4503 is 0x1197, split into 0x11 and 0x97.
        QTest::newRow("servo 1 in the middle of its travel")
                << SceneFactory([] { return oneTimeline({SceneBuilder::servo(1, -90, 90, {0})}); })
                << true << std::vector<Event>{{0, 20, 0x11}, {0, 4, 0x97}} << 0;
        // The two ends are 1499, which is 0x05DB, and 7507, which is 0x1D53.
        QTest::newRow("servo ends of travel") << SceneFactory([] {
            return oneTimeline({SceneBuilder::servo(0, 0, 180, {0, 180})});
        }) << true << std::vector<Event>{{0, 19, 0x05}, {0, 3, 0xDB}, {1, 19, 0x1D}, {1, 3, 0x53}}
                                              << 0;
        // 400 and 91 both end at the longest pulse and -400 at the shortest; even one degree too
        // many must not lengthen the pulse.
        QTest::newRow("servo beyond its travel is clamped") << SceneFactory([] {
            return oneTimeline({SceneBuilder::servo(2, -90, 90, {400, -400, 91})});
        }) << true
                                                            << std::vector<Event>{{0, 21, 0x1D},
                                                                                  {0, 5, 0x53},
                                                                                  {1, 21, 0x05},
                                                                                  {1, 5, 0xDB},
                                                                                  {2, 21, 0x1D},
                                                                                  {2, 5, 0x53}}
                                                            << 0;
        // With equal ends the share of the travel would be zero divided by zero, so a fixed pulse
        // of 1499 is expected instead.
        QTest::newRow("servo without travel gets the shortest pulse")
                << SceneFactory([] { return oneTimeline({SceneBuilder::servo(0, 10, 10, {10})}); })
                << true << std::vector<Event>{{0, 19, 0x05}, {0, 3, 0xDB}} << 0;
        // b.wav becomes file 1 because a.wav, used by the second timeline, sorts before it. Code 7
        // starts the file and code 8 ends it. The end at slice 200 is stored although the timeline
        // is just 200 slices long. The volume 7 stands in both bytes of the volume word: 7 + 1792
        // = 1799.
        QTest::newRow("audio of file 1 from slice 20 to 200") << SceneFactory([] {
            auto *scene = oneTimeline({SceneBuilder::audio(audioFile("b.wav"), 20, 200, 7)});
            scene->timelines.push_back(
                    SceneBuilder::timeline(1000,
                                           {SceneBuilder::audio(audioFile("a.wav"), 0, 5, 1)}));
            return scene;
        }) << false << std::vector<Event>{{20, 7, 1}, {200, 8, 1}}
                                                              << 7 + 256 * 7;
        // The path leads nowhere on purpose: a deployment for playback must succeed without the
        // file, and it stores neither events nor a volume.
        QTest::newRow("audio is left out for playback") << SceneFactory([] {
            return oneTimeline({SceneBuilder::audio("/no/such/file.wav", 20, 200, 7)});
        }) << true << std::vector<Event>{} << 0;
        // Relay and digital stand first in the scene, but their events come after those of servo
        // and audio. A state byte is shared by several outputs, so it is written once for the
        // slice, digital before relay. The volume 255 fills both bytes of the word.
        QTest::newRow("changes of one slice in output order, states last")
                << SceneFactory([] {
                       return oneTimeline({SceneBuilder::relay(0, {1}),
                                           SceneBuilder::digital(1, {1}),
                                           SceneBuilder::servo(0, -90, 90, {-90}),
                                           SceneBuilder::audio(audioFile("c.wav"), 0, 3, 255)});
                   })
                << false
                << std::vector<Event>{{0, 19, 0x05},
                                      {0, 3, 0xDB},
                                      {0, 7, 0},
                                      {0, 1, 0x02},
                                      {0, 2, 0x01},
                                      {3, 8, 0}}
                << 0xFFFF;
        // Nothing but the end record is stored; events() checks that the timeline is terminated.
        QTest::newRow("a timeline without outputs") << SceneFactory([] { return oneTimeline({}); })
                                                    << false << std::vector<Event>{} << 0;
    }

    void events()
    {
        QFETCH(SceneFactory, factory);
        QFETCH(bool, forPlayback);
        QFETCH(std::vector<Event>, events);
        QFETCH(int, volumeWord);

        QuillonFixture fixture;
        // Takes over the scene that the factory allocated, so it is also freed when a check
        // returns early.
        std::unique_ptr<Scene> scene(factory());
        RecordingProgress progress;
        // Audio is not sent here, yet events still name files by index, so the expected events do
        // not depend on an upload.
        const StoredScene stored = deployAndDecode(fixture, *scene, false, forPlayback, progress);
        QVERIFY(Emulator::instance().memory().protocolErrors.empty());
        // Nothing that the decoder needed was absent from the stored memory.
        QVERIFY(stored.missing.empty());
        QCOMPARE(stored.timelineCount, int(scene->timelines.size()));
        QVERIFY(stored.timelines[0].terminated);
        QCOMPARE(stored.timelines[0].eventOffset, 0u);
        QVERIFY(stored.timelines[0].events == events);
        QCOMPARE(int(stored.timelines[0].volumeWord), volumeWord);
        QCOMPARE(int(stored.timelines[0].lengthSlices), 200);
    }

    void unrepresentableOutputsAreLoggedAndLeftOut()
    {
        QuillonFixture fixture;
        // Three outputs have an index the controller lacks, and the last one is valid. Digital 8
        // starts with 1, so it would be noticed if it slipped into the shared state byte; what
        // remains is output 5, whose bit is 0x20.
        std::unique_ptr<Scene> scene(oneTimeline({SceneBuilder::digital(8, {1, 0}),
                                                  SceneBuilder::relay(9, {1}),
                                                  SceneBuilder::servo(3, 0, 10, {5}),
                                                  SceneBuilder::digital(5, {0, 1})}));
        // Has to be announced before the deployment. QtTest also fails the test if an announced
        // message does not appear, so these lines check the wording as well. The messages count
        // from 1: index 8 is called output 9.
        QTest::ignoreMessage(QtWarningMsg,
                             "Timeline 1: digital output 9 does not exist on the Halvorn; it gets "
                             "no events");
        QTest::ignoreMessage(
                QtWarningMsg,
                "Timeline 1: relay 10 does not exist on the Halvorn; it gets no events");
        QTest::ignoreMessage(
                QtWarningMsg,
                "Timeline 1: servo 4 does not exist on the Halvorn; it gets no events");
        RecordingProgress progress;
        const StoredScene stored = deployAndDecode(fixture, *scene, false, true, progress);
        QVERIFY(stored.timelines[0].events == (std::vector<Event>{{0, 1, 0x00}, {1, 1, 0x20}}));
    }

    void timelineTable()
    {
        QuillonFixture fixture;
        Scene scene;
        scene.timelines.push_back(
                SceneBuilder::timeline(1234, {SceneBuilder::digital(0, {1, 0, 1})}));
        scene.timelines.push_back(
                SceneBuilder::timeline(60000,
                                       {SceneBuilder::audio(audioFile("t.wav"), 2, 4, 100)}));
        scene.timelines.push_back(SceneBuilder::timeline(49, {}));
        RecordingProgress progress;
        const StoredScene stored = deployAndDecode(fixture, scene, false, false, progress);
        QCOMPARE(stored.timelineCount, 3);
        QCOMPARE(stored.timelines[0].eventOffset, 0u);
        // 1234 / 50 is 24.68, and the started slice is dropped.
        QCOMPARE(int(stored.timelines[0].lengthSlices), 24);
        // The first timeline stores three events and an end record, four records of 4 bytes, so
        // the second begins at 16. Offsets are in bytes.
        QCOMPARE(stored.timelines[1].eventOffset, 16u);
        QCOMPARE(int(stored.timelines[1].lengthSlices), 1200);
        // The volume 100 in both bytes of the word: 25700.
        QCOMPARE(int(stored.timelines[1].volumeWord), 100 + 256 * 100);
        // Two audio events and the end record take 12 bytes: 16 + 12 = 28.
        QCOMPARE(stored.timelines[2].eventOffset, 28u);
        // 49 ms do not fill one slice. The timeline still gets its entry in the table and its own
        // end record.
        QCOMPARE(int(stored.timelines[2].lengthSlices), 0);
        QVERIFY(stored.timelines[2].terminated);
        QVERIFY(stored.timelines[2].events.empty());
    }

    void audioFileTable()
    {
        QuillonFixture fixture;
        // The digits at the start of the names fix the sorted order. The timelines use the files
        // in another order, and the first one twice, so the test can tell sorting from order of
        // use and sees that a repeated file is stored once.
        const std::string first = audioFile("1-first.wav", 1000);
        const std::string second = audioFile("2-second.wav", 64);
        const std::string third = audioFile("3-third.wav", 10);
        Scene scene;
        scene.timelines.push_back(
                SceneBuilder::timeline(1000, {SceneBuilder::audio(third, 0, 1, 5)}));
        scene.timelines.push_back(
                SceneBuilder::timeline(1000, {SceneBuilder::audio(first, 0, 1, 5)}));
        scene.timelines.push_back(
                SceneBuilder::timeline(1000, {SceneBuilder::audio(second, 0, 1, 5)}));
        scene.timelines.push_back(
                SceneBuilder::timeline(1000, {SceneBuilder::audio(first, 3, 9, 5)}));
        RecordingProgress progress;
        const StoredScene stored = deployAndDecode(fixture, scene, true, false, progress);
        QVERIFY(stored.missing.empty());
        QCOMPARE(stored.fileCount, 3);
        QCOMPARE(stored.audioTable.size(), size_t(3));
        // Start and end of each file. The first holds 1000 bytes but ends at 1024, where the next
        // one starts; the second takes exactly 64 bytes up to 1088. The last end is not rounded
        // up: 1088 + 10 = 1098.
        const uint32_t expected[3][2] = {{0, 1024}, {1024, 1088}, {1088, 1098}};
        for (int j = 0; j < 3; ++j) {
            QCOMPARE(stored.audioTable[j].start, expected[j][0]);
            QCOMPARE(stored.audioTable[j].end, expected[j][1]);
        }
        const Halvorn::ControllerMemory memory = Emulator::instance().memory();
        QCOMPARE(memory.audioFiles.size(), size_t(3));
        // The contents are compared with the files on disk, since a table with the right numbers
        // could still describe the wrong data.
        QVERIFY(memory.audioFiles[0] == QuillonFixture::readFile(first));
        QVERIFY(memory.audioFiles[1] == QuillonFixture::readFile(second));
        QVERIFY(memory.audioFiles[2] == QuillonFixture::readFile(third));
        // Timeline 0 plays the file that sorts last, so its events carry index 2, while timeline 3
        // shares index 0 with timeline 1.
        QVERIFY(stored.timelines[0].events == (std::vector<Event>{{0, 7, 2}, {1, 8, 2}}));
        QVERIFY(stored.timelines[3].events == (std::vector<Event>{{3, 7, 0}, {9, 8, 0}}));
    }

    void audioTableIsSkippedWithoutAudio()
    {
        QuillonFixture fixture;
        Scene scene;
        scene.timelines.push_back(
                SceneBuilder::timeline(1000, {SceneBuilder::audio(audioFile("n.wav"), 0, 1, 5)}));
        RecordingProgress progress;
        const StoredScene stored = deployAndDecode(fixture, scene, false, false, progress);
        // The file is still counted in the header although neither its contents nor its table
        // entry is sent.
        QCOMPARE(stored.fileCount, 1);
        QVERIFY(stored.audioTable.empty());
        QVERIFY(QuillonFixture::reportsOfKind(2).empty());
        // The transition table still starts behind the room of the file table.
        QCOMPARE(Emulator::instance().memory().cells.count(6), size_t(1));
        QCOMPARE(Emulator::instance().memory().cells.count(4), size_t(0));
    }

    void transitionTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("destinations");
        QTest::addColumn<int>("code");
        QTest::addColumn<uint32_t>("data");
        // The code depends on the type and on whether there is one destination or a choice: 1 and
        // 4 for running to the end, 3 and 9 for a trigger.
        QTest::newRow("run to end, one destination") << int(RUNTOEND) << QList<int>{1} << 1 << 0u;
        QTest::newRow("run to end, a choice") << int(RUNTOEND) << QList<int>{0, 1} << 4 << 0u;
        // Only a trigger carries data: the number given to the transition, 0x0102, in the upper
        // half and 4 in the lower half.
        QTest::newRow("on trigger, one destination")
                << int(ONTRIGGER) << QList<int>{0} << 3 << 0x01020004u;
        QTest::newRow("on trigger, a choice")
                << int(ONTRIGGER) << QList<int>{1, 0} << 9 << 0x01020004u;
        // The code and the data of this row are not compared, since there is no entry to hold
        // them.
        QTest::newRow("no destination writes no entry")
                << int(ONTRIGGER) << QList<int>{} << 0 << 0u;
    }

    void transitionTable()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, destinations);
        QFETCH(int, code);
        QFETCH(uint32_t, data);
        QuillonFixture fixture;
        Scene scene;
        scene.timelines.push_back(SceneBuilder::timeline(
                1000,
                {},
                SceneBuilder::transition(TransitionType(type),
                                         std::vector<int>(destinations.begin(), destinations.end()),
                                         0x0102)));
        // A second timeline is there so that destination 1 exists.
        scene.timelines.push_back(SceneBuilder::timeline(1000, {}));
        RecordingProgress progress;
        const StoredScene stored = deployAndDecode(fixture, scene, false, false, progress);
        // The table opens with a start entry of code 5, so a timeline without destinations still
        // leaves one entry.
        QCOMPARE(stored.entryCount, 1 + destinations.size());
        QCOMPARE(int(stored.transitions[0].code), 5);
        for (int i = 0; i < destinations.size(); ++i) {
            // One further on than the destination, to pass over the start entry.
            const Halvorn::StoredTransition &entry = stored.transitions[size_t(i) + 1];
            QCOMPARE(int(entry.code), code);
            QCOMPARE(int(entry.source), 0);
            QCOMPARE(int(entry.destination), destinations[i]);
            QCOMPARE(entry.data, data);
        }
    }

    void twoTimelineScene()
    {
        QuillonFixture fixture;
        Scene scene;
        scene.timelines.push_back(
                SceneBuilder::timeline(1000, {}, SceneBuilder::transition(RUNTOEND, {1})));
        scene.timelines.push_back(
                SceneBuilder::timeline(1000, {}, SceneBuilder::transition(ONTRIGGER, {0, 1}, 24)));
        RecordingProgress progress;
        const StoredScene stored = deployAndDecode(fixture, scene, false, false, progress);
        // Each row gives code, source, destination and data. The second timeline has a choice of
        // two and so fills two entries; its trigger value 24 is 0x18, which gives 0x00180004.
        const uint32_t expected[4][4] = {{5, 0, 0, 0},
                                         {1, 0, 1, 0},
                                         {9, 1, 0, 0x00180004},
                                         {9, 1, 1, 0x00180004}};
        QCOMPARE(stored.transitions.size(), size_t(4));
        for (int e = 0; e < 4; ++e) {
            QCOMPARE(uint32_t(stored.transitions[e].code), expected[e][0]);
            QCOMPARE(uint32_t(stored.transitions[e].source), expected[e][1]);
            QCOMPARE(uint32_t(stored.transitions[e].destination), expected[e][2]);
            QCOMPARE(stored.transitions[e].data, expected[e][3]);
        }
        // The header is the last cell written: 02 F 04 00.
        const Halvorn::CellWrite header = Emulator::instance().memory().cellWrites.back();
        QCOMPARE(int(header.cell), 0);
        // Two timelines, no file and four entries: the start entry, one from the first timeline
        // and two from the second.
        QCOMPARE(header.value, 0x02000400u);
    }

    void emptyScene()
    {
        QuillonFixture fixture;
        Scene scene;
        RecordingProgress progress;
        const StoredScene stored = deployAndDecode(fixture, scene, false, false, progress);
        // Even a scene without timelines is written as a complete one, with a header and the start
        // entry.
        QVERIFY(stored.headerWritten);
        QCOMPARE(stored.timelineCount, 0);
        QCOMPARE(stored.entryCount, 1);
        // With no timelines and no files in between, the transition table begins right behind the
        // header, at cell 1.
        QCOMPARE(Emulator::instance().memory().cells.at(1), 5u);
        QVERIFY(QuillonFixture::reportsOfKind(3).empty());
        // The sum of stepCount() with no timelines, audio or destinations: three single steps,
        // eight for clearing, and one each for the two closing terms, 13 in all.
        QCOMPARE(progress.maximums, std::vector<int>{1 + 1 + 1 + 8 + 1 + 1});
    }

    void commands_data()
    {
        QTest::addColumn<bool>("sendAudio");
        QTest::addColumn<bool>("forPlayback");
        QTest::addColumn<QList<int>>("codes");
        // The third command depends on the audio: 1 if it is sent, 4 if not. Codes 10 and 14 close
        // a deployment and are left out for playback.
        QTest::newRow("deployment without audio") << false << false << QList<int>{2, 12, 4, 10, 14};
        QTest::newRow("deployment with audio") << true << false << QList<int>{2, 12, 1, 10, 14};
        QTest::newRow("for playback") << false << true << QList<int>{2, 12, 4};
    }

    void commands()
    {
        QFETCH(bool, sendAudio);
        QFETCH(bool, forPlayback);
        QFETCH(QList<int>, codes);
        QuillonFixture fixture;
        std::unique_ptr<Scene> scene(oneTimeline({SceneBuilder::digital(0, {1})}));
        RecordingProgress progress;
        QCOMPARE(fixture.deploy(*scene, sendAudio, forPlayback, progress), PLUGIN_OK);
        QList<int> sent;
        // Collects commands alone, without the cell and event reports in between. Their place
        // among the other reports is checked further down.
        for (const Halvorn::Command &command : Emulator::instance().memory().commands)
            sent << command.code;
        QCOMPARE(sent, codes);
        const std::vector<Halvorn::Report> reports = Emulator::instance().reports();
        // The first three reports must be commands: nothing is written to the memory before them.
        QCOMPARE(int(reports[0].bytes[2]), 2);
        QCOMPARE(int(reports[1].bytes[2]), 12);
        QCOMPARE(int(reports[2].bytes[1]), 4);
        if (!forPlayback) {
            // The two closing commands come after the last data, as the final two reports.
            QCOMPARE(int(reports[reports.size() - 2].bytes[2]), 10);
            QCOMPARE(int(reports.back().bytes[2]), 14);
        } else {
            // For playback the last report writes a cell, so no command follows the data.
            QCOMPARE(int(reports.back().bytes[1]), 1);
        }
    }

    void stepCount_data()
    {
        QTest::addColumn<bool>("sendAudio");
        QTest::addColumn<bool>("forPlayback");
        QTest::addColumn<int>("timelines");
        QTest::addColumn<int>("destinations");
        QTest::addColumn<QList<int>>("audioSizes");
        // Works out to 1 + 1 + 1 + 8 + 4 + 1 + 0 + 0 + 1 = 17, which the test also checks as a
        // plain number to guard the formula itself.
        QTest::newRow("playback, two timelines") << false << true << 2 << 0 << QList<int>{};
        QTest::newRow("without audio") << false << false << 3 << 4 << QList<int>{500};
        QTest::newRow("with audio") << true << false << 2 << 1 << QList<int>{1000, 300};
        QTest::newRow("with audio of many reports")
                << true << false << 4 << 6 << QList<int>{20000, 5, 777};
        // The audio flag alone sets the 50 clearing steps, even for playback, where no audio
        // report is sent.
        QTest::newRow("audio asked for playback") << true << true << 1 << 0 << QList<int>{64};
    }

    void stepCount()
    {
        QFETCH(bool, sendAudio);
        QFETCH(bool, forPlayback);
        QFETCH(int, timelines);
        QFETCH(int, destinations);
        QFETCH(QList<int>, audioSizes);

        QuillonFixture fixture;
        Scene scene;
        for (int k = 0; k < timelines; ++k) {
            // The remainder keeps the index within the six digital outputs, however many timelines
            // a row asks for.
            std::vector<Output *> outputs{SceneBuilder::digital(k % 6, {0, 1, 0, 1})};
            if (k < audioSizes.size())
                outputs.push_back(SceneBuilder::audio(audioFile("s" + std::to_string(k) + ".wav",
                                                                audioSizes[k]),
                                                      1,
                                                      3,
                                                      20));
            std::vector<int> targets;
            // The first timeline gets the destinations of the row and the others get none, so the
            // term for destinations counts them once. The remainder lets a row ask for more
            // destinations than there are timelines.
            if (k == 0)
                for (int d = 0; d < destinations; ++d)
                    targets.push_back(d % timelines);
            scene.timelines.push_back(
                    SceneBuilder::timeline(200,
                                           outputs,
                                           SceneBuilder::transition(ONTRIGGER, targets)));
        }
        RecordingProgress progress;
        QCOMPARE(fixture.deploy(scene, sendAudio, forPlayback, progress), PLUGIN_OK);

        // Taken from the reports that really arrived, so the announced number of steps is measured
        // against the actual transfer.
        const int audioReports = int(QuillonFixture::reportsOfKind(2).size());
        // Clearing takes 50 steps with audio and 8 without, a timeline takes two, a destination
        // one. Audio advances one step for four reports, and the rest of the division is dropped:
        // 26 reports for files of 1000 and 300 bytes give 6 steps and a total of 66.
        const int expected = 1 + 1 + 1 + (sendAudio ? 50 : 8) + 2 * timelines + 1 + audioReports / 4
                             + destinations + 1;
        if (QByteArray(QTest::currentDataTag()) == "playback, two timelines")
            QCOMPARE(expected, 17);
        // The maximum is announced a single time and the increments reach it exactly. A change to
        // the steps of a deployment has to change the announced sum as well, or the bar stops
        // short or runs over.
        QCOMPARE(progress.maximums, std::vector<int>{expected});
        QCOMPARE(progress.increments, expected);
        QCOMPARE(progress.value, expected);
        QCOMPARE(progress.finishes, 1);
        QCOMPARE(progress.resets, 1);
        if (forPlayback)
            QCOMPARE(audioReports, 0);
    }

    void progressTexts_data()
    {
        QTest::addColumn<bool>("sendAudio");
        QTest::addColumn<bool>("forPlayback");
        QTest::addColumn<QStringList>("log");
        // The log lines start with the name of the progress call. Single increments do not appear
        // in them; stepCount() checks those by number.
        const QString reset = "reset";
        const QString calculating = "text Calculating deployment time";
        const QString timelines = "text Deploying timelines";
        const QString audioSize = "text Calculating audio size";
        const QString clearing = "text Clearing controller memory. This may take a while";
        const QString audio = "text Deploying audio files. This may take a while";
        const QString transitions = "text Deploying transitions";
        // 1000 bytes of audio go out in 19 reports, which count as 4 steps: 3 + 50 + 2 + 1 + 4 + 1
        // = 61.
        QTest::newRow("with audio") << true << false
                                    << QStringList{reset,
                                                   calculating,
                                                   "maximum 61",
                                                   audioSize,
                                                   clearing,
                                                   timelines,
                                                   audio,
                                                   transitions,
                                                   "finish"};
        // The audio size is worked out even if no audio is sent; only the step that deploys the
        // files is absent.
        QTest::newRow("without audio") << false << false
                                       << QStringList{reset,
                                                      calculating,
                                                      "maximum 15",
                                                      audioSize,
                                                      clearing,
                                                      timelines,
                                                      transitions,
                                                      "finish"};
        // Playback leaves out both audio texts, while the number of steps is the same as without
        // audio: 3 + 8 + 2 + 1 + 1 = 15.
        QTest::newRow("for playback") << false << true
                                      << QStringList{reset,
                                                     calculating,
                                                     "maximum 15",
                                                     clearing,
                                                     timelines,
                                                     transitions,
                                                     "finish"};
    }

    void progressTexts()
    {
        QFETCH(bool, sendAudio);
        QFETCH(bool, forPlayback);
        QFETCH(QStringList, log);
        QuillonFixture fixture;
        std::unique_ptr<Scene> scene(
                oneTimeline({SceneBuilder::audio(audioFile("p.wav", 1000), 0, 1, 9)}));
        RecordingProgress progress;
        QCOMPARE(fixture.deploy(*scene, sendAudio, forPlayback, progress), PLUGIN_OK);
        QStringList got;
        for (const std::string &line : progress.log)
            got << QString::fromStdString(line);
        QCOMPARE(got, log);
    }

    void storedSceneReplaysTheRows()
    {
        // Rows of every connector changing at random; replaying the stored events slice by
        // slice must give back every row that was sent.
        std::mt19937 random(20240607);
        QuillonFixture fixture;
        Scene scene;
        const int slices = 400;
        // Declared outside the loop, and cleared for each timeline, so that the rows of the last
        // one are still there for the replay.
        std::vector<std::vector<int>> digitalRows(6), relayRows(2), servoRows(3);
        for (int k = 0; k < 3; ++k) {
            std::vector<Output *> outputs;
            for (int i = 0; i < 6; ++i) {
                digitalRows[i].clear();
                // One slice in five on average flips the value and the others repeat it, with 0
                // assumed before the first slice. This gives runs of equal values, for which no
                // event should be needed.
                for (int t = 0; t < slices; ++t)
                    digitalRows[i].push_back(random() % 5 == 0 ? 1 - (t ? digitalRows[i][t - 1] : 0)
                                                               : (t ? digitalRows[i][t - 1] : 0));
                outputs.push_back(SceneBuilder::digital(i, digitalRows[i]));
            }
            for (int i = 0; i < 2; ++i) {
                relayRows[i].clear();
                // Relay 1 gets 350 values and relay 0 gets 400, so a row shorter than its timeline
                // is covered too.
                for (int t = 0; t < slices - 50 * i; ++t)
                    relayRows[i].push_back(int(random() % 2));
                outputs.push_back(SceneBuilder::relay(i, relayRows[i]));
            }
            for (int i = 0; i < 3; ++i) {
                servoRows[i].clear();
                // Covers the whole travel from -90 to 90. The cast comes before the subtraction
                // because the generator's numbers are unsigned and would wrap below zero.
                for (int t = 0; t < slices; ++t)
                    servoRows[i].push_back(int(random() % 181) - 90);
                outputs.push_back(SceneBuilder::servo(i, -90, 90, servoRows[i]));
            }
            scene.timelines.push_back(SceneBuilder::timeline(slices * 50, outputs));
            RecordingProgress progress;
            // The scene is deployed once, when it holds three timelines. The first two put events
            // in front of the third, so its events are also found at an offset other than 0.
            if (k < 2)
                continue;
            const StoredScene stored = deployAndDecode(fixture, scene, false, true, progress);
            QVERIFY(Emulator::instance().memory().protocolErrors.empty());
            QVERIFY(stored.missing.empty());
            QCOMPARE(stored.timelineCount, 3);
            // The last timeline's rows are still at hand: replay it.
            const std::vector<Event> &events = stored.timelines[2].events;
            int digital = 0, relay = 0;
            // No pulse equals -1, so a servo that gets no event at slice 0 fails the first
            // comparison.
            int pulse[3] = {-1, -1, -1};
            size_t e = 0;
            for (int t = 0; t < slices; ++t) {
                // Applies the changes of slice t before the rows are compared. The position e
                // moves forward only, so this relies on events sorted by slice; one that is out of
                // order stops it.
                for (; e < events.size() && events[e].slice == t; ++e) {
                    const Event &event = events[e];
                    // Code 1 and code 2 replace the whole state byte. A servo event replaces one
                    // half of the pulse and keeps the other: from 0x05DB, the high byte 0x11 gives
                    // 0x11DB, and the low byte 0x97 then gives 0x1197.
                    if (event.code == 1)
                        digital = event.value;
                    else if (event.code == 2)
                        relay = event.value;
                    else if (event.code >= 19 && event.code <= 21)
                        pulse[event.code - 19] = event.value << 8 | (pulse[event.code - 19] & 0xFF);
                    else if (event.code >= 3 && event.code <= 5)
                        pulse[event.code - 3] = (pulse[event.code - 3] & 0xFF00) | event.value;
                }
                // The state must match at every slice, not just where an event lies, so a change
                // that was not stored is found too.
                for (int i = 0; i < 6; ++i)
                    QCOMPARE((digital >> i) & 1, digitalRows[i][t]);
                for (int i = 0; i < 2; ++i) {
                    // Behind the end of the shorter row there is no value to compare with.
                    if (t < int(relayRows[i].size()))
                        QCOMPARE((relay >> i) & 1, relayRows[i][t]);
                }
                for (int i = 0; i < 3; ++i)
                    QCOMPARE(pulse[i], int(expectedPulse(servoRows[i][t], -90, 90)));
            }
            // Events left over would mean a slice out of order or beyond the end of the timeline.
            QCOMPARE(e, events.size());
        }
    }

private:
    // Removed with its files when the test object goes; audioDir keeps a copy of its path.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSceneDeployment)
#include "tst_scenedeployment.moc"
