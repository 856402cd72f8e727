#pragma once

#include "listcommand.h"
#include "objectpath.h"

#include <QByteArray>

// An output added to or removed from a timeline, kept as its own project file element
// (compressed): its kind, connector, settings and every slice value.
class OutputListCommand : public ListCommand
{
public:
    OutputListCommand(const ObjectPath &timeline, bool added, int index);

    qint64 bytes() const override;
    bool touchesAudio() const override { return m_audio; }

private:
    void insert() const override;
    void remove() const override;

    ObjectPath m_timeline;
    QByteArray m_element;
    QVector<int> m_rowLength;
    bool m_audio = false;
};
