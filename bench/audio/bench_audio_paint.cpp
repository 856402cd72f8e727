/*
 * Measures what one paint of the waveform, the digital strip and the servo strip costs, without
 * showing a window. The items are created directly, given a size and data, and told to paint into
 * a QImage 1920 pixels wide. The waveform comes first and needs its audio decoded before the
 * timing starts; the strips draw from two outputs filled in memory. Each item is painted 200 times
 * at each of three resolutions, and the average per paint is printed.
 */
#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"
#include "audio/audiowaveform.h"
#include "items/servoslices.h"
#include "items/timelineslices.h"
#include "outputs/servooutput.h"
#include "testaudio.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int width = 1920;
constexpr int paints = 200;

// Ten minutes of slices: enough to fill 1920 pixels at the coarsest grid.
constexpr int stripSlices = 12000;

// Strip can't be deduced from the arguments, so the caller names it. The strip works on the
// caller's model through a pointer, which therefore has to outlive this call.
template<typename Strip>
void benchStrip(QTextStream &out, const char *name, SlicedOutput &model)
{
    Strip strip;
    strip.setSize(QSizeF(width, 60));
    strip.setColor(QColor(0, 0, 255));
    strip.setModel(&model);
    strip.setTimeScale(1.0);
    QImage image(width, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    out << name << ' ' << width << " px, " << paints << " paints each\n";
    for (int resolution : {50, 500, 5000}) {
        // Set before the timer starts, so the change of resolution itself is not counted, only the
        // paints that follow it.
        strip.setResolution(resolution);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < paints; ++i) {
            // A new painter for each paint, as only one may be active on an image at a time; its
            // set-up and end are part of the figure. The image is not cleared in between, so
            // paints land on top of each other.
            QPainter painter(&image);
            strip.paint(&painter);
        }
        // Nanoseconds to microseconds, then per paint: 40 ms in total is 40000 us, and over 200
        // paints 200 us.
        out << "resolution " << resolution << " ms: " << timer.nsecsElapsed() / 1e3 / paints
            << " us per paint\n";
    }
}

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        QTextStream(stderr) << message << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quiet);
    // Has to happen before QGuiApplication is constructed, which chooses the platform plug-in. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = TestAudio::makeWav(dir.path(), 180, 48000, TestAudio::Noise);
    if (path.isEmpty())
        return 1;

    AudioWaveform waveform;
    waveform.setSize(QSizeF(width, 100));
    waveform.setAudioPath(path);
    // Decoding may still be running after setAudioPath, so wait for either outcome. Painting
    // earlier would time a waveform without its samples.
    if (!waveform.cacheEntry()->isLoaded()) {
        QEventLoop loop;
        QObject::connect(waveform.cacheEntry(),
                         &AudioCacheEntry::audioLoaded,
                         &loop,
                         &QEventLoop::quit);
        QObject::connect(waveform.cacheEntry(),
                         &AudioCacheEntry::decodeFailed,
                         &loop,
                         &QEventLoop::quit);
        loop.exec();
    }
    // The loop also ends on decodeFailed, so the state decides whether there is anything to
    // measure.
    if (!waveform.cacheEntry()->isLoaded())
        return 1;

    QImage image(width, 100, QImage::Format_ARGB32_Premultiplied);
    out << "waveform " << width << " px, three minutes of stereo noise, " << paints
        << " paints each\n";
    for (int resolution : {50, 500, 5000}) {
        // One point per pixel: the densest drawing the track asks for.
        waveform.setResolution(resolution);
        waveform.setTimeScale(1.0);
        waveform.setStartTime(0);
        // The end grows in step with the resolution: 1920, 19200 and 192000 for 50, 500 and 5000
        // ms.
        waveform.setEndTime(width * (resolution / 50));
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < paints; ++i) {
            QPainter painter(&image);
            waveform.paint(&painter);
        }
        out << "resolution " << resolution << " ms: " << timer.nsecsElapsed() / 1e3 / paints
            << " us per paint\n";
    }

    // Rows that change often, so that cells of every kind (on, off, partly on) are drawn.
    SlicedOutput relay(QStringLiteral("Relay 1"), Output::RELAY, 0, nullptr, true, nullptr);
    ServoOutput servo(QStringLiteral("Servo 1"), 0, nullptr, true, nullptr);
    for (int i = 0; i < stripSlices; ++i) {
        // The relay's value changes every third slice: 0, 0, 0, 1, 1, 1 and so on. The servo's
        // climbs by 7 and wraps within -180 to 180: slice 51 gives 177, slice 52 gives -177. The
        // second arguments are true on every seventh and every fifth slice, so they drift against
        // the values.
        relay.appendSlice((i / 3) % 2, i % 7 == 0);
        servo.appendSlice((i * 7) % 361 - 180, i % 5 == 0);
    }
    benchStrip<TimelineSlices>(out, "digital strip", relay);
    benchStrip<ServoSlices>(out, "servo strip", servo);
    return 0;
}
