/*
 * Times how long the application's audio cache takes to decode a file, next to a gst-launch-1.0
 * pipeline that decodes the same file and discards the sound. The file is the first command-line
 * argument, or a three-minute mp3 made on the spot when there is none. Each round runs the cache
 * and then GStreamer, and a negative time from either ends the program with exit code 1. The
 * medians of the rounds and their ratio go to stdout.
 */
#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"
#include "testaudio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int runs = 3;

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug messages are dropped; the others go to stderr, so stdout carries the results alone.
    if (type != QtDebugMsg)
        QTextStream(stderr) << message << '\n';
}

// Milliseconds until the cache holds the decoded file; -1 when it fails.
double decodeIntoCache(const QString &path, int *pairs)
{
    QElapsedTimer timer;
    timer.start();
    AudioCacheEntry *entry = AudioCache::instance()->getEntry(path);
    // A loaded entry needs no wait. Otherwise the nested loop runs until one of the two signals
    // quits it; without the decodeFailed connection a broken file would leave it waiting.
    if (!entry->isLoaded()) {
        QEventLoop loop;
        QObject::connect(entry, &AudioCacheEntry::audioLoaded, &loop, &QEventLoop::quit);
        QObject::connect(entry, &AudioCacheEntry::decodeFailed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    // State and pair count are read before the entry is released, and the entry is not touched
    // afterwards.
    const bool loaded = entry->isLoaded();
    *pairs = entry->sampleCount();
    AudioCache::instance()->releaseEntry(entry);
    return loaded ? ms : -1;
}

// The time includes starting the process, building the pipeline and exiting, because the timer
// starts before the process does. Returns -1 on failure, like decodeIntoCache.
double decodeWithGstreamer(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"),
              {QStringLiteral("-q"),
               QStringLiteral("filesrc"),
               QStringLiteral("location=") + path,
               QStringLiteral("!"),
               QStringLiteral("decodebin"),
               QStringLiteral("!"),
               QStringLiteral("audioconvert"),
               QStringLiteral("!"),
               QStringLiteral("fakesink")});
    // The wait has no time limit; it returns false when the program could not be started.
    if (!gst.waitForFinished(-1) || gst.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// Sorts its own copy, so the caller's order stays. Needs at least one value: {12, 9, 30} sorts to
// {9, 12, 30} and index 3 / 2 = 1 gives 12.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quiet);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    QString path = app.arguments().value(1);
    if (path.isEmpty()) {
        out << "Making a three-minute stereo mp3 (sox, lame)...\n" << Qt::flush;
        path = TestAudio::makeMp3(dir.path(), 180);
        if (path.isEmpty())
            return 1;
    }
    path = QFileInfo(path).absoluteFilePath();

    QVector<double> cache;
    QVector<double> gstreamer;
    int pairs = 0;
    for (int i = 0; i < runs; ++i) {
        // Each round overwrites pairs, so the count printed at the end is that of the last round.
        cache.append(decodeIntoCache(path, &pairs));
        gstreamer.append(decodeWithGstreamer(path));
        if (cache.last() < 0 || gstreamer.last() < 0) {
            out << "decoding failed\n";
            return 1;
        }
    }
    const double cacheMs = median(cache);
    const double gstMs = median(gstreamer);
    out << "file: " << path << " (" << QFileInfo(path).size() << " bytes)\n";
    out << "audio cache decode: " << cacheMs << " ms (median of " << runs << ")\n";
    out << "gst-launch-1.0 decodebin ! audioconvert ! fakesink: " << gstMs << " ms\n";
    // Below 1 the cache is faster: 300 ms against 400 ms prints 0.75.
    out << "cache decode / gst-launch = " << QString::number(cacheMs / gstMs, 'f', 2)
        << QChar(0x00d7) << '\n';
    out << "cache: " << pairs << " pairs, " << pairs * int(sizeof(SamplePair)) << " bytes\n";
    return 0;
}
