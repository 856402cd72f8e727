#pragma once

#include <QtGlobal>

class QString;
class QMessageLogContext;

// Appends every message of the process to debugLog.txt in the working directory. The file is
// opened at the first message and kept open and buffered: warnings, criticals and fatal
// messages reach it at once, debug lines within a second, and everything at a normal exit.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Writes the buffered lines to the file.
void flushDebugLog();
// Flushes and closes the file; the next message opens debugLog.txt of the working directory
// again.
void closeDebugLog();
