#pragma once

#include "listcommand.h"
#include "objectpath.h"

#include <QString>

// A comment added to or removed from the scene or a timeline, with its text and place.
class CommentListCommand : public ListCommand
{
public:
    CommentListCommand(const ObjectPath &holder, bool added, int index);

    qint64 bytes() const override;

private:
    void insert() const override;
    void remove() const override;

    ObjectPath m_holder;
    QString m_text;
    int m_x = 0;
    int m_y = 0;
};
