/*
 * Checks the base clock by itself: play, pause, resume and stop each set a state and emit it once,
 * and a written time is announced but not kept. A data table maps an operation number to a call on
 * a fresh timer and to the state it must end in. The other tests cover a stop with nothing to stop
 * and a write to the time property.
 */
#include "playback/playbacktimer.h"

#include <QSignalSpy>
#include <QtTest>

class TestPlaybackTimer : public QObject
{
    Q_OBJECT

private slots:
    void operationsSetAndEmitTheState_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("state");
        QTest::newRow("play") << 0 << int(PlaybackTimer::PLAYING);
        QTest::newRow("pause") << 1 << int(PlaybackTimer::PAUSED);
        QTest::newRow("resume") << 2 << int(PlaybackTimer::PLAYING);
        QTest::newRow("stop") << 3 << int(PlaybackTimer::STOPPED);
    }
    void operationsSetAndEmitTheState()
    {
        QFETCH(int, operation);
        QFETCH(int, state);
        PlaybackTimer timer;
        QCOMPARE(timer.state(), PlaybackTimer::STOPPED);
        QSignalSpy spy(&timer, &PlaybackTimer::stateChanged);
        switch (operation) {
        case 0:
            timer.play();
            break;
        case 1:
            timer.pause();
            break;
        case 2:
            timer.resume();
            break;
        // Row 3, stop, lands here. The timer is stopped already, so this row passes only if the
        // signal is emitted without comparing the old and new state.
        default:
            timer.stop();
        }
        QCOMPARE(int(timer.state()), state);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<PlaybackTimer::PlaybackState>(),
                 PlaybackTimer::PlaybackState(state));
    }

    void stopEmitsWhenAlreadyStopped()
    {
        PlaybackTimer timer;
        QSignalSpy spy(&timer, &PlaybackTimer::stateChanged);
        timer.stop();
        QCOMPARE(spy.count(), 1);
    }

    void timeIsNotStored()
    {
        PlaybackTimer timer;
        QSignalSpy spy(&timer, &PlaybackTimer::timeChanged);
        // setProperty returns true only for a declared property that accepts the value's type, so
        // this checks the property declaration as well as the setter behind it.
        QVERIFY(timer.setProperty("time", QVariant::fromValue(ulong(1500))));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<ulong>(), ulong(1500));
        QCOMPARE(timer.time(), ulong(0));
        QCOMPARE(timer.property("time").value<ulong>(), ulong(0));
    }
};

QTEST_GUILESS_MAIN(TestPlaybackTimer)
#include "tst_playbacktimer.moc"
