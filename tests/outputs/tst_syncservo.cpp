/*
 * Tests how a servo takes its positions from the loudness of an audio output on the same timeline.
 * syncToAudio starts a worker that measures the audio under the selection, and the result is
 * applied once the event loop runs, reported by valuesChanged. The preview variant keeps the
 * result aside until applySyncPreview writes it as one undo step. The calculation is tested
 * directly through the static functions positions and smoothed, the rest through a Scene holding a
 * timeline, an audio output and a servo. Several tests act between starting the worker and running
 * the event loop, so the order of their lines matters.
 */
#include "audio/audiocache.h"
#include "audio/audiofileutil.h"
#include "outputs/servoavgaudiothread.h"
#include "project/project.h"
#include "projectfixture.h"
#include "syncfixture.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Slices 0-9 are louder than anything later, so that a value scaled by them shows at once;
// slices 10-15: 0.25, 0, 0.1, 0.5, 0.3, 0.5.
const QVector<float> sliceValues{0.9f,
                                 0.9f,
                                 0.9f,
                                 0.9f,
                                 0.9f,
                                 0.9f,
                                 0.9f,
                                 0.9f,
                                 0.9f,
                                 0.9f,
                                 0.25f,
                                 0.0f,
                                 0.1f,
                                 0.5f,
                                 0.3f,
                                 0.5f};

// Reads relative to the working directory, which initTestCase moves into the temporary folder. A
// log that cannot be opened gives an empty text, which fails the checks on its content.
QString readLog()
{
    QFile file(QStringLiteral("syncToAudio.log"));
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                            : QString();
}

} // namespace

// Servo sync. One process, one cache, registry and project: every test gives back what it took.
class TestSyncServo : public QObject
{
    Q_OBJECT

private:
    // Deletes its folder when the test object goes, by which time cleanupTestCase has left the
    // folder as working directory.
    QTemporaryDir m_dir;
    QString m_previousDir;
    QString m_audio;
    QString m_silence;

    // A timeline of 1 s with an audio output and a servo of band -90..90 whose 20 slices are 7,
    // slices 10, 11 and 15 selected.
    struct Scene
    {
        // With a timeline passed in, owned stays empty and the caller's project keeps the
        // ownership; without one the scene deletes the timeline it made. The member timeline is
        // declared before owned, so it is set when owned reads it.
        explicit Scene(const QString &audioPath, Timeline *on = nullptr)
            : timeline(on ? on : new Timeline())
            , owned(on ? nullptr : timeline)
        {
            timeline->setRightRange(1000);
            audio = addDecodedAudio(*timeline, audioPath);
            servo = new ServoOutput(QStringLiteral("Jaw"), 0, nullptr, true, nullptr);
            timeline->appendOutput(servo);
            servo->setMin(-90);
            servo->setMax(90);
            // 7 is none of the positions that the syncs here write, so a slice left alone can be
            // told from a written one.
            servo->setValue(0, 7, 20);
            for (int s : {10, 11, 15})
                servo->setSelected(s, true);
        }
        Timeline *timeline;
        std::unique_ptr<Timeline> owned;
        // Tests that depend on the decoded audio check this pointer before they start a sync.
        AudioOutput *audio = nullptr;
        ServoOutput *servo = nullptr;
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_audio = m_dir.filePath(QStringLiteral("voice.wav"));
        m_silence = m_dir.filePath(QStringLiteral("silence.wav"));
        QVERIFY(writeSliceAudio(m_audio, sliceValues));
        QVERIFY(writeSliceAudio(m_silence, QVector<float>(16, 0.0f)));
        m_previousDir = QDir::currentPath();
        // "syncToAudio.log" is written into the working directory.
        QDir::setCurrent(m_dir.path());
    }
    void cleanupTestCase() { QDir::setCurrent(m_previousDir); }
    void cleanup()
    {
        // The workers have to be finished before the project is reset. The scene of the test is
        // gone by now, so an entry left in the cache means that the test did not release its
        // audio.
        QVERIFY(workersDone());
        ProjectFixture::reset();
        QCOMPARE(AudioCache::instance()->entryCount(), 0);
    }

    // A position is min + value / audioMax * (max - min), then changed by gain or attenuation,
    // clamped to the band and cut to a whole number. The first value belongs to the first selected
    // slice and the others to the slices that follow it.
    void arithmetic_data()
    {
        QTest::addColumn<QVector<float>>("values");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("att");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<QList<int>>("positions");
        using Values = QVector<float>;
        using Ints = QList<int>;
        // audioMax is 0.5, so 0.25 gives -90 + 0.5 * 180 = 0.
        QTest::newRow("audioMax to max, half to the middle, 0 to min")
                << Values{0.5f, 0.25f, 0.0f} << Ints{0, 1, 2} << -90 << 90 << 0.0 << 0.0 << 0.0
                << Ints{0, 1, 2} << Ints{90, 0, -90};
        // -80 + 0.625 * 160 is 20, and a gain of 50 percent makes it 30. The 1.0 belongs to slice
        // 1, which is not selected and so not written, but it still sets audioMax.
        QTest::newRow("gain above the level: 20 becomes 30")
                << Values{0.625f, 1.0f} << Ints{0} << -80 << 80 << 0.0 << 50.0 << 0.0 << Ints{0}
                << Ints{30};
        // -80 + 0.25 * 160 is -40, and an attenuation of 50 percent halves the distance from 0,
        // not from min.
        QTest::newRow("attenuation below the level: -40 becomes -20")
                << Values{0.25f, 1.0f} << Ints{0} << -80 << 80 << 0.0 << 0.0 << 50.0 << Ints{0}
                << Ints{-20};
        QTest::newRow("no gain, no attenuation: unchanged")
                << Values{0.625f, 0.25f, 1.0f} << Ints{0, 1} << -80 << 80 << 0.0 << 0.0 << 0.0
                << Ints{0, 1} << Ints{20, -40};
        // 20 is below the level and keeps its place. 80 is above it and would become 120, which
        // the clamp brings back to 80.
        QTest::newRow("gain only at or above the level")
                << Values{0.625f, 1.0f} << Ints{0, 1} << -80 << 80 << 30.0 << 50.0 << 0.0
                << Ints{0, 1} << Ints{20, 80};
        // The counterpart: 20 is below the level and is halved to 10, while 60 is above it and
        // stays.
        QTest::newRow("attenuation only below the level")
                << Values{0.625f, 0.875f, 1.0f} << Ints{0, 1} << -80 << 80 << 30.0 << 0.0 << 50.0
                << Ints{0, 1} << Ints{10, 60};
        QTest::newRow("a gain beyond max is clamped to max")
                << Values{1.0f} << Ints{0} << -80 << 80 << 0.0 << 50.0 << 0.0 << Ints{0}
                << Ints{80};
        // -80 - 0.5 * 160 is -160, far below the band.
        QTest::newRow("negative values fall below min and are clamped")
                << Values{-0.5f, 1.0f} << Ints{0} << -80 << 80 << 0.0 << 0.0 << 0.0 << Ints{0}
                << Ints{-80};
        QTest::newRow("37.9 is written as 37") << Values{0.379f, 1.0f} << Ints{0} << 0 << 100 << 0.0
                                               << 0.0 << 0.0 << Ints{0} << Ints{37};
        // -100 + 0.3105 * 200 is -37.9. The fraction is cut towards 0; rounding down would give
        // -38.
        QTest::newRow("-37.9 is written as -37") << Values{0.3105f, 1.0f} << Ints{0} << -100 << 100
                                                 << 0.0 << 0.0 << 0.0 << Ints{0} << Ints{-37};
        // Slices 12 to 14 lie between selected ones: their values are passed in and count for
        // audioMax, but no position is written for them.
        QTest::newRow("selected 10, 11, 15: values of 10 to 15, three written")
                << Values{0.25f, 0.0f, 0.1f, 0.5f, 0.3f, 0.5f} << Ints{10, 11, 15} << -90 << 90
                << 0.0 << 0.0 << 0.0 << Ints{10, 11, 15} << Ints{0, -90, 90};
        // The two values belong to slices 3 and 4. Slice 9 would need a seventh value, so it is
        // left out of the result.
        QTest::newRow("slices after the end of the audio keep their values")
                << Values{0.5f, 0.25f} << Ints{3, 4, 9} << -90 << 90 << 0.0 << 0.0 << 0.0
                << Ints{3, 4} << Ints{90, 0};
        // The formula gives 20 and 44; both are below min, and min wins over max.
        QTest::newRow("min above max: every slice at min")
                << Values{0.5f, 0.1f} << Ints{0, 1} << 50 << 20 << 0.0 << 0.0 << 0.0 << Ints{0, 1}
                << Ints{50, 50};
        // With a greatest value of 0 there is nothing to divide by, so the result is empty instead
        // of a row of positions.
        QTest::newRow("greatest value 0: nothing changes")
                << Values{0.0f, -0.5f} << Ints{0, 1} << -90 << 90 << 0.0 << 0.0 << 0.0 << Ints{}
                << Ints{};
        QTest::newRow("greatest value negative: nothing changes")
                << Values{-0.1f, -0.5f} << Ints{0, 1} << -90 << 90 << 0.0 << 0.0 << 0.0 << Ints{}
                << Ints{};
        QTest::newRow("no values: nothing changes")
                << Values{} << Ints{0, 1} << -90 << 90 << 0.0 << 0.0 << 0.0 << Ints{} << Ints{};
    }
    void arithmetic()
    {
        QFETCH(QVector<float>, values);
        QFETCH(QList<int>, selected);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(double, level);
        QFETCH(double, gain);
        QFETCH(double, att);
        QFETCH(QList<int>, indices);
        QFETCH(QList<int>, positions);
        // The account that a sync writes to its log goes into a string here, so it can be checked
        // without a file.
        QString account;
        QTextStream log(&account);
        const auto written = ServoOutput::AvgAudioThread::positions(values,
                                                                    selected,
                                                                    min,
                                                                    max,
                                                                    level,
                                                                    gain,
                                                                    att,
                                                                    log);
        QList<int> gotIndices;
        QList<int> gotPositions;
        for (const auto &[index, position] : written) {
            gotIndices.append(index);
            gotPositions.append(position);
        }
        QCOMPARE(gotIndices, indices);
        QCOMPARE(gotPositions, positions);
        log.flush();
        // The band is logged in every case, also when no slice changes.
        QVERIFY(account.contains(QStringLiteral("servoMax: %1\n").arg(max)));
        QVERIFY(account.contains(QStringLiteral("servoMin: %1\n").arg(min)));
        if (indices.isEmpty())
            QVERIFY2(account.contains(QStringLiteral("no slice changed")), qPrintable(account));
    }

    void syncWritesTheSelectedSlicesOnTheGuiThread()
    {
        Scene scene(m_audio);
        QVERIFY(scene.audio);
        QList<bool> onGuiThread;
        // All 20 views are connected although three slices are due to change, so a write to any
        // other slice would add an entry and fail the comparison below.
        for (int i = 0; i < scene.servo->sliceCount(); ++i)
            connect(scene.servo->slice(i), &SlicedValue::valueChanged, this, [&onGuiThread] {
                onGuiThread.append(QThread::currentThread() == qApp->thread());
            });
        QSignalSpy done(scene.servo, &SlicedOutput::valuesChanged);
        scene.servo->syncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0);
        // The event loop has not run since the call, so the worker still counts as live.
        QCOMPARE(AudioSyncThread::liveCount(), 1);
        // Waiting runs the event loop, without which the result would not be applied.
        QVERIFY(done.wait(10000));
        // The greatest value from slice 10 on is 0.5. Had the 0.9 of slices 0 to 9 counted, slice
        // 15 would end at 10 instead of 90.
        QList<int> expected = repeated(7, 20);
        expected[10] = 0;
        expected[11] = -90;
        expected[15] = 90;
        QCOMPARE(valuesOf(*scene.servo), expected);
        QCOMPARE(onGuiThread, (QList<bool>{true, true, true}));
        QVERIFY(workersDone());
    }

    void logAccountsForTheArithmetic()
    {
        Scene scene(m_audio);
        QVERIFY(scene.audio);
        QSignalSpy done(scene.servo, &SlicedOutput::valuesChanged);
        scene.servo->syncToAudio(true, AudioFileUtil::LAST_SAMPLE, 0.0, 0.0, 0.0);
        QVERIFY(done.wait(10000));
        // The log is read once the worker is done, so that it is complete.
        QVERIFY(workersDone());
        const QString log = readLog();
        QVERIFY2(log.startsWith(QStringLiteral("All audio Samples\n")), qPrintable(log));
        // Lists the parts in the order in which the log has to contain them. The last part pairs
        // each position before and after the gains; with gains of 0 both are equal.
        const QStringList lines{QStringLiteral("Type: 0 Samples:\n0.25 0 0.1 0.5 0.3 0.5 \n"),
                                QStringLiteral("audioMax: 0.5\n"),
                                QStringLiteral("audioMin: 0\n"),
                                QStringLiteral("servoMax: 90\n"),
                                QStringLiteral("servoMin: -90\n"),
                                QStringLiteral(
                                        "Samples after normalization: normalized:with Gains\n"),
                                QStringLiteral("0 0\n-90 -90\n90 90\n")};
        int at = 0;
        for (const QString &line : lines) {
            // Searches from the previous match on, so parts in the wrong order fail as well as
            // missing ones, for which indexOf gives -1.
            const int found = log.indexOf(line, at);
            QVERIFY2(found >= at, qPrintable(line + QStringLiteral(" in\n") + log));
            at = found;
        }
    }

    void theBandIsReadWhenTheAudioHasBeenMeasured()
    {
        Scene scene(m_audio);
        QVERIFY(scene.audio);
        QSignalSpy done(scene.servo, &SlicedOutput::valuesChanged);
        scene.servo->syncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0);
        // Still on the GUI thread before the worker has asked for the band.
        scene.servo->setMin(0);
        QVERIFY(done.wait(10000));
        // In the new band 0 to 90 half the greatest value gives 45. The band at the time of the
        // call, -90 to 90, would have given 0.
        QCOMPARE(scene.servo->getValue(10), 45);
        QCOMPARE(scene.servo->getValue(11), 0);
        QCOMPARE(scene.servo->getValue(15), 90);
    }

    void silenceChangesNothingButStillReports()
    {
        Scene scene(m_silence);
        QVERIFY(scene.audio);
        QSignalSpy done(scene.servo, &SlicedOutput::valuesChanged);
        scene.servo->syncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0);
        // The signal here marks the end of the sync, not a change: code waiting for it would
        // otherwise hang on silent audio.
        QVERIFY(done.wait(10000));
        QCOMPARE(valuesOf(*scene.servo), repeated(7, 20));
        QVERIFY(workersDone());
        QVERIFY(readLog().contains(QStringLiteral("audioMax is not above 0: no slice changed")));
    }

    void noWorkerWithoutSelectionOrAudio()
    {
        Scene scene(m_audio);
        // The audio is there but nothing is selected; further down it is the other way round.
        // Either way no thread may be started.
        scene.servo->deselectAll();
        scene.servo->syncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0);
        QCOMPARE(AudioSyncThread::liveCount(), 0);

        Timeline lonely;
        auto *servo = new ServoOutput(QStringLiteral("Jaw"), 0, nullptr, true, nullptr);
        lonely.appendOutput(servo);
        servo->selectAll();
        servo->syncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0);
        QCOMPARE(AudioSyncThread::liveCount(), 0);
    }

    void removedOutputDropsTheResult()
    {
        Scene scene(m_audio);
        QVERIFY(scene.audio);
        scene.servo->syncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0);
        // Sees the deletion: removeOutput destroys the servo at once, while its worker may still
        // be measuring.
        QPointer<ServoOutput> servo = scene.servo;
        // Before the event loop runs again: the worker cannot have reached the output yet.
        scene.timeline->removeOutput(scene.servo);
        QVERIFY(!servo);
        // The worker has to come to its end although the output that started it is gone.
        QVERIFY(workersDone());
        QCOMPARE(scene.timeline->outputList().size(), 1);
    }

    void resetProjectDropsTheResult()
    {
        Project *project = Project::instance();
        // The timeline belongs to the project, so resetProject takes it away together with the
        // servo.
        project->addTimeline();
        Scene scene(m_audio, project->timelineList().last());
        QVERIFY(scene.audio);
        QSignalSpy done(scene.servo, &SlicedOutput::valuesChanged);
        QSignalSpy slicesChanged(scene.servo->slice(10), &SlicedValue::valueChanged);
        scene.servo->syncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0);
        project->resetProject();
        // Lowered after the reset, so that only a result arriving late could raise it again.
        project->setSaveDirty(false);
        QVERIFY(workersDone());
        // Carries out the deletions that deleteLater has put off, so the objects' end is part of
        // what is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(done.count(), 0);
        QCOMPARE(slicesChanged.count(), 0);
        QVERIFY(!project->saveDirty());
    }

    void aResultDuringADeploymentIsAppliedAtOnce()
    {
        // The deployment sends a snapshot: the result goes into the model and leaves the
        // project dirty for the next deployment.
        Scene scene(m_audio);
        QVERIFY(scene.audio);
        QSignalSpy done(scene.servo, &SlicedOutput::valuesChanged);
        Project::instance()->setState(Project::DEPLOYING);
        // Lowered before the sync, so the flag checked below has to come from the result.
        Project::instance()->setDeployDirty(false);
        scene.servo->syncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0);
        QVERIFY(workersDone());
        QCOMPARE(scene.servo->getValue(15), 90);
        QVERIFY(done.count() > 0);
        QVERIFY(Project::instance()->deployDirty());
        // Applied once: the end of the deployment does not bring it back.
        scene.servo->setValue(15, 7);
        Project::instance()->setState(Project::READY);
        QCOMPARE(scene.servo->getValue(15), 7);
    }

    // The step per slice is 1 - e^(-50 / time), with 50 ms to a slice; a time of 0 follows the
    // positions at once. The first slice starts at its own position.
    void smoothing_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<int>("attack");
        QTest::addColumn<int>("release");
        QTest::addColumn<QList<int>>("smoothed");
        QTest::newRow("none") << QList<int>{-90, 90, -90} << 0 << 0 << QList<int>{-90, 90, -90};
        // Up by 1 - e^-1 of the way a slice, down at once.
        QTest::newRow("attack 50 ms") << QList<int>{-90, 90, 90, -90, -90} << 50 << 0
                                      << QList<int>{-90, 24, 66, -90, -90};
        // Down by 1 - e^-0.5 of the way a slice, up at once.
        QTest::newRow("release 100 ms")
                << QList<int>{-90, 90, -90, -90} << 0 << 100 << QList<int>{-90, 90, 19, -24};
    }
    void smoothing()
    {
        QFETCH(QList<int>, positions);
        QFETCH(int, attack);
        QFETCH(int, release);
        QFETCH(QList<int>, smoothed);
        QList<QPair<int, int>> indexed;
        // Indices start at 3, so the check below shows that they are carried over from the input
        // and not counted anew.
        for (int i = 0; i < positions.size(); ++i)
            indexed.append({i + 3, positions.at(i)});
        const QList<QPair<int, int>> result = ServoOutput::AvgAudioThread::smoothed(indexed,
                                                                                    attack,
                                                                                    release);
        QCOMPARE(result.size(), smoothed.size());
        for (int i = 0; i < result.size(); ++i) {
            QCOMPARE(result.at(i).first, i + 3);
            QCOMPARE(result.at(i).second, smoothed.at(i));
        }
    }

    // A voice that is loud for slices 4-7 of 20: the jaw opens with it and closes after it by
    // the release; what the preview shows, OK writes as one step.
    void previewFollowsTheEnvelopeAndIsWrittenAsOneStep()
    {
        QVector<float> envelope(20, 0.0f);
        for (int i = 4; i < 8; ++i)
            envelope[i] = 0.8f;
        const QString voice = m_dir.filePath(QStringLiteral("envelope.wav"));
        QVERIFY(writeSliceAudio(voice, envelope));
        Project *project = Project::instance();
        project->addTimeline();
        Scene scene(voice, project->timelineList().last());
        QVERIFY(scene.audio);
        scene.servo->selectAll();
        // Forgets the edits that built the scene, so the count below is the one step that applying
        // the preview adds.
        project->history()->clear();
        QSignalSpy previewed(scene.servo, &ServoOutput::syncPreviewChanged);
        scene.servo->previewSyncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0, 0, 100);
        // The flag is up as soon as the call returns and falls when the result has arrived, which
        // needs the event loop.
        QVERIFY(scene.servo->syncPreviewPending());
        QVERIFY(QTest::qWaitFor([&] { return !scene.servo->syncPreviewPending(); }, 10000));
        // The preview gives 90 for slice 5, but the row still holds 7 until the preview is
        // applied.
        QCOMPARE(scene.servo->getValue(5), 7);
        QList<int> shown;
        for (const QVariant &point : scene.servo->syncPreview())
            shown << point.toMap().value(QStringLiteral("value")).toInt();
        // -90 closed, 90 open; after the voice 180 * e^(-0.5 n) above -90.
        const QList<int> expected{-90, -90, -90, -90, 90,  90,  90,  90,  19,  -24,
                                  -50, -66, -75, -81, -85, -87, -88, -89, -89, -90};
        QCOMPARE(shown, expected);

        QVERIFY(scene.servo->applySyncPreview());
        QCOMPARE(valuesOf(*scene.servo), expected);
        // Applying uses the preview up, so it cannot be written a second time.
        QVERIFY(scene.servo->syncPreview().isEmpty());
        QCOMPARE(project->history()->count(), 1);
        QCOMPARE(project->undoText(), QStringLiteral("Sync To Audio"));
        // One undo brings back all 20 slices.
        project->undo();
        QCOMPARE(valuesOf(*scene.servo), repeated(7, 20));
    }

    void aNewerPreviewReplacesAnOlderOne()
    {
        Scene scene(m_audio);
        QVERIFY(scene.audio);
        scene.servo->previewSyncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0, 0, 0);
        // Clears while the worker is still out. Its result belongs to a request that no longer
        // counts and has to be dropped on arrival.
        scene.servo->clearSyncPreview();
        QVERIFY(workersDone());
        // Delivers whatever the worker has posted; without this an unwanted preview could arrive
        // after the checks.
        QCoreApplication::processEvents();
        QVERIFY(scene.servo->syncPreview().isEmpty());
        QVERIFY(!scene.servo->syncPreviewPending());
        // With no preview to write, the call returns false and leaves the row alone.
        QVERIFY(!scene.servo->applySyncPreview());
        QCOMPARE(valuesOf(*scene.servo), repeated(7, 20));
    }

    // A working folder that cannot take the log, nor the temporary folder: the sync runs.
    void syncRunsWithoutItsLog()
    {
        QTemporaryDir blocked;
        // A folder with the log's name keeps a file of that name from being created there.
        QVERIFY(QDir(blocked.path()).mkdir(QStringLiteral("syncToAudio.log")));
        const QByteArray previousTemp = qgetenv("TMPDIR");
        // Points the temporary folder at the same blocked place, so falling back to it fails too.
        qputenv("TMPDIR", blocked.path().toLocal8Bit());
        QDir::setCurrent(blocked.path());
        Scene scene(m_audio);
        QVERIFY(scene.audio);
        QSignalSpy done(scene.servo, &SlicedOutput::valuesChanged);
        scene.servo->syncToAudio(true, AudioFileUtil::MAX_SAMPLE, 0.0, 0.0, 0.0);
        // Kept for later, because a failing QVERIFY returns at once and would leave the working
        // directory and TMPDIR changed for the tests that follow.
        const bool finished = done.wait(10000);
        QVERIFY(workersDone());
        // Leaves the blocked folder before its QTemporaryDir deletes it.
        QDir::setCurrent(m_dir.path());
        qputenv("TMPDIR", previousTemp);
        QVERIFY(finished);
        QCOMPARE(scene.servo->getValue(15), 90);
        QCOMPARE(scene.servo->getValue(11), -90);
    }
};

// The application object provides the event loop through which the results of the workers arrive.
QTEST_MAIN(TestSyncServo)
#include "tst_syncservo.moc"
