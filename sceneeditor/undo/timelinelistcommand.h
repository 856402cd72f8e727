#pragma once

#include "modelcommand.h"

#include <QByteArray>
#include <QList>
#include <QVector>

class Timeline;

// A timeline added to or removed from the project, kept as its own project file element
// (compressed), with the transitions of the other timelines as they are while it is there: a
// removal renumbers them and drops those that led into it.
class TimelineListCommand : public ModelCommand
{
public:
    // Made while the timeline is at index, just after it was added or just before it goes.
    TimelineListCommand(bool added, int index);

    void undo() override;
    void redo() override;
    qint64 bytes() const override;
    bool touchesAudio() const override { return m_audio; }

private:
    void insert() const;
    void remove() const;

    bool m_added = true;
    int m_index = 0;
    QByteArray m_element;
    QVector<QList<int>> m_destinations;
    bool m_audio = false;
};
