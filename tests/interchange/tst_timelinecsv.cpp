// The timeline as a CSV table: written, read back, refused when hostile, and read off the GUI
// thread with Cancel.
#include "csvfixture.h"
#include "interchange/timelinecsv.h"
#include "interchange/timelineexchange.h"
#include "project/projectfile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// QtTest runs the private slots as tests; one ending in _data fills the rows for which the slot of
// that name is run. importBytes is not a slot, so it is not taken for a test.
class TestTimelineCsv : public QObject
{
    Q_OBJECT

    static QString importBytes(Timeline *timeline, const QByteArray &bytes, bool *ok)
    {
        // apply() runs only when parse() has succeeded, and both report into the same error. The
        // caller gets one text back, and ok tells whether it is the import's note or the reason
        // for the refusal.
        TimelineCsv::Table table;
        QString error;
        QString note;
        *ok = TimelineCsv::parse(bytes, &table, &error)
              && TimelineCsv::apply(table, timeline, &note, &error);
        return *ok ? note : error;
    }

private slots:
    void writesOneRowPerSlice()
    {
        Timeline *timeline = CsvFixture::timeline();
        const QList<QByteArray> lines = TimelineCsv::write(*timeline).split('\n');
        QCOMPARE(lines.size(), 12); // header, 10 rows, the empty rest after the last line end
        // The third name contains a comma and quotes, so the field is quoted and its inner quotes
        // are doubled.
        QCOMPARE(lines.at(0),
                 QByteArray("time (ms),Lamp (relay 0),Head (servo 1),\"Fog, \"\"left\"\" "
                            "(digital 2)\""));
        QCOMPARE(lines.at(1), QByteArray("0,1,0,0"));
        QCOMPARE(lines.at(4), QByteArray("150,1,90,1"));
        QCOMPARE(lines.at(10), QByteArray("450,1,9,0"));
    }

    // The rows are emptied between writing and reading, so the import has to restore them all by
    // itself.
    void roundTripIsOneUndoStep()
    {
        Timeline *timeline = CsvFixture::timeline();
        const auto before = CsvFixture::rows(timeline);
        const QByteArray csv = TimelineCsv::write(*timeline);
        for (int i = 0; i < 3; ++i)
            CsvFixture::sliced(timeline, i)->writeValues(0, QVector<int>(10, 0));
        Project *project = Project::instance();
        // Only after the emptying, or that would be left on the history and canUndo() at the end
        // would still be true.
        project->history()->clear();

        bool ok = false;
        const QString note = importBytes(timeline, csv, &ok);
        QVERIFY2(ok, qPrintable(note));
        QCOMPARE(note, QString());
        QCOMPARE(CsvFixture::rows(timeline), before);
        QCOMPARE(project->undoText(), QStringLiteral("Import CSV"));
        project->undo();
        // Undo leads back to the emptied rows, not to the fixture's values, and nothing is left to
        // undo: the three columns were imported as one step.
        QCOMPARE(CsvFixture::rows(timeline)[1], QVector<qint16>(10, 0));
        QVERIFY(!project->canUndo());
    }

    // The lamp starts as 1, 0, 1, 1, 0, 0, 0, 1, 0, 1. A file shorter than the timeline changes
    // only the cells it has rows for, so the expected rows differ from this at the front.
    void toleratedForms_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QVector<qint16>>("lamp");

        // Two rows of 50 ms cover 0.10 s: cells 0 and 1 are set and the other eight stay.
        QTest::newRow("BOM and CRLF")
                << QByteArray("\xEF\xBB\xBFtime (ms),Lamp (relay 0)\r\n0,0\r\n50,1\r\n")
                << "covers 0.10 s" << QVector<qint16>{0, 1, 1, 1, 0, 0, 0, 1, 0, 1};
        // Spaces around a field are dropped, also in front of an opening quote, and 0.0 counts as
        // the whole number 0.
        QTest::newRow("quoted header, spaces, decimals")
                << QByteArray("\"time (ms)\", \"Lamp (relay 0)\"\n0, 0.0\n50 ,1\n") << "covers"
                << QVector<qint16>{0, 1, 1, 1, 0, 0, 0, 1, 0, 1};
        // Columns are found by their header, not their position: the lamp is second here, behind a
        // column that matches nothing and is named in the note.
        QTest::newRow("unknown column reported")
                << QByteArray("time (ms),Smoke (relay 9),Lamp (relay 0)\n0,1,0\n")
                << "left out: Smoke (relay 9)." << QVector<qint16>{0, 0, 1, 1, 0, 0, 0, 1, 0, 1};
        QByteArray longer = "time (ms),Lamp (relay 0)\n";
        // Twelve rows for ten slices: the two at 500 and 550 ms have no cell and are reported, not
        // refused.
        for (int row = 0; row < 12; ++row)
            longer += QByteArray::number(row * 50) + ",0\n";
        QTest::newRow("rows past the end") << longer << "last 2 rows" << QVector<qint16>(10, 0);
    }
    void toleratedForms()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, note);
        QFETCH(QVector<qint16>, lamp);
        Timeline *timeline = CsvFixture::timeline();
        const auto before = CsvFixture::rows(timeline);
        bool ok = false;
        const QString told = importBytes(timeline, csv, &ok);
        QVERIFY2(ok, qPrintable(told));
        QVERIFY2(told.contains(note), qPrintable(told));
        QCOMPARE(CsvFixture::rows(timeline)[0], lamp);
        // An output without a column in the file keeps its cells.
        QCOMPARE(CsvFixture::rows(timeline)[1], before[1]);
    }

    // The expected texts name the line, column or limit, counting lines from 1 with the header as
    // the first. Rows with a good line before the bad one also show that nothing is written ahead
    // of the error.
    void hostileFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");

        const QByteArray head = "time (ms),Lamp (relay 0),Head (servo 1)\n";
        QTest::newRow("empty") << QByteArray() << "The file is empty.";
        QTest::newRow("header only") << head << "no rows";
        QTest::newRow("no time column") << QByteArray("Lamp (relay 0)\n1\n") << "first column";
        QTest::newRow("a field short") << head + "0,1,5\n50,1\n"
                                       << "Line 3 has 2 fields where the header has 3";
        QTest::newRow("a field more") << head + "0,1,5,7\n"
                                      << "Line 2 has 4 fields";
        QTest::newRow("not a number") << head + "0,1,abc\n"
                                      << "column \"Head (servo 1)\": \"abc\" is not";
        // Qt's own number conversion accepts "inf", so a conversion that succeeds does not yet
        // prove a usable value.
        QTest::newRow("infinite") << head + "0,inf,0\n"
                                  << "is not a number";
        // Row n has to be at n * 50 ms; a gap is refused, not filled.
        QTest::newRow("time out of step") << head + "0,1,0\n100,1,0\n"
                                          << "Line 3: the time \"100\" should be 50";
        QTest::newRow("open quote")
                << QByteArray("time (ms),\"Lamp\n0,1\n") << "quote is not closed";
        QTest::newRow("twice the same header")
                << QByteArray("time (ms),Lamp (relay 0),Lamp (relay 0)\n0,1,1\n")
                << "appears twice";
        QTest::newRow("empty header")
                << QByteArray("time (ms),,Lamp (relay 0)\n0,1,1\n") << "column 2 has no header";
        QTest::newRow("on/off beyond 1") << head + "0,2,0\n"
                                         << "Line 2, column \"Lamp (relay 0)\": 2 is outside 0..1";
        QTest::newRow("servo beyond max") << head + "0,1,0\n50,1,91\n"
                                          << "91 is outside -90..90";
        QTest::newRow("no column matches")
                << QByteArray("time (ms),Smoke (relay 9)\n0,1\n")
                << "No column matches an output of the timeline \"Show\"";
        // Seven rows are one more than the limit of 6 that the test sets while it imports.
        QByteArray many = "time (ms),Lamp (relay 0)\n";
        for (int row = 0; row < 7; ++row)
            many += QByteArray::number(row * 50) + ",0\n";
        QTest::newRow("more rows than a row holds") << many << "more than 6 rows";
        // With the time column this is one more than maxColumns. The names repeat as well, so the
        // count has to be refused before the doubled header is.
        QTest::newRow("too many columns")
                << "time (ms)" + QByteArray(",x").repeated(TimelineCsv::maxColumns) + "\n"
                << "more than 257 columns";
        // One character above the cap, and all digits, so that only the length can be at fault.
        QTest::newRow("endless field")
                << "time (ms),Lamp (relay 0)\n0," + QByteArray(TimelineCsv::maxFieldLength + 1, '1')
                           + "\n"
                << "longer than 1024";
    }
    void hostileFilesChangeNothing()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, error);
        Timeline *timeline = CsvFixture::timeline();
        const auto before = CsvFixture::rows(timeline);
        // The limits are shared by the whole process, so the old value is kept to be put back.
        const int limit = ProjectFile::limits().slicesPerRow;
        ProjectFile::limits().slicesPerRow = 6;
        bool ok = true;
        const QString told = importBytes(timeline, csv, &ok);
        // Restored before the first check: a failing QVERIFY returns from the function at once and
        // would leave the limit of 6 to the tests that follow.
        ProjectFile::limits().slicesPerRow = limit;
        QVERIFY(!ok);
        QVERIFY2(told.contains(error), qPrintable(told));
        QCOMPARE(CsvFixture::rows(timeline), before);
        // A refused import may not leave an undo step either, not even an empty one.
        QVERIFY(!Project::instance()->canUndo());
    }

    // One byte over the cap. The content is no table at all, so the size must be what is refused
    // first.
    void refusesAFileOverTheCap()
    {
        TimelineCsv::Table table;
        QString error;
        QVERIFY(!TimelineCsv::parse(QByteArray(int(TimelineCsv::maxFileBytes) + 1, '0'),
                                    &table,
                                    &error));
        QCOMPARE(error, QStringLiteral("The file is larger than 64 MB."));
    }

    void parseStopsWhenCancelled()
    {
        QByteArray csv = "time (ms),Lamp (relay 0)\n";
        for (int row = 0; row < 10000; ++row)
            csv += QByteArray::number(row * 50) + ",1\n";
        TimelineCsv::Table table;
        QString error;
        QList<int> seen;
        // The callback gets the percentage done and returns whether to go on. The first call
        // returns true with one entry seen, the second returns false.
        QVERIFY(!TimelineCsv::parse(csv, &table, &error, [&seen](int percent) {
            seen.append(percent);
            return seen.size() < 2;
        }));
        QCOMPARE(error, QStringLiteral("Cancelled."));
        // No third call may come after the false. The check also makes sure that at(1) exists in
        // the next line.
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen.at(0) > 0 && seen.at(0) < seen.at(1) && seen.at(1) < 100);
    }

    // The file holds a single row, hence 0.05 s.
    void exchangeReadsOffTheGuiThread_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("read") << false << true << "covers 0.05 s";
        QTest::newRow("cancelled") << true << false << "Cancelled; nothing was changed.";
    }
    void exchangeReadsOffTheGuiThread()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        Timeline *timeline = CsvFixture::timeline();
        const auto before = CsvFixture::rows(timeline);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        QString error;
        QVERIFY(TimelineExchange::writeFile(path, "time (ms),Lamp (relay 0)\n0,0\n", &error));

        TimelineExchange exchange;
        QSignalSpy finished(&exchange, &TimelineExchange::finished);
        exchange.importCsv(timeline, QUrl::fromLocalFile(path).toString());
        // importCsv returns with the work still pending; finished comes later, through the wait
        // below, and only then is the exchange free again.
        QVERIFY(exchange.busy());
        if (cancel)
            exchange.cancel();
        QVERIFY(finished.wait(10000));
        QVERIFY(!exchange.busy());
        QCOMPARE(finished.first().at(0).toBool(), ok);
        QVERIFY2(finished.first().at(1).toString().contains(message),
                 qPrintable(finished.first().at(1).toString()));
        // The lamp's first cell is 1 in the fixture and 0 in the file, so it tells whether the
        // import was applied.
        QCOMPARE(CsvFixture::rows(timeline)[0].at(0), qint16(ok ? 0 : 1));
        QCOMPARE(CsvFixture::rows(timeline)[1], before[1]);
    }

    // The timeline goes away between the start of the import and its result, which must then end
    // in a message and not in a write.
    void exchangeDropsAResultForARemovedTimeline()
    {
        Timeline *timeline = CsvFixture::timeline();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        QString error;
        QVERIFY(TimelineExchange::writeFile(path, "time (ms),Lamp (relay 0)\n0,0\n", &error));
        TimelineExchange exchange;
        QSignalSpy finished(&exchange, &TimelineExchange::finished);
        // A plain path is given here, where the test above gives a file URL; both forms are
        // accepted.
        exchange.importCsv(timeline, path);
        // From here on the test does not use the timeline pointer any more.
        Project::instance()->removeTimeline(Project::instance()->getTimelineIndex(timeline));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(finished.first().at(1).toString(),
                 QStringLiteral("The timeline was closed meanwhile."));
    }

    // An import reports a missing file later, through finished. An export returns false and has
    // emitted failed by then, so the second half needs no wait.
    void exchangeTellsAMissingFile()
    {
        Timeline *timeline = CsvFixture::timeline();
        TimelineExchange exchange;
        QSignalSpy finished(&exchange, &TimelineExchange::finished);
        exchange.importCsv(timeline, QStringLiteral("/nonexistent/in.csv"));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY(finished.first().at(1).toString().startsWith(
                QStringLiteral("Could not open /nonexistent/in.csv")));
        QSignalSpy failed(&exchange, &TimelineExchange::failed);
        QVERIFY(!exchange.exportCsv(timeline, QStringLiteral("/nonexistent/out.csv")));
        QCOMPARE(failed.size(), 1);
    }
};

QTEST_MAIN(TestTimelineCsv)
#include "tst_timelinecsv.moc"
