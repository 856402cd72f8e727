#include "debuglog.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray text = message.toLocal8Bit();
    // Opened per message so that lines from any thread land without shared state.
    FILE *file = std::fopen("debugLog.txt", "a+");
    if (!file)
        return;

    const char *format;
    switch (type) {
    case QtWarningMsg:
        format = "Warning: %s (%s:%u, %s)\n";
        break;
    case QtCriticalMsg:
        format = "Critical: %s (%s:%u, %s)\n";
        break;
    case QtFatalMsg:
        format = "Fatal: %s (%s:%u, %s)\n";
        break;
    default:
        format = "Debug: %s (%s:%u, %s)\n";
        break;
    }
    const char *fileName = context.file ? context.file : "unknown";
    const char *function = context.function ? context.function : "unknown";
    std::fprintf(file,
                 format,
                 text.constData(),
                 fileName,
                 static_cast<unsigned>(context.line),
                 function);

    if (type == QtFatalMsg) {
        std::fclose(file);
        std::abort();
    }
    std::fflush(file);
    std::fclose(file);
}
