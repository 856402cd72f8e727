#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QString>
#include <QUrl>

// What the audio output needs of a media player, so that its timing rules can be exercised with a
// player whose state and position a test sets; MediaAudioPlayer is the real one.
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    explicit AudioPlayer(QObject *parent = nullptr)
        : QObject(parent)
    {}

    virtual QMediaPlayer::State state() const = 0;
    // Milliseconds into the medium.
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 position) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setMedia(const QUrl &media) = 0;
    virtual void setVolume(int volume) = 0;
    virtual QString errorString() const = 0;
    // Whether the computer has a sound output to play on (no sound server: none).
    virtual bool hasSoundOutput() const = 0;

signals:
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void stateChanged(QMediaPlayer::State state);
    void error(QMediaPlayer::Error error);
};
