/*
 * Checks the message handler that writes debugLog.txt: line format, fallback folder, moving a
 * large file aside, buffering and what is on disk after an exit or a crash. In-process tests call
 * logMessageHandler() directly and read the file back, mostly through readLog(). Crash and exit
 * cases need a process of their own, so main() lets the program start itself again with a child
 * option. The tests share one temporary folder, which init() clears of the log and makes current.
 */
#include "app/debuglog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Closing first also brings buffered lines to disk, so a debug line logged just before is in the
// result. A file that cannot be opened gives an empty array, the same as an empty log.
QByteArray readLog(const QString &dir)
{
    // The next test opens the log of its own working directory.
    closeDebugLog();
    QFile file(dir + QStringLiteral("/debugLog.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

class TestDebugLog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(m_dir.path() + QStringLiteral("/debugLog.txt"));
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    void cleanup()
    {
        closeDebugLog();
        QDir::setCurrent(m_previousDir);
    }

    void lineFormats_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("debug") << int(QtDebugMsg)
                               << QByteArray("Debug: abc (project/load:42, void F())\n");
        // Info messages have no label of their own; they are written as Debug.
        QTest::newRow("info") << int(QtInfoMsg)
                              << QByteArray("Debug: abc (project/load:42, void F())\n");
        QTest::newRow("warning") << int(QtWarningMsg)
                                 << QByteArray("Warning: abc (project/load:42, void F())\n");
        QTest::newRow("critical") << int(QtCriticalMsg)
                                  << QByteArray("Critical: abc (project/load:42, void F())\n");
    }
    void lineFormats()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, expected);
        QMessageLogContext context("project/load", 42, "void F()", "default");
        logMessageHandler(QtMsgType(type), context, QStringLiteral("abc"));
        QCOMPARE(readLog(m_dir.path()), expected);
    }

    void appendsAcrossMessagesAndMissingContext()
    {
        QMessageLogContext context;
        logMessageHandler(QtDebugMsg, context, QStringLiteral("first"));
        logMessageHandler(QtWarningMsg, context, QStringLiteral("second"));
        const QList<QByteArray> lines = readLog(m_dir.path()).split('\n');
        // Each line ends in a newline, so two lines split into three parts, the last one empty.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith("Debug: first ("));
        QVERIFY(lines[0].endsWith(":0, unknown)"));
        QVERIFY(lines[1].startsWith("Warning: second ("));
    }

    void nonAsciiTextIsWrittenInTheLocalEncoding()
    {
        const QString text = QStringLiteral("Geisterbahn \u00e4\u00f6\u00fc \u20ac");
        QMessageLogContext context("f", 1, "g", "default");
        logMessageHandler(QtDebugMsg, context, text);
        QVERIFY(readLog(m_dir.path()).contains(text.toLocal8Bit()));
    }

    // A working folder that cannot take the log sends it to the user's state folder, and the
    // support window names that file.
    void unwritableFolderLogsIntoTheStateFolder()
    {
        QTemporaryDir state;
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        QDir(m_dir.path()).mkdir(QStringLiteral("debugLog.txt")); // a folder cannot be appended to
        QMessageLogContext context;
        logMessageHandler(QtWarningMsg, context, QStringLiteral("kept"));
        const QString fallback = state.path() + QStringLiteral("/sceneeditor/debugLog.txt");
        // The path is asked for while the log is open; readLog() closes it, after which the last
        // check expects the working folder again.
        QCOMPARE(debugLogPath(), fallback);
        QVERIFY(readLog(state.path() + QStringLiteral("/sceneeditor"))
                        .startsWith("Warning: kept ("));
        // init() removes files, not folders, so this one has to go here or later tests could not
        // create their log.
        QDir(m_dir.path()).rmdir(QStringLiteral("debugLog.txt"));
        qunsetenv("XDG_STATE_HOME");
        QCOMPARE(debugLogPath(), m_dir.path() + QStringLiteral("/debugLog.txt"));
    }

    void aLargeLogIsMovedAsideOnce()
    {
        const QString path = m_dir.path() + QStringLiteral("/debugLog.txt");
        const QString old = m_dir.path() + QStringLiteral("/debugLog.old.txt");
        QFile::remove(old);
        {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            // resize() makes a file of 5242880 bytes without writing content; the same number must
            // turn up in the file moved aside.
            big.resize(5 * 1024 * 1024);
        }
        QMessageLogContext context;
        logMessageHandler(QtWarningMsg, context, QStringLiteral("fresh"));
        QVERIFY(readLog(m_dir.path()).startsWith("Warning: fresh ("));
        QCOMPARE(QFileInfo(old).size(), qint64(5 * 1024 * 1024));
        // A small log is appended to, never rotated.
        logMessageHandler(QtWarningMsg, context, QStringLiteral("again"));
        QCOMPARE(readLog(m_dir.path()).count("Warning:"), 2);
        QVERIFY(QFile::remove(old));
    }

    void fatalWritesItsLineAndAborts()
    {
        QProcess child;
        child.setWorkingDirectory(m_dir.path());
        // qFatal() ends its process, so it runs in a second copy of this program, which logs into
        // the working folder set above.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fatal-child")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(child.readAllStandardError().contains("sceneeditor: the end\n"));
        const QByteArray log = readLog(m_dir.path());
        QVERIFY2(log.startsWith("Fatal: the end ("), log.constData());
        QVERIFY(!log.contains("after the end"));
    }

    // One descriptor for the whole run; warnings are on disk as soon as they are written, with
    // every line before them.
    void staysOpenAndWarningsReachTheFileAtOnce()
    {
        QMessageLogContext context("f", 1, "g", "default");
        for (int i = 0; i < 1000; ++i)
            logMessageHandler(QtDebugMsg, context, QStringLiteral("line %1").arg(i));
        logMessageHandler(QtWarningMsg, context, QStringLiteral("careful"));
        // Read directly, since readLog() would close the log and so write out the very lines in
        // question.
        QFile file(m_dir.path() + QStringLiteral("/debugLog.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        // 1000 debug lines, the warning and the empty part behind the last newline make 1002;
        // index 999 is the last debug line.
        QCOMPARE(lines.size(), 1002);
        QCOMPARE(lines.at(999), QByteArray("Debug: line 999 (f:1, g)"));
        QCOMPARE(lines.at(1000), QByteArray("Warning: careful (f:1, g)"));
        // The file opened for reading is closed by now, so the one descriptor left is the log's
        // own.
        QCOMPARE(descriptorsOf(m_dir.path() + QStringLiteral("/debugLog.txt")), 1);
    }

    // A debug line with nothing logged after it is not left in the buffer.
    void theFlushTimerWritesALoneDebugLine()
    {
        QMessageLogContext context("f", 1, "g", "default");
        logMessageHandler(QtDebugMsg, context, QStringLiteral("alone"));
        // A missing file reads as "no file", so the empty result expected next means the file
        // exists and the line is still buffered.
        const auto onDisk = [this] {
            QFile file(m_dir.path() + QStringLiteral("/debugLog.txt"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
        };
        QCOMPARE(onDisk(), QByteArray());
        QObject owner;
        startDebugLogFlushTimer(&owner, 5);
        // QTRY_COMPARE runs the event loop while it waits, and without that the timer could not
        // fire.
        QTRY_COMPARE(onDisk(), QByteArray("Debug: alone (f:1, g)\n"));
    }

    void bufferedLinesReachTheFile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("crashes");
        QTest::addColumn<int>("lines");
        QTest::newRow("at a normal exit") << "--exit-child" << false << 1000;
        // SIGKILL cannot be caught, so nothing gets written at the end: the 1000 debug lines are
        // there because the warning took them along, 1001 in all.
        QTest::newRow("killed after a warning") << "--kill-child" << true << 1001;
    }
    void bufferedLinesReachTheFile()
    {
        QFETCH(QString, mode);
        QFETCH(bool, crashes);
        QFETCH(int, lines);
        QProcess child;
        child.setWorkingDirectory(m_dir.path());
        child.start(QCoreApplication::applicationFilePath(), {mode});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), crashes ? QProcess::CrashExit : QProcess::NormalExit);
        const QByteArray log = readLog(m_dir.path());
        QCOMPARE(log.count('\n'), lines);
        QVERIFY(log.contains("Debug: line 999 ("));
        QCOMPARE(log.contains("Warning: careful ("), crashes);
    }

private:
    // Each entry of /proc/self/fd is a link to what the descriptor has open. The targets are
    // resolved paths, so the path asked for is made canonical before comparing.
    static int descriptorsOf(const QString &path)
    {
        int count = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo &fd :
             fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            if (fd.symLinkTarget() == QFileInfo(path).canonicalFilePath())
                ++count;
        }
        return count;
    }

    QTemporaryDir m_dir;
    QString m_previousDir;
};

int main(int argc, char *argv[])
{
    // Child options are handled before QTest, which would refuse them as unknown.
    if (argc > 1 && qstrcmp(argv[1], "--fatal-child") == 0) {
        qInstallMessageHandler(logMessageHandler);
        qFatal("the end");
        qDebug("after the end");
        return 0;
    }
    if (argc > 1
        && (qstrcmp(argv[1], "--exit-child") == 0 || qstrcmp(argv[1], "--kill-child") == 0)) {
        qInstallMessageHandler(logMessageHandler);
        for (int i = 0; i < 1000; ++i)
            qDebug("line %d", i);
        // Returning without closing the log is the point: the lines must reach the file through
        // normal exit alone.
        if (qstrcmp(argv[1], "--exit-child") == 0)
            return 0;
        qWarning("careful");
        std::raise(SIGKILL);
    }
    QCoreApplication app(argc, argv);
    TestDebugLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debuglog.moc"
