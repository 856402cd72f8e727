#pragma once

#include "output.h"
#include "slicedvalue.h"

#include <QList>

// A digital output, relay or wireless trigger: one value per 50 ms slice of its timeline.
class SlicedOutput : public Output
{
    Q_OBJECT

public:
    class AvgAudioThread;

    static constexpr int sliceLength = 50;

    SlicedOutput(const QString &name,
                 OutputType type,
                 int index,
                 Pinout *pinout,
                 bool isNew,
                 QObject *parent);

    const QList<SlicedValue *> &slices() const { return m_slices; }
    // For the project file reader: a slice at the end, without any signal. Like every slice
    // of the row it reports its changes through valuesChanged() (see SlicedValue).
    SlicedValue *appendSlice(int value, bool selected);

    Q_INVOKABLE bool importFromClipboard();
    Q_INVOKABLE bool deselectAll();
    Q_INVOKABLE bool selectAll();
    Q_INVOKABLE QList<int> getSelectedIndices() const;
    Q_INVOKABLE bool setValue(int index, int value, int numSlices = 1);
    Q_INVOKABLE int getValue(int index) const;
    Q_INVOKABLE int toggleValue(int index, int numSlices = 1);
    Q_INVOKABLE bool setSelected(int index, bool selected, int numSlices = 1);
    Q_INVOKABLE bool getSelected(int index) const;
    Q_INVOKABLE int getFirstSelectedIndex() const;
    Q_INVOKABLE bool toggleSelected(int index, int numSlices = 1);
    Q_INVOKABLE void syncToAudio(int threshold);
    Q_INVOKABLE bool hasAudioSibling() const;

    void writeXml(QXmlStreamWriter &writer, bool closeElement) override;
    void readXml(QXmlStreamReader &reader, bool toOutputEnd) override;
    void playAt(int timeMs) override;
    void stop() override;
    VxOutputPluginInterface::Output *toPluginOutput() const override;

signals:
    void valuesChanged();

public slots:
    void onRangeChanged(int range);

protected:
    // The first audio output of the timeline this output is on, if any.
    Output *audioSibling() const;
    // Entries of the row handed to the controller: one per slice of the timeline.
    int rowLength() const;

private:
    bool inRange(int index) const { return index >= 0 && index < m_slices.size(); }
    // The last slice of a run, cut at the end of the row.
    int runEnd(int index, int numSlices) const;

    QList<SlicedValue *> m_slices;
};
