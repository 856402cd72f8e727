#pragma once

#include "project/showlimits.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>

class AudioCacheEntry;

// Draws the decoded samples of an audio file in the audio track: the left channel as a line and,
// for stereo files, the right channel in a band below it. The track sets the scale and the
// visible range; painting only reads.
class AudioWaveform : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString audioPath READ audioPath WRITE setAudioPath NOTIFY audioPathChanged)
    Q_PROPERTY(double timeScale READ timeScale WRITE setTimeScale NOTIFY timeScaleChanged)
    Q_PROPERTY(int resolution READ resolution WRITE setResolution NOTIFY resolutionChanged)
    Q_PROPERTY(int startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(int endTime READ endTime WRITE setEndTime NOTIFY endTimeChanged)
    Q_PROPERTY(QColor leftColor READ leftColor WRITE setLeftColor NOTIFY leftColorChanged)
    Q_PROPERTY(QColor rightColor READ rightColor WRITE setRightColor NOTIFY rightColorChanged)

public:
    explicit AudioWaveform(QQuickItem *parent = nullptr);
    ~AudioWaveform() override;

    QString audioPath() const;
    void setAudioPath(const QString &path);
    double timeScale() const { return m_timeScale; }
    void setTimeScale(double timeScale);
    int resolution() const { return m_resolution; }
    void setResolution(int resolution);
    int startTime() const { return m_startTime; }
    void setStartTime(int startTime);
    int endTime() const { return m_endTime; }
    void setEndTime(int endTime);
    QColor leftColor() const { return m_leftColor; }
    void setLeftColor(const QColor &color);
    QColor rightColor() const { return m_rightColor; }
    void setRightColor(const QColor &color);

    AudioCacheEntry *cacheEntry() const { return m_cacheEntry; }

    void paint(QPainter *painter) override;

signals:
    void waveformLoaded(QString audioPath);
    void audioPathChanged();
    void timeScaleChanged();
    void resolutionChanged();
    void durationChanged();
    void startTimeChanged();
    void endTimeChanged();
    void leftColorChanged(QColor leftColor);
    void rightColorChanged(QColor rightColor);

public slots:
    void onAudioLoaded();

private:
    // Until the track sets them: one pixel per pair, every pair, nothing to draw.
    double m_timeScale = 1.0;
    int m_resolution = ShowLimits::SliceMs;
    int m_startTime = 0;
    int m_endTime = 0;
    QColor m_leftColor{QStringLiteral("red")};
    QColor m_rightColor{QStringLiteral("blue")};
    AudioCacheEntry *m_cacheEntry = nullptr;
};
