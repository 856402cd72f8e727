#pragma once

#include <QtGlobal>

class QObject;

// Where an object of the document sits, by positions from the project down. The history names
// objects this way: a timeline or output removed and restored is a new object at the same place.
class ObjectPath
{
public:
    enum Kind { None, Project, Timeline, Transition, Output, Comment };

    ObjectPath() = default;
    ObjectPath(Kind kind, int timeline, int index);

    // None for an object that is not part of the project's document (a controller's output, a
    // timeline not yet added or already dropped).
    static ObjectPath of(const QObject *object);

    Kind kind() const { return m_kind; }
    bool isValid() const { return m_kind != None; }
    // The timeline's position; -1 for the project and its comments.
    int timeline() const { return m_timeline; }
    // The output's or comment's position in its holder.
    int index() const { return m_index; }
    QObject *resolve() const;

    bool operator==(const ObjectPath &other) const
    {
        return m_kind == other.m_kind && m_timeline == other.m_timeline && m_index == other.m_index;
    }
    bool operator!=(const ObjectPath &other) const { return !(*this == other); }

private:
    Kind m_kind = None;
    qint16 m_timeline = -1;
    int m_index = -1;
};
