/*
 * Checks how a relay row of on/off slices is filled from the loudness of an audio output in the
 * same timeline. A test writes a WAV file, builds a Scene around it, calls syncToAudio() with a
 * percentage threshold and waits for valuesChanged before it reads the row. The threshold rule is
 * also tested alone, without a thread, through the static switches(). The audio registry and cache
 * are shared by the whole process, so cleanup() empties them between tests. The working folder is
 * process-wide too and points at the temporary folder while the tests run.
 */
#include "audio/audiocache.h"
#include "audio/audiofileutil.h"
#include "outputs/slicedavgaudiothread.h"
#include "project/project.h"
#include "syncfixture.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

// Sliced sync. One process, one cache, registry and project: every test gives back what it took.
class TestSyncSliced : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_previousDir;

    // Gives an empty path if the file cannot be written. Each value fills one slice of 50 ms, so
    // four values make 200 ms of audio.
    QString audio(const QString &name, const QVector<float> &sliceValues)
    {
        const QString path = m_dir.filePath(name);
        return writeSliceAudio(path, sliceValues) ? path : QString();
    }

    // A timeline with an audio output playing path and a relay of `slices` slices all at `value`.
    struct Scene
    {
        Scene(const QString &path, int slices, int value)
        {
            // A slice is 50 ms wide: 6 slices need a range of 300, and 200 slices one of 10000.
            timeline.setRightRange(slices * 50);
            audio = addDecodedAudio(timeline, path);
            relay = new SlicedOutput(QStringLiteral("Fog"),
                                     Output::RELAY,
                                     0,
                                     nullptr,
                                     true,
                                     nullptr);
            // The relay has to join the same timeline as the audio, since syncToAudio() looks for
            // a sibling. From here the timeline deletes it, and the Scene only keeps a plain
            // pointer.
            timeline.appendOutput(relay);
            relay->setValue(0, value, slices);
        }
        Timeline timeline;
        AudioOutput *audio = nullptr;
        SlicedOutput *relay = nullptr;
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    // Leaves the temporary folder before m_dir is destroyed and removes it.
    void cleanupTestCase() { QDir::setCurrent(m_previousDir); }
    void cleanup()
    {
        // The workers have to end before the registry is cleared, so that none is still using the
        // audio. An entry left in the cache then fails the test that caused it, not a later one.
        QVERIFY(workersDone());
        AudioFileUtil::instance()->clear();
        QCOMPARE(AudioCache::instance()->entryCount(), 0);
    }

    void switches_data()
    {
        QTest::addColumn<QVector<float>>("peaks");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QVector<int>>("expected");
        using Peaks = QVector<float>;
        using Ints = QVector<int>;
        // The highest signed value counts here, so the peak is 0.8 and not the magnitude of -0.9.
        // Half of it is 0.4: the slice at exactly 0.4 stays off and 0.41 switches on.
        QTest::newRow("above half of the file's peak")
                << Peaks{0.8f, 0.4f, 0.41f, -0.9f} << 50 << Ints{1, 0, 1, 0};
        // One percent of 0.8 is 0.008, which lies between the second and third values.
        QTest::newRow("threshold 1")
                << Peaks{0.8f, 0.0079f, 0.0081f, 0.0f} << 1 << Ints{1, 0, 1, 0};
        QTest::newRow("threshold 100: never above the peak itself")
                << Peaks{0.8f, 0.5f} << 100 << Ints{0, 0};
        // 99 percent of 0.8 is 0.792, just above 0.79.
        QTest::newRow("threshold 99") << Peaks{0.8f, 0.79f} << 99 << Ints{1, 0};
        // Without a positive peak the result is an empty list, not a list of zeros, so the caller
        // has no slices to overwrite.
        QTest::newRow("highest peak 0: nothing") << Peaks{0.0f, -0.5f} << 50 << Ints{};
        QTest::newRow("highest peak negative: nothing") << Peaks{-0.1f, -0.5f} << 50 << Ints{};
        QTest::newRow("no values: nothing") << Peaks{} << 50 << Ints{};
    }
    void switches()
    {
        QFETCH(QVector<float>, peaks);
        QFETCH(int, threshold);
        QFETCH(QVector<int>, expected);
        QCOMPARE(SlicedOutput::AvgAudioThread::switches(peaks, threshold), expected);
    }

    void syncSwitchesEverySliceOfTheAudio()
    {
        Scene scene(audio(QStringLiteral("beat.wav"), {0.8f, 0.4f, 0.41f, -0.9f}), 6, 0);
        QVERIFY(scene.audio);
        // The selection is set beforehand because writing the new values must leave it alone.
        scene.relay->setSelected(1, true);
        QSignalSpy done(scene.relay, &SlicedOutput::valuesChanged);
        // Slice 5 gets a value of its own, so a sync that cleared the slices after the audio would
        // show.
        scene.relay->setValue(5, 1);
        scene.relay->syncToAudio(50);
        // wait() counts only signals that arrive while it runs, so an earlier one from setValue()
        // cannot end it.
        QVERIFY(done.wait(10000));
        QVERIFY(workersDone());
        // Loudness is the magnitude: -0.9 is the file's peak. Slices 4 and 5 lie after the end of
        // the audio.
        QCOMPARE(valuesOf(*scene.relay), (QList<int>{1, 0, 0, 1, 0, 1}));
        QCOMPARE(scene.relay->getSelectedIndices(), QList<int>{1});
    }

    void aLongerRowKeepsItsSlicesAfterTheAudio()
    {
        // Four seconds: 80 slices of values, alternating loud and quiet.
        QVector<float> peaks;
        for (int j = 0; j < 80; ++j)
            peaks.append(j % 2 ? 0.1f : 0.6f);
        // The range is 10 seconds against 4 seconds of audio. Every slice starts at 1, so the 120
        // after the audio show whether they were touched, while the quiet ones before it must drop
        // to 0: 0.1 is below half of 0.6.
        Scene scene(audio(QStringLiteral("four seconds.wav"), peaks), 200, 1);
        QVERIFY(scene.audio);
        QCOMPARE(scene.relay->sliceCount(), 200);
        QSignalSpy done(scene.relay, &SlicedOutput::valuesChanged);
        scene.relay->syncToAudio(50);
        QVERIFY(done.wait(10000));
        QVERIFY(workersDone());
        QList<int> expected;
        for (int j = 0; j < 80; ++j)
            expected.append(j % 2 ? 0 : 1);
        expected.append(repeated(1, 120));
        QCOMPARE(valuesOf(*scene.relay), expected);
    }

    // A steady tone switches on every slice it covers, whatever its phase there, and silence
    // none; the working folder here cannot take the log, which must not stop the sync.
    void steadyToneSwitchesEverySliceItCovers_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<bool>("logBlocked");
        QTest::newRow("440 Hz") << 440 << false;
        QTest::newRow("300 Hz") << 300 << false;
        QTest::newRow("440 Hz, log blocked in the working folder") << 440 << true;
    }
    void steadyToneSwitchesEverySliceItCovers()
    {
        QFETCH(int, frequency);
        QFETCH(bool, logBlocked);
        // One second of tone, then half a second of silence. 48 kHz: a pair is exactly 1 ms.
        QVector<float> samples;
        // In 1 ms a 440 Hz tone runs through 0.44 of a cycle and a 300 Hz tone through 0.3, so the
        // peak of a single pair depends on the phase. A whole slice holds 22 or 15 full cycles and
        // always reaches the tone's peak.
        for (int i = 0; i < 48000; ++i)
            samples.append(0.6f * float(std::sin(2.0 * M_PI * frequency * i / 48000.0)));
        samples.append(QVector<float>(24000, 0.0f));
        const QString path = m_dir.filePath(QStringLiteral("tone %1.wav").arg(frequency));
        QVERIFY(WavFile::write(path, 48000, 1, WavFile::Float32, samples));
        Scene scene(path, 30, 0);
        QVERIFY(scene.audio);

        QTemporaryDir blocked;
        if (logBlocked) {
            // A folder with the log's name keeps a file of that name from being opened for
            // writing.
            QVERIFY(QDir(blocked.path()).mkdir(QStringLiteral("syncToAudio.log")));
            QDir::setCurrent(blocked.path());
        }
        QSignalSpy done(scene.relay, &SlicedOutput::valuesChanged);
        scene.relay->syncToAudio(50);
        QVERIFY(done.wait(10000));
        QVERIFY(workersDone());
        // Goes back only after the workers are done, so they run with the blocked folder
        // throughout, and before that folder is deleted.
        QDir::setCurrent(m_dir.path());
        // One second of tone covers 1000 / 50 = 20 slices, and the half second of silence the
        // other 10.
        QCOMPARE(valuesOf(*scene.relay), repeated(1, 20) + repeated(0, 10));
    }

    void silenceChangesNothingButStillReports()
    {
        Scene scene(audio(QStringLiteral("silence.wav"), QVector<float>(4, 0.0f)), 4, 1);
        QVERIFY(scene.audio);
        QSignalSpy done(scene.relay, &SlicedOutput::valuesChanged);
        scene.relay->syncToAudio(50);
        QVERIFY(done.wait(10000));
        QVERIFY(workersDone());
        // With a peak of 0 there is nothing to write and the ones stay, yet a listener still gets
        // exactly one signal that the sync is over.
        QCOMPARE(done.count(), 1);
        QCOMPARE(valuesOf(*scene.relay), repeated(1, 4));
    }

    void noWorkerWithoutAnAudioSibling()
    {
        Timeline timeline;
        auto *relay
                = new SlicedOutput(QStringLiteral("Fog"), Output::RELAY, 0, nullptr, true, nullptr);
        timeline.appendOutput(relay);
        relay->syncToAudio(50);
        QCOMPARE(AudioSyncThread::liveCount(), 0);
    }

    void removedOutputDropsTheResult()
    {
        Scene scene(audio(QStringLiteral("drop.wav"), {0.8f, 0.4f}), 2, 0);
        QVERIFY(scene.audio);
        scene.relay->syncToAudio(10);
        // The QPointer turns null only when the relay is really deleted, which shows that
        // removeOutput() does so at once. The worker may still be running then, and its result has
        // to go nowhere.
        QPointer<SlicedOutput> relay = scene.relay;
        scene.timeline.removeOutput(scene.relay);
        QVERIFY(!relay);
        QVERIFY(workersDone());
    }

    void twoRequestsRunTwoWorkers()
    {
        Scene scene(audio(QStringLiteral("twice.wav"), {0.8f, 0.4f}), 2, 0);
        QVERIFY(scene.audio);
        // The limits are 0.48 and 0.32, so the slice at 0.4 ends up off after the first request
        // and on after the second.
        scene.relay->syncToAudio(60);
        scene.relay->syncToAudio(40);
        QCOMPARE(AudioSyncThread::liveCount(), 2);
        QVERIFY(workersDone());
        // Either may finish last; each result is whole.
        const QList<int> values = valuesOf(*scene.relay);
        QVERIFY2(values == (QList<int>{1, 0}) || values == (QList<int>{1, 1}),
                 qPrintable(QString::number(values.at(1))));
    }
};

QTEST_MAIN(TestSyncSliced)
#include "tst_syncsliced.moc"
