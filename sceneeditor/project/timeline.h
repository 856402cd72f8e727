#pragma once

#include "commentholder.h"
#include "playback/timelineplayback.h"
#include "showlimits.h"
#include "transition.h"
#include "undo/undotarget.h"

#include <QList>
#include <QString>

class Output;
class QXmlStreamReader;
class QXmlStreamWriter;

// One sequence of the scene: a named strip of time with its transition and comments.
class Timeline : public CommentHolder, public UndoTarget
{
    Q_OBJECT
    Q_PROPERTY(Transition *transition READ transition CONSTANT)
    Q_PROPERTY(QList<QObject *> outputs READ outputs NOTIFY outputsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int rightRange READ rightRange WRITE setRightRange NOTIFY rightRangeChanged)
    Q_PROPERTY(PlaybackTimer *playback READ playback NOTIFY playbackChanged)

public:
    Q_INVOKABLE explicit Timeline(QObject *parent = nullptr);
    ~Timeline() override;

    Transition *transition() { return &m_transition; }
    const Transition *transition() const { return &m_transition; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    // Milliseconds. A length the project cannot hold is held at the longest it can, and the
    // user told why.
    int rightRange() const { return m_rightRange; }
    void setRightRange(int rightRange);
    QList<QObject *> outputs() const;
    const QList<Output *> &outputList() const { return m_outputs; }
    TimelinePlayback *playback() { return &m_playback; }
    const TimelinePlayback *playback() const { return &m_playback; }

    // Adds a copy of the selected controller's output at that position.
    Q_INVOKABLE void addOutput(int controllerOutputIndex);
    Q_INVOKABLE void removeOutput(Output *output);

    // Takes over an output: it follows the length from now on and takes it at once. Emits none
    // of the timeline's signals (the project file reader adds its outputs this way).
    void appendOutput(Output *output);
    // For the undo history: an output restored at that position, with the signals of an add.
    void insertOutput(int index, Output *output);
    // For the undo history: the output deleted, with the signals of a removal.
    void eraseOutput(Output *output);

    // The raw path of the name and the length (the outputs follow the length).
    void applyProperty(PropertyId id, const QVariant &value) override;

    // The project file's Timeline element, with the reader on its start tag.
    void writeXml(QXmlStreamWriter &writer);
    void readXml(QXmlStreamReader &reader);

    // Playback over every output, in list order.
    void playAt(int timeMs);
    void pause();
    void stop();

signals:
    void outputsChanged(QList<QObject *> outputs);
    void nameChanged(QString name);
    void rightRangeChanged(int rightRange);
    void playbackChanged(PlaybackTimer *playback);
    void timelineChanged();

public slots:
    void onTimelineChanged();

private:
    void applyRightRange(int rightRange);
    // Parents the output and has it follow the length; false when it is null or already here.
    bool adoptOutput(int index, Output *output);

    Transition m_transition;
    QList<Output *> m_outputs;
    QString m_name;
    int m_rightRange = ShowLimits::DefaultLengthMs;
    // Last, so that it goes before the transition and comments when the timeline is destroyed.
    TimelinePlayback m_playback{this};
};
