/*
 * Checks that an ErrorHolder keeps one message for each code, shows the one with the lowest code,
 * and reports changes through signals and debug output. Each test works on a holder of its own.
 * Around each test a message handler is installed that collects the debug lines in a list shared
 * by the whole file, and the handler found before is put back afterwards.
 */
#include "outputs/errorholder.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// One captured debug message; the file is empty when the message carried no source.
struct LoggedLine
{
    QString text;
    QString file;
};
// Global because a Qt message handler is a plain function without an object to store into. It is
// emptied before each test, so line counts start at 0.
QList<LoggedLine> g_lines;

// Keeps debug messages and drops the other types, so warnings raised while it is installed are not
// printed. The file pointer may be null, depending on how the logging code was built.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg)
        g_lines.append({message, QString::fromUtf8(context.file ? context.file : "")});
}

} // namespace

class TestErrorHolder : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_lines.clear();
        m_previous = qInstallMessageHandler(captureMessage);
    }
    void cleanup() { qInstallMessageHandler(m_previous); }

    void emptyHolder()
    {
        ErrorHolder holder;
        QVERIFY(!holder.error());
        QCOMPARE(holder.errorString(), QString());
        QCOMPARE(holder.property("error").toBool(), false);
        QCOMPARE(holder.property("errorString").toString(), QString());
    }

    void lowestCodeIsShown()
    {
        ErrorHolder holder;
        holder.addError(ErrorHolder::NO_MATCHING_OUTPUT, QStringLiteral("no match"));
        holder.addError(ErrorHolder::AUDIO_FILE_TOO_LARGE, QStringLiteral("too large"));
        QVERIFY(holder.error());
        QCOMPARE(holder.errorString(), QStringLiteral("too large"));

        // Attached after both errors were added, so that index 0 in the spies is the first
        // clearing.
        QSignalSpy error(&holder, &ErrorHolder::errorChanged);
        QSignalSpy text(&holder, &ErrorHolder::errorStringChanged);
        holder.clearError(ErrorHolder::AUDIO_FILE_TOO_LARGE);
        QCOMPARE(holder.errorString(), QStringLiteral("no match"));
        QCOMPARE(error.count(), 1);
        // The signal comes with true although an error was shown before as well: the flag is the
        // same, only the text has changed.
        QCOMPARE(error.at(0).at(0).toBool(), true);
        QCOMPARE(text.at(0).at(0).toString(), QStringLiteral("no match"));

        holder.clearError(ErrorHolder::NO_MATCHING_OUTPUT);
        QVERIFY(!holder.error());
        // With the last error gone the flag turns false and the text sent along is empty.
        QCOMPARE(error.at(1).at(0).toBool(), false);
        QCOMPARE(text.at(1).at(0).toString(), QString());
    }

    void orderFollowsTheCode_data()
    {
        // The codes are added from left to right. For {4, 0} the holder gets "code 4" and then
        // "code 0", and shows "code 0".
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0 before 4") << QList<int>{4, 0} << "code 0";
        QTest::newRow("1 before 2") << QList<int>{2, 1} << "code 1";
        QTest::newRow("3 before 4") << QList<int>{4, 3} << "code 3";
        QTest::newRow("single") << QList<int>{2} << "code 2";
    }
    void orderFollowsTheCode()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QString, shown);
        ErrorHolder holder;
        // The plain numbers are cast to ErrorCode, so these rows depend on the numeric values of
        // the enum; renumbering it changes which error is shown.
        for (int code : codes)
            holder.addError(ErrorHolder::ErrorCode(code), QStringLiteral("code %1").arg(code));
        QCOMPARE(holder.errorString(), shown);
    }

    void sameCodeTwiceKeepsTheSecondAndEmitsTwice()
    {
        ErrorHolder holder;
        QSignalSpy error(&holder, &ErrorHolder::errorChanged);
        QSignalSpy text(&holder, &ErrorHolder::errorStringChanged);
        holder.addError(ErrorHolder::UNABLE_TO_OPEN, QStringLiteral("first"));
        holder.addError(ErrorHolder::UNABLE_TO_OPEN, QStringLiteral("second"));
        QCOMPARE(holder.errorString(), QStringLiteral("second"));
        // Both signals are sent for the second add too, although the holder was in error already.
        QCOMPARE(error.count(), 2);
        QCOMPARE(text.count(), 2);
        // One clearing is enough, since the second text replaced the first instead of joining it.
        holder.clearError(ErrorHolder::UNABLE_TO_OPEN);
        QVERIFY(!holder.error());
    }

    void addLogsTwoLinesAndClearOne()
    {
        ErrorHolder holder;
        holder.addError(ErrorHolder::FILE_NOT_FOUND, QStringLiteral("crypt.wav is missing"));
        QCOMPARE(g_lines.size(), 2);
        QVERIFY(g_lines.at(0).text.startsWith(QStringLiteral("-----")));
        QVERIFY(g_lines.at(0).text.endsWith(QStringLiteral("-----")));
        // Cuts the five dashes from each end: a line of 34 characters leaves a stamp of 24. The
        // stamp must then parse as a date in Qt's text format.
        const QString stamp = g_lines.at(0).text.mid(5, g_lines.at(0).text.size() - 10);
        QVERIFY2(QDateTime::fromString(stamp, Qt::TextDate).isValid(), qPrintable(stamp));
        QCOMPARE(g_lines.at(1).text, QStringLiteral("crypt.wav is missing"));
        holder.clearError(ErrorHolder::FILE_NOT_FOUND);
        QCOMPARE(g_lines.size(), 3);
        // The line repeats the text of the error, so the holder needs that text until the clearing
        // is logged.
        QCOMPARE(g_lines.at(2).text, QStringLiteral("Clearing error: crypt.wav is missing"));
        for (const LoggedLine &line : qAsConst(g_lines)) {
            if (!line.file.isEmpty()) // only builds that record the source say where
                QVERIFY(line.file.endsWith(QStringLiteral("errorholder.cpp")));
        }
    }

    void clearingAnAbsentCodeDoesNothing()
    {
        ErrorHolder holder;
        holder.addError(ErrorHolder::FILE_NOT_FOUND, QStringLiteral("x"));
        // Drops the lines logged by addError(), so that the check below sees only what the
        // clearing writes.
        g_lines.clear();
        QSignalSpy error(&holder, &ErrorHolder::errorChanged);
        QSignalSpy text(&holder, &ErrorHolder::errorStringChanged);
        holder.clearError(ErrorHolder::NO_MATCHING_OUTPUT);
        QCOMPARE(error.count(), 0);
        QCOMPARE(text.count(), 0);
        QVERIFY(g_lines.isEmpty());
        QVERIFY(holder.error());
    }

    void invokableFromQml()
    {
        ErrorHolder holder;
        // The call goes by name and argument types at run time, as from QML. It returns false if
        // the method is not invokable or the type names don't match. Holder and caller share a
        // thread, so it runs at once and the result can be read on the next line.
        QVERIFY(QMetaObject::invokeMethod(&holder,
                                          "addError",
                                          Q_ARG(ErrorHolder::ErrorCode,
                                                ErrorHolder::FAILED_TO_LOAD_AUDIO),
                                          Q_ARG(QString, QStringLiteral("bad file"))));
        QCOMPARE(holder.errorString(), QStringLiteral("bad file"));
        QVERIFY(QMetaObject::invokeMethod(&holder,
                                          "clearError",
                                          Q_ARG(ErrorHolder::ErrorCode,
                                                ErrorHolder::FAILED_TO_LOAD_AUDIO)));
        QVERIFY(!holder.error());
    }

private:
    // The handler that was active before init(), kept for cleanup().
    QtMessageHandler m_previous = nullptr;
};

QTEST_GUILESS_MAIN(TestErrorHolder)
#include "tst_errorholder.moc"
