#pragma once

#include "servokeys.h"
#include "slicedoutput.h"

#include <QVariantList>

// An RC servo: slice values are positions in degrees, kept within [min, max] where the band
// changes and where offsets move them.
class ServoOutput : public SlicedOutput
{
    Q_OBJECT
    Q_PROPERTY(int min READ min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(int max READ max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted NOTIFY invertedChanged)
    Q_PROPERTY(int range READ range WRITE setRange NOTIFY servoRangeChanged)
    Q_PROPERTY(int neutral READ neutral WRITE setNeutral NOTIFY neutralChanged)
    // Degrees per second and per second squared; 0 is no limit.
    Q_PROPERTY(int speedLimit READ speedLimit WRITE setSpeedLimit NOTIFY speedLimitChanged)
    Q_PROPERTY(int accelLimit READ accelLimit WRITE setAccelLimit NOTIFY accelLimitChanged)
    // The keyframes in their file form; the undo history writes it back.
    Q_PROPERTY(QString keys READ keysText WRITE setKeysText NOTIFY keysChanged)
    // {slice, timeMs, angle, easing} per key, in time order.
    Q_PROPERTY(QVariantList keyList READ keyList NOTIFY keysChanged)
    // {slice, value} per selected slice as a sync with the chosen settings would write it.
    Q_PROPERTY(QVariantList syncPreview READ syncPreview NOTIFY syncPreviewChanged)
    Q_PROPERTY(bool syncPreviewPending READ syncPreviewPending NOTIFY syncPreviewChanged)

public:
    class AvgAudioThread;

    ServoOutput(const QString &name, int index, Pinout *pinout, bool isNew, QObject *parent);

    int min() const { return m_min; }
    void setMin(int min);
    int max() const { return m_max; }
    void setMax(int max);
    bool inverted() const { return m_inverted; }
    void setInverted(bool inverted);
    // Index of the travel chosen in the device properties dialog.
    int range() const { return m_range; }
    void setRange(int range);
    int neutral() const { return m_neutral; }
    void setNeutral(int neutral);

    int speedLimit() const { return m_speedLimit; }
    void setSpeedLimit(int limit);
    int accelLimit() const { return m_accelLimit; }
    void setAccelLimit(int limit);

    const QVector<ServoKeys::Key> &keyFrames() const { return m_keys; }
    QString keysText() const { return ServoKeys::format(m_keys); }
    void setKeysText(const QString &text);
    QVariantList keyList() const;

    // Key gestures; each is one undo step. Times snap to the slice grid, angles to the band.
    // The index of the key at slice, or -1.
    Q_INVOKABLE int keyAt(int slice) const;
    // A key at slice with the slice's value; the index of the key.
    Q_INVOKABLE int addKey(int slice);
    // The key's index after the move, or -1.
    Q_INVOKABLE int moveKey(int key, int timeMs, int angle);
    Q_INVOKABLE bool removeKeys(const QList<int> &keys);
    Q_INVOKABLE bool setKeyEasing(int key, int easing);
    // Slices where the move to the next slice breaks a limit.
    Q_INVOKABLE QList<int> limitBreaks() const;
    // The selected slices, or the keyed ones when none is selected, rewritten within the limits.
    Q_INVOKABLE bool limitSpeed();

    void writeXml(QXmlStreamWriter &writer, bool closeElement) override;
    void readXml(QXmlStreamReader &reader, bool toOutputEnd) override;

    Q_INVOKABLE void syncToAudio(bool leftChannel,
                                 int sampleType,
                                 double ampLevel,
                                 double ampGain,
                                 double ampAtt,
                                 int attackMs = 0,
                                 int releaseMs = 0);
    // The same sync computed for syncPreview, on a worker; an earlier request still running is
    // dropped when it ends.
    Q_INVOKABLE void previewSyncToAudio(bool leftChannel,
                                        int sampleType,
                                        double ampLevel,
                                        double ampGain,
                                        double ampAtt,
                                        int attackMs,
                                        int releaseMs);
    // Writes the preview's positions as one step; false without a preview.
    Q_INVOKABLE bool applySyncPreview();
    Q_INVOKABLE void clearSyncPreview();
    bool syncPreviewPending() const { return m_previewPending; }
    QVariantList syncPreview() const;
    // For the worker of the preview numbered generation.
    void takeSyncPreview(int generation, const QList<QPair<int, int>> &positions);
    void applyProperty(PropertyId id, const QVariant &value) override;

    Q_INVOKABLE void setSelectedValue(int value);
    Q_INVOKABLE void addSelectedOffset(int offset);

    struct Travel
    {
        int min;
        int max;
    };
    // The positions the controller maps to its shortest and longest pulse, from range.
    Travel travel() const;
    VxOutputPluginInterface::Output *toPluginOutput() const override;
    // Also shows the position at timeMs on the connector's marker.
    void playAt(int timeMs) override;
    void stop() override;

signals:
    void minChanged(int min);
    void maxChanged(int max);
    void invertedChanged(bool inverted);
    void servoRangeChanged(int range);
    void neutralChanged(int neutral);
    void speedLimitChanged(int limit);
    void accelLimitChanged(int limit);
    void keysChanged();
    void syncPreviewChanged();

public slots:
    void onValuesChanged();

    // Writes the keyed slices from the curve, as a request: after a longer timeline brought
    // back slices of the keyed part.
    void followKeys() { bakeKeys(); }

protected:
    void handEdited(int first, int last) override;

private:
    void clampAll();
    void applyKeys(const QVector<ServoKeys::Key> &keys, const QString &text);
    void bakeKeys();

    int m_min = -180;
    int m_max = 180;
    bool m_inverted = false;
    int m_range = 0;
    int m_neutral = 0;
    int m_speedLimit = 0;
    int m_accelLimit = 0;
    QVector<ServoKeys::Key> m_keys;
    bool m_baking = false;
    QList<QPair<int, int>> m_syncPreview;
    int m_previewGeneration = 0;
    bool m_previewPending = false;
};
