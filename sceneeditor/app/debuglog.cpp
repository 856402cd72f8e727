#include "debuglog.h"

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Lines of a load that complains a lot cost a write each once in a while, not an open, a write
// and a close each.
constexpr size_t bufferBytes = 64 * 1024;
constexpr auto debugFlushInterval = std::chrono::seconds(1);

struct LogFile
{
    std::mutex mutex;
    FILE *file = nullptr;
    std::chrono::steady_clock::time_point lastFlush;

    // Called with the mutex held.
    bool open()
    {
        if (file)
            return true;
        file = std::fopen("debugLog.txt", "a+");
        if (!file)
            return false;
        std::setvbuf(file, nullptr, _IOFBF, bufferBytes);
        lastFlush = std::chrono::steady_clock::now();
        return true;
    }
    void flush()
    {
        if (!file)
            return;
        std::fflush(file);
        lastFlush = std::chrono::steady_clock::now();
    }
    void close()
    {
        if (!file)
            return;
        std::fclose(file);
        file = nullptr;
    }
};

LogFile &logFile()
{
    // Never destroyed: messages may still arrive while static objects are torn down; the C
    // library flushes the stream when the process exits.
    static LogFile *log = new LogFile();
    return *log;
}

} // namespace

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray text = message.toLocal8Bit();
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

    LogFile &log = logFile();
    // Lines from different threads must not interleave inside the shared buffer.
    std::lock_guard<std::mutex> lock(log.mutex);
    if (!log.open())
        return;
    std::fprintf(log.file,
                 format,
                 text.constData(),
                 fileName,
                 static_cast<unsigned>(context.line),
                 function);

    if (type == QtFatalMsg) {
        log.flush();
        std::abort();
    }
    const bool debug = type != QtWarningMsg && type != QtCriticalMsg;
    if (!debug || std::chrono::steady_clock::now() - log.lastFlush >= debugFlushInterval)
        log.flush();
}

void flushDebugLog()
{
    LogFile &log = logFile();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.flush();
}

QTimer *startDebugLogFlushTimer(QObject *owner, int intervalMs)
{
    auto *timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, timer, &flushDebugLog);
    timer->start(intervalMs);
    return timer;
}

void closeDebugLog()
{
    LogFile &log = logFile();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.close();
}
