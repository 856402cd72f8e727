#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file whole or not at all, and says so only once the bytes are on disk: they go to
// a temporary file beside it (unnamed where the file system allows), whose write, sync and close
// are all checked, and which is then renamed over the old file.
//
// Where the temporary file needs a name (FAT, network drives), it is ".<name>.<pid>.saving":
// one that a killed save leaves is removed by the next save of the same file.
class AtomicFile
{
public:
    // The calls whose failure is otherwise hard to bring about; tests replace them.
    struct SystemCalls
    {
        int (*sync)(int fd) = nullptr;
        int (*close)(int fd) = nullptr;
        // As on a file system without O_TMPFILE.
        bool named = false;
    };
    static SystemCalls &calls();

    // False with errno's value in cause and a reason for the user; the old file is untouched.
    static bool write(const QString &path, const QByteArray &bytes, int *cause, QString *error);
    // The name a save of file gives its temporary file in this process.
    static QString temporaryName(const QString &file);

private:
    static void removeLeftovers(const QString &file);
};
