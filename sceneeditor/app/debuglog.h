#pragma once

#include <QtGlobal>

class QObject;
class QString;
class QMessageLogContext;
class QTimer;

// Appends every message of the process to debugLog.txt in the working directory, or in
// $XDG_STATE_HOME/sceneeditor (~/.local/state/sceneeditor) when that cannot be written; a log
// past 4 MiB is moved to debugLog.old.txt when it is opened. The file is opened at the first
// message and kept open and buffered: warnings, criticals and fatal
// messages reach it at once, debug lines within a second while the flush timer runs, and
// everything at a normal exit.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Writes the buffered lines to the file.
void flushDebugLog();
// Flushes every intervalMs on the thread of owner, so that a debug line with no message after
// it still reaches the file.
QTimer *startDebugLogFlushTimer(QObject *owner, int intervalMs = 1000);
// The absolute path of the file the log writes to, or will at its first message.
QString debugLogPath();
// Flushes and closes the file; the next message opens debugLog.txt of the working directory
// again.
void closeDebugLog();
