/*
 * Saves the shared Project and checks the file on disk, the dirty flag, the saveFailed signal and
 * the log, then sends awkward texts through toXml() and loadDocument() and compares what comes
 * back. The failure test first makes a good save, then spoils the way to the file and saves again,
 * so there is old content to compare with. Project is reset before and after each test, and the
 * tests that write files do so in temporary folders of their own.
 */
#include "controller/pluginloader.h"
#include "project/projectfile.h"
#include "projectfiletest.h"
#include "projectfixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <csignal>

// Saving never costs the file on disk, and whatever text the user typed comes back as typed.
class TestProjectFileSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(PluginLoader::setPluginFolder(QDir(m_dir.path()).filePath("none")));
        QCOMPARE(PluginLoader::instance()->selected(), nullptr);
    }
    void init() { ProjectFixture::reset(); }
    void cleanup() { ProjectFixture::reset(); }

    void failedSaveKeepsTheOldFile_data()
    {
        // The test branches on this value; the row names are only for the report.
        QTest::addColumn<QString>("where");
        QTest::newRow("read-only folder") << "read-only folder";
        QTest::newRow("read-only file") << "read-only file";
        QTest::newRow("missing folder") << "missing folder";
        QTest::newRow("path is a folder") << "folder";
        QTest::newRow("disk full while writing") << "disk full";
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, where);
        Project *project = Project::instance();
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("show.zpr"));
        project->addTimeline();
        project->setLocalFilename(path);
        project->saveProject();
        const QByteArray old = readFile(path);
        // readFile() gives nothing when it can't open a file, so this makes sure that the
        // comparison at the end is not between two empty arrays.
        QVERIFY(old.contains("Timeline 1"));

        if (where == QLatin1String("read-only folder"))
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        else if (where == QLatin1String("read-only file"))
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        else if (where == QLatin1String("missing folder"))
            path = dir.filePath(QStringLiteral("gone/show.zpr"));
        else
            path = dir.path();
        // Tries the permission before relying on it: the file itself for the read-only file, a new
        // file for the read-only folder. Append mode leaves the old content alone if the open
        // succeeds.
        if (where.startsWith(QLatin1String("read-only"))) {
            QFile probe(where.endsWith(QLatin1String("file")) ? path : dir.filePath("probe"));
            if (probe.open(QIODevice::Append)) // root ignores permissions
                QSKIP("This user can write where it may only read");
        }
        project->setLocalFilename(path);
        // Makes the project differ from the saved file, so an overwritten file would show, and
        // sets the dirty flag that a failed save must not clear.
        project->timelineList().first()->setName(QStringLiteral("Changed"));
        QVERIFY(project->saveDirty());
        QSignalSpy failed(project, &Project::saveFailed);
        QSignalSpy saveDirty(project, &Project::saveDirtyChanged);

        // Read in every row, because the limit is also put back in every row.
        rlimit unlimited{};
        getrlimit(RLIMIT_FSIZE, &unlimited);
        if (where == QLatin1String("disk full")) {
            // A file may not grow beyond 64 bytes: the write fails as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            // The hard limit keeps its value: a process without privileges can lower it but not
            // raise it again, and the old soft limit has to come back.
            const rlimit small{64, unlimited.rlim_max};
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        }

        ProjectFileLog captured;
        project->saveProject();
        // The limit holds for the whole process, and a failed check leaves the function at once,
        // so limit and folder permissions are put back before the first check. The temporary
        // folder can't be emptied without write permission.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(captured.textsFrom(QStringLiteral("project/save.cpp")),
                 QStringList{"Failed to save file"});
        QVERIFY(project->saveDirty());
        QCOMPARE(saveDirty.count(), 0);
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        // Reads the original file by name, as path may point elsewhere by now.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("show.zpr"))), old);
        // Hidden files are listed too, so a temporary file left behind by the save would be found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"show.zpr"});
    }

    // The old file is 100000 bytes long, far more than the new one, so writing over it without
    // cutting it would leave a tail of x. The inner block closes the file before the save.
    void saveReplacesTheWholeFile()
    {
        Project *project = Project::instance();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("show.zpr"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(100000, 'x'));
        }
        project->addTimeline();
        project->setLocalFilename(path);
        QSignalSpy failed(project, &Project::saveFailed);
        project->saveProject();
        QCOMPARE(failed.count(), 0);
        QVERIFY(!project->saveDirty());
        QCOMPARE(readFile(path), project->toXml());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"show.zpr"});
    }

    // Comment texts are element text, names are attribute values: any content comes back as
    // itself, never as markup. What XML cannot hold at all is left out or replaced.
    void textIsStoredAsTextOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        const QString markup = QStringLiteral("</Text><X>5</X>\"]]>&amp;<!-- -->'");
        QTest::newRow("markup") << markup << markup;
        // An XML parser turns a bare \r or \r\n into \n, and line breaks in attribute values into
        // spaces, so these come back only if written as character references.
        QTest::newRow("line ends") << "a\nb\r\nc\rd\r"
                                   << "a\nb\r\nc\rd\r";
        QTest::newRow("white space only") << " \t \n "
                                          << " \t \n ";
        QTest::newRow("outside the basic plane") << "\U0001F987 \u00e9\u0301 \u4e2d"
                                                 << "\U0001F987 \u00e9\u0301 \u4e2d";
        // As long as a comment may be.
        const int longest = ProjectFile::limits().commentLength;
        QTest::newRow("long") << QString(longest, QChar(0x00fc)) << QString(longest, QChar(0x00fc));
        // Each half of a pair stands alone here and is replaced by U+FFFD, one for one, while the
        // control characters in the next row are dropped without a trace.
        QTest::newRow("unpaired surrogates")
                << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00)
                << QStringLiteral("a\ufffdb\ufffd");
        QTest::newRow("control characters")
                << QStringLiteral("a") + QChar(0x01) + QChar(0x1b) + QStringLiteral("b") << "ab";
    }
    // The same text goes into four places: a scene comment, a timeline's name, its comment and an
    // output's name. The first and third are element text, the others attribute values, which have
    // different escaping rules.
    void textIsStoredAsTextOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        Project *project = Project::instance();
        project->addComment(1, 1);
        project->commentList().first()->setText(text);
        project->addTimeline();
        Timeline *timeline = project->timelineList().first();
        timeline->setName(text);
        timeline->addComment(2, 2);
        timeline->commentList().first()->setText(text);
        timeline->appendOutput(Output::create(text, Output::RELAY, 0, nullptr, false, nullptr));

        const QByteArray first = project->toXml();
        ProjectFileLog captured;
        QVERIFY(loadDocument(first));
        // Only the empty controller names, as no controller is selected.
        const QString bad = QStringLiteral("Badly formed project file!\nIncorrect token: "
                                           "EndElement on line: %1");
        // Compares every message, not just those of one source, so a text that upset the reader
        // would show as an extra line.
        QCOMPARE(captured.texts(), (QStringList{bad.arg(3), bad.arg(4)}));
        // The load replaced the timelines, so the pointer from before must not be used any longer.
        timeline = project->timelineList().first();
        QCOMPARE(project->commentList().first()->text(), readBack);
        QCOMPARE(timeline->name(), readBack);
        QCOMPARE(timeline->commentList().first()->text(), readBack);
        QCOMPARE(timeline->outputList().first()->name(), readBack);
        // Saving what was read gives the same bytes, so characters are replaced or dropped once
        // and the text is stable after that.
        QCOMPARE(project->toXml(), first);
    }

private:
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestProjectFileSave)
#include "tst_projectfilesave.moc"
