#pragma once

#include "modelcommand.h"
#include "objectpath.h"

#include <QByteArray>

// An output added to or removed from a timeline, kept as its own project file element
// (compressed): its kind, connector, settings and every slice value.
class OutputListCommand : public ModelCommand
{
public:
    // Made while the output is at index of the timeline, just after it was added or just
    // before it goes.
    OutputListCommand(const ObjectPath &timeline, bool added, int index);

    void undo() override;
    void redo() override;
    qint64 bytes() const override;
    bool touchesAudio() const override { return m_audio; }

private:
    void insert() const;
    void remove() const;

    ObjectPath m_timeline;
    bool m_added = true;
    int m_index = 0;
    QByteArray m_element;
    bool m_audio = false;
};
