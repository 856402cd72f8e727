/*
 * Checks the combined size of the audio files in use against the space of the selected controller.
 * The tests write filler files of an exact size, hand them to outputs with a fake player and look
 * for the error in each output's holder. All outputs share the total kept by AudioFileUtil, so a
 * change to one can raise or lift the error on the others. A controller with 1500 bytes is
 * selected before each test.
 */
#include "audio/audiofileutil.h"
#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "fakeaudioplayer.h"
#include "outputs/audiooutput.h"
#include "project/project.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The space check against the selected controller: one process, one loader, one test plug-in.
class TestAudioOutputSpace : public QObject
{
    Q_OBJECT

private:
    TestPluginFolder m_folder;
    QTemporaryDir m_dir;
    // Owns the outputs. The raw pointers given out by addOutput() survive growth of the vector,
    // because only the unique_ptrs move, and end with pop_back() or clear().
    std::vector<std::unique_ptr<AudioOutput>> m_outputs;
    // The project's flag as it was before the first test; cleanup() puts it back because the tests
    // work on the one shared project.
    bool m_audioDirty = false;

    // Returns an empty path if the file can't be opened or is written short. The content is no
    // audio at all; only its length in bytes matters here.
    QString file(const QString &name, int size)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray(size, 'x')) != size)
            return QString();
        return path;
    }
    AudioOutput *addOutput()
    {
        m_outputs.push_back(
                std::make_unique<AudioOutput>(QStringLiteral("Audio"), 0, nullptr, true, nullptr));
        m_outputs.back()->setPlayer(new FakeAudioPlayer());
        return m_outputs.back().get();
    }
    static bool tooLarge(const AudioOutput *output)
    {
        return const_cast<AudioOutput *>(output)->errorHolder()->hasError(
                ErrorHolder::AUDIO_FILE_TOO_LARGE);
    }
    // A controller with room for 1500 bytes of audio.
    static void selectSmallController()
    {
        TestPluginFolder::configure("Small|1|1500||A,D|i");
        // The order matters: the loader sees the new configuration only on a refresh, and index 0
        // refers to the refreshed list.
        PluginLoader::instance()->refreshControllers();
        PluginLoader::instance()->setSelectedIndex(0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_folder.addPlugin(QStringLiteral("plugin.so")));
        QVERIFY(m_folder.install());
        m_audioDirty = Project::instance()->audioDirty();
    }
    void init() { selectSmallController(); }
    void cleanup()
    {
        // The outputs go first, so that they give up their files while the registry still knows
        // them.
        m_outputs.clear();
        AudioFileUtil::instance()->clear();
        Project::instance()->setAudioDirty(m_audioDirty);
    }

    void oneByteTooManyShowsOnEveryOutput()
    {
        AudioOutput *first = addOutput();
        AudioOutput *second = addOutput();
        // This output never gets a file, yet it has to show the error too, as the space is shared.
        AudioOutput *silent = addOutput();
        first->setFile(file(QStringLiteral("a.wav"), 1000));
        QVERIFY(!tooLarge(first));
        // 1000 + 500 fills the 1500 bytes exactly, which is still allowed.
        second->setFile(file(QStringLiteral("b.wav"), 500));
        QCOMPARE(AudioFileUtil::instance()->totalSize(), 1500);
        QVERIFY(!tooLarge(first));
        QVERIFY(!tooLarge(second));

        QSignalSpy errorString(silent->errorHolder(), &ErrorHolder::errorStringChanged);
        // The new file replaces b.wav, whose 500 bytes leave the total: 1000 + 501 = 1501.
        second->setFile(file(QStringLiteral("c.wav"), 501));
        QCOMPARE(AudioFileUtil::instance()->totalSize(), 1501);
        for (const AudioOutput *output : {first, second, silent})
            QVERIFY(tooLarge(output));
        QCOMPARE(silent->errorHolder()->errorString(),
                 QStringLiteral("Combined audio files larger than controller space."));
        QVERIFY(!errorString.isEmpty());

        second->setFile(QString());
        QCOMPARE(AudioFileUtil::instance()->totalSize(), 1000);
        for (const AudioOutput *output : {first, second, silent})
            QVERIFY(!tooLarge(output));
    }

    void aSecondUseOfAFileAgreesWithTheOthers()
    {
        AudioOutput *first = addOutput();
        first->setFile(file(QStringLiteral("big.wav"), 2000));
        QVERIFY(tooLarge(first));
        AudioOutput *later = addOutput();
        // The same path counts once, so the total stays 2000 and not 4000. This output was made
        // after the limit was passed and must still show the error.
        later->setFile(first->file());
        QCOMPARE(AudioFileUtil::instance()->totalSize(), 2000);
        QVERIFY(tooLarge(later));
    }

    void destroyingTheLastUserClearsTheOthers()
    {
        AudioOutput *first = addOutput();
        first->setFile(file(QStringLiteral("a.wav"), 1000));
        addOutput()->setFile(file(QStringLiteral("d.wav"), 1000));
        QVERIFY(tooLarge(first));
        // Destroying the only user of d.wav takes the total from 2000 back to 1000, and the error
        // on the first output goes without a call to it.
        m_outputs.pop_back();
        QVERIFY(!tooLarge(first));
    }

    void noControllerMeansNoLimit()
    {
        AudioOutput *output = addOutput();
        output->setFile(file(QStringLiteral("big.wav"), 2000));
        QVERIFY(tooLarge(output));
        TestPluginFolder::configure("");
        PluginLoader::instance()->refreshControllers();
        QCOMPARE(PluginLoader::instance()->selected(), nullptr);
        // Setting a file runs the check again. 3000 bytes would be over the old limit, but without
        // a selected controller the error is lifted.
        output->setFile(file(QStringLiteral("bigger.wav"), 3000));
        QVERIFY(!tooLarge(output));
    }
};

QTEST_MAIN(TestAudioOutputSpace)
#include "tst_audiooutputspace.moc"
