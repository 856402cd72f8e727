#pragma once

#include "undo/undotarget.h"

#include <QList>
#include <QObject>

class QXmlStreamReader;
class QXmlStreamWriter;

// What follows a timeline in the scene. Destinations are positions in the project's timeline
// list, renumbered here whenever a timeline is removed.
class Transition : public QObject, public UndoTarget
{
    Q_OBJECT
    Q_PROPERTY(QList<int> destinationIndices READ destinationIndices WRITE setDestinationIndices
                       NOTIFY destIndicesChanged)
    Q_PROPERTY(int triggerIndex READ triggerIndex WRITE setTriggerIndex NOTIFY triggerIndexChanged)
    Q_PROPERTY(int triggerDelay READ triggerDelay WRITE setTriggerDelay NOTIFY triggerDelayChanged)
    Q_PROPERTY(TransitionType type READ type WRITE setType NOTIFY typeChanged)

public:
    enum TransitionType { RUNTOEND = 0, ONTRIGGER = 1 };
    Q_ENUM(TransitionType)

    Q_INVOKABLE explicit Transition(QObject *parent = nullptr);

    QList<int> destinationIndices() const { return m_destinationIndices; }
    void setDestinationIndices(const QList<int> &indices);
    int triggerIndex() const { return m_triggerIndex; }
    void setTriggerIndex(int index);
    // Milliseconds.
    int triggerDelay() const { return m_triggerDelay; }
    void setTriggerDelay(int delay);
    TransitionType type() const { return m_type; }
    void setType(TransitionType type);

    // The project file's Transition element.
    void writeXml(QXmlStreamWriter &writer);
    void readXml(QXmlStreamReader &reader);
    // For the project file reader: drops the destinations outside 0 to count - 1, without
    // signals; how many went.
    int dropDestinationsFrom(int count);

    // The raw path of every field; the type as its number.
    void applyProperty(PropertyId id, const QVariant &value) override;

signals:
    void destIndicesChanged(QList<int> destinationIndices);
    void triggerIndexChanged(int triggerIndex);
    void triggerDelayChanged(int triggerDelay);
    void typeChanged(Transition::TransitionType type);
    void transitionChanged();

public slots:
    void onTimelineRemoved(int index);
    void onTransitionChanged();

private:
    void readDestinations(const QString &text);

    TransitionType m_type = RUNTOEND;
    QList<int> m_destinationIndices;
    int m_triggerIndex = 0;
    int m_triggerDelay = 0;
};
