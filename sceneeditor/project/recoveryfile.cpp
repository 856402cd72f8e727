#include "recoveryfile.h"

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
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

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

RecoveryFile::RecoveryFile(Project *project)
    : QObject(project)
    , m_project(project)
{
    m_timer.setInterval(defaultInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_project->saveDirty()) {
            m_timer.stop();
            return;
        }
        write();
    });
    connect(project, &Project::saveDirtyChanged, this, &RecoveryFile::onSaveDirtyChanged);
}

RecoveryFile::~RecoveryFile() = default;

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
    const QString base = QDir(folder()).filePath(keyFor(m_project->filename()));
    const QString file = base + suffix;
    // Not a file still waiting for the user's answer, nor the copy of another running program
    // (a second window on the same project, or on another unsaved one).
    if (file == m_lockedFile || (!isPending(file) && !ownedElsewhere(file)))
        return file;
    return base + QStringLiteral("-%1").arg(QCoreApplication::applicationPid()) + suffix;
}

std::unique_ptr<QLockFile> RecoveryFile::lockFor(const QString &file)
{
    auto lock = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
    // A running owner's lock never goes stale by age; a crashed owner's goes at once.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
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

bool RecoveryFile::write()
{
    const QByteArray document = m_project->toXml();
    const QByteArray hash = hashOf(document);
    if (hash == m_unchangedHash) {
        remove();
        return true;
    }
    const QString target = path();
    if (target == m_written && hash == m_writtenHash && QFileInfo::exists(target))
        return true;

    QString error;
    bool done = false;
    std::unique_ptr<QLockFile> lock;
    // A copy the program could not read back must not replace one it could.
    if (!ProjectFile::wellFormed(document)) {
        error = tr("The project could not be written as a valid project file.");
    } else if (makeFolder(&error)) {
        if (target != m_lockedFile && !(lock = lockFor(target))) {
            error = tr("Another running Scene Builder holds it.");
        } else {
            const Header header{absolute(m_project->filename()), m_now()};
            done = writeTo(target, compose(header, document), &error);
        }
    }
    if (!done) {
        qDebug().noquote()
                << QStringLiteral("Failed to write recovery file %1: %2").arg(target, error);
        if (!m_failing)
            emit writeFailed(error);
        m_failing = true;
        return false;
    }
    // The project changed its file name since: its old copy would be offered as a second one.
    if (!m_written.isEmpty() && m_written != target)
        removeFile(m_written);
    if (lock) {
        m_lock = std::move(lock);
        m_lockedFile = target;
    }
    m_written = target;
    m_writtenHash = hash;
    m_failing = false;
    emit written(target);
    return true;
}

bool RecoveryFile::makeFolder(QString *error)
{
    const QString dir = folder();
    if (QFileInfo::exists(dir))
        return true;
    if (!QDir().mkpath(dir)) {
        *error = tr("The folder %1 could not be made.").arg(dir);
        return false;
    }
    // The copies are the user's shows: for the user's eyes only.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

bool RecoveryFile::writeTo(const QString &file, const QByteArray &bytes, QString *error)
{
    // The previous copy stays until this one is completely on disk.
    QSaveFile out(file);
    // Unbuffered, as the project file: a failure at the last flush must not pass unnoticed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size()
        || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

void RecoveryFile::remove()
{
    if (!m_written.isEmpty())
        removeFile(m_written);
    m_written.clear();
    m_writtenHash.clear();
    m_failing = false;
    m_lock.reset();
    m_lockedFile.clear();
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

bool RecoveryFile::isPending(const QString &file) const
{
    return m_held.contains(file)
           || std::any_of(m_pending.cbegin(), m_pending.cend(), [&](const Pending &pending) {
                  return pending.file == file;
              });
}

void RecoveryFile::findPending()
{
    m_pending.clear();
    int unreadable = 0;
    const QFileInfoList files = QDir(folder()).entryInfoList({QLatin1Char('*') + suffix},
                                                             QDir::Files);
    for (const QFileInfo &info : files) {
        const QString file = info.absoluteFilePath();
        // Another running program's copy is no crash's.
        if (file == m_written || m_held.contains(file) || ownedElsewhere(file))
            continue;
        QFile in(file);
        Header header;
        if (!in.open(QIODevice::ReadOnly) || !parse(in.read(headerBytes), &header, nullptr)) {
            qDebug().noquote()
                    << QStringLiteral("Recovery file %1 is unreadable: removed").arg(file);
            in.close();
            removeFile(file);
            ++unreadable;
            continue;
        }
        if (!worthAsking(header)) {
            qDebug().noquote() << QStringLiteral("Recovery file %1 is older than %2: removed")
                                          .arg(file, header.project);
            removeFile(file);
            continue;
        }
        m_pending.append({file, header});
    }
    std::stable_sort(m_pending.begin(), m_pending.end(), [](const Pending &a, const Pending &b) {
        return a.header.written > b.header.written;
    });
    emit pendingChanged();
    if (unreadable == 1)
        emit recoveryFailed(tr("A file of unsaved changes left by an earlier run could not be "
                               "read and was removed."));
    else if (unreadable > 1)
        emit recoveryFailed(tr("%1 files of unsaved changes left by an earlier run could not be "
                               "read and were removed.")
                                    .arg(unreadable));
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

bool RecoveryFile::recover()
{
    if (m_pending.isEmpty())
        return false;
    if (m_project->isDeploying()) {
        emit recoveryFailed(tr("Unsaved changes cannot be recovered while a deployment is "
                               "running."));
        return false;
    }
    const Pending pending = m_pending.first();
    const QString name = pendingName();
    dropFirstPending();

    QFile in(pending.file);
    QByteArray bytes;
    if (in.open(QIODevice::ReadOnly))
        bytes = in.read(ProjectFile::limits().fileBytes + headerBytes);
    in.close();
    Header header;
    QByteArray document;
    if (!parse(bytes, &header, &document) || !isProjectDocument(document)) {
        qDebug().noquote()
                << QStringLiteral("Recovery file %1 is no project: removed").arg(pending.file);
        removeFile(pending.file);
        emit recoveryFailed(tr("The unsaved changes of %1 could not be recovered: their file "
                               "is damaged. It was removed.")
                                    .arg(name));
        return false;
    }

    QBuffer buffer(&document);
    buffer.open(QIODevice::ReadOnly);
    // The project reports why it refused the document.
    if (!m_project->loadUnder(header.project, &buffer)) {
        removeFile(pending.file);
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
    m_lock = lockFor(pending.file);
    m_lockedFile = m_lock ? pending.file : QString();
    m_written = pending.file;
    m_writtenHash.clear();
    // What the file on disk holds is not known here: every state of it is worth a copy.
    m_unchangedHash.clear();
    schedule();
    return true;
}

void RecoveryFile::discard()
{
    if (m_pending.isEmpty())
        return;
    const QString file = m_pending.first().file;
    dropFirstPending();
    removeFile(file);
}

void RecoveryFile::postpone()
{
    if (m_pending.isEmpty())
        return;
    m_held.append(m_pending.first().file);
    dropFirstPending();
}

void RecoveryFile::dropFirstPending()
{
    m_pending.removeFirst();
    emit pendingChanged();
}
