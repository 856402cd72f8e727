/*
 * Forwards the QMediaPlayer's signals as the AudioPlayer's own, so listeners need only the
 * interface.
 */
#include "mediaaudioplayer.h"

#include <QAudioDeviceInfo>

MediaAudioPlayer::MediaAudioPlayer(QObject *parent)
    : AudioPlayer(parent)
{
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &AudioPlayer::mediaStatusChanged);
    connect(&m_player, &QMediaPlayer::stateChanged, this, &AudioPlayer::stateChanged);
    // QMediaPlayer::error is both a getter and a signal; QOverload picks the signal.
    connect(&m_player,
            QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error),
            this,
            &AudioPlayer::error);
}

bool MediaAudioPlayer::hasSoundOutput() const
{
    return !QAudioDeviceInfo::defaultOutputDevice().isNull();
}
