/*
 * Checks that saving a project either replaces the file on disk or leaves the old bytes as they
 * were. The failure tests swap entries of the table that AtomicFile::calls() returns, save through
 * Project and RecoveryFile, and compare the files with their earlier content. That table, the
 * Project singleton and its recovery folder outlive a single test, so cleanup() puts them back.
 * Each test gets a fresh temporary folder from init().
 */
#include "controller/pluginloader.h"
#include "project/atomicfile.h"
#include "project/recoveryfile.h"
#include "projectfiletest.h"
#include "projectfixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Read when the replaced call runs, so a test sets it before it saves.
int s_failWith = 0;

int failingSync(int)
{
    errno = s_failWith;
    return -1;
}

// Closes the descriptor for real before it reports failure, so the test process leaks none.
int failingClose(int fd)
{
    ::close(fd);
    // Set after the real close, which may change errno itself.
    errno = s_failWith;
    return -1;
}

// A file that cannot be opened reads as empty, just like an empty one, so a test that compares
// with old bytes first checks that there are some.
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

// A process id that no running process has.
qint64 deadPid()
{
    const pid_t child = ::fork();
    // The child leaves through _exit so that it runs none of the exit handlers and static
    // destructors it shares with the test process.
    if (child == 0)
        ::_exit(0);
    // Waiting reaps the child. Until then its id would still belong to a zombie and count as
    // taken.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

// A save is told as done only once its bytes are on disk, and a killed save leaves nothing the
// next one keeps.
class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The folder "none" is not created, so no plug-in is found and the tests run without a
        // controller.
        QVERIFY(PluginLoader::setPluginFolder(QDir(m_plugins.path()).filePath("none")));
    }
    void init()
    {
        ProjectFixture::reset();
        m_dir = std::make_unique<QTemporaryDir>();
        m_show = m_dir->filePath(QStringLiteral("show.zpr"));
    }
    // Runs even when a QVERIFY has left the test early, so a failing call cannot reach the next
    // test. The real calls come back first, before the project and the recovery file are touched.
    void cleanup()
    {
        AtomicFile::calls() = m_real;
        Project::instance()->recovery()->setEnabled(false);
        ProjectFixture::reset();
        Project::instance()->recovery()->setFolder(QString());
    }

    void aFailedSyncOrCloseFailsTheSave_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("reason");
        // The expected text is built with strerror, so the rows hold in whatever language the
        // system reports errors. ENOSPC and EDQUOT share a fixed sentence instead.
        const QString io = QString::fromLocal8Bit(std::strerror(EIO));
        QTest::newRow("sync: I/O error") << "sync" << EIO << false << io;
        QTest::newRow("sync: disk full") << "sync" << ENOSPC << false << "The disk is full.";
        QTest::newRow("close: I/O error") << "close" << EIO << false << io;
        QTest::newRow("close: quota, named") << "close" << EDQUOT << true << "The disk is full.";
        QTest::newRow("sync: I/O error, named") << "sync" << EIO << true << io;
    }
    void aFailedSyncOrCloseFailsTheSave()
    {
        QFETCH(QString, call);
        QFETCH(int, error);
        QFETCH(bool, named);
        QFETCH(QString, reason);
        Project *project = Project::instance();
        RecoveryFile *recovery = project->recovery();
        recovery->setFolder(m_dir->filePath(QStringLiteral("recovery")));
        project->addTimeline();
        project->setLocalFilename(m_show);
        // This save still uses the real calls and gives the good file that the failing one must
        // not harm.
        project->saveProject();
        const QByteArray old = readFile(m_show);
        QVERIFY(!old.isEmpty());
        project->timelineList().first()->setName(QStringLiteral("Unsaved"));
        // The recovery copy now holds the name "Unsaved", which the project file does not, so the
        // two can be told apart below.
        QVERIFY(recovery->write());
        const QByteArray copy = readFile(recovery->path());

        s_failWith = error;
        AtomicFile::calls().named = named;
        if (call == QLatin1String("sync"))
            AtomicFile::calls().sync = &failingSync;
        else
            AtomicFile::calls().close = &failingClose;
        QSignalSpy failed(project, &Project::saveFailed);
        project->saveProject();
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(),
                 QStringLiteral("Could not write %1: %2").arg(m_show, reason));
        QVERIFY(project->saveDirty());
        QCOMPARE(readFile(m_show), old);
        // The recovery copy is the only place on disk with the unsaved change, so a failed save
        // must not remove it.
        QCOMPARE(readFile(recovery->path()), copy);
        // Nor is a failed copy told as written.
        project->timelineList().first()->setName(QStringLiteral("Later"));
        QVERIFY(!recovery->write());
        QCOMPARE(readFile(recovery->path()), copy);
        // Temporary names start with a dot, hence the Hidden filter. The recovery folder is a
        // directory and does not show up here.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"show.zpr"});

        AtomicFile::calls() = m_real;
        project->saveProject();
        QVERIFY(!project->saveDirty());
        QVERIFY(readFile(m_show).contains("Later"));
    }

    // What a save killed before its rename left is removed by the next save of that file, and
    // nothing else is.
    void theNextSaveRemovesWhatAKilledOneLeft_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("unnamed temporary files") << false;
        QTest::newRow("named temporary files") << true;
    }
    void theNextSaveRemovesWhatAKilledOneLeft()
    {
        QFETCH(bool, named);
        AtomicFile::calls().named = named;
        const QDir dir(m_dir->path());
        // The process id in the name tells a leftover from a save still under way: only an id
        // without a running process marks the file as abandoned.
        const QString killed = QStringLiteral(".show.zpr.%1.saving").arg(deadPid());
        // Another file's, a running process's, not a process id, no leading dot.
        const QStringList kept{QStringLiteral(".other.zpr.%1.saving").arg(deadPid()),
                               QStringLiteral(".show.zpr.%1.saving").arg(::getppid()),
                               QStringLiteral(".show.zpr.backup.saving"),
                               QStringLiteral("show.zpr.%1.saving").arg(deadPid())};
        for (const QString &name : kept + QStringList{killed})
            QVERIFY(writeFile(dir.filePath(name), "left"));

        Project *project = Project::instance();
        project->addTimeline();
        project->setLocalFilename(m_show);
        project->saveProject();
        QVERIFY(!project->saveDirty());
        QVERIFY(readFile(m_show).contains("<Project>"));
        QStringList expected = kept + QStringList{"show.zpr"};
        expected.sort();
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }

    void aSaveKeepsTheFilesPermissions()
    {
        QVERIFY(writeFile(m_show, "old"));
        QVERIFY(QFile::setPermissions(m_show,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        int cause = 0;
        QString error;
        QVERIFY(AtomicFile::write(m_show, "new", &cause, &error));
        QCOMPARE(readFile(m_show), QByteArray("new"));
        // Qt also reports what the current user may do, which here equals the owner's rights, so
        // ReadUser and WriteUser join the three bits set above.
        QCOMPARE(QFile::permissions(m_show) & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser
                         | QFile::WriteUser);
    }

private:
    // A copy taken when the test object is built, before a test swaps an entry. A reference would
    // follow the swaps and restore nothing.
    const AtomicFile::SystemCalls m_real = AtomicFile::calls();
    QTemporaryDir m_plugins;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_show;
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
