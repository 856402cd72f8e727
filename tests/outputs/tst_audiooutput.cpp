/*
 * Tests AudioOutput against a FakeAudioPlayer, using WAV files written once to a temporary
 * directory. setFile hands the URL to the player and takes an entry from the shared AudioCache;
 * once that entry is decoded, the output sets its end to start plus duration. playAt compares a
 * time with the window and the player's state, then seeks, plays, stops or does nothing. Reports
 * from the player drive the active flag, the reload attempts and the errors. The project flags and
 * the caches are shared, so init and cleanup restore them around each test.
 */
#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"
#include "audio/audiofileutil.h"
#include "audio/heldentry.h"
#include "audio/hostileaudio.h"
#include "audio/wavfile.h"
#include "fakeaudioplayer.h"
#include "outputs/audiooutput.h"
#include "project/project.h"
#include "project/timeline.h"

#include <vxoutputplugininterface/audiooutput.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<AudioOutput> makeAudio()
{
    return std::make_unique<AudioOutput>(QStringLiteral("Audio"), 0, nullptr, true, nullptr);
}

// An output playing through a stand-in, with its window from 1000 to 5000 ms.
struct WindowedAudio
{
    // The member initialisers below run before this body, so both the output and the player exist
    // here. The window includes its start and excludes its end: playAt(1000) plays, playAt(5000)
    // stops.
    WindowedAudio()
    {
        output->setPlayer(player);
        output->setStartTime(1000);
        output->setEndTime(5000);
    }
    std::unique_ptr<AudioOutput> output = makeAudio();
    // Not freed here: setPlayer makes the output the player's parent, so the pointer is valid
    // while the output lives.
    FakeAudioPlayer *player = new FakeAudioPlayer();
};

// Waits at most ten seconds for the decoder. An entry that is loaded already is not waited for,
// since its signal has gone by. The result is read from the entry, so a timeout gives false.
bool waitLoaded(AudioCacheEntry *entry)
{
    if (!entry->isLoaded()) {
        QSignalSpy loaded(entry, &AudioCacheEntry::audioLoaded);
        loaded.wait(10000);
    }
    return entry->isLoaded();
}

} // namespace

// One process, one cache and registry: every test gives back what it took and restores the
// project's flags.
class TestAudioOutput : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one test are still there for the next.
    // Tests that make files use names of their own.
    QTemporaryDir m_dir;
    QString m_twoSeconds;
    QString m_halfSecond;
    // The project flags as init found them, for cleanup to write back.
    bool m_saveDirty = false;
    bool m_deployDirty = false;

    // Called after the setup of a test, so that a flag found set later comes from the write under
    // test.
    void clearDirty()
    {
        Project::instance()->setSaveDirty(false);
        Project::instance()->setDeployDirty(false);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The space and the non-ASCII letter make each use of this file also a test of how paths
        // are passed on.
        m_twoSeconds = m_dir.filePath(QStringLiteral("two seconds \u00e4.wav"));
        m_halfSecond = m_dir.filePath(QStringLiteral("half.wav"));
        // Two blocks of 8000 frames at 8000 Hz give 2000 ms.
        QVERIFY(WavFile::write(m_twoSeconds,
                               8000,
                               1,
                               WavFile::Int16,
                               WavFile::blocks({{0.5f, -0.5f}}, 8000)));
        // 22050 frames at 44100 Hz give 500 ms, here with two channels.
        QVERIFY(WavFile::write(m_halfSecond,
                               44100,
                               2,
                               WavFile::Int16,
                               WavFile::blocks({{0.25f}, {0.25f}}, 22050)));
    }
    void init()
    {
        // Qt Test calls init before and cleanup after each test function and each of its data
        // rows.
        m_saveDirty = Project::instance()->saveDirty();
        m_deployDirty = Project::instance()->deployDirty();
    }
    void cleanup()
    {
        Project::instance()->setSaveDirty(m_saveDirty);
        Project::instance()->setDeployDirty(m_deployDirty);
        AudioFileUtil::instance()->clear();
        // The outputs are locals of the tests and gone by now, so an entry still counted was not
        // given back. It would also spoil the next test, which may rely on its file not being
        // decoded yet.
        QCOMPARE(AudioCache::instance()->entryCount(), 0);
    }

    void newOutputDefaults()
    {
        auto output = makeAudio();
        QCOMPARE(output->type(), Output::AUDIO);
        QCOMPARE(output->file(), QString());
        QCOMPARE(output->startTime(), 0);
        QCOMPARE(output->endTime(), 0);
        QCOMPARE(output->duration(), 0);
        QCOMPARE(output->volume(), 50);
        QCOMPARE(output->loadAttempts(), 0);
        // There is no cache entry until a file is set, so callers have to expect null.
        QCOMPARE(output->cacheEntry(), nullptr);
        QVERIFY(!output->isActive());

        std::unique_ptr<Output> made(
                Output::create(QStringLiteral("A"), Output::AUDIO, 0, nullptr, true, nullptr));
        // The cast gives null for another class, so this checks that create picks the subclass
        // from the type and that clone keeps it.
        QVERIFY(qobject_cast<AudioOutput *>(made.get()));
        std::unique_ptr<Output> cloned(Output::clone(*made));
        QVERIFY(qobject_cast<AudioOutput *>(cloned.get()));
    }

    void playerTakesTheVolume()
    {
        auto output = makeAudio();
        auto *player = new FakeAudioPlayer();
        output->setPlayer(player);
        // The fake starts with a volume of -1, so 50 shows that setPlayer passed on the current
        // volume at once.
        QCOMPARE(player->volume, 50);
        QCOMPARE(player->parent(), output.get());
        output->setVolume(80);
        QCOMPARE(player->volume, 80);
    }

    void cachedFileSetsTheEndBeforeTheWriteReturns()
    {
        // Holding the entry keeps the decoded file in the cache, so the output below finds it
        // ready. Declared before the output, it is released after it.
        HeldEntry held(AudioCache::instance()->getEntry(m_twoSeconds));
        QVERIFY(waitLoaded(held.get()));
        QCOMPARE(held->duration(), 2000);

        auto output = makeAudio();
        output->setPlayer(new FakeAudioPlayer());
        // The start has to be set before the file, because the end is worked out when the audio is
        // taken over: 1000 + 2000 = 3000. A later change of the start would not move it.
        output->setStartTime(1000);
        QSignalSpy durations(output.get(), &AudioOutput::durationChanged);
        QSignalSpy ends(output.get(), &AudioOutput::endTimeChanged);
        output->setFile(m_twoSeconds);
        QCOMPARE(output->endTime(), 3000);
        QCOMPARE(output->duration(), 2000);
        QCOMPARE(durations.count(), 1);
        QCOMPARE(durations.first().first().toInt(), 2000);
        // No event loop has run since setFile, so these signals were emitted inside the call.
        QCOMPARE(ends.count(), 1);
        QCOMPARE(output->cacheEntry(), held.get());
        // One use is held by this test and one by the output.
        QCOMPARE(held->refCount(), 2);
    }

    void decodingFinishesLaterAndReplacesAWrittenEnd()
    {
        auto output = makeAudio();
        auto *player = new FakeAudioPlayer();
        output->setPlayer(player);
        QSignalSpy files(output.get(), &AudioOutput::fileChanged);
        QSignalSpy durations(output.get(), &AudioOutput::durationChanged);
        output->setFile(m_halfSecond);
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.first().first().toString(), m_halfSecond);
        QCOMPARE(player->media, QList<QUrl>{QUrl::fromLocalFile(m_halfSecond)});
        QVERIFY(output->cacheEntry());
        // Nothing else holds this file, so it has to be decoded first and setFile returns before
        // that is done.
        QVERIFY(!output->cacheEntry()->isLoaded());
        // With the start at 0 the duration follows the written end at once. The decoded length
        // later overwrites it, so an end meant to last must be written after loading.
        output->setEndTime(9999);
        QCOMPARE(output->duration(), 9999);

        QVERIFY(durations.wait(10000));
        // The first value seen is 500, not 9999: writing the end changes duration() but is not
        // expected to emit durationChanged.
        QCOMPARE(durations.first().first().toInt(), 500);
        QCOMPARE(output->endTime(), 500);
        QCOMPARE(output->duration(), 500);
    }

    void everyWriteOfTheFileLoadsItAgain()
    {
        AudioFileUtil *files = AudioFileUtil::instance();
        auto output = makeAudio();
        auto *player = new FakeAudioPlayer();
        output->setPlayer(player);
        output->setFile(m_twoSeconds);
        QVERIFY(waitLoaded(output->cacheEntry()));
        AudioCacheEntry *entry = output->cacheEntry();
        // The spies are made after the first load, so they count the second write alone.
        QSignalSpy fileSpy(output.get(), &AudioOutput::fileChanged);
        QSignalSpy durations(output.get(), &AudioOutput::durationChanged);
        output->setFile(m_twoSeconds);
        QCOMPARE(fileSpy.count(), 1);
        QCOMPARE(durations.count(), 1);
        // The player is given the same URL a second time; an equal path is not skipped.
        QCOMPARE(player->media.size(), 2);
        // The same path keeps its decoded form and its one use.
        QCOMPARE(output->cacheEntry(), entry);
        QCOMPARE(entry->refCount(), 1);
        QCOMPARE(files->useCount(m_twoSeconds), 1);

        // Changing the file gives back the old one and takes the new one, so the use count moves
        // from one to the other and the cache stays at one entry.
        output->setFile(m_halfSecond);
        QCOMPARE(files->useCount(m_twoSeconds), 0);
        QCOMPARE(files->useCount(m_halfSecond), 1);
        QCOMPARE(AudioCache::instance()->entryCount(), 1);
        // The total is in bytes of the files in use, so the old file's size must be gone from it.
        QCOMPARE(files->totalSize(), int(QFileInfo(m_halfSecond).size()));

        // Destroying the output gives back its file and its cache entry without a call to setFile.
        output.reset();
        QCOMPARE(files->useCount(m_halfSecond), 0);
        QCOMPARE(files->totalSize(), 0);
        QCOMPARE(AudioCache::instance()->entryCount(), 0);
    }

    void anotherFileOfTheSameLengthMarksTheProjectChanged()
    {
        const QString copy = m_dir.filePath(QStringLiteral("two seconds, again.wav"));
        // QFile::copy does not overwrite, so a copy that is already there is used as it is.
        QVERIFY(QFile::exists(copy) || QFile::copy(m_twoSeconds, copy));
        auto output = makeAudio();
        output->setPlayer(new FakeAudioPlayer());
        output->setFile(m_twoSeconds);
        QVERIFY(waitLoaded(output->cacheEntry()));
        // The first load marks the project changed as well, so the flags are cleared and the spy
        // is made only after it.
        clearDirty();
        QSignalSpy changed(output.get(), &Output::outputChanged);
        output->setFile(copy);
        QVERIFY(waitLoaded(output->cacheEntry()));
        // The end is 2000 before and after, so a change of the end cannot be what marks the
        // project. The change of file has to do it, with a single outputChanged.
        QCOMPARE(output->endTime(), 2000);
        QCOMPARE(changed.count(), 1);
        QVERIFY(Project::instance()->saveDirty());
        QVERIFY(Project::instance()->deployDirty());
    }

    void propertyWrites_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("startTime, new value") << "startTime" << 700 << 1 << true;
        QTest::newRow("startTime, same value") << "startTime" << 0 << 1 << true;
        QTest::newRow("endTime, new value") << "endTime" << 700 << 1 << true;
        // The end is the exception: an equal value neither notifies nor marks the project, while
        // an equal start or volume does both.
        QTest::newRow("endTime, same value") << "endTime" << 0 << 0 << false;
        QTest::newRow("volume, new value") << "volume" << 70 << 1 << true;
        QTest::newRow("volume, same value") << "volume" << 50 << 1 << true;
        QTest::newRow("volume is not clamped") << "volume" << 300 << 1 << true;
    }
    void propertyWrites()
    {
        QFETCH(QString, property);
        QFETCH(int, value);
        QFETCH(int, emitted);
        QFETCH(bool, dirty);
        auto output = makeAudio();
        auto *player = new FakeAudioPlayer();
        output->setPlayer(player);
        // Looking the property up by name lets one test body serve all three, including their
        // notify signals.
        const QMetaProperty meta = output->metaObject()->property(
                output->metaObject()->indexOfProperty(qPrintable(property)));
        QSignalSpy notify(output.get(), meta.notifySignal());
        QSignalSpy changed(output.get(), &Output::outputChanged);
        clearDirty();
        QVERIFY(meta.write(output.get(), value));
        QCOMPARE(notify.count(), emitted);
        // outputChanged has to come exactly as often as the property's own signal.
        QCOMPARE(changed.count(), emitted);
        QCOMPARE(Project::instance()->saveDirty(), dirty);
        QCOMPARE(Project::instance()->deployDirty(), dirty);
        QCOMPARE(meta.read(output.get()).toInt(), value);
        // The player gets the volume as written too, so 300 reaches it unchanged.
        if (property == QLatin1String("volume"))
            QCOMPARE(player->volume, value);
    }

    // The duration is the end minus the start, 4000 - 1500 = 2500, so moving the start shortens
    // the window and does not shift it.
    void startTimeDoesNotMoveTheEnd()
    {
        auto output = makeAudio();
        output->setEndTime(4000);
        output->setStartTime(1500);
        QCOMPARE(output->endTime(), 4000);
        QCOMPARE(output->duration(), 2500);
    }

    void playAt_data()
    {
        QTest::addColumn<QMediaPlayer::State>("state");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("time");
        QTest::addColumn<QList<qint64>>("seeks");
        QTest::addColumn<int>("plays");
        QTest::addColumn<int>("stops");
        QTest::addColumn<bool>("active");
        const auto stopped = QMediaPlayer::StoppedState;
        const auto playing = QMediaPlayer::PlayingState;
        const auto paused = QMediaPlayer::PausedState;
        using Seeks = QList<qint64>;
        // The window is 1000 to 5000 with the end left out: 999 and 5000 both stop, and stop is
        // called even on a player that is stopped already.
        QTest::newRow("before the window") << stopped << 0 << 999 << Seeks{} << 0 << 1 << false;
        QTest::newRow("at the end") << stopped << 0 << 5000 << Seeks{} << 0 << 1 << false;
        QTest::newRow("playing, past the end")
                << playing << 5100 << 5000 << Seeks{} << 0 << 1 << false;
        QTest::newRow("at the start: no seek") << stopped << 0 << 1000 << Seeks{} << 1 << 0 << true;
        // At exactly the start, play is called whatever the player is doing, and its position is
        // left alone.
        QTest::newRow("playing at the start")
                << playing << 1200 << 1000 << Seeks{} << 1 << 0 << true;
        QTest::newRow("stopped inside: seek and play")
                << stopped << 0 << 3000 << Seeks{3000} << 1 << 0 << true;
        QTest::newRow("400 ms ahead: left alone")
                << playing << 3000 << 2600 << Seeks{} << 0 << 0 << false;
        QTest::newRow("500 ms ahead: left alone")
                << playing << 3000 << 2500 << Seeks{} << 0 << 0 << false;
        // Ahead means position minus time: 3001 - 2500 = 501 is moved back, while exactly 500 is
        // tolerated. The correction is a seek alone, with no call to play.
        QTest::newRow("501 ms ahead: moved back")
                << playing << 3001 << 2500 << Seeks{2500} << 0 << 0 << false;
        QTest::newRow("600 ms ahead: moved back")
                << playing << 3000 << 2400 << Seeks{2400} << 0 << 0 << false;
        QTest::newRow("behind: left alone")
                << playing << 3000 << 3500 << Seeks{} << 0 << 0 << false;
        // Lag is not corrected at any size: here the player is 3900 ms behind and is not moved.
        QTest::newRow("far behind: left alone")
                << playing << 1000 << 4900 << Seeks{} << 0 << 0 << false;
        // A paused player goes on from 2000 although the time is 3000; only a stopped one is moved
        // to the time first.
        QTest::newRow("paused: resumes where it was")
                << paused << 2000 << 3000 << Seeks{} << 1 << 0 << true;
    }
    void playAt()
    {
        QFETCH(QMediaPlayer::State, state);
        QFETCH(int, position);
        QFETCH(int, time);
        QFETCH(QList<qint64>, seeks);
        QFETCH(int, plays);
        QFETCH(int, stops);
        QFETCH(bool, active);
        WindowedAudio audio;
        // Sets the state silently and zeroes the counters, so the calls counted below come from
        // playAt alone.
        audio.player->prepare(state, position);
        QSignalSpy activity(audio.output.get(), &Output::isActiveChanged);
        audio.output->playAt(time);
        QCOMPARE(audio.player->seeks, seeks);
        QCOMPARE(audio.player->plays, plays);
        QCOMPARE(audio.player->stops, stops);
        // Only a start or a stop says anything about the active flag.
        if (plays > 0 || stops > 0) {
            // In some rows the player is already in the state asked for and so reports nothing.
            // The signal must then come from the output itself.
            QVERIFY(!activity.isEmpty());
            // There may be more than one report, so the last one is compared with the flag.
            QCOMPARE(activity.last().first().toBool(), active);
            QCOMPARE(audio.output->isActive(), active);
        } else {
            QVERIFY(activity.isEmpty());
        }
    }

    void pausedOutputCountsAsActive()
    {
        WindowedAudio audio;
        audio.output->playAt(1000);
        QVERIFY(audio.output->isActive());
        QSignalSpy activity(audio.output.get(), &Output::isActiveChanged);
        audio.output->pause();
        QCOMPARE(audio.player->pauses, 1);
        // One pause is reported as false and then true. A listener that reacts to the first signal
        // alone would take the output for inactive.
        QCOMPARE(activity.count(), 2);
        QCOMPARE(activity.at(0).first().toBool(), false);
        QCOMPARE(activity.at(1).first().toBool(), true);
        QVERIFY(audio.output->isActive());

        // Cleared so that the first entry below belongs to stop.
        activity.clear();
        audio.output->stop();
        QCOMPARE(audio.player->stops, 1);
        QVERIFY(!audio.output->isActive());
        QCOMPARE(activity.first().first().toBool(), false);
    }

    void pauseLeavesAStoppedPlayerAlone()
    {
        WindowedAudio audio;
        QSignalSpy activity(audio.output.get(), &Output::isActiveChanged);
        audio.output->pause();
        // The player is not asked to pause, yet the output still reports its activity once.
        QCOMPARE(audio.player->pauses, 0);
        QCOMPARE(activity.count(), 1);
        QVERIFY(!audio.output->isActive());
    }

    void playerStoppingByItselfEndsTheActivity()
    {
        WindowedAudio audio;
        audio.output->playAt(2000);
        QVERIFY(audio.output->isActive());
        // Calls the player directly, as at the end of a file. Its stateChanged signal is the only
        // way the output can learn of this.
        audio.player->changeState(QMediaPlayer::StoppedState);
        QVERIFY(!audio.output->isActive());
    }

    void unusableMedia_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("error");
        const int invalid = QMediaPlayer::InvalidMedia;
        const int loaded = QMediaPlayer::LoadedMedia;
        const int loading = QMediaPlayer::LoadingMedia;
        // Each InvalidMedia report raises the attempts by one. The first and second ask for a
        // reload, and the third sets the error instead.
        QTest::newRow("one report") << QList<int>{invalid} << 1 << 1 << false;
        QTest::newRow("three in a row: two reloads, then the user is told")
                << QList<int>{invalid, invalid, invalid} << 2 << 3 << true;
        QTest::newRow("nothing more after the third")
                << QList<int>{invalid, invalid, invalid, invalid, invalid} << 2 << 5 << true;
        QTest::newRow("other statuses do not count")
                << QList<int>{invalid, loading, invalid} << 2 << 2 << false;
        // Two reloads before LoadedMedia and two after it make four, and the attempts count from 0
        // again to 2.
        QTest::newRow("loaded in between resets the count")
                << QList<int>{invalid, invalid, loaded, invalid, invalid} << 4 << 2 << false;
        // LoadedMedia takes back both the count and the error that the third report set.
        QTest::newRow("loaded clears the error")
                << QList<int>{invalid, invalid, invalid, loaded} << 2 << 0 << false;
    }
    void unusableMedia()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(int, reloads);
        QFETCH(int, attempts);
        QFETCH(bool, error);
        auto output = makeAudio();
        auto *player = new FakeAudioPlayer();
        output->setPlayer(player);
        const QString file = m_dir.filePath(QStringLiteral("not audio.wav"));
        output->setFile(file);
        // Drops whatever setFile handed over, so that the list holds reloads only.
        player->media.clear();
        for (int status : statuses) {
            output->onMediaStateChanged(QMediaPlayer::MediaStatus(status));
            // The reload follows from the event loop, as it does for the real player.
            QCoreApplication::sendPostedEvents(output.get(), QEvent::MetaCall);
        }
        QCOMPARE(player->media.size(), reloads);
        for (const QUrl &url : qAsConst(player->media))
            QCOMPARE(url, QUrl::fromLocalFile(file));
        QCOMPARE(output->loadAttempts(), attempts);
        QCOMPARE(output->errorHolder()->hasError(ErrorHolder::FAILED_TO_LOAD_AUDIO), error);
        // error() covers every kind of error, so the rows without one also show that no other kind
        // was set.
        QCOMPARE(output->errorHolder()->error(), error);
        if (error)
            QVERIFY(output->errorHolder()->errorString().contains(file));
    }

    void loadedMediaClearsTheOpeningErrors()
    {
        auto output = makeAudio();
        output->setPlayer(new FakeAudioPlayer());
        ErrorHolder *errors = output->errorHolder();
        errors->addError(ErrorHolder::UNABLE_TO_OPEN, QStringLiteral("cannot open"));
        errors->addError(ErrorHolder::FAILED_TO_LOAD_AUDIO, QStringLiteral("cannot load"));
        errors->addError(ErrorHolder::NO_MATCHING_OUTPUT, QStringLiteral("no match"));
        output->onMediaStateChanged(QMediaPlayer::LoadedMedia);
        QVERIFY(!errors->hasError(ErrorHolder::UNABLE_TO_OPEN));
        QVERIFY(!errors->hasError(ErrorHolder::FAILED_TO_LOAD_AUDIO));
        // The text equals the one remaining message, so both opening errors are gone and an
        // unrelated error is kept.
        QCOMPARE(errors->errorString(), QStringLiteral("no match"));
    }

    // While it plays the player reports the same status again and again.
    void theLogKeepsOnlyStatusChanges()
    {
        auto output = makeAudio();
        output->setPlayer(new FakeAudioPlayer());
        // A message handler is a plain function pointer, so the lambda cannot capture. A static
        // variable can be used without capturing, but it keeps its contents and is cleared first.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
                [](QtMsgType, const QMessageLogContext &, const QString &message) {
                    // The handler gets every message of the process, so other text is left out of
                    // the list.
                    if (message.startsWith(QStringLiteral("Audio Status: ")))
                        lines.append(message);
                });
        for (auto status : {QMediaPlayer::LoadedMedia,
                            QMediaPlayer::BufferedMedia,
                            QMediaPlayer::BufferedMedia,
                            QMediaPlayer::BufferedMedia,
                            QMediaPlayer::EndOfMedia,
                            QMediaPlayer::LoadedMedia})
            output->onMediaStateChanged(status);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the handler installed.
        qInstallMessageHandler(previous);
        // Six reports give four lines: the three BufferedMedia in a row become one, while the
        // second LoadedMedia is logged because EndOfMedia came between. The extra parentheses keep
        // the commas from splitting the macro's arguments.
        QCOMPARE(lines,
                 (QStringList{"Audio Status: QMediaPlayer::LoadedMedia",
                              "Audio Status: QMediaPlayer::BufferedMedia",
                              "Audio Status: QMediaPlayer::EndOfMedia",
                              "Audio Status: QMediaPlayer::LoadedMedia"}));
    }

    // The window tells the user in its quiet notice.
    void aPlayerErrorIsReported()
    {
        auto output = makeAudio();
        auto *player = new FakeAudioPlayer();
        output->setPlayer(player);
        output->setFile(m_halfSecond);
        // Made after setFile, so that only the error emitted below is counted.
        QSignalSpy told(Project::instance(), &Project::soundUnavailable);
        emit player->error(QMediaPlayer::ResourceError);
        QCOMPARE(told.count(), 1);
        // The message names the file without its directory and ends with the player's own error
        // text.
        QCOMPARE(told.at(0).at(0).toString(),
                 QStringLiteral("The sound of %1 cannot play: fake player error")
                         .arg(QFileInfo(m_halfSecond).fileName()));
    }

    // Without a sound server the preview still runs, and the user is told once per preview.
    void noSoundOutputIsToldOncePerPreview()
    {
        WindowedAudio audio;
        audio.player->soundOutput = false;
        QSignalSpy told(Project::instance(), &Project::soundUnavailable);
        audio.output->playAt(1000);
        // Puts the player back to stopped without a signal, so to the output the same preview is
        // still running. The next playAt has to start the player again, which would repeat the
        // notice if it were tied to each start.
        audio.player->prepare(QMediaPlayer::StoppedState, 0);
        audio.output->playAt(1200);
        QCOMPARE(told.count(), 1);
        QVERIFY(told.at(0).at(0).toString().startsWith(QStringLiteral("No sound output")));
        // Still played: the rest of the preview goes on.
        QCOMPARE(audio.player->plays, 1);
        // stop ends the preview, so the next start may tell the user again and the count becomes
        // 2.
        audio.output->stop();
        audio.output->playAt(1000);
        QCOMPARE(told.count(), 2);
        // With sound available a new preview adds no notice, so the count stays at 2.
        audio.player->soundOutput = true;
        audio.output->stop();
        audio.output->playAt(1000);
        QCOMPARE(told.count(), 2);
    }

    void aNewFileStartsItsOwnAttempts()
    {
        auto output = makeAudio();
        output->setPlayer(new FakeAudioPlayer());
        output->setFile(m_dir.filePath(QStringLiteral("bad.wav")));
        // Posted events are not delivered in this loop, so the reloads it asked for are still
        // queued when the file changes below.
        for (int i = 0; i < 3; ++i)
            output->onMediaStateChanged(QMediaPlayer::InvalidMedia);
        QVERIFY(output->errorHolder()->hasError(ErrorHolder::FAILED_TO_LOAD_AUDIO));
        // player() is read back through the base type; the cast holds because the test set a
        // FakeAudioPlayer above.
        auto *player = static_cast<FakeAudioPlayer *>(output->player());
        output->setFile(m_halfSecond);
        // A reload still queued for the old file does not load it over the new one.
        QCoreApplication::sendPostedEvents(output.get(), QEvent::MetaCall);
        QCOMPARE(player->media.last(), QUrl::fromLocalFile(m_halfSecond));
        // Both the count and the error belong to the old file, so the new one has all its attempts
        // before it.
        QCOMPARE(output->loadAttempts(), 0);
        QVERIFY(!output->errorHolder()->hasError(ErrorHolder::FAILED_TO_LOAD_AUDIO));
    }

    void aFileNoPlayerCanOpenSafelyIsShownAndNeverOpened_data()
    {
        QTest::addColumn<QString>("kind");
        // Opening a FIFO for reading can block until something writes to it, so the file has to be
        // refused before the player gets its URL.
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("64-channel WAV") << "wav";
    }
    void aFileNoPlayerCanOpenSafelyIsShownAndNeverOpened()
    {
        QFETCH(QString, kind);
        // A path of its own for each row, since the directory is shared by the whole run.
        const QString file = m_dir.filePath(QStringLiteral("refused-") + kind);
        if (kind == QLatin1String("fifo"))
            QVERIFY(HostileAudio::makeFifo(file));
        else
            QVERIFY(WavFile::write(file, 8000, 64, WavFile::Int16, QVector<float>(64 * 80, 0.0f)));
        auto output = makeAudio();
        auto *player = new FakeAudioPlayer();
        output->setPlayer(player);
        output->setFile(file);
        // The refused path is kept as the output's file and named in the error, so the user can
        // see which one it is.
        QCOMPARE(output->file(), file);
        QVERIFY(output->errorHolder()->hasError(ErrorHolder::FAILED_TO_LOAD_AUDIO));
        QCOMPARE(output->errorHolder()->errorString(),
                 QStringLiteral("Unable to play the audio file ") + file);
        QVERIFY(!player->media.contains(QUrl::fromLocalFile(file)));
        // Nor is it opened by a player made later for the preview.
        auto *later = new FakeAudioPlayer();
        // A player set after the file can be handed it at this point, so the refusal has to hold
        // here too and not just in setFile.
        output->setPlayer(later);
        QVERIFY(!later->media.contains(QUrl::fromLocalFile(file)));

        output->setFile(m_halfSecond);
        QVERIFY(!output->errorHolder()->hasError(ErrorHolder::FAILED_TO_LOAD_AUDIO));
        // The refusal belongs to the file, not to the output: a usable one clears the error and
        // reaches the current player.
        QCOMPARE(later->media.last(), QUrl::fromLocalFile(m_halfSecond));
    }

    void pluginRecord_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("onTimeline");
        QTest::addColumn<bool>("record");
        QTest::addColumn<int>("startSlice");
        QTest::addColumn<int>("endSlice");
        QTest::addColumn<int>("volumeByte");
        // Times become slices of 50 ms: 1000 / 50 = 20. The end is first cut from 12345 to the
        // timeline's 10000, which gives 200.
        QTest::newRow("ends after the timeline: cut to it")
                << 1000 << 12345 << 50 << true << true << 20 << 200 << 50;
        // Division rounds down: 1020 / 50 is 20 and 4999 / 50 is 99.
        QTest::newRow("inside the timeline")
                << 1020 << 4999 << 100 << true << true << 20 << 99 << 100;
        // With no timeline there is nothing to cut to, so 12345 / 50 gives 246.
        QTest::newRow("no timeline: not cut")
                << 0 << 12345 << 50 << false << true << 0 << 246 << 50;
        // An empty window gives no record. The last three columns are then not read by any check.
        QTest::newRow("equal times: no record")
                << 3000 << 3000 << 50 << true << false << 0 << 0 << 0;
        // The record holds the volume in one byte: 300 - 256 = 44.
        QTest::newRow("volume keeps its low byte")
                << 0 << 1000 << 300 << true << true << 0 << 20 << 44;
    }
    void pluginRecord()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, volume);
        QFETCH(bool, onTimeline);
        QFETCH(bool, record);
        QFETCH(int, startSlice);
        QFETCH(int, endSlice);
        QFETCH(int, volumeByte);
        Timeline timeline;
        timeline.setRightRange(10000);
        auto *output = new AudioOutput(QStringLiteral("Audio"), 2, nullptr, true, nullptr);
        // Owns the output in the row without a timeline. Otherwise the output is handed to the
        // timeline, and a second owner would free it twice.
        std::unique_ptr<AudioOutput> loose;
        if (onTimeline)
            timeline.appendOutput(output);
        else
            loose.reset(output);
        output->setPlayer(new FakeAudioPlayer());
        output->setFile(m_twoSeconds);
        // Decoding has to finish before the times are written, because its end sets the end of the
        // window and would replace the row's value.
        QVERIFY(waitLoaded(output->cacheEntry()));
        output->setStartTime(start);
        output->setEndTime(end);
        output->setVolume(volume);

        // The record belongs to the caller. It is null when there is nothing to play, so it has to
        // be checked before use.
        std::unique_ptr<VxOutputPluginInterface::Output> converted(output->toPluginOutput());
        QCOMPARE(bool(converted), record);
        if (!record)
            return;
        auto *audio = dynamic_cast<VxOutputPluginInterface::AudioOutput *>(converted.get());
        QVERIFY(audio);
        QCOMPARE(audio->type, VxOutputPluginInterface::AUDIO);
        // The record's name stays empty although the output is called Audio.
        QCOMPARE(audio->name, std::string());
        QCOMPARE(int(audio->index), 2);
        QCOMPARE(audio->pinout.side, VxOutputPluginInterface::Pinout::LEFT);
        QCOMPARE(audio->pinout.offset, 0);
        QCOMPARE(QString::fromStdString(audio->file), m_twoSeconds);
        // The casts give both sides the same type, which QCOMPARE needs.
        QCOMPARE(int(audio->startSlice), startSlice);
        QCOMPARE(int(audio->endSlice), endSlice);
        QCOMPARE(int(audio->volume), volumeByte);
        // The cut applies to the record alone; the output keeps the end that was written, 12345 in
        // the first row.
        QCOMPARE(output->endTime(), end);
    }
};

// Supplies the application object, whose event loop the waits for decoding depend on.
QTEST_MAIN(TestAudioOutput)
#include "tst_audiooutput.moc"
