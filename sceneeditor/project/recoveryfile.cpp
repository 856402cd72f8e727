#include "recoveryfile.h"

#include "atomicfile.h"
#include "project.h"
#include "projectfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray magic = QByteArrayLiteral("ZantiroRecovery 1\n");
const QString suffix = QStringLiteral(".recovery");
// The header is a few short lines; a path is at most a few kilobytes even percent-encoded.
constexpr int headerBytes = 64 * 1024;

QByteArray hashOf(const QByteArray &document)
{
    return QCryptographicHash::hash(document, QCryptographicHash::Sha1);
}

QString absolute(const QString &projectPath)
{
    return projectPath.isEmpty() ? QString() : QFileInfo(projectPath).absoluteFilePath();
}

bool isProjectDocument(const QByteArray &document)
{
    if (!ProjectFile::wellFormed(document))
        return false;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.name() == QLatin1String("Project");
    }
    return false;
}

} // namespace

// One copy to write: what the window thread took from the project, and what the writing found.
struct RecoveryFile::Job
{
    QString target;
    QByteArray document;
    Header header;
    QByteArray unchangedHash;
    QByteArray writtenHash;
    bool targetWritten = false;
    // Why the copy cannot go to the target at all, found before the writing.
    QString blocked;
    std::unique_ptr<QLockFile> lock;
    quint64 generation = 0;
    QSemaphore done;

    enum Result { Written, Unchanged, Same, Failed };
    Result result = Failed;
    QByteArray hash;
    QString error;
};

RecoveryFile::RecoveryFile(Project *project)
    : QObject(project)
    , m_project(project)
    , m_session(QStringLiteral("%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')))
{
    m_timer.setInterval(defaultInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_project->saveDirty()) {
            m_timer.stop();
            return;
        }
        writeInBackground();
    });
    connect(project, &Project::saveDirtyChanged, this, &RecoveryFile::onSaveDirtyChanged);
}

RecoveryFile::~RecoveryFile()
{
    // The job posts its end to this object before it lets go.
    if (m_background)
        m_background->done.acquire();
}

QString RecoveryFile::folder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/recovery");
}

void RecoveryFile::setFolder(const QString &folder)
{
    m_folder = folder;
}

void RecoveryFile::setInterval(int milliseconds)
{
    m_timer.setInterval(std::max(milliseconds, 1));
}

int RecoveryFile::intervalFromEnvironment()
{
    const QByteArray value = qgetenv("ZANTIRO_RECOVERY_INTERVAL_MS");
    if (value.isEmpty())
        return defaultInterval;
    bool ok = false;
    const int interval = value.toInt(&ok);
    if (ok && interval > 0)
        return interval;
    qDebug().noquote() << QStringLiteral("ZANTIRO_RECOVERY_INTERVAL_MS is not a positive number "
                                         "of milliseconds: ")
                                  + QString::fromLocal8Bit(value);
    return defaultInterval;
}

void RecoveryFile::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled)
        schedule();
    else
        m_timer.stop();
}

void RecoveryFile::onSaveDirtyChanged(bool dirty)
{
    if (dirty) {
        schedule();
        return;
    }
    // The project matches its file.
    m_timer.stop();
    remove();
}

void RecoveryFile::schedule()
{
    // Restarted by no edit: a user who never pauses still gets a copy every interval.
    if (m_enabled && m_project->saveDirty() && !m_timer.isActive())
        m_timer.start();
}

QString RecoveryFile::keyFor(const QString &projectPath)
{
    if (projectPath.isEmpty())
        return QStringLiteral("untitled");
    // The path comes from outside; only its hash goes into a file name.
    return QString::fromLatin1(hashOf(absolute(projectPath).toUtf8()).toHex().left(32));
}

QString RecoveryFile::path() const
{
    const QString key = keyFor(m_project->filename());
    if (!m_adopted.isEmpty() && key == m_adoptedKey)
        return m_adopted;
    // Never a name another run used: a crashed run's copy waits for the next start, and a
    // running one's is its own.
    return QDir(folder()).filePath(key + QLatin1Char('-') + m_session + suffix);
}

std::unique_ptr<QLockFile> RecoveryFile::lockFor(const QString &file, QString *error)
{
    auto lock = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
    // A running owner's lock never goes stale by age; a crashed owner's goes at once.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (error)
            *error = lock->error() == QLockFile::LockFailedError
                             ? tr("Another running Scene Builder holds it.")
                             : QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    return lock;
}

bool RecoveryFile::ownedElsewhere(const QString &file)
{
    if (!QFileInfo::exists(file + QStringLiteral(".lock")))
        return false;
    return lockFor(file) == nullptr;
}

QByteArray RecoveryFile::compose(const Header &header, const QByteArray &document)
{
    QByteArray bytes = magic;
    bytes += "project=" + QUrl::toPercentEncoding(header.project) + '\n';
    bytes += "written=" + header.written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    bytes += '\n';
    bytes += document;
    return bytes;
}

bool RecoveryFile::parse(const QByteArray &bytes, Header *header, QByteArray *document)
{
    if (!bytes.startsWith(magic))
        return false;
    const int end = bytes.indexOf("\n\n", magic.size() - 1);
    if (end < 0 || end > headerBytes)
        return false;
    Header read;
    bool hasProject = false;
    const QList<QByteArray> lines = bytes.mid(magic.size(), end - magic.size()).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("project=")) {
            read.project = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(8)));
            hasProject = true;
        } else if (line.startsWith("written=")) {
            read.written = QDateTime::fromString(QString::fromLatin1(line.mid(8)),
                                                 Qt::ISODateWithMs);
        }
    }
    // Recover gives the project this file name: it must be one the user could have saved to.
    if (!hasProject || read.project.contains(QChar(0))
        || (!read.project.isEmpty() && !QDir::isAbsolutePath(read.project)))
        return false;
    if (!read.written.isValid())
        return false;
    *header = read;
    if (document)
        *document = bytes.mid(end + 2);
    return true;
}

bool RecoveryFile::worthAsking(const Header &header)
{
    if (header.project.isEmpty())
        return true;
    const QFileInfo info(header.project);
    if (!info.exists())
        return true;
    return header.written > info.lastModified();
}

qint64 RecoveryFile::maxCopyBytes()
{
    return ProjectFile::limits().fileBytes + headerBytes;
}

QString RecoveryFile::keptFolder() const
{
    return QDir(folder()).filePath(QStringLiteral("kept"));
}

bool RecoveryFile::openRegular(const QString &file, qint64 limit, QFile *in, QString *reason)
{
    const QByteArray name = QFile::encodeName(file);
    const auto usable = [&](const struct stat &status) {
        if (!S_ISREG(status.st_mode)) {
            *reason = tr("it is not a regular file");
            return false;
        }
        if (status.st_size > limit) {
            *reason = tr("it is larger than the %1 a copy may hold")
                              .arg(QLocale().formattedDataSize(limit));
            return false;
        }
        return true;
    };
    struct stat status = {};
    // Looked at before it is opened: opening a FIFO, or a link to one, waits for a writer.
    if (::stat(name.constData(), &status) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!usable(status))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Replaced between the look and the open.
    if (::fstat(fd, &status) != 0 || !usable(status)) {
        ::close(fd);
        return false;
    }
    if (!in->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *reason = in->errorString();
        return false;
    }
    return true;
}

QString RecoveryFile::keepAside(const QString &file, const QString &reason)
{
    const QDir kept(keptFolder());
    const QString name = QFileInfo(file).fileName();
    QString target = kept.filePath(name);
    for (int n = 2; QFileInfo(target).exists() || QFileInfo(target).isSymLink(); ++n)
        target = kept.filePath(QStringLiteral("%1-%2").arg(n).arg(name));
    // A rename: neither the copy nor what a link points to is opened.
    if (!QDir().mkpath(kept.path())
        || ::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData())
                   != 0) {
        qDebug().noquote() << QStringLiteral("Failed to keep recovery file %1 aside: %2")
                                      .arg(file, QString::fromLocal8Bit(std::strerror(errno)));
        // Left where it is, and not asked about again in this run.
        m_held.append(file);
        return file;
    }
    QSaveFile note(target + QStringLiteral(".txt"));
    if (note.open(QIODevice::WriteOnly | QIODevice::Text)) {
        note.write(QStringLiteral("%1 could not be recovered on %2: %3.\n")
                           .arg(name, m_now().toString(Qt::ISODate), reason)
                           .toUtf8());
        note.commit();
    }
    qDebug().noquote()
            << QStringLiteral("Recovery file %1 kept as %2: %3").arg(file, target, reason);
    return target;
}

std::shared_ptr<RecoveryFile::Job> RecoveryFile::prepare()
{
    auto job = std::make_shared<Job>();
    job->document = m_project->toXml();
    job->target = path();
    job->header = Header{absolute(m_project->filename()), m_now()};
    job->unchangedHash = m_unchangedHash;
    job->writtenHash = m_writtenHash;
    job->targetWritten = job->target == m_written;
    job->generation = m_generation;
    if (makeFolder(&job->blocked) && job->target != m_lockedFile)
        job->lock = lockFor(job->target, &job->blocked);
    return job;
}

void RecoveryFile::perform(Job &job)
{
    job.hash = hashOf(job.document);
    if (job.hash == job.unchangedHash) {
        job.result = Job::Unchanged;
    } else if (job.targetWritten && job.hash == job.writtenHash && QFileInfo::exists(job.target)) {
        job.result = Job::Same;
    } else if (!job.blocked.isEmpty()) {
        job.error = job.blocked;
    } else if (!ProjectFile::wellFormed(job.document)) {
        // A copy the program could not read back must not replace one it could.
        job.error = tr("The project could not be written as a valid project file.");
    } else {
        int cause = 0;
        if (AtomicFile::write(job.target, compose(job.header, job.document), &cause, &job.error))
            job.result = Job::Written;
    }
    // The document is the largest thing the window thread would otherwise free.
    job.document.clear();
}

bool RecoveryFile::conclude(Job &job)
{
    if (job.generation != m_generation) {
        // Given up or saved meanwhile: what the job wrote is no copy of anything unsaved.
        if (job.result == Job::Written && job.target != m_written)
            removeFile(job.target);
        return false;
    }
    if (job.result == Job::Unchanged) {
        remove();
        return true;
    }
    if (job.result == Job::Same)
        return true;
    if (job.result == Job::Failed) {
        const QString error = tr("Cannot write the recovery copy: %1").arg(job.error);
        qDebug().noquote()
                << QStringLiteral("Failed to write recovery file %1: %2").arg(job.target, error);
        if (!m_failing)
            emit writeFailed(error);
        m_failing = true;
        return false;
    }
    // The project changed its file name since: its old copy would be offered as a second one.
    if (!m_written.isEmpty() && m_written != job.target)
        removeFile(m_written);
    if (job.lock) {
        m_lock = std::move(job.lock);
        m_lockedFile = job.target;
    }
    if (job.target != m_adopted) {
        m_adopted.clear();
        m_adoptedKey.clear();
    }
    m_written = job.target;
    m_writtenHash = job.hash;
    m_failing = false;
    emit written(job.target);
    return true;
}

bool RecoveryFile::write()
{
    finishBackground();
    const std::shared_ptr<Job> job = prepare();
    perform(*job);
    return conclude(*job);
}

void RecoveryFile::writeInBackground()
{
    // The one still writing is the one this interval would have written.
    if (m_background)
        return;
    std::shared_ptr<Job> job = prepare();
    m_background = job;
    QThreadPool::globalInstance()->start([this, job] {
        perform(*job);
        QMetaObject::invokeMethod(
                this,
                [this, job] {
                    if (m_background != job)
                        return;
                    m_background.reset();
                    conclude(*job);
                },
                Qt::QueuedConnection);
        job->done.release();
    });
}

void RecoveryFile::finishBackground()
{
    if (!m_background)
        return;
    const std::shared_ptr<Job> job = std::move(m_background);
    job->done.acquire();
    conclude(*job);
}

bool RecoveryFile::makeFolder(QString *error)
{
    const QString dir = folder();
    const QByteArray name = QFile::encodeName(dir);
    if (QFileInfo::exists(dir)) {
        // Told as what it is, not as a lock another program holds.
        if (::access(name.constData(), W_OK | X_OK) != 0) {
            *error = QStringLiteral("%1: %2").arg(dir,
                                                  QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (!QFileInfo(dir).isDir()) {
            *error = QStringLiteral("%1: %2").arg(dir,
                                                  QString::fromLocal8Bit(std::strerror(ENOTDIR)));
            return false;
        }
        return true;
    }
    if (!QDir().mkpath(dir)) {
        *error = tr("The folder %1 could not be made.").arg(dir);
        return false;
    }
    // The copies are the user's shows: for the user's eyes only.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

void RecoveryFile::remove()
{
    // A copy still being written belongs to what is given up now.
    ++m_generation;
    if (!m_written.isEmpty())
        removeFile(m_written);
    m_written.clear();
    m_writtenHash.clear();
    m_failing = false;
    m_lock.reset();
    m_lockedFile.clear();
    m_adopted.clear();
    m_adoptedKey.clear();
}

void RecoveryFile::forget()
{
    remove();
    // Off, nothing is written: loads from the command line and in tests pay for no document.
    if (m_enabled)
        markUnchanged();
    else
        m_unchangedHash.clear();
}

void RecoveryFile::markUnchanged()
{
    m_unchangedHash = hashOf(m_project->toXml());
}

void RecoveryFile::removeFile(const QString &file)
{
    QFile victim(file);
    if (victim.exists() && !victim.remove())
        qDebug().noquote() << QStringLiteral("Failed to remove recovery file %1: %2")
                                      .arg(file, victim.errorString());
}

void RecoveryFile::findPending()
{
    m_pending.clear();
    QStringList unusable;
    const QFileInfoList files = QDir(folder()).entryInfoList({QLatin1Char('*') + suffix},
                                                             QDir::Files | QDir::System
                                                                     | QDir::Hidden);
    for (const QFileInfo &info : files) {
        const QString file = info.absoluteFilePath();
        // Another running program's copy is no crash's.
        if (file == m_written || m_held.contains(file) || ownedElsewhere(file))
            continue;
        QFile in;
        Header header;
        QString reason;
        if (openRegular(file, maxCopyBytes(), &in, &reason)
            && !parse(in.read(headerBytes), &header, nullptr))
            reason = tr("its header is damaged");
        in.close();
        if (!reason.isEmpty()) {
            keepAside(file, reason);
            unusable << QStringLiteral("%1: %2").arg(info.fileName(), reason);
            continue;
        }
        m_pending.append({file, header, info.size()});
    }
    std::stable_sort(m_pending.begin(), m_pending.end(), [](const Pending &a, const Pending &b) {
        return a.header.written > b.header.written;
    });
    emit pendingChanged();
    if (unusable.size() == 1)
        emit recoveryFailed(tr("A file of unsaved changes left by an earlier run could not be "
                               "used and was kept in %1: %2.")
                                    .arg(keptFolder(), unusable.first()));
    else if (unusable.size() > 1)
        emit recoveryFailed(tr("%1 files of unsaved changes left by an earlier run could not be "
                               "used and were kept in %2:\n%3")
                                    .arg(unusable.size())
                                    .arg(keptFolder(), unusable.join(QLatin1Char('\n'))));
}

QString RecoveryFile::pendingName() const
{
    if (m_pending.isEmpty())
        return QString();
    const QString project = m_pending.first().header.project;
    return project.isEmpty() ? tr("Untitled Project") : QFileInfo(project).fileName();
}

QString RecoveryFile::pendingTimeText() const
{
    if (m_pending.isEmpty())
        return QString();
    return QLocale().toString(m_pending.first().header.written.toLocalTime(), QLocale::ShortFormat);
}

QStringList RecoveryFile::pendingFiles() const
{
    QStringList files;
    for (const Pending &pending : m_pending)
        files << pending.file;
    return files;
}

QVariantList RecoveryFile::pendingList() const
{
    QVariantList list;
    const QLocale locale;
    for (const Pending &pending : m_pending) {
        const QString &project = pending.header.project;
        QString fileTime;
        // Saved after the copy, perhaps by another window: both times let the user choose.
        if (!worthAsking(pending.header))
            fileTime = locale.toString(QFileInfo(project).lastModified(), QLocale::ShortFormat);
        list << QVariantMap{
                {QStringLiteral("name"),
                 project.isEmpty() ? tr("Untitled Project") : QFileInfo(project).fileName()},
                {QStringLiteral("time"),
                 locale.toString(pending.header.written.toLocalTime(), QLocale::ShortFormat)},
                {QStringLiteral("size"), locale.formattedDataSize(pending.size)},
                {QStringLiteral("fileTime"), fileTime},
        };
    }
    return list;
}

bool RecoveryFile::recover(int index)
{
    if (index < 0 || index >= m_pending.size())
        return false;
    if (m_project->isDeploying()) {
        emit recoveryFailed(tr("Unsaved changes cannot be recovered while a deployment is "
                               "running."));
        return false;
    }
    const Pending pending = m_pending.at(index);
    const QString project = pending.header.project;
    const QString name = project.isEmpty() ? tr("Untitled Project") : QFileInfo(project).fileName();
    // Another program started meanwhile may have recovered it already.
    std::unique_ptr<QLockFile> lock = lockFor(pending.file);
    if (!lock) {
        dropPending(index);
        emit recoveryFailed(tr("The unsaved changes of %1 are being recovered by another "
                               "running Scene Builder.")
                                    .arg(name));
        return false;
    }

    QFile in;
    QString reason;
    QByteArray bytes;
    if (openRegular(pending.file, maxCopyBytes(), &in, &reason))
        bytes = in.read(maxCopyBytes());
    in.close();
    Header header;
    QByteArray document;
    if (reason.isEmpty() && (!parse(bytes, &header, &document) || !isProjectDocument(document)))
        reason = tr("it is damaged");
    if (!reason.isEmpty()) {
        dropPending(index);
        lock.reset();
        const QString kept = keepAside(pending.file, reason);
        emit recoveryFailed(tr("The unsaved changes of %1 could not be recovered: %2. The file "
                               "was kept as %3.")
                                    .arg(name, reason, kept));
        return false;
    }

    QBuffer buffer(&document);
    buffer.open(QIODevice::ReadOnly);
    // The project reports why it refused the document.
    if (!m_project->loadUnder(header.project, &buffer)) {
        dropPending(index);
        lock.reset();
        keepAside(pending.file, tr("the project in it could not be loaded"));
        return false;
    }
    // The recovered state is not what the project file holds: no step may count as saved.
    m_project->history()->forgetSavedStep();
    m_project->setSaveDirty(true);
    m_project->setDeployDirty(true);
    // What this session wrote belongs to the project just replaced. The recovered file stays
    // until its changes are saved or given up, and the next write takes its place.
    if (!m_written.isEmpty() && m_written != pending.file)
        removeFile(m_written);
    m_lock = std::move(lock);
    m_lockedFile = pending.file;
    m_adopted = pending.file;
    m_adoptedKey = keyFor(header.project);
    m_written = pending.file;
    m_writtenHash.clear();
    // What the file on disk holds is not known here: every state of it is worth a copy.
    m_unchangedHash.clear();
    // The others wait for the next start: a second Recover would replace this one unsaved.
    for (const Pending &other : qAsConst(m_pending)) {
        if (other.file != pending.file)
            m_held.append(other.file);
    }
    m_pending.clear();
    emit pendingChanged();
    schedule();
    return true;
}

void RecoveryFile::discard(int index)
{
    if (index < 0 || index >= m_pending.size())
        return;
    const QString file = m_pending.at(index).file;
    dropPending(index);
    // Recovered by another program started meanwhile: its unsaved project now.
    if (ownedElsewhere(file)) {
        emit recoveryFailed(tr("These unsaved changes are being recovered by another running "
                               "Scene Builder and were left to it."));
        return;
    }
    removeFile(file);
}

void RecoveryFile::postpone()
{
    if (m_pending.isEmpty())
        return;
    for (const Pending &pending : qAsConst(m_pending))
        m_held.append(pending.file);
    m_pending.clear();
    emit pendingChanged();
}

void RecoveryFile::dropPending(int index)
{
    m_pending.removeAt(index);
    emit pendingChanged();
}
