#pragma once

#include "output.h"

#include <QMediaPlayer>
#include <QString>

class AudioCacheEntry;
class AudioPlayer;

// The audio track of a timeline: one file, sounding between startTime and endTime of timeline
// time, previewed with a media player during local playback. It keeps the file's decoded form in
// the audio cache, from which it learns the duration, and checks that the project's audio fits
// the selected controller.
class AudioOutput : public Output
{
    Q_OBJECT
    Q_PROPERTY(QString file READ file WRITE setFile NOTIFY fileChanged)
    Q_PROPERTY(int startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(int endTime READ endTime WRITE setEndTime NOTIFY endTimeChanged)
    Q_PROPERTY(int duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(int volume READ volume WRITE setVolume NOTIFY volumeChanged)

public:
    // How often an unusable medium is tried in all before the output gives up on it.
    static constexpr int maxLoadAttempts = 3;
    // How far the player may run ahead of the timeline before it is moved back, in ms.
    static constexpr int maxLead = 500;

    AudioOutput(const QString &name, int index, Pinout *pinout, bool isNew, QObject *parent);
    ~AudioOutput() override;

    QString file() const { return m_file; }
    // Loads the file again on every write, also of the same path.
    void setFile(const QString &file);
    int startTime() const { return m_startTime; }
    void setStartTime(int startTime);
    int endTime() const { return m_endTime; }
    void setEndTime(int endTime);
    int duration() const;
    int volume() const { return m_volume; }
    void setVolume(int volume);
    int loadAttempts() const { return m_loadAttempts; }
    AudioCacheEntry *cacheEntry() const { return m_cacheEntry; }

    // The player, made on first use (a play, never a load). Tests hand over a stand-in; the
    // output owns it.
    AudioPlayer *player();
    void setPlayer(AudioPlayer *player);

    void writeXml(QXmlStreamWriter &writer, bool closeElement) override;
    void readXml(QXmlStreamReader &reader, bool toOutputEnd) override;
    void applyProperty(PropertyId id, const QVariant &value) override;
    void playAt(int timeMs) override;
    void pause() override;
    void stop() override;
    VxOutputPluginInterface::Output *toPluginOutput() const override;

signals:
    void fileChanged(QString file);
    void startTimeChanged(int startTime);
    void endTimeChanged(int endTime);
    void durationChanged(int duration);
    void volumeChanged(int volume);

public slots:
    void onMediaStateChanged(QMediaPlayer::MediaStatus status);
    void onPlayerStateChanged(QMediaPlayer::State state);
    void onMediaPlayerError(QMediaPlayer::Error error);
    void onAudioCacheEntryLoaded();
    void onTotalAudioSizeChanged(int size);

private:
    void checkSpace(int size);
    void loadFile(const QString &file);

    QString m_file;
    // A FIFO, a device or a file with too many channels: never given to the player.
    bool m_fileRefused = false;
    int m_startTime = 0;
    int m_endTime = 0;
    int m_volume = 50;
    int m_loadAttempts = 0;
    // The player repeats its status many times a second while it plays; the log keeps changes.
    int m_loggedStatus = -1;
    bool m_toldNoSound = false;
    AudioPlayer *m_player = nullptr;
    AudioCacheEntry *m_cacheEntry = nullptr;
};
