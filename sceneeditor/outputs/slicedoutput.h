#pragma once

#include "output.h"
#include "project/showlimits.h"
#include "slicedvalue.h"
#include "slicerow.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>

// A digital output, relay or wireless trigger: one value per 50 ms slice of its timeline.
class UndoScope;

class SlicedOutput : public Output
{
    Q_OBJECT

public:
    class AvgAudioThread;

    static constexpr int sliceLength = ShowLimits::SliceMs;

    SlicedOutput(const QString &name,
                 OutputType type,
                 int index,
                 Pinout *pinout,
                 bool isNew,
                 QObject *parent);
    ~SlicedOutput() override;

    const SliceRow &row() const { return m_row; }
    int sliceCount() const { return m_row.size(); }
    // For the project file reader: a slice at the end, without any signal.
    void appendSlice(int value, bool selected);
    // A view of one slice, made when first asked for and kept until the slice goes; none for an
    // index outside the row.
    SlicedValue *slice(int index);
    // Many slices at once, for the sync workers and whoever builds a row: values[j] goes to slice
    // first + j, within the row. The project is marked and valuesChanged() emitted once, when
    // anything changed; true then.
    bool writeValues(int first, const QVector<int> &values);
    // The same for (index, value) pairs.
    bool writeValues(const QList<QPair<int, int>> &indexed);
    // The raw path of the row, for the undo history: the row made size slices long (new slices
    // 0), then values[j] stored at slice first + j. The project is marked and valuesChanged()
    // emitted once, when anything changed.
    void restoreRow(int size, int first, const QVector<qint16> &values);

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
    // Follows the timeline's length (raw: whoever changes the length records the row).
    void onRangeChanged(int range);

protected:
    // The first audio output of the timeline this output is on, if any.
    Output *audioSibling() const;
    // Entries of the row handed to the controller: one per slice of the timeline.
    int rowLength() const;
    // A request tells the history of the row before it writes slices.
    void recordRow(const UndoScope &step);
    // One slice stored, with its view's signal; true when it changed. The request that wrote
    // any calls valuesWritten() once at its end.
    bool writeSlice(int index, qint64 value) { return storeValue(index, value); }
    // The project marked and valuesChanged() emitted, once per request.
    void valuesWritten();
    // Slices first to last were written by an edit of the user's (a press, a curve command, a
    // sync), not by the output itself.
    virtual void handEdited(int first, int last);

private:
    friend class SlicedValue;

    bool inRange(int index) const { return m_row.contains(index); }
    // The last slice of a run, cut at the end of the row.
    int runEnd(int index, int numSlices) const;
    // Store without signals of the output; the slice's view, if any, says what changed.
    bool storeValue(int index, qint64 value);
    bool storeSelected(int index, bool selected);
    // Views of slices at or past count go with their slices.
    void dropViewsFrom(int count);
    void forgetView(int index) { m_views.remove(index); }

    SliceRow m_row;
    // Views handed out by slice(); empty in the ordinary course, and then never looked at.
    QHash<int, SlicedValue *> m_views;
};
