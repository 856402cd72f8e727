#include "controller/pluginloader.h"
#include "project/recoveryfile.h"
#include "projectfiletest.h"
#include "projectfixture.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <csignal>
#include <memory>

namespace {

const QDateTime writtenAt = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53, 589), Qt::UTC);

QDateTime fixedClock()
{
    return writtenAt;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

// The copy of the unsaved changes: when it is written, where, what it holds, when it goes, and
// what a start finds of it.
class TestRecoveryFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(PluginLoader::setPluginFolder(QDir(m_plugins.path()).filePath("none")));
    }
    void init()
    {
        ProjectFixture::reset();
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->filePath(QStringLiteral("data/recovery"));
        recovery()->setFolder(m_folder);
        recovery()->setClock(&fixedClock);
        recovery()->setInterval(RecoveryFile::defaultInterval);
        recovery()->markUnchanged();
    }
    void cleanup()
    {
        recovery()->setEnabled(false);
        ProjectFixture::reset();
        recovery()->setFolder(QString());
    }

    void writesOnlyWhileUnsavedAndAfterTheInterval()
    {
        Project *project = Project::instance();
        recovery()->setInterval(150);
        recovery()->setEnabled(true);
        QSignalSpy written(recovery(), &RecoveryFile::written);
        QVERIFY(!recovery()->isScheduled());

        project->addTimeline();
        QVERIFY(recovery()->isScheduled());
        QCoreApplication::processEvents();
        QVERIFY(!QFileInfo::exists(recovery()->path()));
        // Edits in a row do not hold the copy back.
        for (int i = 0; i < 10; ++i) {
            project->timelineList().first()->setName(QStringLiteral("Edit %1").arg(i));
            QTest::qWait(20);
        }
        QTRY_VERIFY_WITH_TIMEOUT(written.count() >= 1, 2000);
        QVERIFY(readFile(recovery()->path()).contains("Edit "));

        project->setSaveDirty(false);
        QVERIFY(!recovery()->isScheduled());
        QVERIFY(!QFileInfo::exists(recovery()->path()));
        const int writes = written.count();
        QTest::qWait(400);
        QCOMPARE(written.count(), writes);
    }

    void holdsTheDocumentAndWhomItBelongsTo()
    {
        Project *project = Project::instance();
        const QString show = m_dir->filePath(QStringLiteral("shows/Schau \u00e4 &.zpr"));
        project->addTimeline();
        project->timelineList().first()->setName(QStringLiteral("Crypt"));
        project->setLocalFilename(show);
        QVERIFY(recovery()->write());

        const QString path = recovery()->path();
        QCOMPARE(QFileInfo(path).dir().absolutePath(), QDir(m_folder).absolutePath());
        QVERIFY(QFileInfo(path).fileName().contains(
                QRegularExpression("^[0-9a-f]{32}\\.recovery$")));
        RecoveryFile::Header header;
        QByteArray document;
        QVERIFY(RecoveryFile::parse(readFile(path), &header, &document));
        QCOMPARE(header.project, show);
        QCOMPARE(header.written, writtenAt);
        QCOMPARE(document, project->toXml());
        QVERIFY(!QFileInfo::exists(show));
        // The copy, and the lock that keeps other running programs off it.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QFileInfo(path).fileName(), QFileInfo(path).fileName() + ".lock"}));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(m_folder).permissions() & others, QFileDevice::Permissions());
    }

    void theFileNameNeverHoldsThePath_data()
    {
        QTest::addColumn<QString>("project");
        QTest::newRow("unsaved") << QString();
        QTest::newRow("climbing out") << "/tmp/../../etc/passwd";
        QTest::newRow("separators and quotes") << "/a/b\\c\"d'e:f*?.zpr";
        QTest::newRow("line break and NUL") << QStringLiteral("/a\nb") + QChar(0) + "c.zpr";
    }
    void theFileNameNeverHoldsThePath()
    {
        QFETCH(QString, project);
        const QString key = RecoveryFile::keyFor(project);
        QVERIFY(key.contains(QRegularExpression("^([0-9a-f]{32}|untitled)$")));
        QCOMPARE(key == QLatin1String("untitled"), project.isEmpty());
    }

    // A copy that cannot be written leaves the previous one as it was, is logged each time and
    // told to the user once, and is tried again at the next interval.
    void aFailedWriteKeepsThePreviousCopy_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("disk full") << "disk full";
        QTest::newRow("read-only folder") << "read-only folder";
    }
    void aFailedWriteKeepsThePreviousCopy()
    {
        QFETCH(QString, cause);
        Project *project = Project::instance();
        project->addTimeline();
        QVERIFY(recovery()->write());
        const QString path = recovery()->path();
        const QByteArray previous = readFile(path);
        QVERIFY(!previous.isEmpty());
        project->timelineList().first()->setName(QString(200, QLatin1Char('x')));

        rlimit unlimited{};
        getrlimit(RLIMIT_FSIZE, &unlimited);
        if (cause == QLatin1String("disk full")) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{64, unlimited.rlim_max};
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        } else {
            QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
            QFile probe(QDir(m_folder).filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(m_folder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("This user can write where it may only read");
            }
        }
        QSignalSpy failed(recovery(), &RecoveryFile::writeFailed);
        ProjectFileLog captured;
        const bool first = recovery()->write();
        const bool second = recovery()->write();
        setrlimit(RLIMIT_FSIZE, &unlimited);
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(!first);
        QVERIFY(!second);
        QCOMPARE(failed.count(), 1);
        const QStringList lines = captured.textsFrom(QStringLiteral("project/recoveryfile.cpp"));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.first().startsWith("Failed to write recovery file " + path),
                 qPrintable(lines.first()));
        QCOMPARE(readFile(path), previous);
        // The copy, and the lock that keeps other running programs off it.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QFileInfo(path).fileName(), QFileInfo(path).fileName() + ".lock"}));

        QVERIFY(recovery()->write());
        QVERIFY(readFile(path).contains(QString(200, QLatin1Char('x')).toLatin1()));
        QCOMPARE(failed.count(), 1);
    }

    void theUnchangedProjectGetsNoCopy()
    {
        Project *project = Project::instance();
        project->addTimeline();
        recovery()->markUnchanged();
        // A fresh project counts as unsaved.
        QVERIFY(project->saveDirty());
        QVERIFY(recovery()->write());
        QVERIFY(!QFileInfo::exists(recovery()->path()));

        project->timelineList().first()->setName(QStringLiteral("Changed"));
        QVERIFY(recovery()->write());
        QVERIFY(QFileInfo::exists(recovery()->path()));
        // Changed back: nothing is left that the project lacks.
        project->timelineList().first()->setName(QStringLiteral("Timeline 1"));
        QVERIFY(recovery()->write());
        QVERIFY(!QFileInfo::exists(recovery()->path()));

        // New, in the running program, is as unchanged as a fresh start.
        recovery()->setEnabled(true);
        project->timelineList().first()->setName(QStringLiteral("Changed"));
        QVERIFY(recovery()->write());
        QVERIFY(QFileInfo::exists(recovery()->path()));
        project->resetProject();
        QVERIFY(!QFileInfo::exists(recovery()->path()));
        QVERIFY(recovery()->write());
        QVERIFY(!QFileInfo::exists(recovery()->path()));
    }

    void goesWhenTheChangesAreSavedOrGivenUp_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("kept");
        QTest::newRow("save") << "save" << false;
        QTest::newRow("save as") << "save as" << false;
        QTest::newRow("new") << "new" << false;
        QTest::newRow("open another project") << "open" << false;
        QTest::newRow("clean exit") << "exit" << false;
        QTest::newRow("failed save") << "failed save" << true;
        QTest::newRow("failed open") << "failed open" << true;
    }
    void goesWhenTheChangesAreSavedOrGivenUp()
    {
        QFETCH(QString, action);
        QFETCH(bool, kept);
        Project *project = Project::instance();
        const QString other = m_dir->filePath(QStringLiteral("other.zpr"));
        project->addTimeline();
        project->setLocalFilename(other);
        project->saveProject();
        project->resetProject();
        project->setLocalFilename(m_dir->filePath(QStringLiteral("show.zpr")));
        project->saveProject();
        QVERIFY(!project->saveDirty());
        project->timelineList().first()->setName(QStringLiteral("Unsaved"));
        QVERIFY(recovery()->write());
        const QString path = recovery()->path();
        QVERIFY(QFileInfo::exists(path));

        if (action == QLatin1String("save")) {
            project->saveProject();
        } else if (action == QLatin1String("save as")) {
            project->setLocalFilename(m_dir->filePath(QStringLiteral("copy.zpr")));
            project->saveProject();
        } else if (action == QLatin1String("new")) {
            project->resetProject();
        } else if (action == QLatin1String("open")) {
            project->setLocalFilename(other);
            project->loadProject();
        } else if (action == QLatin1String("exit")) {
            recovery()->remove();
        } else if (action == QLatin1String("failed save")) {
            project->setLocalFilename(m_dir->filePath(QStringLiteral("missing/show.zpr")));
            project->saveProject();
        } else {
            project->setLocalFilename(m_dir->filePath(QStringLiteral("absent.zpr")));
            project->loadProject();
        }
        QCOMPARE(QFileInfo::exists(path), kept);
        if (kept) {
            // The next copy goes under the name the project now has, and replaces the old one.
            QVERIFY(recovery()->write());
            QVERIFY(recovery()->path() != path);
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(readFile(recovery()->path()).contains("Unsaved"));
        } else {
            QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    // Which copies a start offers: those with changes their project file lacks.
    void aStartOffersWhatTheFileLacks_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<int>("fileAge"); // seconds before the copy; 0: no file
        QTest::addColumn<bool>("asked");
        QTest::newRow("unsaved project") << QString() << 0 << true;
        QTest::newRow("project file older") << "show.zpr" << 3600 << true;
        QTest::newRow("project file newer") << "show.zpr" << -3600 << false;
        QTest::newRow("project file written at the same time") << "show.zpr" << 0 << false;
        QTest::newRow("project file missing") << "gone.zpr" << 0 << true;
    }
    void aStartOffersWhatTheFileLacks()
    {
        QFETCH(QString, project);
        QFETCH(int, fileAge);
        QFETCH(bool, asked);
        const QString show = project.isEmpty() ? QString() : m_dir->filePath(project);
        if (project == QLatin1String("show.zpr")) {
            QVERIFY(writeFile(show, "<Project/>"));
            QVERIFY(setModified(show, writtenAt.addSecs(-fileAge)));
        }
        const RecoveryFile::Header header{show, writtenAt};
        QCOMPARE(RecoveryFile::worthAsking(header), asked);

        const QString path = placeCopy(header, "<Project/>");
        ProjectFileLog captured;
        QSignalSpy pending(recovery(), &RecoveryFile::pendingChanged);
        recovery()->findPending();
        QCOMPARE(pending.count(), 1);
        QCOMPARE(recovery()->hasPending(), asked);
        QCOMPARE(QFileInfo::exists(path), asked);
        if (asked) {
            QCOMPARE(recovery()->pendingName(),
                     project.isEmpty() ? QStringLiteral("Untitled Project") : project);
            QCOMPARE(recovery()->pendingTimeText(),
                     QLocale().toString(writtenAt.toLocalTime(), QLocale::ShortFormat));
        } else {
            QCOMPARE(captured.textsFrom(QStringLiteral("project/recoveryfile.cpp")).size(), 1);
        }
    }

    void recoverLoadsTheChangesUnderTheirFileAndUnsaved()
    {
        Project *project = Project::instance();
        const QString show = m_dir->filePath(QStringLiteral("show.zpr"));
        project->addTimeline();
        project->setLocalFilename(show);
        project->saveProject();
        const QByteArray onDisk = readFile(show);
        QVERIFY(setModified(show, writtenAt.addSecs(-60)));
        project->addTimeline();
        project->timelineList().at(1)->setName(QStringLiteral("Lost"));
        project->addComment(40, 50);
        const QByteArray crashed = project->toXml();
        QVERIFY(recovery()->write());
        const QString path = recovery()->path();
        // The crashed run: the next start knows nothing of it but the file it left.
        const QByteArray left = readFile(path);
        ProjectFixture::reset();
        QVERIFY(writeFile(path, left));
        project->addTimeline();
        recovery()->markUnchanged();

        recovery()->findPending();
        QCOMPARE(recovery()->pendingFiles(), QStringList{path});
        QSignalSpy failed(project, &Project::loadFailed);
        QVERIFY(recovery()->recover());
        QCOMPARE(failed.count(), 0);
        QVERIFY(!recovery()->hasPending());
        QCOMPARE(project->filename(), show);
        QVERIFY(project->saveDirty());
        QVERIFY(project->deployDirty());
        QCOMPARE(project->toXml(), crashed);
        QCOMPARE(readFile(show), onDisk);
        // Undoing an edit made after recovering returns to the recovered state, not to the file.
        project->addTimeline();
        QVERIFY(project->canUndo());
        project->undo();
        QCOMPARE(project->toXml(), crashed);
        QVERIFY(project->saveDirty());
        // Kept until the changes are saved.
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(recovery()->write());
        QCOMPARE(recovery()->path(), path);
        project->saveProject();
        QCOMPARE(readFile(show), crashed);
        QVERIFY(!QFileInfo::exists(path));
    }

    void severalAreOfferedNewestFirst()
    {
        const QString older = placeCopy({QString(), writtenAt.addSecs(-60)}, "<Project/>");
        const QString newest = placeCopy({m_dir->filePath(QStringLiteral("a.zpr")), writtenAt},
                                         "<Project/>");
        const QString middle = placeCopy({m_dir->filePath(QStringLiteral("b.zpr")),
                                          writtenAt.addSecs(-30)},
                                         "<Project/>");
        recovery()->findPending();
        QCOMPARE(recovery()->pendingFiles(), (QStringList{newest, middle, older}));
        QCOMPARE(recovery()->pendingName(), QStringLiteral("a.zpr"));

        QSignalSpy pending(recovery(), &RecoveryFile::pendingChanged);
        recovery()->discard();
        QVERIFY(!QFileInfo::exists(newest));
        QCOMPARE(recovery()->pendingName(), QStringLiteral("b.zpr"));
        // Put off: kept on disk, and this run's own copy of that project goes elsewhere.
        recovery()->postpone();
        QVERIFY(QFileInfo::exists(middle));
        Project::instance()->setLocalFilename(m_dir->filePath(QStringLiteral("b.zpr")));
        QVERIFY(recovery()->path() != middle);
        QCOMPARE(recovery()->pendingName(), QStringLiteral("Untitled Project"));
        recovery()->discard();
        QVERIFY(!recovery()->hasPending());
        QCOMPARE(pending.count(), 3);
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{QFileInfo(middle).fileName()});
    }

    // A second program running meanwhile, with its own unsaved project: its live copy is no
    // crash's, and this run keeps its own copy beside it.
    void anotherRunningProgramsCopyIsLeftAlone()
    {
        const QString theirs = placeCopy({QString(), writtenAt}, "<Project>theirs</Project>");
        QLockFile owner(theirs + ".lock");
        QVERIFY(owner.tryLock(0));

        recovery()->findPending();
        QVERIFY(!recovery()->hasPending());
        QVERIFY(QFileInfo::exists(theirs));
        Project::instance()->addTimeline();
        QVERIFY(recovery()->write());
        const QString ours = recovery()->path();
        QVERIFY(ours != theirs);
        QVERIFY(readFile(ours).contains("Timeline 1"));
        QVERIFY(readFile(theirs).contains("theirs"));

        // Once no running program holds it (its owner crashed), it is offered; this run's own
        // copy is not.
        owner.unlock();
        recovery()->findPending();
        QCOMPARE(recovery()->pendingFiles(), QStringList{theirs});
    }

    // An unreadable copy is told to the user once and removed.
    void anUnreadableCopyIsReportedOnceAndRemoved_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("atStart");
        const QByteArray time = writtenAt.toString(Qt::ISODateWithMs).toLatin1();
        QTest::newRow("no header") << QByteArray("<Project/>") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("no time") << QByteArray("ZantiroRecovery 1\nproject=\n\n<Project/>") << true;
        QTest::newRow("relative project path")
                << "ZantiroRecovery 1\nproject=..%2Fshow.zpr\nwritten=" + time + "\n\n<Project/>"
                << true;
        QTest::newRow("not a project")
                << "ZantiroRecovery 1\nproject=\nwritten=" + time + "\n\n<html/>" << false;
        QTest::newRow("cut off") << "ZantiroRecovery 1\nproject=\nwritten=" + time
                                            + "\n\n<Project><Timelines>"
                                 << false;
    }
    void anUnreadableCopyIsReportedOnceAndRemoved()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, atStart);
        Project *project = Project::instance();
        project->addTimeline();
        const QByteArray before = project->toXml();
        QVERIFY(QDir().mkpath(m_folder));
        const QString path = QDir(m_folder).filePath(QStringLiteral("untitled.recovery"));
        QVERIFY(writeFile(path, bytes));

        QSignalSpy failed(recovery(), &RecoveryFile::recoveryFailed);
        recovery()->findPending();
        QCOMPARE(recovery()->hasPending(), !atStart);
        if (!atStart)
            QVERIFY(!recovery()->recover());
        QCOMPARE(failed.count(), 1);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(project->toXml(), before);
        QCOMPARE(project->filename(), QString());
        recovery()->findPending();
        QCOMPARE(failed.count(), 1);
    }

    void severalUnreadableCopiesMakeOneReport()
    {
        QVERIFY(QDir().mkpath(m_folder));
        for (const char *name : {"a.recovery", "b.recovery", "c.recovery"})
            QVERIFY(writeFile(QDir(m_folder).filePath(QLatin1String(name)), "garbage"));
        QSignalSpy failed(recovery(), &RecoveryFile::recoveryFailed);
        recovery()->findPending();
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().startsWith(QLatin1String("3 files")));
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList());
    }

    void theIntervalComesFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("interval");
        QTest::newRow("unset") << QByteArray() << RecoveryFile::defaultInterval;
        QTest::newRow("milliseconds") << QByteArray("250") << 250;
        QTest::newRow("not a number") << QByteArray("soon") << RecoveryFile::defaultInterval;
        QTest::newRow("negative") << QByteArray("-5") << RecoveryFile::defaultInterval;
        QTest::newRow("zero") << QByteArray("0") << RecoveryFile::defaultInterval;
    }
    void theIntervalComesFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, interval);
        if (value.isEmpty())
            qunsetenv("ZANTIRO_RECOVERY_INTERVAL_MS");
        else
            qputenv("ZANTIRO_RECOVERY_INTERVAL_MS", value);
        QCOMPARE(RecoveryFile::intervalFromEnvironment(), interval);
        qunsetenv("ZANTIRO_RECOVERY_INTERVAL_MS");
    }

private:
    static RecoveryFile *recovery() { return Project::instance()->recovery(); }

    QString placeCopy(const RecoveryFile::Header &header, const QByteArray &document)
    {
        const QString path = QDir(m_folder).filePath(RecoveryFile::keyFor(header.project)
                                                     + QStringLiteral(".recovery"));
        if (!QDir().mkpath(m_folder) || !writeFile(path, RecoveryFile::compose(header, document)))
            return QString();
        return path;
    }

    QTemporaryDir m_plugins;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "tst_recoveryfile.moc"
