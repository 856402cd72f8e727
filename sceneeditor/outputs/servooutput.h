#pragma once

#include "slicedoutput.h"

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

    void writeXml(QXmlStreamWriter &writer, bool closeElement) override;
    void readXml(QXmlStreamReader &reader, bool toOutputEnd) override;

    Q_INVOKABLE void syncToAudio(
            bool leftChannel, int sampleType, double ampLevel, double ampGain, double ampAtt);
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

signals:
    void minChanged(int min);
    void maxChanged(int max);
    void invertedChanged(bool inverted);
    void servoRangeChanged(int range);
    void neutralChanged(int neutral);

public slots:
    void onValuesChanged();

private:
    void clampAll();

    int m_min = -180;
    int m_max = 180;
    bool m_inverted = false;
    int m_range = 0;
    int m_neutral = 0;
};
