// sceneeditor --export-csv, run as scripts run it.
#include "csvfixture.h"
#include "interchange/timelinecsv.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real program as a child process and checks its exit status, its error text and the
// table it leaves. initTestCase() prepares a folder with a good and a broken project, and each
// data row then runs one command line in that folder. The expected table comes from the same
// timeline in this process, so a successful export must match it byte for byte after the project
// has gone through the saved file.
class TestExportCsvCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Timeline *timeline = CsvFixture::timeline();
        m_expected = TimelineCsv::write(*timeline);
        Project *project = Project::instance();
        project->setLocalFilename(m_dir.filePath(QStringLiteral("show.zpr")));
        QString error;
        QVERIFY2(project->save(&error), qPrintable(error));
        QFile broken(m_dir.filePath(QStringLiteral("broken.zpr")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Neither element is closed, so this is not well-formed XML.
        broken.write("<Project><Timeline>");
    }

    void exitStatuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stderrText");

        QTest::newRow("written") << QStringList{"show.zpr", "Show", "out.csv"} << 0 << "";
        QTest::newRow("no such timeline") << QStringList{"show.zpr", "Intro", "out.csv"} << 9
                                          << "no timeline called \"Intro\"; its timelines: Show";
        QTest::newRow("unreadable project")
                << QStringList{"missing.zpr", "Show", "out.csv"} << 3 << "";
        QTest::newRow("broken project") << QStringList{"broken.zpr", "Show", "out.csv"} << 3 << "";
        // The project and timeline are good here and only the target folder is absent, so status
        // 10 is told apart from the 3 of an unreadable project.
        QTest::newRow("unwritable table")
                << QStringList{"show.zpr", "Show", "nofolder/out.csv"} << 10 << "Could not write";
        QTest::newRow("a name short") << QStringList{"show.zpr", "Show"} << 2
                                      << "needs a project file, a timeline's name";
    }
    void exitStatuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, stderrText);
        // A table left by an earlier row would otherwise make a failing run look as if it had
        // written one.
        QFile::remove(m_dir.filePath(QStringLiteral("out.csv")));
        QProcess process;
        // The relative names in the data rows resolve against this folder.
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(SCENEEDITOR_PATH), QStringList{"--export-csv"} + arguments);
        QVERIFY(process.waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitCode(), status);
        QVERIFY2(errors.contains(stderrText), qPrintable(errors));
        QFile out(m_dir.filePath(QStringLiteral("out.csv")));
        // A failed run must leave no out.csv behind, not even an empty one.
        QCOMPARE(out.exists(), status == 0);
        if (status == 0) {
            QVERIFY(out.open(QIODevice::ReadOnly));
            QCOMPARE(out.readAll(), m_expected);
        }
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_expected;
};

QTEST_MAIN(TestExportCsvCommand)
#include "tst_exportcsvcommand.moc"
