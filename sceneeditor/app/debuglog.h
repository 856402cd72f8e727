#pragma once

#include <QtGlobal>

class QString;
class QMessageLogContext;

// Appends every message of the process to debugLog.txt in the working directory.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
