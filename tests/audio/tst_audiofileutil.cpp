/*
 * Exercises the one shared AudioFileUtil: how it counts uses and total bytes of audio files, and
 * how it reduces each group of 50 sample pairs to one value. initTestCase writes small files into
 * a temporary folder and makes that the working directory, so relative paths, above all the log's,
 * end up there. Tests that expect values from a WAV file first hold its cache entry and wait until
 * it is loaded, because getAudioSamples does not wait by itself. State added to the shared objects
 * outlives a test, so cleanup resets it after each one and then requires an empty cache.
 */
#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"
#include "audio/audiofileutil.h"
#include "heldentry.h"
#include "project/project.h"
#include "wavfile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>

#include <memory>

// QTest::addColumn and QFETCH pass values through Qt's meta-type system, and this makes the nested
// enum known to it for the "type" column.
Q_DECLARE_METATYPE(AudioFileUtil::SampleType)

namespace {

// Groups of 50 pairs with known values at 48 kHz (one pair = 48 equal frames), left channel:
//   group 0: 0 except pair 3 = 0.5, pair 7 = -0.8, pair 49 = 0.1
//   group 1: 0.1, 0.2, 0.3 repeating
//   group 2: -0.1 to -0.5 repeating
//   group 3, the last and shorter one: 0.2, 0.4, -0.1, -0.3
// The right channel is the negated left, and 0.25 where the left is 0.
QVector<QVector<float>> knownGroups()
{
    // Pair numbers in the finished vector follow from the order of appending: 0-49, 50-99, 100-149
    // and 150-153, so 154 in all. The expected values, the start and end columns and the log text
    // below are all worked out from this layout.
    QVector<float> left(50, 0.0f);
    left[3] = 0.5f;
    left[7] = -0.8f;
    left[49] = 0.1f;
    // Fifty is no multiple of three, so the cycle stops at k = 49 with 49 % 3 = 1, that is 0.2.
    // The "last" rows expect this 0.2, and the group's sum is 16 * 0.6 + 0.1 + 0.2 = 9.9.
    for (int k = 0; k < 50; ++k)
        left.append(0.1f * (1 + k % 3));
    for (int k = 0; k < 50; ++k)
        left.append(-0.1f * (1 + k % 5));
    left << 0.2f << 0.4f << -0.1f << -0.3f;
    QVector<float> right;
    // Plain negation would leave 0 at 0 and make the channels look alike there. With 0.25 instead,
    // pair 0 is (0, 0.25), so swapped channels show up in the log test.
    for (float value : left)
        right.append(value == 0.0f ? 0.25f : -value);
    return {left, right};
}

// A file that cannot be opened and an empty one both give an empty array. Callers therefore
// compare with text that is not empty, which fails in either case.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One process, one registry: every test clears what it added and restores the project's flag.
class TestAudioFileUtil : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    AudioFileUtil *m_util = nullptr;
    // Taken in init and written back in cleanup, since adding files and clearing both change the
    // project's flag.
    bool m_wasAudioDirty = false;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The content is no valid audio; only the byte count matters to the size tests. A failed check
    // returns from this helper alone, so the calling function carries on although the test is
    // already marked as failed.
    void writeBytes(const QString &name, int size)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(QByteArray(size, 'x')), qint64(size));
    }

private slots:
    // Runs once before the tests, and a failure here makes Qt Test skip them. The files stay
    // unchanged afterwards, so the tests may share them.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_util = AudioFileUtil::instance();
        QCOMPARE(AudioFileUtil::instance(), m_util);
        writeBytes("a.wav", 1000);
        writeBytes("b.wav", 300);
        writeBytes("empty.wav", 0);
        // Each value is held for 48 frames, which at 48 kHz is one millisecond and thus one pair.
        // A different rate or block length would shift the group borders and spoil the expected
        // values.
        QVERIFY(WavFile::write(path("groups.wav"),
                               48000,
                               2,
                               WavFile::Float32,
                               WavFile::blocks(knownGroups(), 48)));
        m_previousDir = QDir::currentPath();
        // "syncToAudio.log" is written into the working directory.
        QDir::setCurrent(m_dir.path());
    }
    // The working directory has to move out before m_dir is destroyed and removes its folder, as
    // some systems refuse to delete a current directory.
    void cleanupTestCase() { QDir::setCurrent(m_previousDir); }
    void init() { m_wasAudioDirty = Project::instance()->audioDirty(); }
    void cleanup()
    {
        // Clearing comes first because it marks the project's audio as dirty when files were in
        // use; restoring the flag before it would be undone. Entries held by a test are local to
        // it and already gone here, so the count of 0 also catches a reference that was never
        // given back.
        m_util->clear();
        Project::instance()->setAudioDirty(m_wasAudioDirty);
        QCOMPARE(AudioCache::instance()->entryCount(), 0);
    }

    void usesAndTotalSize_data()
    {
        // Operations: "+name" adds a use, "-name" removes one. a.wav has 1000 bytes, b.wav 300.
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<int>("total");
        // How often the total changed. Both signals are expected exactly this many times, so an
        // operation that leaves the total alone must emit neither.
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("usesOfA");
        QTest::newRow("first use counts the size") << QStringList{"+a.wav"} << 1000 << 1 << 1;
        QTest::newRow("second use changes nothing")
                << QStringList{"+a.wav", "+a.wav"} << 1000 << 1 << 2;
        QTest::newRow("add twice, remove once keeps the total")
                << QStringList{"+a.wav", "+a.wav", "-a.wav"} << 1000 << 1 << 1;
        // The total goes 0, 1000, 1000, 1000, 0. Only the first add and the last remove change it,
        // hence 2 changes.
        QTest::newRow("last use subtracts")
                << QStringList{"+a.wav", "+a.wav", "-a.wav", "-a.wav"} << 0 << 2 << 0;
        QTest::newRow("two files add up") << QStringList{"+a.wav", "+b.wav"} << 1300 << 2 << 1;
        // A file of size 0 is not even recorded as used. The useCount column cannot show this,
        // since it looks at a.wav alone.
        QTest::newRow("missing file adds nothing") << QStringList{"+missing.wav"} << 0 << 0 << 0;
        QTest::newRow("empty file adds nothing") << QStringList{"+empty.wav"} << 0 << 0 << 0;
        QTest::newRow("remove of a path never added") << QStringList{"-a.wav"} << 0 << 0 << 0;
        // The surplus remove must not push the count to -1, or the next add would bring it only to
        // 0 and count no bytes. The total goes 1000, 0, 0, 1000: three changes and one use.
        QTest::newRow("use given back twice still counts the next one")
                << QStringList{"+a.wav", "-a.wav", "-a.wav", "+a.wav"} << 1000 << 3 << 1;
    }
    void usesAndTotalSize()
    {
        QFETCH(QStringList, operations);
        QFETCH(int, total);
        QFETCH(int, changes);
        QFETCH(int, usesOfA);
        QSignalSpy sizes(m_util, &AudioFileUtil::totalSizeChanged);
        QSignalSpy files(m_util, &AudioFileUtil::audioFilesChanged);
        // The first character picks the operation and mid(1) leaves the file name.
        for (const QString &operation : operations) {
            const QString file = path(operation.mid(1));
            if (operation.startsWith('+'))
                m_util->addFile(file);
            else
                m_util->removeFile(file);
        }
        QCOMPARE(m_util->totalSize(), total);
        QCOMPARE(m_util->property("totalSize").toInt(), total);
        QCOMPARE(sizes.count(), changes);
        QCOMPARE(files.count(), changes);
        // last() needs at least one recorded signal, so rows without changes are left out. The
        // newest signal must carry the final total, 1300 for the two files rather than the 300
        // just added.
        if (changes > 0)
            QCOMPARE(sizes.last().at(0).toInt(), total);
        QCOMPARE(m_util->useCount(path("a.wav")), usesOfA);
    }

    void removeFileLogs()
    {
        m_util->addFile(path("a.wav"));
        m_util->addFile(path("a.wav"));
        // ignoreMessage does more than silence the line: the test fails if the message does not
        // arrive. The "Last instance!" line is announced only before the second remove, where the
        // count falls from 1 to 0.
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Removing audio " + path("a.wav")));
        m_util->removeFile(path("a.wav"));
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Removing audio " + path("a.wav")));
        QTest::ignoreMessage(QtDebugMsg, "\tLast instance! Removing instance");
        m_util->removeFile(path("a.wav"));
        QCOMPARE(m_util->totalSize(), 0);
    }

    void changesMarkTheProjectsAudioDirty()
    {
        Project::instance()->setAudioDirty(false);
        m_util->addFile(path("missing.wav"));
        QVERIFY(!Project::instance()->audioDirty());
        m_util->addFile(path("a.wav"));
        QVERIFY(Project::instance()->audioDirty());

        // The flag is reset and the spies are created after the add, so what follows can only come
        // from clear(). Dropping a file in use has to give one signal of each kind, with a total
        // of 0, and set the flag again.
        Project::instance()->setAudioDirty(false);
        QSignalSpy sizes(m_util, &AudioFileUtil::totalSizeChanged);
        QSignalSpy files(m_util, &AudioFileUtil::audioFilesChanged);
        m_util->clear();
        QCOMPARE(m_util->totalSize(), 0);
        QCOMPARE(m_util->useCount(path("a.wav")), 0);
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(sizes.at(0).at(0).toInt(), 0);
        QCOMPARE(files.count(), 1);
        QVERIFY(Project::instance()->audioDirty());
    }

    void fileQueries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::newRow("file") << "a.wav" << 1000;
        QTest::newRow("empty file") << "empty.wav" << 0;
        QTest::newRow("missing file") << "missing.wav" << 0;
    }
    void fileQueries()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        // Size 0 stands for an empty file as well as a missing one, so a caller cannot tell them
        // apart by this result.
        QCOMPARE(m_util->getFileSize(path(name)), size);
        const QUrl url = QUrl::fromLocalFile(path(name));
        QCOMPARE(m_util->getLocalFile(url), path(name));
        // Percent escapes have to be decoded, as the result is used as a path on disk and not as a
        // URL.
        QCOMPARE(m_util->getLocalFile(QUrl(QStringLiteral("file:///tmp/a%20b.wav"))),
                 QStringLiteral("/tmp/a b.wav"));
        QCOMPARE(m_util->getLocalFile(QUrl()), QString());
    }

    // start and end count pairs, and an end of -1 means up to the last pair. Each row expects one
    // value per group that begins inside the range, for the chosen channel only.
    void samplesOfKnownGroups_data()
    {
        QTest::addColumn<AudioFileUtil::SampleType>("type");
        QTest::addColumn<bool>("leftChannel");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QVector<float>>("values");
        const auto max = AudioFileUtil::MAX_SAMPLE;
        const auto last = AudioFileUtil::LAST_SAMPLE;
        const auto avg = AudioFileUtil::SIGNED_AVG_SAMPLE;
        // The value of greatest magnitude keeps its sign: in group 0, -0.8 wins over 0.5. The
        // absolute peak further down gives 0.8 for the same pairs.
        QTest::newRow("peak, left")
                << max << true << 0 << -1 << QVector<float>{-0.8f, 0.3f, -0.5f, 0.4f};
        QTest::newRow("peak, right")
                << max << false << 0 << -1 << QVector<float>{0.8f, -0.3f, 0.5f, -0.4f};
        const auto peak = AudioFileUtil::PEAK_SAMPLE;
        QTest::newRow("absolute peak, left")
                << peak << true << 0 << -1 << QVector<float>{0.8f, 0.3f, 0.5f, 0.4f};
        QTest::newRow("absolute peak, right")
                << peak << false << 0 << -1 << QVector<float>{0.8f, 0.3f, 0.5f, 0.4f};
        QTest::newRow("last, left")
                << last << true << 0 << -1 << QVector<float>{0.1f, 0.2f, -0.5f, -0.3f};
        QTest::newRow("last, right")
                << last << false << 0 << -1 << QVector<float>{-0.1f, -0.2f, 0.5f, 0.3f};
        // Only values of one sign enter the average. Group 0 gives -0.8 from its single negative
        // value, group 1 gives 9.9 / 50 = 0.198, and group 3 gives (0.2 + 0.4) / 2 = 0.3, with
        // -0.1 and -0.3 left out.
        QTest::newRow("signed average, left")
                << avg << true << 0 << -1 << QVector<float>{-0.8f, 0.198f, -0.3f, 0.3f};
        // In group 0 the right channel has 47 values of 0.25 and one of 0.8, so 11.75 + 0.8 =
        // 12.55 over 48 values, about 0.26. The negative ones, -0.5 and -0.1, average -0.3, so the
        // side is not chosen by the larger average.
        QTest::newRow("signed average, right")
                << avg << false << 0 << -1 << QVector<float>{12.55f / 48, -0.198f, 0.3f, -0.3f};
        QTest::newRow("any other number: signed average")
                << AudioFileUtil::SampleType(7) << true << 0 << -1
                << QVector<float>{-0.8f, 0.198f, -0.3f, 0.3f};
        QTest::newRow("slices 1 to 2") << max << true << 50 << 150 << QVector<float>{0.3f, -0.5f};
        QTest::newRow("slice 2 to the end")
                << max << true << 100 << -1 << QVector<float>{-0.5f, 0.4f};
        // end only decides whether another group starts. Pair 7 with -0.8 lies behind end 5 and
        // still counts, because group 0 is read in full.
        QTest::newRow("a group is not cut at end")
                << max << true << 0 << 5 << QVector<float>{-0.8f};
        QTest::newRow("start beyond the audio") << max << true << 200 << -1 << QVector<float>{};
        QTest::newRow("end at start") << max << true << 50 << 50 << QVector<float>{};
    }
    void samplesOfKnownGroups()
    {
        QFETCH(AudioFileUtil::SampleType, type);
        QFETCH(bool, leftChannel);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QVector<float>, values);
        // As the audio output would: it holds the file while sync to audio reads it.
        HeldEntry held(AudioCache::instance()->getEntry(path("groups.wav")));
        // Decoding finishes in the background, and this wait keeps the event loop running
        // meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(held->isLoaded(), 20000);
        QCOMPARE(held->sampleCount(), 154);

        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(
                                     QStringLiteral("Get Audio Samples- Type: %1").arg(int(type))));
        const QVector<float> result = m_util->getAudioSamples(path("groups.wav"),
                                                              leftChannel,
                                                              start,
                                                              end,
                                                              type);
        // Sizes are compared first so that the loop cannot index past a shorter result. Comparing
        // element by element uses QCOMPARE's fuzzy float comparison, which computed averages such
        // as 0.198 need.
        QCOMPARE(result.size(), values.size());
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(result[i], values[i]);
        // The extraction takes a reference of its own and must give it back, leaving just the one
        // of held.
        QCOMPARE(held->refCount(), 1);
    }

    void samplesLogTheFirstPairOfEachGroup()
    {
        HeldEntry held(AudioCache::instance()->getEntry(path("groups.wav")));
        QTRY_VERIFY_WITH_TIMEOUT(held->isLoaded(), 20000);
        // Removes what earlier tests logged, so the text read below can only come from the next
        // call. The relative name works because initTestCase changed the working directory.
        QFile::remove(QStringLiteral("syncToAudio.log"));
        m_util->getAudioSamples(path("groups.wav"), true, 0, -1, AudioFileUtil::MAX_SAMPLE);
        QCOMPARE(readFile(QStringLiteral("syncToAudio.log")),
                 QByteArray("All audio Samples\n"
                            "0 0.25\n"
                            "0.1 -0.1\n"
                            "-0.1 0.1\n"
                            "0.2 -0.2\n"
                            "\n"));
    }

    void fileStillDecodingGivesNothing()
    {
        // Nothing holds the file here and the cache was empty after the previous test, so the call
        // meets an entry that has not been decoded yet. It returns at once with no values instead
        // of waiting.
        const QVector<float> result = m_util->getAudioSamples(path("groups.wav"),
                                                              true,
                                                              0,
                                                              -1,
                                                              AudioFileUtil::MAX_SAMPLE);
        QVERIFY(result.isEmpty());
        // The previous test left a full log, so finding the heading alone also shows that the old
        // text is replaced and not appended to.
        QCOMPARE(readFile(QStringLiteral("syncToAudio.log")), QByteArray("All audio Samples\n"));
    }

    // A working folder that cannot take the log must not stop the measuring: the log goes to the
    // temporary folder instead.
    void unwritableLogStillMeasures()
    {
        HeldEntry held(AudioCache::instance()->getEntry(path("groups.wav")));
        QTRY_VERIFY_WITH_TIMEOUT(held->isLoaded(), 20000);
        QTemporaryDir blocked;
        // A folder with the log's name makes opening the log for writing fail, whatever rights the
        // user has.
        QVERIFY(QDir(blocked.path()).mkdir(QStringLiteral("syncToAudio.log")));
        QDir::setCurrent(blocked.path());
        QFile::remove(QDir::temp().filePath(QStringLiteral("syncToAudio.log")));
        const QVector<float> result = m_util->getAudioSamples(path("groups.wav"),
                                                              true,
                                                              0,
                                                              -1,
                                                              AudioFileUtil::MAX_SAMPLE);
        // Goes back before the checks, because a failing check leaves the function at once and
        // later tests would then start in a folder that is about to be deleted.
        QDir::setCurrent(m_dir.path());
        QCOMPARE(result, (QVector<float>{-0.8f, 0.3f, -0.5f, 0.4f}));
        QVERIFY(readFile(QDir::temp().filePath(QStringLiteral("syncToAudio.log")))
                        .startsWith("All audio Samples\n0 0.25\n"));
        QCOMPARE(held->refCount(), 1);
    }

    // The loudness of a 50-pair group: its greatest magnitude, from every pair in it.
    void peakOfAGroup_data()
    {
        QTest::addColumn<QVector<float>>("pairs");
        QTest::addColumn<int>("first");
        QTest::addColumn<float>("peak");
        QVector<float> tone;
        // 440 Hz as kept at one pair per millisecond.
        for (int i = 0; i < 100; ++i)
            tone.append(0.6f * float(std::sin(2.0 * M_PI * 440.0 * i / 1000.0)));
        QTest::newRow("steady tone, first group") << tone << 0 << 0.6f;
        QTest::newRow("steady tone, second group") << tone << 50 << 0.6f;
        QTest::newRow("silence") << QVector<float>(50, 0.0f) << 0 << 0.0f;
        QVector<float> negative(50, -0.1f);
        negative[49] = -0.7f;
        QTest::newRow("negative half only, at the group's last pair") << negative << 0 << 0.7f;
        QVector<float> mixed(50, 0.2f);
        mixed[3] = -0.3f;
        QTest::newRow("negative beats positive") << mixed << 0 << 0.3f;
        // The group starts at pair 1 and has only two pairs left, -0.4 and 0.2. Reading must stop
        // at the end of the vector, not after 50 pairs.
        QTest::newRow("cut at the end") << QVector<float>{0.1f, -0.4f, 0.2f} << 1 << 0.4f;
        QTest::newRow("no pairs") << QVector<float>{} << 0 << 0.0f;
    }
    void peakOfAGroup()
    {
        QFETCH(QVector<float>, pairs);
        QFETCH(int, first);
        QFETCH(float, peak);
        QVector<SamplePair> samples;
        // The right channel mirrors the left, so an absolute peak has to be the same for both.
        for (float value : pairs)
            samples.append(SamplePair{value, -value});
        const float left = AudioFileUtil::groupValue(samples,
                                                     first,
                                                     true,
                                                     AudioFileUtil::PEAK_SAMPLE);
        const float right = AudioFileUtil::groupValue(samples,
                                                      first,
                                                      false,
                                                      AudioFileUtil::PEAK_SAMPLE);
        QVERIFY2(qAbs(left - peak) < 0.005f, qPrintable(QString::number(left)));
        QCOMPARE(right, left);
    }

    // Sync to audio extracts on its own thread while the GUI thread keeps using the cache.
    void workersExtractWhileTheGuiUsesTheCache()
    {
        HeldEntry held(AudioCache::instance()->getEntry(path("groups.wav")));
        QTRY_VERIFY_WITH_TIMEOUT(held->isLoaded(), 20000);

        // All four slots exist before a thread starts, and each thread writes only its own, so the
        // vector needs no lock.
        QVector<QVector<float>> results(4);
        // Starts with one value so that an empty vector at the end proves that the worker stored
        // its result.
        QVector<float> unheld{1.0f};
        std::vector<std::unique_ptr<QThread>> workers;
        for (int w = 0; w < results.size(); ++w) {
            // w is captured by value since the loop goes on changing it while the thread runs.
            workers.emplace_back(QThread::create([&, w] {
                for (int i = 0; i < 20; ++i)
                    results[w] = m_util->getAudioSamples(path("groups.wav"),
                                                         true,
                                                         0,
                                                         -1,
                                                         AudioFileUtil::MAX_SAMPLE);
                if (w == 0)
                    unheld = m_util->getAudioSamples(path("nobody-holds-this.wav"),
                                                     true,
                                                     0,
                                                     -1,
                                                     AudioFileUtil::MAX_SAMPLE);
            }));
            workers.back()->start();
        }
        // Thousands of reference lines would drown the output.
        const bool debugWasOn = QLoggingCategory::defaultCategory()->isDebugEnabled();
        QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, false);
        // held keeps its reference all along, so these pairs of calls move the count up and down
        // without ever dropping the entry, while the workers do the same from their threads.
        for (int i = 0; i < 200; ++i) {
            AudioCacheEntry *entry = AudioCache::instance()->getEntry(path("groups.wav"));
            AudioCache::instance()->releaseEntry(entry);
        }
        // The results may be read only once the threads have ended, and a QThread must not be
        // destroyed while it runs.
        for (auto &worker : workers)
            QVERIFY(worker->wait(60000));
        QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, debugWasOn);

        for (const QVector<float> &result : results)
            QCOMPARE(result, (QVector<float>{-0.8f, 0.3f, -0.5f, 0.4f}));
        QVERIFY(unheld.isEmpty());
        // Any lost or doubled count among the concurrent calls would show here. One entry is left,
        // so the file nobody holds was given back too.
        QCOMPARE(held->refCount(), 1);
        QCOMPARE(AudioCache::instance()->entryCount(), 1);
    }
};

// A core application is enough without any painting, and it supplies the event loop for the QTRY
// waits.
QTEST_GUILESS_MAIN(TestAudioFileUtil)
#include "tst_audiofileutil.moc"
