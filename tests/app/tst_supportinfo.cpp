/*
 * Checks the support information: the last lines of a log, the place of the log file, the
 * getting-started page, the Qt version and the clipboard. The line splitting is tested on
 * in-memory buffers, without any file. The tests of the real log move the process into a temporary
 * folder, because the log path follows the working directory, and go back before that folder is
 * removed.
 */
#include "app/debuglog.h"
#include "app/supportinfo.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

class TestSupportInfo : public QObject
{
    Q_OBJECT

private slots:
    void lastLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QByteArray() << 20 << QStringList();
        QTest::newRow("fewer lines than asked")
                << QByteArray("a\nb\n") << 20 << QStringList{"a", "b"};
        QTest::newRow("exactly as many")
                << QByteArray("a\nb\nc\n") << 3 << QStringList{"a", "b", "c"};
        QTest::newRow("more: the newest")
                << QByteArray("a\nb\nc\nd\n") << 2 << QStringList{"c", "d"};
        // Text after the last line end counts as a line of its own, so c takes one of the two
        // places.
        QTest::newRow("last line without its end")
                << QByteArray("a\nb\nc") << 2 << QStringList{"b", "c"};
        // The empty line uses up one of the two places, which pushes a out.
        QTest::newRow("empty lines count") << QByteArray("a\n\nb\n") << 2 << QStringList{"", "b"};
        QTest::newRow("CRLF ends") << QByteArray("a\r\nb\r\n") << 5 << QStringList{"a", "b"};
        QTest::newRow("none asked") << QByteArray("a\n") << 0 << QStringList();
        // The literals are split before the e because a hex escape takes every hex digit that
        // follows: \x9fe would be one escape.
        QTest::newRow("UTF-8 text") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                  "e\n")
                                    << 1
                                    << QStringList{QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                                                     "e")};
    }
    void lastLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, maxLines);
        QFETCH(QStringList, expected);
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(SupportInfo::lastLines(buffer, maxLines), expected);
    }

    // Lines spread over several read chunks come back whole and in order.
    void lastLinesAcrossChunks()
    {
        QByteArray content;
        QStringList all;
        // With four-digit numbers a line takes 43 bytes, so the 500 lines asked for below span
        // about 21 KB of some 128 KB.
        for (int i = 0; i < 3000; ++i) {
            const QString line = QStringLiteral("Debug: message number %1 (file.cpp:1, f)").arg(i);
            all << line;
            content += line.toUtf8() + '\n';
        }
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(SupportInfo::lastLines(buffer, 20), all.mid(all.size() - 20));
        // The same open buffer is used again, so the result must not depend on the position the
        // first call left.
        QCOMPARE(SupportInfo::lastLines(buffer, 500), all.mid(all.size() - 500));
    }

    // A huge log is read only near its end; the line the limit cuts is left out, not shown half.
    void readLimitDropsTheCutLine()
    {
        // The last 15 bytes are three x, a line end, and the 11 bytes of the two short lines. The
        // limit therefore falls inside the x line, and both short lines are whole.
        QByteArray content = QByteArray(100, 'x') + "\nshort\nlast\n";
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(SupportInfo::lastLines(buffer, 20, 15), (QStringList{"short", "last"}));
    }

    void logIsInTheWorkingDirectory()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        SupportInfo *info = SupportInfo::instance();
        const QString expectedPath = QDir(dir.path()).absoluteFilePath("debugLog.txt");
        QCOMPARE(info->logFilePath(), expectedPath);

        // The file does not exist yet: the failure comes back as a text in the map, with no lines.
        QVariantMap missing = info->logTail(expectedPath, 20);
        QVERIFY(!missing.value("error").toString().isEmpty());
        QVERIFY(missing.value("lines").toStringList().isEmpty());

        QFile log(expectedPath);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("one\ntwo\nthree\n");
        // Closing writes out what QFile still buffers, so that logTail can read it.
        log.close();
        const QVariantMap tail = info->logTail(expectedPath, 2);
        QCOMPARE(tail.value("error").toString(), QString());
        QCOMPARE(tail.value("lines").toStringList(), (QStringList{"two", "three"}));
        QVERIFY(QDir::setCurrent(previous));
    }

    // What the program logged a moment ago is in the tail, though debug lines are buffered.
    void tailShowsTheLinesStillBuffered()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // The handler is called directly, so the file, line and function in the expected text are
        // the ones given here: f, 1 and g.
        logMessageHandler(QtDebugMsg,
                          QMessageLogContext("f", 1, "g", "default"),
                          QStringLiteral("just now"));
        SupportInfo *info = SupportInfo::instance();
        const QStringList lines
                = info->logTail(info->logFilePath(), 20).value("lines").toStringList();
        // The tail was read before this on purpose: closing first would write the buffer out and
        // prove nothing. The comparison waits until the log is closed and the folder left, so a
        // mismatch leaves neither behind.
        closeDebugLog();
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(lines, QStringList{QStringLiteral("Debug: just now (f:1, g)")});
    }

    void pageAndVersion()
    {
        SupportInfo *info = SupportInfo::instance();
        // qVersion gives the version of the Qt library that is running, not the one compiled
        // against.
        QCOMPARE(info->qtVersion(), QString::fromLatin1(qVersion()));
        const QString page = info->gettingStartedPage();
        QVERIFY(page.contains("Timeline"));
        QVERIFY(page.contains("<ol>"));
    }

    void copyToClipboard()
    {
        // Two lines, so that a lost line break would show.
        const QString text = QStringLiteral("version 1\nline two");
        QVERIFY(SupportInfo::instance()->copyToClipboard(text));
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }
};

QTEST_MAIN(TestSupportInfo)
#include "tst_supportinfo.moc"
