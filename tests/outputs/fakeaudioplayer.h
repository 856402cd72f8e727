#pragma once

#include "audio/audioplayer.h"

#include <QList>
#include <QUrl>

// A player whose state and position the test sets, recording what the audio output asks of it.
// Like the real player it reports a change of state, and only a change.
class FakeAudioPlayer : public AudioPlayer
{
public:
    QMediaPlayer::State state() const override { return m_state; }
    qint64 position() const override { return m_position; }
    void setPosition(qint64 position) override
    {
        seeks.append(position);
        m_position = position;
    }
    void play() override
    {
        ++plays;
        changeState(QMediaPlayer::PlayingState);
    }
    void pause() override
    {
        ++pauses;
        changeState(QMediaPlayer::PausedState);
    }
    void stop() override
    {
        ++stops;
        changeState(QMediaPlayer::StoppedState);
    }
    void setMedia(const QUrl &url) override { media.append(url); }
    void setVolume(int value) override { volume = value; }
    QString errorString() const override { return QStringLiteral("fake player error"); }
    bool hasSoundOutput() const override { return soundOutput; }

    // Sets the scene without reporting it, as if it had been so all along.
    void prepare(QMediaPlayer::State state, qint64 position)
    {
        m_state = state;
        m_position = position;
        seeks.clear();
        plays = pauses = stops = 0;
    }
    void changeState(QMediaPlayer::State state)
    {
        if (state == m_state)
            return;
        m_state = state;
        emit stateChanged(state);
    }

    QList<qint64> seeks;
    QList<QUrl> media;
    bool soundOutput = true;
    int plays = 0;
    int pauses = 0;
    int stops = 0;
    int volume = -1;

private:
    QMediaPlayer::State m_state = QMediaPlayer::StoppedState;
    qint64 m_position = 0;
};
