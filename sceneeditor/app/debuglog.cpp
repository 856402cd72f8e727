#include "debuglog.h"

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines of a load that complains a lot cost a write each once in a while, not an open, a write
// and a close each.
constexpr size_t bufferBytes = 64 * 1024;
constexpr auto debugFlushInterval = std::chrono::seconds(1);
// A log past this size is moved aside at the next start, keeping one old copy.
constexpr off_t rotateBytes = 4 * 1024 * 1024;

// Plain POSIX calls: this runs inside the message handler, where a Qt call that warns would
// come back into it.
std::string stateFolder()
{
    std::string base;
    if (const char *state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        base = state;
    else if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.local/state";
    else
        return std::string();
    // mkdir -p of the two levels that may be missing.
    for (size_t slash = base.find('/', 1); slash != std::string::npos;
         slash = base.find('/', slash + 1))
        ::mkdir(base.substr(0, slash).c_str(), 0700);
    ::mkdir(base.c_str(), 0700);
    const std::string folder = base + "/sceneeditor";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

FILE *openRotated(const std::string &path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > rotateBytes) {
        const std::string old = path.substr(0, path.size() - 4) + ".old.txt";
        std::rename(path.c_str(), old.c_str());
    }
    return std::fopen(path.c_str(), "a+");
}

std::string absolute(const std::string &path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

struct LogFile
{
    std::mutex mutex;
    FILE *file = nullptr;
    std::string path;
    std::string lastWarning;
    std::chrono::steady_clock::time_point lastFlush;

    // Called with the mutex held. The working folder's log, as always; where that folder cannot
    // be written (a launcher starting the program in /), the user's state folder.
    bool open()
    {
        if (file)
            return true;
        path = absolute("debugLog.txt");
        file = openRotated(path);
        if (!file) {
            const std::string folder = stateFolder();
            if (folder.empty())
                return false;
            path = folder + "/debugLog.txt";
            file = openRotated(path);
        }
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
    // A fatal error is told on the terminal too, not only in the log, with the warning before it:
    // Qt's "no platform plugin" comes after the reason, "could not connect to display".
    if (type == QtFatalMsg) {
        if (!log.lastWarning.empty())
            std::fprintf(stderr, "sceneeditor: %s\n", log.lastWarning.c_str());
        std::fprintf(stderr, "sceneeditor: %s\n", text.constData());
    } else if (type == QtWarningMsg || type == QtCriticalMsg) {
        log.lastWarning.assign(text.constData(), std::min<size_t>(text.size(), 1024));
    }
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

QString debugLogPath()
{
    LogFile &log = logFile();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (log.file)
        return QString::fromLocal8Bit(log.path.c_str());
    // Where the next message would go, without making the file for it.
    const std::string here = absolute("debugLog.txt");
    struct stat info;
    const bool exists = ::stat(here.c_str(), &info) == 0;
    if (exists ? S_ISREG(info.st_mode) && ::access(here.c_str(), W_OK) == 0
               : ::access(absolute(".").c_str(), W_OK) == 0)
        return QString::fromLocal8Bit(here.c_str());
    const std::string folder = stateFolder();
    return QString::fromLocal8Bit((folder.empty() ? here : folder + "/debugLog.txt").c_str());
}

void closeDebugLog()
{
    LogFile &log = logFile();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.close();
}
