/*
 * Compares the raw 65-byte reports that the plug-in writes with bytes worked out by hand. Byte 1
 * tells the kind of report: 1 writes a memory cell, 2 carries audio, 3 carries events and 4 is a
 * command. Playback calls are checked directly; for the other kinds a small scene is deployed
 * through the fixture, and the reports are then fetched from the emulator by kind. The emulator
 * also keeps a list of protocol errors, which has to stay empty, and the wait recorder shows how
 * the pauses are divided.
 */
#include "quillonfixture.h"
#include "scenebuilder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace VxOutputPluginInterface;
using Halvorn::Emulator;
using Halvorn::ReportBytes;

namespace {

// Copies the report into the type that report() builds, so that both can be compared as a whole,
// padding included.
QByteArray bytes(const ReportBytes &report)
{
    return QByteArray(reinterpret_cast<const char *>(report.data()), int(report.size()));
}

// The expected report: the given leading bytes, then zeros up to 65.
QByteArray report(const QByteArray &leading)
{
    // leading must not be longer than 65 bytes, or the padding length would be negative.
    return leading + QByteArray(65 - leading.size(), '\0');
}

// Builds the report that writes one cell: the cell number in two bytes, the length 4, then the
// value in four bytes, high byte first. cellReport(258, 9) starts with 00 01 01 02 04 00 00 00 09.
// The length stays 4 for small values too.
QByteArray cellReport(int cell, uint32_t value)
{
    const char leading[] = {0,
                            1,
                            char(cell >> 8),
                            char(cell),
                            4,
                            char(value >> 24),
                            char(value >> 16),
                            char(value >> 8),
                            char(value)};
    // The size is passed because the bytes contain zeros, at which a plain C string would end.
    return report(QByteArray(leading, sizeof(leading)));
}

// The accepted cell report for one cell number, or an empty array.
QByteArray reportForCell(int cell)
{
    for (const ReportBytes &r : QuillonFixture::reportsOfKind(1)) {
        // Joins the two bytes of the cell number, high byte first: 1 and 2 give 258.
        if ((r[2] << 8 | r[3]) == cell)
            return bytes(r);
    }
    return QByteArray();
}

// Lists byte 2 of the reports of one kind in the order they were written. For audio and event
// reports that byte is the number of payload bytes, so the list shows how a stream was cut up.
QList<int> countsOfKind(int kind)
{
    QList<int> counts;
    for (const ReportBytes &r : QuillonFixture::reportsOfKind(kind))
        counts << r[2];
    return counts;
}

} // namespace

class TestQuillonProtocol : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::string error;
        QVERIFY2(QuillonFixture::load(&error), error.c_str());
        QVERIFY(m_dir.isValid());
    }

    void playbackCommands_data()
    {
        // The number in this column picks the case in the switch of playbackCommands().
        QTest::addColumn<int>("call");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("playTimeline(3)") << 0 << report(QByteArray::fromHex("00040503"));
        QTest::newRow("pause") << 1 << report(QByteArray::fromHex("00040600"));
        QTest::newRow("resume") << 2 << report(QByteArray::fromHex("00040700"));
        QTest::newRow("stop") << 3 << report(QByteArray::fromHex("00040800"));
        // 259 is 0x103, and the timeline number has one byte in the report, so 3 is sent.
        QTest::newRow("playTimeline(259) keeps the low byte")
                << 4 << report(QByteArray::fromHex("00040503"));
    }

    void playbackCommands()
    {
        QFETCH(int, call);
        QFETCH(QByteArray, expected);
        QuillonFixture fixture;
        Controller *controller = fixture.controller();
        // Starts with an error, so a row whose number has no case fails the check for PLUGIN_OK.
        PluginError result = PLUGIN_TIMEOUT;
        switch (call) {
        case 0:
            result = controller->playTimeline(3);
            break;
        case 1:
            result = controller->pause();
            break;
        case 2:
            result = controller->resume();
            break;
        case 3:
            result = controller->stop();
            break;
        case 4:
            result = controller->playTimeline(259);
            break;
        }
        QCOMPARE(result, PLUGIN_OK);
        const std::vector<Halvorn::Report> reports = Emulator::instance().reports();
        QCOMPARE(reports.size(), size_t(1));
        QCOMPARE(bytes(reports.front().bytes), expected);
        QVERIFY(Emulator::instance().memory().protocolErrors.empty());
    }

    void commandsWithoutDevice()
    {
        QuillonFixture fixture(std::vector<Halvorn::DeviceEntry>{});
        Controller *controller = fixture.controller();
        QCOMPARE(controller->playTimeline(0), PLUGIN_NOT_CONNECTED);
        QCOMPARE(controller->pause(), PLUGIN_NOT_CONNECTED);
        QCOMPARE(controller->resume(), PLUGIN_NOT_CONNECTED);
        QCOMPARE(controller->stop(), PLUGIN_NOT_CONNECTED);
        // These two report success even without a device, unlike the playback commands above.
        QCOMPARE(controller->playScene(), PLUGIN_OK);
        QCOMPARE(controller->sendSimpleConfig("a.wav", "b.wav", 3, nullptr), PLUGIN_OK);
        // Counts attempts, not accepted reports: without a handle no write may even be tried.
        QCOMPARE(Emulator::instance().writeAttempts(), 0);
    }

    void reservedCommandsWriteNothing()
    {
        QuillonFixture fixture;
        RecordingProgress progress;
        QCOMPARE(fixture.controller()->playScene(), PLUGIN_OK);
        QCOMPARE(fixture.controller()->sendSimpleConfig("a.wav", "b.wav", 3, &progress), PLUGIN_OK);
        QCOMPARE(Emulator::instance().writeAttempts(), 0);
        // The progress object is not touched either, so a caller sees no text and no maximum from
        // this call.
        QVERIFY(progress.log.empty());
    }

    void cellReports_data()
    {
        QTest::addColumn<uint32_t>("length");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QByteArray>("expected");
        // Lengths are given in milliseconds and stored in slices of 50 ms, hence the factor 50.
        // Cell 2 is the length of the first timeline.
        QTest::newRow("length 0xBEEF, size 2")
                << uint32_t(0xBEEF * 50) << 2 << cellReport(2, 0xBEEF);
        // The extra 49 ms do not fill a slice and are dropped, so 3276799 ms still give 65535, the
        // most that fits in 16 bits.
        QTest::newRow("the longest length, 65535 slices")
                << uint32_t(0xFFFF * 50 + 49) << 2 << cellReport(2, 0xFFFF);
        QTest::newRow("event offset, size 4") << uint32_t(1000) << 1 << cellReport(1, 0);
        QTest::newRow("volume word, size 2") << uint32_t(1000) << 3 << cellReport(3, 0);
        QTest::newRow("TABLE_START command, size 1") << uint32_t(1000) << 4 << cellReport(4, 5);
        // One timeline, no audio file, one transition entry: 01 00 01 00.
        QTest::newRow("scene header, size 4") << uint32_t(1000) << 0 << cellReport(0, 0x01000100);
    }

    void cellReports()
    {
        QFETCH(uint32_t, length);
        QFETCH(int, cell);
        QFETCH(QByteArray, expected);
        QuillonFixture fixture;
        Scene scene;
        scene.timelines.push_back(SceneBuilder::timeline(length, {}));
        RecordingProgress progress;
        QCOMPARE(fixture.deploy(scene, false, true, progress), PLUGIN_OK);
        QCOMPARE(reportForCell(cell), expected);
        QVERIFY(Emulator::instance().memory().protocolErrors.empty());
    }

    void cellNumbersAboveOneByte()
    {
        // Three timelines put the transition table at cell 10; entry 62 starts at cell 258.
        QuillonFixture fixture;
        Scene scene;
        std::vector<int> destinations;
        // 21 destinations in each of three timelines give 63 entries, and the start entry makes
        // 64. That is enough to bring entry 62 into the table and push cell numbers beyond 255.
        for (int d = 0; d < 21; ++d)
            destinations.push_back(d % 3);
        for (int k = 0; k < 3; ++k)
            scene.timelines.push_back(
                    SceneBuilder::timeline(1000,
                                           {},
                                           SceneBuilder::transition(ONTRIGGER, destinations, 2)));
        RecordingProgress progress;
        QCOMPARE(fixture.deploy(scene, false, true, progress), PLUGIN_OK);
        // An entry takes four cells, so entry 62 starts at 10 + 62 * 4 = 258, which needs the high
        // byte of the cell number. Its first cell holds code 9.
        QCOMPARE(reportForCell(258), report(QByteArray::fromHex("000101020400000009")));
        QCOMPARE(reportForCell(10), report(QByteArray::fromHex("0001000a0400000005")));
        QCOMPARE(reportForCell(13), report(QByteArray::fromHex("0001000d0400000000")));
        QCOMPARE(reportForCell(14), report(QByteArray::fromHex("0001000e0400000009")));
        // The last cell of entry 1 holds its data: 2 from the transition in the upper half, 4 in
        // the lower.
        QCOMPARE(reportForCell(17), report(QByteArray::fromHex("000100110400020004")));
    }

    void eventReportsKeepToPages()
    {
        // A row that changes every slice: 75 events and the end record, 76 records.
        std::vector<int> values;
        for (int t = 0; t < 75; ++t)
            values.push_back(t % 2);
        QuillonFixture fixture;
        Scene scene;
        scene.timelines.push_back(SceneBuilder::timeline(3750, {SceneBuilder::digital(0, values)}));
        RecordingProgress progress;
        QCOMPARE(fixture.deploy(scene, false, true, progress), PLUGIN_OK);
        // A report carries at most 60 bytes here, which is 15 whole records of 4 bytes. Four of
        // them reach 240, the fifth is cut to 16 to end at the page boundary 256, and the
        // remaining 48 bring the stream to 304.
        QCOMPARE(countsOfKind(3), (QList<int>{60, 60, 60, 60, 16, 48}));
        const Halvorn::ControllerMemory memory = Emulator::instance().memory();
        QVERIFY(memory.protocolErrors.empty());
        QCOMPARE(memory.eventStream.size(), size_t(76 * 4));
    }

    void audioReportsKeepToPages_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("counts");
        // A report that is filled to its limit does not end the file, so an empty one follows.
        QTest::newRow("62 bytes at stream position 0") << QList<int>{62} << QList<int>{62, 0};
        // The second file goes on where the first stopped, at 250. Only 6 bytes are left up to
        // 256, then 62 and 32 complete its 100 bytes.
        QTest::newRow("at stream position 250 the next report carries 6 bytes")
                << QList<int>{250, 100} << QList<int>{62, 62, 62, 62, 2, 6, 62, 32};
        QTest::newRow("an empty file sends one empty report") << QList<int>{0} << QList<int>{0};
        // 8 bytes are all that fits before the boundary, so this last report counts as full and an
        // empty one has to follow.
        QTest::newRow("a file ending on a page boundary")
                << QList<int>{256} << QList<int>{62, 62, 62, 62, 8, 0};
    }

    void audioReportsKeepToPages()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, counts);
        QuillonFixture fixture;
        Scene scene;
        std::vector<std::string> paths;
        for (int i = 0; i < sizes.size(); ++i) {
            // Files are stored in the order of their paths, not of their use. The number in the
            // name keeps both orders the same, so that audioFiles[i] belongs to paths[i].
            const std::string name = "page" + std::to_string(i) + ".wav";
            paths.push_back(QuillonFixture::makeFile(m_dir.path().toStdString(), name, sizes[i]));
            scene.timelines.push_back(
                    SceneBuilder::timeline(1000, {SceneBuilder::audio(paths.back(), 0, 10, 50)}));
        }
        RecordingProgress progress;
        QCOMPARE(fixture.deploy(scene, true, false, progress), PLUGIN_OK);
        QCOMPARE(countsOfKind(2), counts);
        const Halvorn::ControllerMemory memory = Emulator::instance().memory();
        QVERIFY(memory.protocolErrors.empty());
        QCOMPARE(memory.audioFiles.size(), paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            QVERIFY(memory.audioFiles[i] == QuillonFixture::readFile(paths[i]));
    }

    void waitsAreChunksOfOneSecond_data()
    {
        QTest::addColumn<bool>("sendAudio");
        QTest::addColumn<int>("clearingSeconds");
        QTest::addColumn<int>("cells");
        // The cells are three for the timeline, four for the start entry and one header; the next
        // row adds two for the file table.
        QTest::newRow("without audio") << false << 8 << 3 + 4 + 1;
        QTest::newRow("with audio") << true << 50 << 3 + 2 + 4 + 1;
    }

    void waitsAreChunksOfOneSecond()
    {
        QFETCH(bool, sendAudio);
        QFETCH(int, clearingSeconds);
        QFETCH(int, cells);
        QuillonFixture fixture;
        const std::string path = QuillonFixture::makeFile(m_dir.path().toStdString(), "w.wav", 10);
        Scene scene;
        scene.timelines.push_back(
                SceneBuilder::timeline(1000, {SceneBuilder::audio(path, 0, 5, 9)}));
        RecordingProgress progress;
        QCOMPARE(fixture.deploy(scene, sendAudio, false, progress), PLUGIN_OK);
        const std::vector<int> waits = Halvorn::WaitRecorder::instance().waits();
        // One wait comes first, then one for each second of clearing and one for each cell: 1 + 8
        // + 8 = 17 without audio, 1 + 50 + 10 = 61 with it. Audio and event reports add no wait,
        // and a long pause is not made in one piece.
        QCOMPARE(waits, std::vector<int>(size_t(1 + clearingSeconds + cells), 1000));
        QCOMPARE(int(Emulator::instance().memory().cellWrites.size()), cells);
    }

private:
    // Holds the audio files that the tests write; the directory is removed together with this
    // object.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestQuillonProtocol)
#include "tst_quillonprotocol.moc"
