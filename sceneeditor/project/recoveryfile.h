#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <memory>

class QFile;
class QLockFile;

class Project;

// Keeps a copy of the unsaved project in the user's data folder, so that a crash or a power cut
// costs at most one interval of work, and offers such copies again at the next start.
//
// While the project has unsaved changes, every interval the project's document is written to
// this run's recovery file of the project (named by a hash of the project's path and by the run,
// never the user's own file): a run writes and removes only its own copies, and one it took over
// by recovering it. Saving, New, opening another project and a clean exit remove it. A
// recovery file starts with a few header lines naming the project it belongs to and when it was
// written, then the document exactly as the project file would hold it.
//
// A copy found at a start that cannot be used (not a regular file, too large, unreadable,
// damaged) is moved into the "kept" folder beside the copies with a note of why, never deleted.
//
// Owned by the project. Off until enabled: only the program enables it, so that tests and the
// command line never touch the user's data folder.
class RecoveryFile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY pendingChanged)
    Q_PROPERTY(QString pendingName READ pendingName NOTIFY pendingChanged)
    Q_PROPERTY(QString pendingTimeText READ pendingTimeText NOTIFY pendingChanged)
    // One map per pending copy, newest first: name, time, size, and fileTime, the time of a
    // project file saved after the copy (else empty).
    Q_PROPERTY(QVariantList pendingList READ pendingList NOTIFY pendingChanged)

public:
    static constexpr int defaultInterval = 60000;

    // What a recovery file says about itself.
    struct Header
    {
        // Absolute; empty for a project that was never saved.
        QString project;
        QDateTime written;
    };

    explicit RecoveryFile(Project *project);
    ~RecoveryFile() override;

    // Defaults to the "recovery" folder in QStandardPaths::AppDataLocation.
    QString folder() const;
    void setFolder(const QString &folder);
    int interval() const { return m_timer.interval(); }
    void setInterval(int milliseconds);
    // The interval ZANTIRO_RECOVERY_INTERVAL_MS asks for; the default when unset or not a
    // positive number.
    static int intervalFromEnvironment();
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Whether the timer is counting towards the next write.
    bool isScheduled() const { return m_timer.isActive(); }
    // Stands in for the clock in the written time.
    void setClock(QDateTime (*now)()) { m_now = now; }

    // The file the current project's changes go to.
    QString path() const;
    // Writes the project now; false, logged, with the previous recovery file intact, when it
    // cannot. Nothing is written when the same document is already there. The interval's copy
    // is taken the same way, but written, synced and renamed off the window's thread.
    bool write();
    // Waits for a copy being written off the window's thread and takes its result.
    void finishBackground();
    // Removes what this session wrote: the changes are saved, or given up.
    void remove();
    // The project was replaced by New or by opening a file: its copy goes, and while enabled
    // the new project counts as unchanged.
    void forget();
    // The project as it is now holds nothing its file lacks (a fresh or just opened project
    // counts as changed): no copy of it is kept.
    void markUnchanged();

    static QString keyFor(const QString &projectPath);
    static QByteArray compose(const Header &header, const QByteArray &document);
    // False when the bytes do not start with a readable header.
    static bool parse(const QByteArray &bytes, Header *header, QByteArray *document);
    // Whether a recovery file written then holds changes the project file lacks: it belongs to
    // a project never saved, its file is gone, or its file is older. Either way it is offered:
    // the file may have been saved by another window, without these changes.
    static bool worthAsking(const Header &header);
    // The largest copy a start reads.
    static qint64 maxCopyBytes();
    // Where copies that cannot be used are kept.
    QString keptFolder() const;

    // Looks for recovery files left by a session that did not end cleanly. Those that cannot be
    // used are reported once and kept aside.
    Q_INVOKABLE void findPending();
    bool hasPending() const { return !m_pending.isEmpty(); }
    // The project the first pending file belongs to, as the window title names it.
    QString pendingName() const;
    // When it was written, in the user's short date and time format.
    QString pendingTimeText() const;
    QStringList pendingFiles() const;
    QVariantList pendingList() const;
    // Loads a pending file as the project, under its own file name and unsaved. The other
    // pending files stay on disk for the next start: nothing replaces the recovered project.
    Q_INVOKABLE bool recover(int index = 0);
    // Deletes a pending file.
    Q_INVOKABLE void discard(int index = 0);
    // Leaves the pending files on disk for the next start and asks no more about them now.
    Q_INVOKABLE void postpone();

signals:
    void pendingChanged();
    // A recovery file that could not be used, with what the user should know.
    void recoveryFailed(QString reason);
    // The first of a run of failed writes; the next success ends the run.
    void writeFailed(QString reason);
    void written(QString path);

private:
    struct Pending
    {
        QString file;
        Header header;
        qint64 size = 0;
    };

    // Held on the copy a run writes, so that another run neither offers nor takes it.
    static std::unique_ptr<QLockFile> lockFor(const QString &file, QString *error = nullptr);
    static bool ownedElsewhere(const QString &file);
    // Opens a copy only when it is a regular file of at most limit bytes: a FIFO would block
    // the start, a device never end.
    static bool openRegular(const QString &file, qint64 limit, QFile *in, QString *reason);
    // Moves an unusable copy into the kept folder with a note of why; where it is now.
    QString keepAside(const QString &file, const QString &reason);
    bool makeFolder(QString *error);
    void onSaveDirtyChanged(bool dirty);
    void schedule();
    struct Job;
    std::shared_ptr<Job> prepare();
    // Touches nothing of this object: runs on any thread.
    static void perform(Job &job);
    bool conclude(Job &job);
    void writeInBackground();
    void removeFile(const QString &file);
    void dropPending(int index);

    Project *m_project;
    QTimer m_timer;
    QString m_folder;
    bool m_enabled = false;
    QDateTime (*m_now)() = &QDateTime::currentDateTimeUtc;
    // What this session wrote last, and where.
    QString m_written;
    QByteArray m_writtenHash;
    QByteArray m_unchangedHash;
    bool m_failing = false;
    // Names this run's copies apart from those of every other run, crashed or alive.
    QString m_session;
    std::unique_ptr<QLockFile> m_lock;
    QString m_lockedFile;
    // A copy of another run this one recovered and now writes, and the key of its project.
    QString m_adopted;
    QString m_adoptedKey;
    // Counts what remove() gave up, so that a late background copy is not kept.
    quint64 m_generation = 0;
    std::shared_ptr<Job> m_background;
    QList<Pending> m_pending;
    // Files the user put off deciding about: left alone until the next start.
    QStringList m_held;
};
