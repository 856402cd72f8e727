#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"
#include "audio/audiowaveform.h"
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

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        QTextStream(stderr) << message << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quiet);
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
    return 0;
}
