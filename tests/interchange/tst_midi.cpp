// MIDI songs onto a timeline and the timeline back out as one, with files made here.
#include "csvfixture.h"
#include "interchange/midifile.h"
#include "interchange/midimapping.h"
#include "interchange/timelineexchange.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <QtTest>

namespace {

// Puts the four type bytes and a big-endian 32-bit length in front of the body. The length is
// taken from the body itself, so a damaged chunk has to be made by cutting the result afterwards,
// as the "track cut short" row does with left(10).
QByteArray chunk(const char *type, const QByteArray &body)
{
    QByteArray out(type, 4);
    const int n = body.size();
    // High byte first, as MIDI files store their numbers; char() keeps the low eight bits of each
    // shift. The 19-byte tempo body below gets the length bytes 0, 0, 0, 19.
    out += char(n >> 24);
    out += char(n >> 16);
    out += char(n >> 8);
    out += char(n);
    return out + body;
}

// Takes ints so that bytes above 127 can be listed in hex without narrowing errors; each is then
// cut to one char.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out += char(b);
    return out;
}

// The body is three 16-bit numbers, high byte first: a division of 480 becomes 1, 224 and 257
// tracks become 1, 1. The high byte of the format is fixed at 0, so formats up to 255 can be
// written.
QByteArray header(int format, int tracks, int division)
{
    return chunk("MThd",
                 bytes({0, format, tracks >> 8, tracks & 0xFF, division >> 8, division & 0xFF}));
}

// 480 ticks a quarter; 120 BPM, then 240 BPM from tick 960 (1000 ms). Channel 0 key 60 sounds
// 0..500 ms and 1500..1750 ms (its off a note-on of velocity 0 under running status), channel 1
// key 62 1000..1250 ms at velocity 127; controller 7 of channel 1 is 0 from the start, 127
// from 1500 ms.
QByteArray song()
{
    // Times are deltas in seven-bit groups, with the top bit set on all bytes but the last: 0x87
    // 0x40 is 7 * 128 + 64 = 960 ticks. The tempo is three bytes of microseconds a quarter, so
    // 0x07A120 is 500000.
    const QByteArray tempo = bytes({0x00,
                                    0xFF,
                                    0x51,
                                    3,
                                    0x07,
                                    0xA1,
                                    0x20, // 500000 us
                                    0x87,
                                    0x40,
                                    0xFF,
                                    0x51,
                                    3,
                                    0x03,
                                    0xD0,
                                    0x90, // 960: 250000
                                    0x00,
                                    0xFF,
                                    0x2F,
                                    0});
    // Each 0x83 0x60 is a delta of 3 * 128 + 96 = 480 ticks, and the numbers at the line ends are
    // the running totals. Up to tick 960 such a step lasts 500 ms, after it 250 ms, so ticks 1440,
    // 1920 and 2400 fall on 1250, 1500 and 1750 ms.
    const QByteArray notes = bytes(
            {0x00, 0x90, 60,   100, 0x00, 0xB1, 7,  0, 0x83, 0x60, 0x80, 60, 0, // 480
             0x83, 0x60, 0x91, 62,  127,                                        // 960
             0x83, 0x60, 0x81, 62,  0,                                          // 1440
             0x83, 0x60, 0xB1, 7,   127,                                        // 1920
             0x00, 0x90, 60,   90,  0x83, 0x60, 60, 0, // 2400, under running status
             0x00, 0xFF, 0x2F, 0});
    // Format 1 plays its tracks together, so the tempo changes of the first track must also time
    // the notes of the second.
    return header(1, 2, 480) + chunk("MTrk", tempo) + chunk("MTrk", notes);
}

// Builds an expected row: rest everywhere, value in the runs. A run includes its start but not its
// end, and is clipped to count. With 50 ms slices a note from 1500 to 1750 ms is the run {30, 35}.
QVector<qint16> cells(int count,
                      std::initializer_list<std::pair<int, int>> runs,
                      int value,
                      int rest = 0)
{
    QVector<qint16> row(count, qint16(rest));
    for (const auto &[from, to] : runs)
        for (int i = from; i < to && i < count; ++i)
            row[i] = qint16(value);
    return row;
}

} // namespace

class TestMidi : public QObject
{
    Q_OBJECT

private slots:
    void readsNotesUnderTheTempoMap()
    {
        MidiFile file;
        QString error;
        QVERIFY2(MidiFile::read(song(), &file, &error), qPrintable(error));
        QCOMPARE(file.tempoChanges, 2);
        // The first 960 ticks take 1000 ms at 500000 us a quarter; the other 1440 are three
        // quarters at 250000 us, 750 ms more.
        QCOMPARE(file.lengthMs, qint64(1750));
        QCOMPARE(file.notes.size(), 3);
        // Channel, key, velocity, start and end, in order of start time. The last row also proves
        // that a note-on of velocity 0 ends a note.
        const QList<QList<qint64>> expected{{0, 60, 100, 0, 500},
                                            {1, 62, 127, 1000, 1250},
                                            {0, 60, 90, 1500, 1750}};
        for (int i = 0; i < 3; ++i) {
            const MidiFile::Note &n = file.notes.at(i);
            QCOMPARE((QList<qint64>{n.channel, n.key, n.velocity, n.startMs, n.endMs}),
                     expected.at(i));
        }
        QCOMPARE(file.controls.size(), 2);
        QCOMPARE(file.controls.at(1).timeMs, qint64(1500));
    }

    // The servo runs from -90 to 90, so velocity or controller value 127 lands on 90. A controller
    // of -1 means that the servo takes the note's velocity.
    void importMapsNotesToCells_data()
    {
        QTest::addColumn<bool>("grow");
        QTest::addColumn<int>("controller");
        QTest::addColumn<int>("range");
        QTest::addColumn<QVector<qint16>>("relay");
        QTest::addColumn<QVector<qint16>>("servo");
        QTest::addColumn<QString>("note");

        // 1750 ms make 35 slices. Key 62 sounds from 1000 to 1250 ms, cells 20 to 24; outside the
        // note the servo rests at 0.
        QTest::newRow("grown, velocity") << true << -1 << 1750 << cells(35, {{0, 10}, {30, 35}}, 1)
                                         << cells(35, {{20, 25}}, 90) << "";
        // At 1000 ms the timeline ends just where key 62 starts, so that note is left out along
        // with the second one of key 60.
        QTest::newRow("kept, velocity")
                << false << -1 << 1000 << cells(20, {{0, 10}}, 1) << cells(20, {}, 0)
                << "2 notes or changes after the timeline's end (1.00 s) were left out.";
        // The controller holds its value until the next change: 0 puts the servo at -90 from the
        // start, 127 at 90 from cell 30 on. The note of key 62 leaves no trace in the row.
        QTest::newRow("grown, controller 7")
                << true << 7 << 1750 << cells(35, {{0, 10}, {30, 35}}, 1)
                << cells(35, {{30, 35}}, 90, -90) << "";
    }
    void importMapsNotesToCells()
    {
        QFETCH(bool, grow);
        QFETCH(int, controller);
        QFETCH(int, range);
        QFETCH(QVector<qint16>, relay);
        QFETCH(QVector<qint16>, servo);
        QFETCH(QString, note);
        Timeline *timeline = CsvFixture::timeline();
        // 1000 ms are 20 slices, so the zeros written below fill the rows and whatever is set
        // afterwards comes from the import.
        timeline->setRightRange(1000);
        for (int i = 0; i < 3; ++i)
            CsvFixture::sliced(timeline, i)->writeValues(0, QVector<int>(20, 0));
        const auto before = CsvFixture::rows(timeline);
        Project *project = Project::instance();
        // Cleared after the setup, so that the undo step checked below can only be the import's.
        project->history()->clear();
        MidiFile file;
        QString error;
        QVERIFY(MidiFile::read(song(), &file, &error));

        QString told;
        // A rule is channel, key, output and controller. Key 60 of channel 0 drives output 0,
        // channel 1 drives the servo.
        QVERIFY2(MidiMapping::apply(file,
                                    {{0, 60, CsvFixture::sliced(timeline, 0), -1},
                                     {1, 62, CsvFixture::sliced(timeline, 1), controller}},
                                    timeline,
                                    grow,
                                    &told,
                                    &error),
                 qPrintable(error));
        QCOMPARE(told, note);
        QCOMPARE(timeline->rightRange(), range);
        QCOMPARE(CsvFixture::rows(timeline)[0], relay);
        QCOMPARE(CsvFixture::rows(timeline)[1], servo);
        QCOMPARE(project->undoText(), QStringLiteral("Import MIDI"));
        // One undo has to bring back both the old length and the old cells, so growing the
        // timeline may not be a step of its own.
        project->undo();
        QCOMPARE(timeline->rightRange(), 1000);
        QCOMPARE(CsvFixture::rows(timeline), before);
    }

    // Reading and applying are two calls on one exchange: readMidi reports a summary through
    // midiRead, and applyMidi then works on the song the exchange has kept. A refused applyMidi
    // must leave that song usable for the next try.
    void exchangeSummarisesThenApplies()
    {
        Timeline *timeline = CsvFixture::timeline();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("song.mid"));
        QString error;
        QVERIFY(TimelineExchange::writeFile(path, song(), &error));
        TimelineExchange exchange;
        QSignalSpy read(&exchange, &TimelineExchange::midiRead);
        QSignalSpy finished(&exchange, &TimelineExchange::finished);
        exchange.readMidi(QUrl::fromLocalFile(path).toString());
        // wait() only counts signals that arrive while it runs, so this also shows that readMidi
        // returns before the result is there.
        QVERIFY(read.wait(10000));
        QVERIFY(read.first().at(0).toBool());
        const QVariantMap summary = read.first().at(2).toMap();
        QCOMPARE(summary.value("lengthMs").toLongLong(), qint64(1750));
        QCOMPARE(summary.value("tempoChanges").toInt(), 2);
        const QVariantList keys = summary.value("keys").toList();
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys.at(0).toMap(), (QVariantMap{{"channel", 0}, {"key", 60}, {"count", 2}}));
        QCOMPARE(keys.at(1).toMap(), (QVariantMap{{"channel", 1}, {"key", 62}, {"count", 1}}));
        QCOMPARE(summary.value("controllers").toList(),
                 (QVariantList{QVariantMap{{"channel", 1}, {"controller", 7}, {"count", 2}}}));

        // A rule naming no output of the timeline is dropped; none left is refused.
        QVERIFY(!exchange.applyMidi(timeline,
                                    {QVariantMap{{"channel", 0}, {"key", 60}, {"output", 7}}},
                                    true));
        // takeFirst() removes the signal it reads, so the next one taken belongs to the second
        // applyMidi.
        QCOMPARE(finished.takeFirst().at(1).toString(),
                 QStringLiteral("No note was given an output of the timeline."));
        QCOMPARE(timeline->rightRange(), 500);
        QVERIFY(exchange.applyMidi(timeline,
                                   {QVariantMap{{"channel", 0}, {"key", 60}, {"output", 2}}},
                                   true));
        QCOMPARE(finished.takeFirst().at(0).toBool(), true);
        // Grown from the fixture's 500 ms to the song's length, as the last argument allows.
        QCOMPARE(timeline->rightRange(), 1750);
        QCOMPARE(CsvFixture::rows(timeline)[2], cells(35, {{0, 10}, {30, 35}}, 1));
    }

    // Writes the tracks to bytes, reads them again and applies them to emptied rows, so that any
    // equality at the end comes from the file and not from cells left in place.
    void exportReadsBackToTheSameCells()
    {
        Timeline *timeline = CsvFixture::timeline();
        const auto before = CsvFixture::rows(timeline);
        const QVector<MidiFile::Track> tracks = MidiMapping::tracks(*timeline);
        QCOMPARE(tracks.size(), 3);
        QCOMPARE(tracks.at(1).name, QStringLiteral("Head (servo 1)"));
        MidiFile file;
        QString error;
        QVERIFY2(MidiFile::read(MidiFile::write(tracks), &file, &error), qPrintable(error));
        for (int i = 0; i < 3; ++i)
            CsvFixture::sliced(timeline, i)->writeValues(0, QVector<int>(10, 0));
        QString note;
        // The on/off outputs answer to firstKey plus their index in the timeline, hence + 2 for
        // the third. The servo answers to firstController, although it is the second output.
        QVERIFY(MidiMapping::apply(
                file,
                {{0, MidiMapping::firstKey, CsvFixture::sliced(timeline, 0), -1},
                 {0, 0, CsvFixture::sliced(timeline, 1), MidiMapping::firstController},
                 {0, MidiMapping::firstKey + 2, CsvFixture::sliced(timeline, 2), -1}},
                timeline,
                false,
                &note,
                &error));
        const auto after = CsvFixture::rows(timeline);
        // On/off cells must survive exactly. Only the servo passes through 7-bit values, whose
        // steps of about 1.42 degrees cannot hit each whole degree.
        QCOMPARE(after[0], before[0]);
        QCOMPARE(after[2], before[2]);
        // 127 steps over 180 degrees: within a degree.
        for (int s = 0; s < 10; ++s)
            QVERIFY2(std::abs(after[1][s] - before[1][s]) <= 1, qPrintable(QString::number(s)));
    }

    // Each row breaks one rule of the format, and its text is a part of the message expected for
    // it.
    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        const QByteArray end = bytes({0x00, 0xFF, 0x2F, 0});
        QTest::newRow("empty") << QByteArray() << "not a Standard MIDI File";
        QTest::newRow("another format")
                << QByteArray("RIFF....WAVEfmt ") << "not a Standard MIDI File";
        // The length field says 0x40, 64 bytes, but the file ends after 14. The size is passed
        // because the literal contains zero bytes, where it would otherwise end.
        QTest::newRow("header longer than the file")
                << QByteArray("MThd\0\0\0\x40\0\0\0\1\1\xe0", 14) << "not a Standard MIDI File";
        QTest::newRow("format 2") << header(2, 1, 480) + chunk("MTrk", end) << "format 2";
        QTest::newRow("no division") << header(0, 1, 0) + chunk("MTrk", end) << "time division";
        // The whole chunk is 12 bytes, so left(10) leaves two of the four that its length
        // promises.
        QTest::newRow("track cut short")
                << header(0, 1, 480) + chunk("MTrk", end).left(10) << "Track 1 is cut short";
        QTest::newRow("a track missing")
                << header(1, 2, 480) + chunk("MTrk", end) << "holds 1 of its 2";
        QTest::newRow("data byte with its top bit")
                << header(0, 1, 480) + chunk("MTrk", bytes({0, 0x90, 0x80, 1}) + end)
                << "broken event";
        // 60 is a data byte, and no status byte came before it that it could repeat.
        QTest::newRow("running status before any status")
                << header(0, 1, 480) + chunk("MTrk", bytes({0, 60, 1}) + end) << "broken event";
        // A quantity has at most four bytes; here the fourth still announces another.
        QTest::newRow("endless quantity")
                << header(0, 1, 480) + chunk("MTrk", bytes({0x81, 0x81, 0x81, 0x81, 0x01}) + end)
                << "broken event";
        // The meta event claims 0x7F, 127 bytes, and one follows.
        QTest::newRow("meta past the track")
                << header(0, 1, 480) + chunk("MTrk", bytes({0, 0xFF, 0x01, 0x7F, 'a'}))
                << "broken event";
        // No track follows, so the count must be refused from the header alone, before any track
        // is looked for.
        QTest::newRow("too many tracks") << header(1, 257, 480) << "more than 256 tracks";
        // The delta is the largest that four bytes hold, 33554431 ticks. With one tick a quarter
        // and the default 120 BPM a tick is 500 ms, which makes over 4600 hours.
        QTest::newRow("longer than an hour")
                << header(0, 1, 1)
                           + chunk("MTrk",
                                   bytes({0, 0x90, 60, 1, 0x8F, 0xFF, 0xFF, 0x7F, 0x80, 60, 0})
                                           + end)
                << "longer than 60 minutes";
    }
    void hostileFilesAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        MidiFile song;
        QString told;
        QVERIFY(!MidiFile::read(file, &song, &told));
        QVERIFY2(told.contains(error), qPrintable(told));
        // A refused file may not leave the notes read before the error behind.
        QVERIFY(song.notes.isEmpty());
    }
};

QTEST_MAIN(TestMidi)
#include "tst_midi.moc"
