/*
 * Drives the shared Project and its RecoveryFile against real files in a temporary folder that is
 * new for each test. Copies come into being through write() or the interval, are found again by
 * findPending(), and are then recovered, discarded or postponed; the tests check the disk, the
 * signals and the log along that path. Other programs are played by placeCopy(), by lock files
 * held here, and by a second process: main() sends this same executable to crashingRun() when it
 * is started with --crashing-run. Clock, folder, interval and the state that counts as unchanged
 * live in the shared object, so init() sets them before each test.
 */
#include "controller/pluginloader.h"
#include "project/atomicfile.h"
#include "project/projectfile.h"
#include "project/recoveryfile.h"
#include "projectfiletest.h"
#include "projectfixture.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Carries 589 ms, so comparing it with a parsed header also shows that the header keeps more than
// whole seconds.
const QDateTime writtenAt = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53, 589), Qt::UTC);

QDateTime fixedClock()
{
    return writtenAt;
}

// A file that cannot be opened reads as empty, so a test that compares two reads must first make
// sure that one of them holds something.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure, and so does a folder that is not there.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    // ReadWrite keeps the contents; WriteOnly alone would truncate the file whose time is being
    // set.
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// The thread a recovery copy was synced on; the sync waits for the gate.
std::atomic<QThread *> s_syncThread{nullptr};
// Starts without permits, so a background sync stops here until a test releases one.
QSemaphore s_syncGate;
// Counts the background syncs that have reached the gate, so a test can wait for one to be under
// way.
QSemaphore s_syncEntered;

// Takes the place of AtomicFile's sync call. On the application's thread it syncs at once, since
// that thread is the one that opens the gate and would otherwise wait for itself.
int gatedSync(int fd)
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        return ::fdatasync(fd);
    s_syncThread = QThread::currentThread();
    // Released before the wait for the gate, and after the thread is stored: whoever sees this
    // permit can already read s_syncThread.
    s_syncEntered.release();
    s_syncGate.acquire();
    return ::fdatasync(fd);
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
        // Test mode moves the standard writable locations to test directories, away from the
        // user's own data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(PluginLoader::setPluginFolder(QDir(m_plugins.path()).filePath("none")));
    }
    void init()
    {
        ProjectFixture::reset();
        // Replacing the pointer deletes the directory of the test before, with whatever that test
        // left in it.
        m_dir = std::make_unique<QTemporaryDir>();
        // Only a name so far: neither data nor recovery is created here. The first copy has to
        // make them, and anUnwritableFolderIsTheReasonGiven() relies on data still being free.
        m_folder = m_dir->filePath(QStringLiteral("data/recovery"));
        recovery()->setFolder(m_folder);
        recovery()->setClock(&fixedClock);
        recovery()->setInterval(RecoveryFile::defaultInterval);
        // Comes after the reset, so that the empty project is the state write() compares with; a
        // test's first edit then counts as a change.
        recovery()->markUnchanged();
    }
    void cleanup()
    {
        // Switched off before the reset changes the project, so that no timed copy is wanted while
        // the test is taken down.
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
        // One pass of the event loop is meant to be far shorter than the 150 ms interval: a
        // scheduled copy is not yet a written one.
        QCoreApplication::processEvents();
        QVERIFY(!QFileInfo::exists(recovery()->path()));
        // Edits in a row do not hold the copy back.
        for (int i = 0; i < 10; ++i) {
            // Ten edits with 20 ms after each take at least about 200 ms, so the interval of 150
            // ms runs out while edits are still coming in.
            project->timelineList().first()->setName(QStringLiteral("Edit %1").arg(i));
            QTest::qWait(20);
        }
        QTRY_VERIFY_WITH_TIMEOUT(written.count() >= 1, 2000);
        QVERIFY(readFile(recovery()->path()).contains("Edit "));

        // Clearing the flag stands for a save. It has to do two things at once: cancel the copy
        // that is scheduled and delete the one on disk.
        project->setSaveDirty(false);
        QVERIFY(!recovery()->isScheduled());
        QVERIFY(!QFileInfo::exists(recovery()->path()));
        const int writes = written.count();
        // 400 ms is more than two intervals of 150 ms, so a timer that was still running would
        // show up as a further write.
        QTest::qWait(400);
        QCOMPARE(written.count(), writes);
    }

    // The interval's copy is synced off the window's thread, and one still being written when
    // the changes are saved is not left behind.
    void theIntervalsCopyIsWrittenOffTheWindowThread()
    {
        const AtomicFile::SystemCalls real = AtomicFile::calls();
        // A failed QVERIFY or QCOMPARE returns from the function at once. The guard puts the real
        // calls back on that way out too, before another test syncs through them.
        const auto restore = qScopeGuard([real] { AtomicFile::calls() = real; });
        AtomicFile::calls().sync = &gatedSync;
        s_syncThread = nullptr;
        // One permit for the first copy; the second one then finds the gate shut.
        s_syncGate.release(1);
        Project *project = Project::instance();
        recovery()->setInterval(1);
        recovery()->setEnabled(true);
        QSignalSpy written(recovery(), &RecoveryFile::written);
        project->addTimeline();
        QTRY_COMPARE(written.count(), 1);
        // gatedSync() stores a thread only when it is not the application's, so null here would
        // mean that the sync ran on the window's thread or not at all.
        QVERIFY(s_syncThread != nullptr);
        QVERIFY(s_syncThread != QThread::currentThread());
        const QString path = recovery()->path();
        QVERIFY(QFileInfo::exists(path));

        // The next copy is held in its sync while the project is saved.
        s_syncEntered.tryAcquire(s_syncEntered.available());
        project->timelineList().first()->setName(QStringLiteral("Held"));
        // The permit left by the first copy was taken away above, so one that appears now belongs
        // to the second copy, which is waiting inside its sync.
        QTRY_VERIFY(s_syncEntered.available() > 0);
        project->setLocalFilename(m_dir->filePath(QStringLiteral("saved.zpr")));
        // Runs while the background copy hangs at the gate. A sync made by the save itself would
        // pass, since it comes from the application's thread.
        project->saveProject();
        QVERIFY(!project->saveDirty());
        // Must come before finishBackground(): the worker cannot end while the gate is shut, and
        // this thread would wait for it. A hundred permits are more than the few syncs here can
        // use up.
        s_syncGate.release(100);
        recovery()->finishBackground();
        // Lets anything the worker queued for this thread arrive before the checks, so that a late
        // signal would be counted.
        QCoreApplication::processEvents();
        QCOMPARE(QDir(m_folder).entryList({"*.recovery"}, QDir::Files), QStringList());
        // Still one: the copy that the save overtook is neither kept on disk nor announced as
        // written.
        QCOMPARE(written.count(), 1);
    }

    void holdsTheDocumentAndWhomItBelongsTo()
    {
        Project *project = Project::instance();
        // The shows folder does not exist and is never made, so writing the copy cannot depend on
        // it. The space, the umlaut and the ampersand must survive the way through the header.
        const QString show = m_dir->filePath(QStringLiteral("shows/Schau \u00e4 &.zpr"));
        project->addTimeline();
        project->timelineList().first()->setName(QStringLiteral("Crypt"));
        project->setLocalFilename(show);
        QVERIFY(recovery()->write());

        const QString path = recovery()->path();
        QCOMPARE(QFileInfo(path).dir().absolutePath(), QDir(m_folder).absolutePath());
        // 32 hex digits, the form keyFor() gives a named project, then a decimal number and 8 hex
        // digits. placeCopy() uses the key alone, so its files never collide with a name of this
        // form.
        QVERIFY(QFileInfo(path).fileName().contains(
                QRegularExpression("^[0-9a-f]{32}-[0-9]+-[0-9a-f]{8}\\.recovery$")));
        RecoveryFile::Header header;
        QByteArray document;
        QVERIFY(RecoveryFile::parse(readFile(path), &header, &document));
        QCOMPARE(header.project, show);
        QCOMPARE(header.written, writtenAt);
        // Byte for byte what the project gives now, so the header has been split off without a
        // trace.
        QCOMPARE(document, project->toXml());
        QVERIFY(!QFileInfo::exists(show));
        // The copy, and the lock that keeps other running programs off it.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QFileInfo(path).fileName(), QFileInfo(path).fileName() + ".lock"}));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // The mask drops the owner's bits; what is checked is that neither the group nor others
        // have any access to the folder.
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
        // Neither form can hold a slash, a dot, a quote or a NUL, so a file named after the key
        // stays inside the folder whatever the project path is.
        QVERIFY(key.contains(QRegularExpression("^([0-9a-f]{32}|untitled)$")));
        // The comparison works both ways: the empty path gives untitled, and no other path in the
        // rows does.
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
        // Makes the document differ from the copy on disk, so that write() has something to do,
        // and gives the last check a text to look for.
        project->timelineList().first()->setName(QString(200, QLatin1Char('x')));

        rlimit unlimited{};
        getrlimit(RLIMIT_FSIZE, &unlimited);
        if (cause == QLatin1String("disk full")) {
            // A write beyond RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With
            // the signal ignored the write fails with an error instead, much as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit drops, to 64 bytes. The hard limit stays as it was, so the
            // process may raise the soft one again without privileges.
            const rlimit small{64, unlimited.rlim_max};
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        } else {
            QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
            // The permission bits do not stop root. If the probe can be created the row proves
            // nothing, so it is skipped, with the folder's permissions put back first because
            // QSKIP returns.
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
        // The results are only stored here. A check that failed now would return with the file
        // size limit or the read-only folder still in force for the tests that follow.
        const bool first = recovery()->write();
        const bool second = recovery()->write();
        // Both restrictions are lifted whichever was set; for the other one this repeats the state
        // it already has.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(!first);
        QVERIFY(!second);
        // Two failures, but one signal: the user hears of it once, while the log below has a line
        // for each attempt.
        QCOMPARE(failed.count(), 1);
        const QStringList lines = captured.textsFrom(QStringLiteral("project/recoveryfile.cpp"));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.first().startsWith("Failed to write recovery file " + path),
                 qPrintable(lines.first()));
        // Compares all bytes, so a copy that had been truncated or partly overwritten would be
        // noticed.
        QCOMPARE(readFile(path), previous);
        // The copy, and the lock that keeps other running programs off it.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QFileInfo(path).fileName(), QFileInfo(path).fileName() + ".lock"}));

        // The same object writes again as soon as the cause is gone; the failures before have not
        // switched it off.
        QVERIFY(recovery()->write());
        QVERIFY(readFile(path).contains(QString(200, QLatin1Char('x')).toLatin1()));
        QCOMPARE(failed.count(), 1);
    }

    void theUnchangedProjectGetsNoCopy()
    {
        Project *project = Project::instance();
        project->addTimeline();
        // From here on the added timeline belongs to the unchanged state, so write() finds nothing
        // to keep even though saveDirty() is still true.
        recovery()->markUnchanged();
        // A fresh project counts as unsaved.
        QVERIFY(project->saveDirty());
        // True means that nothing went wrong, not that there is a file: write() also returns it
        // when there is nothing to keep, as the next line shows.
        QVERIFY(recovery()->write());
        QVERIFY(!QFileInfo::exists(recovery()->path()));

        project->timelineList().first()->setName(QStringLiteral("Changed"));
        QVERIFY(recovery()->write());
        QVERIFY(QFileInfo::exists(recovery()->path()));
        // Changed back: nothing is left that the project lacks.
        project->timelineList().first()->setName(QStringLiteral("Timeline 1"));
        // The project is compared by its contents, not by whether it was edited. With the
        // timeline's first name back it equals the unchanged state again, so this write() deletes
        // the copy instead of renewing it.
        QVERIFY(recovery()->write());
        QVERIFY(!QFileInfo::exists(recovery()->path()));

        // New, in the running program, is as unchanged as a fresh start.
        recovery()->setEnabled(true);
        project->timelineList().first()->setName(QStringLiteral("Changed"));
        QVERIFY(recovery()->write());
        QVERIFY(QFileInfo::exists(recovery()->path()));
        // The copy goes during the reset itself, before another write(). The state after the reset
        // is then the unchanged one, which is why the write() that follows makes no file.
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
        // other.zpr stays on disk for the row that opens another project. The reset leaves a
        // timeline in the project, which the rename further down needs.
        project->resetProject();
        project->setLocalFilename(m_dir->filePath(QStringLiteral("show.zpr")));
        project->saveProject();
        QVERIFY(!project->saveDirty());
        // The only difference from show.zpr on disk, and so the text to look for in the rows where
        // the copy must outlive the action.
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
            // A clean exit is played by the call alone; the program goes on running.
            recovery()->remove();
        } else if (action == QLatin1String("failed save")) {
            // Nothing creates the folder named missing, so the file cannot be written and the
            // changes stay unsaved.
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
            // Hidden files are listed too, as the lock has to go together with the copy it belongs
            // to.
            QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    // A start offers every copy, also one older than its project file (which another window
    // may have saved without these changes): then with the file's time too.
    void aStartOffersEveryCopyWithBothTimes_data()
    {
        QTest::addColumn<QString>("project");
        // A negative age puts the file after the copy: -3600 becomes an hour later. Zero serves
        // the rows that create no file, and also the row whose file has exactly the copy's time.
        QTest::addColumn<int>("fileAge"); // seconds before the copy; 0: no file
        QTest::addColumn<bool>("fileNewer");
        QTest::newRow("unsaved project") << QString() << 0 << false;
        QTest::newRow("project file older") << "show.zpr" << 3600 << false;
        QTest::newRow("project file newer") << "show.zpr" << -3600 << true;
        // Equal times count as newer, since they do not show that the file lacks the changes:
        // worthAsking() is false and the file's time is shown.
        QTest::newRow("project file written at the same time") << "show.zpr" << 0 << true;
        QTest::newRow("project file missing") << "gone.zpr" << 0 << false;
    }
    void aStartOffersEveryCopyWithBothTimes()
    {
        QFETCH(QString, project);
        QFETCH(int, fileAge);
        QFETCH(bool, fileNewer);
        const QString show = project.isEmpty() ? QString() : m_dir->filePath(project);
        // Only show.zpr is created. For gone.zpr the header names a project path with no file
        // behind it.
        if (project == QLatin1String("show.zpr")) {
            QVERIFY(writeFile(show, "<Project/>"));
            QVERIFY(setModified(show, writtenAt.addSecs(-fileAge)));
        }
        const RecoveryFile::Header header{show, writtenAt};
        // Answers from the two times alone. It does not decide what is offered: the copy is
        // pending below in every row, also where this is false.
        QCOMPARE(RecoveryFile::worthAsking(header), !fileNewer);

        const QString path = placeCopy(header, "<Project/>");
        QSignalSpy pending(recovery(), &RecoveryFile::pendingChanged);
        recovery()->findPending();
        QCOMPARE(pending.count(), 1);
        QVERIFY(recovery()->hasPending());
        QVERIFY(QFileInfo::exists(path));
        const QLocale locale;
        const QString name = project.isEmpty() ? QStringLiteral("Untitled Project") : project;
        QCOMPARE(recovery()->pendingName(), name);
        QCOMPARE(recovery()->pendingTimeText(),
                 locale.toString(writtenAt.toLocalTime(), QLocale::ShortFormat));
        const QVariantMap entry = recovery()->pendingList().value(0).toMap();
        QCOMPARE(entry.value("name").toString(), name);
        QCOMPARE(entry.value("time").toString(), recovery()->pendingTimeText());
        QCOMPARE(entry.value("size").toString(), locale.formattedDataSize(QFileInfo(path).size()));
        // Filled only where the file is not older than the copy. In the row with -3600 the copy is
        // from 09:26:53 UTC and the file from 10:26:53, both shown in local time.
        QCOMPARE(entry.value("fileTime").toString(),
                 fileNewer ? locale.toString(writtenAt.addSecs(-fileAge).toLocalTime(),
                                             QLocale::ShortFormat)
                           : QString());
    }

    void recoverLoadsTheChangesUnderTheirFileAndUnsaved()
    {
        Project *project = Project::instance();
        const QString show = m_dir->filePath(QStringLiteral("show.zpr"));
        project->addTimeline();
        project->setLocalFilename(show);
        project->saveProject();
        const QByteArray onDisk = readFile(show);
        // The save has just given the file the real time, while the copy will carry the fixed one.
        // Setting it to a minute before makes the file plainly the older of the two.
        QVERIFY(setModified(show, writtenAt.addSecs(-60)));
        project->addTimeline();
        project->timelineList().at(1)->setName(QStringLiteral("Lost"));
        project->addComment(40, 50);
        const QByteArray crashed = project->toXml();
        QVERIFY(recovery()->write());
        const QString path = recovery()->path();
        // The crashed run: the next start knows nothing of it but the file it left.
        const QByteArray left = readFile(path);
        // The copy's bytes were read before this reset and are written back after it, so the file
        // is there whatever the reset does to the running program's own copy.
        ProjectFixture::reset();
        QVERIFY(writeFile(path, left));
        project->addTimeline();
        // The new run starts with a timeline of its own. Marked as unchanged, it is not unsaved
        // work that would need a copy beside the one to be recovered.
        recovery()->markUnchanged();

        recovery()->findPending();
        QCOMPARE(recovery()->pendingFiles(), QStringList{path});
        QSignalSpy failed(project, &Project::loadFailed);
        QVERIFY(recovery()->recover());
        QCOMPARE(failed.count(), 0);
        QVERIFY(!recovery()->hasPending());
        // The name comes from the copy's header. The project is already tied to its old file, so a
        // plain save goes there.
        QCOMPARE(project->filename(), show);
        QVERIFY(project->saveDirty());
        QVERIFY(project->deployDirty());
        QCOMPARE(project->toXml(), crashed);
        // Recovering changes only the project in memory; the file keeps its old contents until the
        // user saves.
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
        // The run has taken over the recovered copy's path, so later copies replace that file
        // instead of leaving two for the same changes.
        QCOMPARE(recovery()->path(), path);
        project->saveProject();
        // The undo above brought back the recovered state, so the saved file equals the document
        // from before the crash, with both timelines and the comment.
        QCOMPARE(readFile(show), crashed);
        QVERIFY(!QFileInfo::exists(path));
    }

    void severalAreOfferedNewestFirst()
    {
        // Placed in the order older, newest, middle, so the order of the list must come from the
        // times in the headers and not from when the files were made.
        const QString older = placeCopy({QString(), writtenAt.addSecs(-60)}, "<Project/>");
        const QString newest = placeCopy({m_dir->filePath(QStringLiteral("a.zpr")), writtenAt},
                                         "<Project/>");
        const QString middle = placeCopy({m_dir->filePath(QStringLiteral("b.zpr")),
                                          writtenAt.addSecs(-30)},
                                         "<Project/>");
        recovery()->findPending();
        QCOMPARE(recovery()->pendingFiles(), (QStringList{newest, middle, older}));
        QCOMPARE(recovery()->pendingName(), QStringLiteral("a.zpr"));
        QCOMPARE(recovery()->pendingList().size(), 3);

        QSignalSpy pending(recovery(), &RecoveryFile::pendingChanged);
        // Index 0 is the newest. Once it is gone, the entries behind it move up and the next
        // newest gives the name shown.
        recovery()->discard(0);
        QVERIFY(!QFileInfo::exists(newest));
        QCOMPARE(recovery()->pendingName(), QStringLiteral("b.zpr"));
        // Put off: all kept on disk, and this run's own copy of that project goes elsewhere.
        recovery()->postpone();
        QVERIFY(!recovery()->hasPending());
        // The spy was set up after findPending(), so it counts one change for the discard and one
        // for the postponement.
        QCOMPARE(pending.count(), 2);
        Project::instance()->setLocalFilename(m_dir->filePath(QStringLiteral("b.zpr")));
        QVERIFY(recovery()->path() != middle);
        // Copies that were put off do not come back within the same run, even when it searches
        // again.
        recovery()->findPending();
        QVERIFY(!recovery()->hasPending());
        // entryList() sorts by name here, not by time. A key in hex digits begins with 0 to 9 or a
        // to f and so stands before untitled, which is the older copy's name.
        QCOMPARE(QDir(m_folder).entryList({"*.recovery"}, QDir::Files),
                 (QStringList{QFileInfo(middle).fileName(), QFileInfo(older).fileName()}));
    }

    // The recovered project stays until the user saves or discards it: the other copies wait
    // for the next start, whatever this run writes meanwhile.
    void recoveringOneKeepsTheOthersForTheNextStart()
    {
        const QString first = placeCopy({m_dir->filePath(QStringLiteral("a.zpr")), writtenAt},
                                        "<Project><Timelines><Timeline Name=\"A\"/></Timelines>"
                                        "</Project>");
        const QString second = placeCopy({QString(), writtenAt.addSecs(-30)},
                                         "<Project><Timelines><Timeline Name=\"B\"/></Timelines>"
                                         "</Project>");
        const QByteArray secondBytes = readFile(second);
        recovery()->findPending();
        QCOMPARE(recovery()->pendingFiles(), (QStringList{first, second}));
        // Takes the second entry, which is 30 s older, to show that the index counts and not
        // merely the front of the list.
        QVERIFY(recovery()->recover(1));
        // Recovering one copy ends the whole offer; the other stays on disk, as the check on its
        // file below shows.
        QVERIFY(!recovery()->hasPending());
        QCOMPARE(Project::instance()->timelineList().first()->name(), QStringLiteral("B"));
        Project::instance()->addTimeline();
        QVERIFY(recovery()->write());
        // Being recovered makes this file the run's own copy, so the write just done went into it.
        QCOMPARE(recovery()->path(), second);
        recovery()->findPending();
        QVERIFY(!recovery()->hasPending());
        QVERIFY(QFileInfo::exists(first));
        // The list is empty, so index 0 points at nothing: the call returns false and the project
        // keeps its timeline.
        QVERIFY(!recovery()->recover(0));
        QCOMPARE(Project::instance()->timelineList().first()->name(), QStringLiteral("B"));
        QVERIFY(readFile(second) != secondBytes);
    }

    // Two programs starting at once: the copy one of them recovers is neither recovered nor
    // discarded by the other.
    void aCopyAnotherProgramRecoversIsLeftToIt_data()
    {
        QTest::addColumn<bool>("discard");
        QTest::newRow("recover") << false;
        QTest::newRow("discard") << true;
    }
    void aCopyAnotherProgramRecoversIsLeftToIt()
    {
        QFETCH(bool, discard);
        const QString copy = placeCopy({QString(), writtenAt}, "<Project/>");
        const QByteArray before = Project::instance()->toXml();
        recovery()->findPending();
        // Taken only after findPending(), so the copy was still free when it was offered.
        // QLockFile works through a file on disk, so a lock held by another object in this process
        // counts like one held by another program.
        QLockFile other(copy + ".lock");
        QVERIFY(other.tryLock(0));
        QSignalSpy failed(recovery(), &RecoveryFile::recoveryFailed);
        if (discard)
            recovery()->discard();
        else
            QVERIFY(!recovery()->recover());
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().contains("another running Scene Builder"));
        // The copy leaves the offer even though its file stays: it is the other program's to deal
        // with now.
        QVERIFY(!recovery()->hasPending());
        QCOMPARE(Project::instance()->toXml(), before);
        QVERIFY(QFileInfo::exists(copy));
    }

    // The other program crashes while this one edits: this one never writes, takes or removes
    // the crashed one's copy, and the next start offers it.
    void theSurvivorLeavesTheCrashedProgramsCopyAlone()
    {
        Project *project = Project::instance();
        project->addTimeline();
        QProcess crashing;
        // Starts this same executable; main() turns the first argument into crashingRun() instead
        // of a test run. It is given this run's folder, so that both programs keep their copies
        // side by side.
        crashing.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--crashing-run"), m_folder});
        QVERIFY(crashing.waitForFinished(30000));
        // A copy that could not be written makes the other program return 1, which is a normal
        // exit. Only the kill counts as a crash, so this also tells that it got as far as printing
        // its path.
        QCOMPARE(crashing.exitStatus(), QProcess::CrashExit);
        const QString theirs = QString::fromUtf8(crashing.readAllStandardOutput().trimmed());
        const QByteArray left = readFile(theirs);
        // An unreadable file would read as empty and fail here, so the comparisons with left
        // further down cannot pass on two empty reads.
        QVERIFY(left.contains("Theirs"));
        // Neither project has a file, so keyFor() gives both the same key; the rest of the file
        // name has to keep them apart.
        QVERIFY(theirs != recovery()->path());

        for (int edit = 0; edit < 3; ++edit) {
            project->timelineList().first()->setName(QStringLiteral("Ours %1").arg(edit));
            QVERIFY(recovery()->write());
            QCOMPARE(readFile(theirs), left);
        }
        // The new name gives this run's copy another path, and the save then deletes it. Both are
        // moments when a file goes from the folder, and it must not be the other program's.
        project->setLocalFilename(m_dir->filePath(QStringLiteral("ours.zpr")));
        QVERIFY(recovery()->write());
        project->saveProject();
        QCOMPARE(readFile(theirs), left);
        recovery()->findPending();
        // The killed program had no chance to give up its lock. The offer shows that a lock whose
        // process is gone does not hold the copy back.
        QCOMPARE(recovery()->pendingFiles(), QStringList{theirs});
    }

    // A folder this run cannot write into is named as the reason, not a lock of another run.
    void anUnwritableFolderIsTheReasonGiven()
    {
        // With a plain file in the place of data, the folder below it cannot be made. Unlike
        // permission bits, this also stops root.
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("data")), "a file, not a folder"));
        QSignalSpy failed(recovery(), &RecoveryFile::writeFailed);
        Project::instance()->addTimeline();
        QVERIFY(!recovery()->write());
        QCOMPARE(failed.count(), 1);
        const QString reason = failed.at(0).at(0).toString();
        QVERIFY2(reason.startsWith("Cannot write the recovery copy: "), qPrintable(reason));
        // A lock file that cannot be created must not be taken for one that somebody holds, which
        // would send the user looking for another program.
        QVERIFY2(!reason.contains("Another running"), qPrintable(reason));
    }

    // A second program running meanwhile, with its own unsaved project: its live copy is no
    // crash's, and this run keeps its own copy beside it.
    void anotherRunningProgramsCopyIsLeftAlone()
    {
        const QString theirs = placeCopy({QString(), writtenAt}, "<Project>theirs</Project>");
        // Held before the search this time, so the copy is never offered at all, rather than
        // refused when it is recovered.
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
        // Both projects are unsaved and lie in the same folder, yet writing one leaves the text of
        // the other in place.
        QVERIFY(readFile(theirs).contains("theirs"));

        // Once no running program holds it (its owner crashed), it is offered; this run's own
        // copy is not.
        owner.unlock();
        recovery()->findPending();
        // The folder holds two copies by now. Only the one whose lock was released counts as left
        // behind.
        QCOMPARE(recovery()->pendingFiles(), QStringList{theirs});
    }

    // A copy that cannot be used is told to the user once and kept aside with why, never
    // opened when it is no regular file.
    void anUnusableCopyIsReportedOnceAndKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<QString>("reason");
        const QByteArray time = writtenAt.toString(Qt::ISODateWithMs).toLatin1();
        // A header that parses, closed by the empty line. Rows built on it are faulty in the
        // document or in size, while the rows without it already fail on the header.
        const QByteArray good = "ZantiroRecovery 1\nproject=\nwritten=" + time + "\n\n";
        QTest::newRow("no header") << QByteArray("<Project/>") << "file" << true << "header";
        QTest::newRow("empty") << QByteArray() << "file" << true << "header";
        QTest::newRow("no time") << QByteArray("ZantiroRecovery 1\nproject=\n\n<Project/>")
                                 << "file" << true << "header";
        // The path is percent-encoded: ..%2F stands for ../, so it is relative. The header is
        // refused for it although the time and the document are in order.
        QTest::newRow("relative project path")
                << "ZantiroRecovery 1\nproject=..%2Fshow.zpr\nwritten=" + time + "\n\n<Project/>"
                << "file" << true << "header";
        // A sound header gets this one and the next past the search, so it is still offered; the
        // damage shows only when recover() reads the document.
        QTest::newRow("not a project") << good + "<html/>"
                                       << "file" << false << "damaged";
        QTest::newRow("cut off") << good + "<Project><Timelines>"
                                 << "file" << false << "damaged";
        // 80 * 1024 is 81920 spaces, far over the 1024 bytes the test sets as the limit. The size
        // is refused during the search, before the copy is offered.
        QTest::newRow("larger than a project may be")
                << good + "<Project>" + QByteArray(80 * 1024, ' ') + "</Project>"
                << "file" << true << "larger";
        // Opening a FIFO for reading waits until somebody opens it for writing, so a start that
        // opened this entry would hang.
        QTest::newRow("a FIFO") << QByteArray() << "fifo" << true << "not a regular file";
        QTest::newRow("a link to a FIFO") << QByteArray() << "link" << true << "not a regular file";
        // The device behind the link, /dev/zero, never reaches an end, so reading it whole would
        // not finish.
        QTest::newRow("a link to a device")
                << QByteArray() << "device" << true << "not a regular file";
        QTest::newRow("a link to nothing") << QByteArray() << "dangling" << true << "No such file";
    }
    void anUnusableCopyIsReportedOnceAndKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QFETCH(bool, atStart);
        QFETCH(QString, reason);
        Project *project = Project::instance();
        project->addTimeline();
        const QByteArray before = project->toXml();
        QVERIFY(QDir().mkpath(m_folder));
        const QString path = QDir(m_folder).filePath(QStringLiteral("untitled.recovery"));
        // Lies outside the recovery folder, so the search meets only the link to it and not the
        // FIFO as a second entry.
        const QString fifo = m_dir->filePath(QStringLiteral("fifo"));
        if (kind == QLatin1String("file"))
            QVERIFY(writeFile(path, bytes));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("link"))
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0
                    && QFile::link(fifo, path));
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else
            QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nothing")), path));
        ProjectFile::Limits &limits = ProjectFile::limits();
        const ProjectFile::Limits saved = limits;
        limits.fileBytes = 1024;
        // The limits are shared by the whole process, and a failed check returns early. Both
        // variables the guard refers to were declared before it, so they still exist when it runs.
        const auto restore = qScopeGuard([&] { limits = saved; });

        QSignalSpy failed(recovery(), &RecoveryFile::recoveryFailed);
        recovery()->findPending();
        QCOMPARE(recovery()->hasPending(), !atStart);
        if (!atStart)
            QVERIFY(!recovery()->recover());
        QCOMPARE(failed.count(), 1);
        QVERIFY2(failed.at(0).at(0).toString().contains(reason),
                 qPrintable(failed.at(0).at(0).toString()));
        // exists() follows a link and is false for one that leads nowhere, so isSymLink() is
        // needed to show that the entry itself has left the folder.
        QVERIFY(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink());
        const QString kept = QDir(recovery()->keptFolder()).filePath("untitled.recovery");
        QVERIFY(QFileInfo::exists(kept) || QFileInfo(kept).isSymLink());
        // Only regular files are read back: the FIFO would wait for a writer, and the device has
        // no end.
        if (kind == QLatin1String("file"))
            QCOMPARE(readFile(kept), bytes);
        QVERIFY(readFile(kept + ".txt").contains(reason.toUtf8()));
        QCOMPARE(project->toXml(), before);
        QCOMPARE(project->filename(), QString());
        // The entry has been moved out of the folder, so a second search has nothing to report and
        // the count stays at one.
        recovery()->findPending();
        QCOMPARE(failed.count(), 1);
    }

    void severalUnusableCopiesMakeOneReport()
    {
        QVERIFY(QDir().mkpath(m_folder));
        // None of the three has a header, so each is set aside during the search, without being
        // offered.
        for (const char *name : {"a.recovery", "b.recovery", "c.recovery"})
            QVERIFY(writeFile(QDir(m_folder).filePath(QLatin1String(name)), "garbage"));
        QSignalSpy failed(recovery(), &RecoveryFile::recoveryFailed);
        recovery()->findPending();
        QCOMPARE(failed.count(), 1);
        // One signal for all three, with their number at the start of the text, instead of three
        // messages in a row.
        QVERIFY(failed.at(0).at(0).toString().startsWith(QLatin1String("3 files")));
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(recovery()->keptFolder()).entryList({"*.recovery"}, QDir::Files),
                 (QStringList{"a.recovery", "b.recovery", "c.recovery"}));
    }

    void theIntervalComesFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("interval");
        QTest::newRow("unset") << QByteArray() << RecoveryFile::defaultInterval;
        QTest::newRow("milliseconds") << QByteArray("250") << 250;
        // Text, negative numbers and zero all fall back to the default; only a positive number of
        // milliseconds is taken over.
        QTest::newRow("not a number") << QByteArray("soon") << RecoveryFile::defaultInterval;
        QTest::newRow("negative") << QByteArray("-5") << RecoveryFile::defaultInterval;
        QTest::newRow("zero") << QByteArray("0") << RecoveryFile::defaultInterval;
    }
    void theIntervalComesFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, interval);
        // The empty value of the first row means that the variable is not set at all, which is not
        // the same as setting it to nothing.
        if (value.isEmpty())
            qunsetenv("ZANTIRO_RECOVERY_INTERVAL_MS");
        else
            qputenv("ZANTIRO_RECOVERY_INTERVAL_MS", value);
        QCOMPARE(RecoveryFile::intervalFromEnvironment(), interval);
        qunsetenv("ZANTIRO_RECOVERY_INTERVAL_MS");
    }

private:
    static RecoveryFile *recovery() { return Project::instance()->recovery(); }

    // Leaves a copy as an earlier run could have: composed from header and document, without a
    // lock. The name is the key alone, so two headers with the same project share one path and the
    // second replaces the first. An empty string tells that the folder or the file could not be
    // written.
    QString placeCopy(const RecoveryFile::Header &header, const QByteArray &document)
    {
        const QString path = QDir(m_folder).filePath(RecoveryFile::keyFor(header.project)
                                                     + QStringLiteral(".recovery"));
        if (!QDir().mkpath(m_folder) || !writeFile(path, RecoveryFile::compose(header, document)))
            return QString();
        return path;
    }

    // Lives as long as the test object, unlike m_dir, since the plugin folder is set once for all
    // tests.
    QTemporaryDir m_plugins;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

namespace {

// A second program on an unsaved project of its own, which writes its copy and crashes. Prints
// where its copy went.
int crashingRun(const QString &folder)
{
    // This runs in a process of its own, which initTestCase() never reaches, so the plugin folder
    // has to be set here again.
    PluginLoader::setPluginFolder(QStringLiteral("/nonexistent/controllerPlugins"));
    Project *project = Project::instance();
    RecoveryFile *recovery = project->recovery();
    recovery->setFolder(folder);
    // Must come before the timeline is added. Marked afterwards, the project would count as
    // unchanged and write() would return true without leaving a file.
    recovery->markUnchanged();
    project->addTimeline();
    project->timelineList().first()->setName(QStringLiteral("Theirs"));
    if (!recovery->write())
        return 1;
    std::printf("%s\n", qPrintable(recovery->path()));
    // SIGKILL ends the process without flushing its streams, and output to a pipe is buffered, so
    // the path would otherwise never reach the test that reads it.
    std::fflush(stdout);
    // Cannot be caught or ignored, so no destructor and no exit handler runs: the copy and its
    // lock stay behind as after a real crash.
    std::raise(SIGKILL);
    return 1;
}

} // namespace

// Written out because the second program has to branch off before qExec(), which would take its
// argument for one of its own. A QCoreApplication is enough, as no test here opens a window.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // With argc above 2 the folder in argv[2] is sure to be there; the flag without a folder goes
    // on to the tests' own argument handling.
    if (argc > 2 && qstrcmp(argv[1], "--crashing-run") == 0)
        return crashingRun(QFile::decodeName(argv[2]));
    TestRecoveryFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_recoveryfile.moc"
