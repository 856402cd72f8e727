#pragma once

#include <QByteArray>
#include <QFile>

// The process's memory as the kernel counts it, in KiB: resident now, and the peak so far.
struct ProcessMemory
{
    static qint64 residentKiB() { return field("VmRSS:"); }
    static qint64 peakKiB() { return field("VmHWM:"); }

    // Lowers the recorded peak to the current resident size, so that a later peak is this
    // step's own (Linux 4.0 and later).
    static bool resetPeak()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    }

private:
    static qint64 field(const char *name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(name))
                return line.mid(int(qstrlen(name))).trimmed().split(' ').value(0).toLongLong();
        }
        return -1;
    }
};
