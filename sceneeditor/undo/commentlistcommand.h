#pragma once

#include "modelcommand.h"
#include "objectpath.h"

#include <QString>

// A comment added to or removed from the scene or a timeline, with its text and place.
class CommentListCommand : public ModelCommand
{
public:
    // Made while the comment is at index of its holder, just after it was added or just before
    // it goes.
    CommentListCommand(const ObjectPath &holder, bool added, int index);

    void undo() override;
    void redo() override;
    qint64 bytes() const override;

private:
    void insert() const;
    void remove() const;

    ObjectPath m_holder;
    bool m_added = true;
    int m_index = 0;
    QString m_text;
    int m_x = 0;
    int m_y = 0;
};
