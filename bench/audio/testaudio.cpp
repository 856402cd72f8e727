/*
 * Generates test audio by running sox, and lame for mp3, as child processes and blocking until
 * they exit. An mp3 starts as a wav from makeWav, which stays beside it in the same directory. A
 * failed command makes run return false, which the two makers pass on as an empty path.
 */
#include "testaudio.h"

#include <QDir>
#include <QProcess>
#include <QTextStream>

bool TestAudio::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The tool's own error text goes straight to this program's stderr, ahead of the line printed
    // below.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // False from the wait covers a program that could not be started. The exit status is checked
    // before the exit code, which means nothing after a crash.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        QTextStream(stderr) << program << " failed\n";
        return false;
    }
    return true;
}

QString TestAudio::makeWav(const QString &dir, int seconds, int rate, Signal signal)
{
    // The name depends on the rate alone, so two wavs of the same rate need different directories.
    const QString wav = QDir(dir).filePath(QStringLiteral("tone-%1.wav").arg(rate));
    // With -n sox reads no input file; the synth effect produces the sound. Each of the two signal
    // types added below feeds one channel.
    QStringList arguments{QStringLiteral("-n"),
                          QStringLiteral("-r"),
                          QString::number(rate),
                          QStringLiteral("-c"),
                          QStringLiteral("2"),
                          QStringLiteral("-b"),
                          QStringLiteral("16"),
                          wav,
                          QStringLiteral("synth"),
                          QString::number(seconds)};
    if (signal == Tones)
        arguments << QStringLiteral("sine") << QStringLiteral("440") << QStringLiteral("sine")
                  << QStringLiteral("660");
    else
        arguments << QStringLiteral("pinknoise") << QStringLiteral("pinknoise");
    arguments << QStringLiteral("vol") << QStringLiteral("0.5");
    return run(QStringLiteral("sox"), arguments) ? wav : QString();
}

QString TestAudio::makeMp3(const QString &dir, int seconds)
{
    const QString wav = makeWav(dir, seconds, 44100);
    const QString mp3 = QDir(dir).filePath(QStringLiteral("tone.mp3"));
    if (wav.isEmpty()
        || !run(QStringLiteral("lame"),
                {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("192"), wav, mp3}))
        return QString();
    return mp3;
}
