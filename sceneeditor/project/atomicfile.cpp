/*
 * Saves in a fixed order: write a temporary file, sync it, close it, rename it over the target,
 * then sync the folder. The temporary file lies in the target's folder because a rename cannot
 * cross file systems. Failures before the rename completes leave through one exit, which closes
 * what is open, removes the temporary name and reports the first error.
 */
#include "atomicfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString leftoverSuffix = QStringLiteral(".saving");

QString reasonFor(int cause)
{
    if (cause == ENOSPC || cause == EDQUOT)
        return QCoreApplication::translate("AtomicFile", "The disk is full.");
    return QString::fromLocal8Bit(std::strerror(cause));
}

// A write may take fewer bytes than asked: if 4096 of 10000 go out, the next call starts at offset
// 4096 with 5904 left.
bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Writing nothing sets no errno, so the caller is given a cause to report.
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// A file system that cannot sync a file at all (some FUSE ones) has lost nothing by it.
bool synced(int fd)
{
    if (AtomicFile::calls().sync(fd) == 0)
        return true;
    return errno == EINVAL || errno == ENOTSUP || errno == ENOSYS;
}

} // namespace

AtomicFile::SystemCalls &AtomicFile::calls()
{
    // One table for the whole process: a replaced call stays in force for later saves.
    static SystemCalls calls{&::fdatasync, &::close, false};
    return calls;
}

QString AtomicFile::temporaryName(const QString &file)
{
    // Process 412 saving show.xml gets .show.xml.412.saving; the process number keeps two programs
    // saving the same file apart.
    const QFileInfo info(file);
    return info.dir().filePath(QStringLiteral(".%1.%2").arg(info.fileName()).arg(::getpid())
                               + leftoverSuffix);
}

// Signal 0 sends nothing and only asks whether the process exists. Just ESRCH proves it gone;
// EPERM means that it runs under another user.
void AtomicFile::removeLeftovers(const QString &file)
{
    const QFileInfo info(file);
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    const QStringList names = info.dir().entryList({prefix + QLatin1Char('*') + leftoverSuffix},
                                                   QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        bool number = false;
        // Cuts out what lies between prefix and suffix: in .show.xml.412.saving, 3 characters from
        // position 10, giving 412.
        const qint64 pid = name.mid(prefix.size(),
                                    name.size() - prefix.size() - leftoverSuffix.size())
                                   .toLongLong(&number);
        // Only what a save that is no longer running left; never a name of another kind.
        if (!number || pid <= 0 || pid == ::getpid() || ::kill(pid_t(pid), 0) == 0
            || errno != ESRCH)
            continue;
        if (!info.dir().remove(name))
            qDebug().noquote()
                    << QStringLiteral("Failed to remove %1").arg(info.dir().filePath(name));
    }
}

// Both cause and error must point to something, as a failure writes them unchecked; success leaves
// them alone.
bool AtomicFile::write(const QString &path, const QByteArray &bytes, int *cause, QString *error)
{
    QFileInfo info(path);
    // The link stays a link: its target is what gets replaced.
    const QString file = info.isSymLink() && !info.canonicalFilePath().isEmpty()
                                 ? info.canonicalFilePath()
                                 : info.absoluteFilePath();
    const QByteArray target = QFile::encodeName(file);
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const QByteArray temporary = QFile::encodeName(temporaryName(file));
    const auto fail = [&](int fd, bool named) {
        // Taken first, since close and unlink may overwrite errno.
        const int saved = errno;
        if (fd >= 0)
            calls().close(fd);
        if (named)
            ::unlink(temporary.constData());
        *cause = saved;
        *error = reasonFor(saved);
        return false;
    };
    removeLeftovers(file);

    struct stat old = {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    // A replaced file passes on its permission bits; a new one starts from 0666, less the umask.
    const mode_t mode = replacing ? (old.st_mode & 07777) : 0666;
    bool named = false;
    // An unnamed file vanishes by itself if the process dies before it is linked. Where it cannot
    // be opened, the named way below takes over.
    int fd = calls().named ? -1
                           : ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        // The removal of leftovers spares this process's own number, and O_EXCL would refuse a
        // name still there.
        named = true;
        ::unlink(temporary.constData());
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0)
            return fail(-1, false);
    }
    // The old file's permissions, not the umask's.
    if (!writeAll(fd, bytes) || !synced(fd) || (replacing && ::fchmod(fd, mode) != 0))
        return fail(fd, named);
    if (!named) {
        // Given its name only now that it is whole; the rename then replaces the old file.
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        ::unlink(temporary.constData());
        // Following the /proc link names the open file itself. A link cannot replace an existing
        // name, hence the unlink before it.
        if (::linkat(AT_FDCWD, link.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW)
            != 0)
            return fail(fd, false);
        named = true;
    }
    // A network file system may report the failed write only here.
    if (calls().close(fd) != 0)
        return fail(-1, named);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(-1, named);
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so trouble with the folder no longer fails the save.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
