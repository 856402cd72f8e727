/*
 * Tries the working folder, then the temporary one, and leaves the file open at the first path
 * that accepts the mode.
 */
#include "synclog.h"

#include <QDir>
#include <QFile>

bool SyncLog::open(QFile &file, QIODevice::OpenMode mode)
{
    const QStringList places{QDir::current().filePath(fileName()),
                             QDir::temp().filePath(fileName())};
    for (const QString &place : places) {
        file.setFileName(place);
        if (file.open(mode))
            return true;
    }
    return false;
}
