/*
 * Implements the AudioPlayer interface by passing each call straight to an owned QMediaPlayer, so
 * state and position are always the player's own and nothing is cached here.
 */
#pragma once

#include "audioplayer.h"

#include <QMediaPlayer>

// The audio output's player: a QMediaPlayer that plays local files.
class MediaAudioPlayer : public AudioPlayer
{
    Q_OBJECT
public:
    explicit MediaAudioPlayer(QObject *parent = nullptr);

    QMediaPlayer::State state() const override { return m_player.state(); }
    qint64 position() const override { return m_player.position(); }
    void setPosition(qint64 position) override { m_player.setPosition(position); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setMedia(const QUrl &media) override { m_player.setMedia(media); }
    void setVolume(int volume) override { m_player.setVolume(volume); }
    QString errorString() const override { return m_player.errorString(); }
    bool hasSoundOutput() const override;

private:
    // As a member it is destroyed before the QObject base, and so leaves the child list before the
    // base deletes its children.
    QMediaPlayer m_player{this};
};
