/*
 * Runs an AudioOutput on a real media player, once with a generated WAV and once with a file of
 * plain text. Both tests write into the same temporary directory, get their output from one
 * factory and then let the event loop run until the state they expect arrives or a timeout fails
 * them. The shared file registry is cleared after each test so that no file carries over into the
 * next.
 */
#include "audio/audiofileutil.h"
#include "audio/audioplayer.h"
#include "audio/wavfile.h"
#include "outputs/audiooutput.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The audio output with the real media player, silenced by the fakesink the test environment
// sets. Waits are for the player's own signals, never for a fixed time.
class TestAudioOutputPlayer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static std::unique_ptr<AudioOutput> makeAudio()
    {
        return std::make_unique<AudioOutput>(QStringLiteral("Audio"), 0, nullptr, true, nullptr);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanup() { AudioFileUtil::instance()->clear(); }

    void playsAndStopsARealFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("tone.wav"));
        // 44100 frames a second for three seconds in two channels make 264600 samples, which is
        // where the 3000 ms expected as end time comes from.
        QVERIFY(WavFile::write(path,
                               44100,
                               2,
                               WavFile::Int16,
                               QVector<float>(2 * 44100 * 3, 0.1f)));
        auto output = makeAudio();
        // The spy has to be in place before setFile(), or a status sent during the call would be
        // missed.
        QSignalSpy statuses(output->player(), &AudioPlayer::mediaStatusChanged);
        output->setFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(statuses.contains(
                                         {QVariant::fromValue(QMediaPlayer::LoadedMedia)}),
                                 10000);
        // The length is waited for separately, since being loaded does not promise that the
        // duration is known.
        QTRY_COMPARE_WITH_TIMEOUT(output->endTime(), 3000, 10000);

        output->playAt(0);
        QTRY_COMPARE_WITH_TIMEOUT(output->player()->state(), QMediaPlayer::PlayingState, 10000);
        QVERIFY(output->isActive());
        output->stop();
        QTRY_COMPARE_WITH_TIMEOUT(output->player()->state(), QMediaPlayer::StoppedState, 10000);
        QVERIFY(!output->isActive());
        QVERIFY(!output->errorHolder()->error());
    }

    void anUnusableFileIsTriedThreeTimesThenShown()
    {
        const QString path = m_dir.filePath(QStringLiteral("notes.wav"));
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray("these are not samples\n").repeated(100));
        text.close();
        auto output = makeAudio();
        // Made as the first play makes it; a load alone opens no player.
        QVERIFY(output->player());
        output->setFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(output->errorHolder()->hasError(ErrorHolder::FAILED_TO_LOAD_AUDIO),
                                 20000);
        // Read only after the error shows, when the attempts are used up; earlier the count could
        // still be rising.
        QCOMPARE(output->loadAttempts(), AudioOutput::maxLoadAttempts);
        QVERIFY(output->errorHolder()->errorString().contains(path));
    }
};

QTEST_MAIN(TestAudioOutputPlayer)
#include "tst_audiooutputplayer.moc"
