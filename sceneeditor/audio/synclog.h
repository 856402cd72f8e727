#pragma once

#include <QIODevice>
#include <QString>

class QFile;

// "syncToAudio.log": in the working folder where it can be written there, else in the temporary
// folder, so that a read-only working folder never stops a sync.
class SyncLog
{
public:
    static QString fileName() { return QStringLiteral("syncToAudio.log"); }
    // Opens file on the first place that takes it; false when none does.
    static bool open(QFile &file, QIODevice::OpenMode mode);
};
