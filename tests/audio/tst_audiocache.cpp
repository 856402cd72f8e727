/*
 * Tests the shared audio cache from the first reference to the last: getEntry starts a decode, the
 * event loop runs while the test waits for it to load or fail, and the samples are compared with
 * what was written. The files are made on the spot, as WAV by WavFile, with the external programs
 * lame and sox, or byte by byte for the hostile cases. All tests use the same cache and the same
 * temporary folder, so files have names of their own and each reference taken must be given back,
 * which cleanup checks. HeldEntry does that where a check may end a test early.
 */
#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"
#include "audio/audiosourcecheck.h"
#include "audio/samplepairreader.h"
#include "heldentry.h"
#include "hostileaudio.h"
#include "processmemory.h"
#include "wavfile.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>

// One process, one cache: every test gives back the references it takes.
class TestAudioCache : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The process-wide instance, not owned here.
    AudioCache *m_cache = nullptr;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Left +0.5 for the first half of one second, then -0.25; right 0.125 throughout.
    QString writeHalves(const QString &name, int rate, int channels, WavFile::Encoding encoding)
    {
        // One list for each channel, with one value for each half second. The values are sums of
        // no more than one power of two, which 16-bit and float samples hold exactly, so
        // decodesKnownSamples can compare without tolerance.
        QVector<QVector<float>> values{{0.5f, -0.25f}};
        if (channels == 2)
            values.append({0.125f, 0.125f});
        const QString file = path(name);
        // An empty path tells the caller that the file could not be written.
        if (!WavFile::write(file, rate, channels, encoding, WavFile::blocks(values, rate / 2)))
            return QString();
        return file;
    }

    // A tone of amplitude 0.5 on the left and silence on the right (mono: the tone), as mp3.
    QString writeMp3(const QString &name, int rate, int channels, int seconds)
    {
        QVector<float> samples;
        // Samples are interleaved: in stereo each turn appends the tone and then a zero for the
        // right channel.
        for (int f = 0; f < rate * seconds; ++f) {
            samples.append(0.5f * float(std::sin(2 * M_PI * 440.0 * f / rate)));
            if (channels == 2)
                samples.append(0.0f);
        }
        const QString wav = path(name + QStringLiteral(".wav"));
        const QString mp3 = path(name + QStringLiteral(".mp3"));
        if (!WavFile::write(wav, rate, channels, WavFile::Int16, samples))
            return QString();
        QProcess lame;
        // Mode s codes left and right apart, so the tone does not leak into the silent right
        // channel as it could in joint stereo; m is mono.
        lame.start(QStringLiteral("lame"),
                   {QStringLiteral("--quiet"),
                    QStringLiteral("-b"),
                    QStringLiteral("192"),
                    QStringLiteral("-m"),
                    channels == 2 ? QStringLiteral("s") : QStringLiteral("m"),
                    wav,
                    mp3});
        // waitForFinished is false if lame could not be started, and true even after a crash, so
        // the exit status and code are checked as well.
        if (!lame.waitForFinished(60000) || lame.exitStatus() != QProcess::NormalExit
            || lame.exitCode() != 0)
            return QString();
        return mp3;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cache = AudioCache::instance();
        // The thread matters: getEntry makes new entries here, but returns null for a path nobody
        // holds when a worker calls it, as workerReferences shows.
        QCOMPARE(m_cache->thread(), QThread::currentThread());
    }
    // Runs after every test and data row, so a reference that was not given back fails the test
    // that took it.
    void cleanup() { QCOMPARE(m_cache->entryCount(), 0); }

    void sharingAndRelease_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("empty path, loaded at once") << false;
        QTest::newRow("audio file, shared while decoding") << true;
    }
    void sharingAndRelease()
    {
        QFETCH(bool, withFile);
        const QString file = withFile ? writeHalves("shared.wav", 48000, 2, WavFile::Int16)
                                      : QString();
        // Without this check, a failed write would give an empty path and quietly test the other
        // case.
        QVERIFY(!withFile || !file.isEmpty());

        // Must come before the call that logs. A message announced this way and never logged fails
        // the test, so these lines also check the log.
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Add ref for " + file));
        AudioCacheEntry *first = m_cache->getEntry(file);
        QVERIFY(first);
        // Decoding goes on in the event loop, which has not run since getEntry, so the spy cannot
        // have missed the signal of a file. An empty path is loaded already.
        QSignalSpy loaded(first, &AudioCacheEntry::audioLoaded);
        QCOMPARE(first->isLoaded(), !withFile);
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Add ref for " + file));
        AudioCacheEntry *second = m_cache->getEntry(file);
        QCOMPARE(second, first);
        QCOMPARE(first->refCount(), 2);
        QCOMPARE(m_cache->entryCount(), 1);
        QCOMPARE(first->path(), file);

        if (withFile) {
            QTRY_VERIFY_WITH_TIMEOUT(first->isLoaded(), 20000);
            // One signal for the entry, although it was handed out twice.
            QCOMPARE(loaded.count(), 1);
            // One second at 48 kHz is 48000 frames; one pair for every 48 frames makes 1000.
            QCOMPARE(first->sampleCount(), 1000);
        } else {
            QCOMPARE(first->sampleCount(), 0);
        }

        // Turns null when the entry is deleted, which tells deletion apart from mere removal from
        // the cache.
        QPointer<AudioCacheEntry> alive(first);
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Release entry for " + file));
        m_cache->releaseEntry(first);
        QVERIFY(alive);
        QCOMPARE(first->refCount(), 1);
        QCOMPARE(m_cache->entryCount(), 1);

        QTest::ignoreMessage(QtDebugMsg, qPrintable("Release entry for " + file));
        // Expected for the second release alone: the first one leaves a reference.
        QTest::ignoreMessage(QtDebugMsg, "\tLast ref. Removing");
        m_cache->releaseEntry(second);
        // On the cache's own thread the entry is deleted inside releaseEntry; no event loop has
        // run in between.
        QVERIFY(!alive);
        QCOMPARE(m_cache->entryCount(), 0);
    }

    void pathsCompareExactly()
    {
        // The names differ only in case, and neither file is written: an entry exists from
        // getEntry on, whatever its decoding brings.
        AudioCacheEntry *lower = m_cache->getEntry(path("tone.wav"));
        AudioCacheEntry *upper = m_cache->getEntry(path("Tone.wav"));
        QVERIFY(lower != upper);
        QCOMPARE(m_cache->entryCount(), 2);
        m_cache->releaseEntry(lower);
        m_cache->releaseEntry(upper);
    }

    void releasingAnUnknownEntryOnlyLogs()
    {
        AudioCacheEntry *kept = m_cache->getEntry(QString());
        // Lives on the stack and was never in the cache, so releaseEntry must neither count it
        // down nor delete it. A null pointer takes the same way out with the same message.
        AudioCacheEntry stranger{QString()};
        QTest::ignoreMessage(QtDebugMsg, "\tentry not found!");
        m_cache->releaseEntry(&stranger);
        QTest::ignoreMessage(QtDebugMsg, "\tentry not found!");
        m_cache->releaseEntry(nullptr);
        QCOMPARE(kept->refCount(), 1);
        QCOMPARE(m_cache->entryCount(), 1);
        m_cache->releaseEntry(kept);
    }

    // Known samples in every format users have; the decoder may deliver integers or floats.
    void decodesKnownSamples_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("pairs");
        // A step of 44 frames gives 44100 / 44 = 1002.3, rounded up to 1003, since the pair at
        // frame 0 counts too.
        QTest::newRow("44.1 kHz stereo 16-bit") << 44100 << 2 << int(WavFile::Int16) << 1003;
        QTest::newRow("44.1 kHz mono 16-bit") << 44100 << 1 << int(WavFile::Int16) << 1003;
        QTest::newRow("48 kHz stereo 16-bit") << 48000 << 2 << int(WavFile::Int16) << 1000;
        QTest::newRow("48 kHz mono 16-bit") << 48000 << 1 << int(WavFile::Int16) << 1000;
        QTest::newRow("48 kHz stereo float") << 48000 << 2 << int(WavFile::Float32) << 1000;
        // With fewer than 1000 frames a second none is skipped, so there are as many pairs as
        // frames.
        QTest::newRow("800 Hz mono: every frame") << 800 << 1 << int(WavFile::Int16) << 800;
    }
    void decodesKnownSamples()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, encoding);
        QFETCH(int, pairs);
        // Rate, channels and encoding are all in the name, so no row writes over the file of
        // another.
        const QString file = writeHalves(QStringLiteral("known-%1-%2-%3.wav")
                                                 .arg(rate)
                                                 .arg(channels)
                                                 .arg(encoding),
                                         rate,
                                         channels,
                                         WavFile::Encoding(encoding));
        QVERIFY(!file.isEmpty());
        HeldEntry entry(m_cache->getEntry(file));
        QTRY_VERIFY_WITH_TIMEOUT(entry->isLoaded(), 20000);
        QCOMPARE(entry->channelCount(), channels);
        QCOMPARE(entry->duration(), 1000);

        const QVector<SamplePair> samples = entry->samples();
        QCOMPARE(samples.size(), pairs);
        const int step = SamplePairReader::step(rate);
        for (int k = 0; k < samples.size(); ++k) {
            // Pair k is frame k * step. At 44.1 kHz with a step of 44 the level changes at frame
            // 22050: pair 501 is frame 22044 and still 0.5, pair 502 is frame 22088 and -0.25.
            const float left = k * step < rate / 2 ? 0.5f : -0.25f;
            if (samples[k].left != left || samples[k].right != (channels == 2 ? 0.125f : 0.0f))
                QFAIL(qPrintable(QStringLiteral("pair %1: (%2, %3)")
                                         .arg(k)
                                         .arg(samples[k].left)
                                         .arg(samples[k].right)));
        }
    }

    // Qt's decoder only takes 8-bit files when told the whole output format.
    void decodesEightBitThroughConversion()
    {
        const QString file = writeHalves("eight-bit.wav", 44100, 2, WavFile::UInt8);
        QVERIFY(!file.isEmpty());
        HeldEntry entry(m_cache->getEntry(file));
        // Waits for either outcome, so a failure ends the wait at once instead of using up the 20
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(entry->isLoaded() || entry->hasFailed(), 20000);
        QVERIFY(entry->isLoaded());
        QCOMPARE(entry->channelCount(), 2);
        const QVector<SamplePair> samples = entry->samples();
        // The conversion may add or drop a few frames, so the count has some slack. At least 995
        // pairs also keeps the indexes below within range.
        QVERIFY2(qAbs(samples.size() - 1000) <= 5, qPrintable(QString::number(samples.size())));
        for (int k = 100; k < 900; ++k) {
            // Leaves out the pairs around the jump between the two levels, where converted samples
            // need not sit on either of them.
            if (k > 400 && k < 600)
                continue;
            const float left = k < 500 ? 0.5f : -0.25f;
            // Eight bits resolve steps of 1/128, about 0.008, so exact values can't be expected.
            if (std::fabs(samples[k].left - left) > 0.01f
                || std::fabs(samples[k].right - 0.125f) > 0.01f)
                QFAIL(qPrintable(QStringLiteral("pair %1: (%2, %3)")
                                         .arg(k)
                                         .arg(samples[k].left)
                                         .arg(samples[k].right)));
        }
    }

    // The decoder reports no duration for 24-bit files: it comes from the decoded frames.
    void durationOfFilesTheDecoderDoesNotMeasure()
    {
        const QString file = path("24-bit.wav");
        QProcess sox;
        // No input file, but one second of a 440 Hz sine made by sox itself, mono at 44.1 kHz.
        sox.start(QStringLiteral("sox"),
                  {QStringLiteral("-n"),
                   QStringLiteral("-r"),
                   QStringLiteral("44100"),
                   QStringLiteral("-c"),
                   QStringLiteral("1"),
                   QStringLiteral("-b"),
                   QStringLiteral("24"),
                   file,
                   QStringLiteral("synth"),
                   QStringLiteral("1"),
                   QStringLiteral("sine"),
                   QStringLiteral("440")});
        QVERIFY2(sox.waitForFinished(60000) && sox.exitCode() == 0, "sox could not make the file");
        HeldEntry entry(m_cache->getEntry(file));
        QTRY_VERIFY_WITH_TIMEOUT(entry->isLoaded(), 20000);
        QCOMPARE(entry->duration(), 1000);
        QCOMPARE(entry->sampleCount(), 1003);
        QCOMPARE(entry->channelCount(), 1);
    }

    void decodesMp3_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("44.1 kHz stereo") << 44100 << 2;
        QTest::newRow("48 kHz mono") << 48000 << 1;
    }
    void decodesMp3()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        const QString file = writeMp3(QStringLiteral("tone-%1-%2").arg(rate).arg(channels),
                                      rate,
                                      channels,
                                      2);
        QVERIFY2(!file.isEmpty(), "lame could not encode the test tone");
        HeldEntry entry(m_cache->getEntry(file));
        QTRY_VERIFY_WITH_TIMEOUT(entry->isLoaded(), 20000);
        QCOMPARE(entry->channelCount(), channels);
        // MP3 holds whole frames of 1152 samples, 26 ms at 44.1 kHz, so the length may be off by
        // about one frame.
        QVERIFY2(qAbs(entry->duration() - 2000) <= 30,
                 qPrintable(QString::number(entry->duration())));

        // About one pair per millisecond, whatever the size of the decoder's buffers.
        const QVector<SamplePair> samples = entry->samples();
        // Division rounded up, as a started step still gives a pair: 88200 frames in steps of 44
        // are 2005 pairs, and 96000 in steps of 48 are 2000.
        const int expected = (2 * rate + SamplePairReader::step(rate) - 1)
                             / SamplePairReader::step(rate);
        QVERIFY2(qAbs(samples.size() - expected) <= 30,
                 qPrintable(QString::number(samples.size())));
        float leftPeak = 0.0f;
        float rightPeak = 0.0f;
        // Skips both ends, where the encoder's delay and padding lie. The size check above
        // guarantees at least 1970 pairs, so 1799 is a valid index.
        for (int k = 200; k < 1800; ++k) {
            leftPeak = qMax(leftPeak, std::fabs(samples[k].left));
            rightPeak = qMax(rightPeak, std::fabs(samples[k].right));
        }
        // From pair to pair the 440 Hz tone moves on by about 0.44 of its period, so among 1600
        // pairs some land close to the peak of 0.5. The slack is for the lossy coding.
        QVERIFY2(leftPeak > 0.45f && leftPeak < 0.55f, qPrintable(QString::number(leftPeak)));
        QVERIFY2(rightPeak < 0.02f, qPrintable(QString::number(rightPeak)));
    }

    void undecodableFilesNeverLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing file") << "missing.wav" << QByteArray() << "ResourceError";
        QTest::newRow("not audio")
                << "garbage.wav" << QByteArray("this is no audio\n") << "FormatError";
    }
    void undecodableFilesNeverLoad()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        // Empty contents mean that the file is not made at all, for the missing file row.
        if (!contents.isEmpty()) {
            QFile file(path(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable("AudioCacheEntry: Error decoding audio: QAudioDecoder::"
                                        + error));
        HeldEntry entry(m_cache->getEntry(path(name)));
        QSignalSpy failed(entry.get(), &AudioCacheEntry::decodeFailed);
        QSignalSpy loaded(entry.get(), &AudioCacheEntry::audioLoaded);
        // wait only sees signals that come after it starts, so a failure already counted must be
        // accepted first.
        QVERIFY(failed.count() == 1 || failed.wait(20000));
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QVERIFY(entry->hasFailed());
        QVERIFY(!entry->isLoaded());
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(entry->sampleCount(), 0);
    }

    void relativePathsDecode()
    {
        QVERIFY(!writeHalves("relative.wav", 48000, 1, WavFile::Int16).isEmpty());
        const QString previous = QDir::currentPath();
        // The current folder is right only during getEntry and is changed back before the decoding
        // has finished. The entry must therefore settle the full path at once, while path() still
        // returns the name as it was given.
        QDir::setCurrent(m_dir.path());
        HeldEntry entry(m_cache->getEntry(QStringLiteral("relative.wav")));
        QDir::setCurrent(previous);
        QCOMPARE(entry->path(), QStringLiteral("relative.wav"));
        QTRY_VERIFY_WITH_TIMEOUT(entry->isLoaded(), 20000);
        QCOMPARE(entry->sampleCount(), 1000);
    }

    void destroyedWhileDecoding()
    {
        const QString file = writeHalves("long.wav", 48000, 2, WavFile::Int16);
        AudioCacheEntry *entry = m_cache->getEntry(file);
        QPointer<AudioCacheEntry> alive(entry);
        // No event loop has run since getEntry, so the entry goes while its file is not yet
        // decoded.
        m_cache->releaseEntry(entry);
        QVERIFY(!alive);
        QCOMPARE(m_cache->entryCount(), 0);

        // Whatever the first decoder had queued meets no entry while the file decodes anew.
        HeldEntry again(m_cache->getEntry(file));
        QTRY_VERIFY_WITH_TIMEOUT(again->isLoaded(), 20000);
        QCOMPARE(again->sampleCount(), 1000);
    }

    // Sync workers take and give back references from their own thread.
    void workerReferences()
    {
        const QString file = writeHalves("worker.wav", 48000, 2, WavFile::Int16);
        AudioCacheEntry *entry = m_cache->getEntry(file);
        QTRY_VERIFY_WITH_TIMEOUT(entry->isLoaded(), 20000);
        QPointer<AudioCacheEntry> alive(entry);

        AudioCacheEntry *shared = nullptr;
        // Starts as a pointer that is not null, so the comparison with nullptr proves that the
        // worker stored a result. It is never dereferenced.
        AudioCacheEntry *unknown = reinterpret_cast<AudioCacheEntry *>(1);
        int pairs = 0;
        // The worker only stores its results; they are checked after wait, when it has finished
        // and this thread may read them. A pair count of -1 means that shareEntry gave nothing.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            shared = m_cache->shareEntry(file);
            unknown = m_cache->getEntry(path("nobody-holds-this.wav"));
            pairs = shared ? shared->samples().size() : -1;
        }));
        worker->start();
        // wait blocks the cache's thread without running its events, so the calls of the worker
        // must finish without help from that thread.
        QVERIFY(worker->wait(20000));
        QCOMPARE(shared, entry);
        QCOMPARE(unknown, nullptr);
        QCOMPARE(pairs, 1000);
        // One reference from getEntry here and one from shareEntry in the worker. The refused
        // getEntry left no entry behind.
        QCOMPARE(entry->refCount(), 2);
        QCOMPARE(m_cache->entryCount(), 1);

        // The worker gives back the last reference: the entry goes on the cache's thread.
        m_cache->releaseEntry(entry);
        worker.reset(QThread::create([&] { m_cache->releaseEntry(shared); }));
        worker->start();
        QVERIFY(worker->wait(20000));
        // The entry leaves the cache within releaseEntry, but its deletion needs the event loop of
        // this thread, hence the QTRY below.
        QCOMPARE(m_cache->entryCount(), 0);
        QTRY_VERIFY(!alive);
    }

    void refusesWhatTheDecoderCannotOpenSafely_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("device") << "device";
        QTest::newRow("9-channel WAV") << "9";
        QTest::newRow("64-channel WAV") << "64";
    }
    void refusesWhatTheDecoderCannotOpenSafely()
    {
        QFETCH(QString, kind);
        QString file = path(QStringLiteral("hostile-") + kind);
        if (kind == QLatin1String("fifo")) {
            QVERIFY(HostileAudio::makeFifo(file));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == QLatin1String("device")) {
            file = QStringLiteral("/dev/zero");
        } else {
            // The name of the row is the channel count. The file is a well-formed WAV of 800
            // frames, so the count is what gets it refused.
            const int channels = kind.toInt();
            QVERIFY(WavFile::write(file,
                                   8000,
                                   channels,
                                   WavFile::Int16,
                                   QVector<float>(channels * 800, 0.25f)));
        }
        // Refused before any decoder opens it: nothing blocks, and it fails at once.
        HeldEntry entry(m_cache->getEntry(file));
        // Already failed when getEntry returns, yet the signal comes later from the event loop, so
        // a caller who connects after getEntry still receives it.
        QVERIFY(entry->hasFailed());
        QSignalSpy failed(entry.get(), &AudioCacheEntry::decodeFailed);
        QVERIFY(failed.wait(5000));
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QVERIFY(!entry->isLoaded());
        QCOMPARE(entry->sampleCount(), 0);
    }

    void declaredChannelsOfKnownHeaders()
    {
        const QString wav = path(QStringLiteral("six.wav"));
        QVERIFY(WavFile::write(wav, 8000, 6, WavFile::Int16, QVector<float>(6 * 80, 0.0f)));
        QFile file(wav);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(AudioSourceCheck::declaredChannels(file.readAll()), 6);
        // Six channels pass the check, while the nine of the test above are refused.
        QVERIFY(AudioSourceCheck::problem(wav).isEmpty());
        // The length is given because the data contains zero bytes, at which the constructor would
        // otherwise stop. The literal is split because the A of AIFF would be read as part of the
        // hex escape. The data ends right after the channel count, 0x40 or 64.
        const QByteArray aiff("FORM\0\0\0\x20"
                              "AIFFCOMM\0\0\0\x12\0\x40",
                              22);
        QCOMPARE(AudioSourceCheck::declaredChannels(aiff), 64);
        const QByteArray au(".snd\0\0\0\x18\xff\xff\xff\xff\0\0\0\x03\0\0\x1f\x40\0\0\0\x10", 24);
        QCOMPARE(AudioSourceCheck::declaredChannels(au), 16);
        // 0 means that no channel count was found.
        QCOMPARE(AudioSourceCheck::declaredChannels(QByteArray("not audio at all")), 0);
        // A chunk size that points past the end is no reason to read there.
        const QByteArray broken("RIFF\0\0\0\0WAVEjunk\xff\xff\xff\x7f", 20);
        QCOMPARE(AudioSourceCheck::declaredChannels(broken), 0);
    }

    void aLyingDurationSizesNoMemory()
    {
        // 48 KB of audio whose header claims 83 hours.
        const QString file = path(QStringLiteral("lying.mp3"));
        // At one pair per millisecond the claimed length would be about 298 million pairs; even a
        // single byte for each would exceed the 64 MiB allowed below.
        QVERIFY(HostileAudio::writeLyingMp3(file, 110, 11400000));
        // Forgets the peak of earlier tests. The peak is measured rather than the final size, so a
        // large buffer that is freed again counts too.
        QVERIFY(ProcessMemory::resetPeak());
        const qint64 before = ProcessMemory::residentKiB();
        HeldEntry entry(m_cache->getEntry(file));
        QTRY_VERIFY_WITH_TIMEOUT(entry->isLoaded() || entry->hasFailed(), 20000);
        QVERIFY(entry->isLoaded());
        const qint64 grown = ProcessMemory::peakKiB() - before;
        QVERIFY2(grown < 64 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(grown)));
        // What was decoded, not what was claimed: 110 frames of 26 ms.
        QVERIFY2(qAbs(entry->duration() - 2873) <= 60,
                 qPrintable(QString::number(entry->duration())));
        // 110 frames of 1152 samples at 44.1 kHz last 2873 ms, with about one pair for each. The
        // slack of 60 covers two frames, as the first one carries the header and may give no
        // sound.
        QVERIFY(qAbs(entry->sampleCount() - 2873) <= 60);
    }
};

// Decoding needs an event loop but no window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestAudioCache)
#include "tst_audiocache.moc"
