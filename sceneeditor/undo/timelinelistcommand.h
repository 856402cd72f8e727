#pragma once

#include "listcommand.h"

#include <QByteArray>
#include <QList>
#include <QVector>

class Timeline;

// A timeline added to or removed from the project, kept as its own project file element
// (compressed), with the transitions of the other timelines as they are while it is there: a
// removal renumbers them and drops those that led into it.
class TimelineListCommand : public ListCommand
{
public:
    TimelineListCommand(bool added, int index);

    qint64 bytes() const override;
    bool touchesAudio() const override { return m_audio; }

private:
    void insert() const override;
    void remove() const override;

    QByteArray m_element;
    QVector<QList<int>> m_destinations;
    QVector<int> m_rowLengths;
    bool m_audio = false;
};
