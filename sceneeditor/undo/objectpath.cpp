/*
 * Names an object of the project's document by kind and list positions, and finds the object at
 * that place again. of() searches the live lists, so it gives a path only for what is in them at
 * the time of the call; resolve() walks the same lists by position. A path holds no pointer, so
 * after a list has changed it may lead to another object or to none: it has to be resolved with
 * the lists as they were when it was made.
 */
#include "objectpath.h"

#include "outputs/output.h"
#include "project/comment.h"
#include "project/project.h"
#include "project/timeline.h"

namespace {

// The const_cast serves the search alone: the pointer is compared, never written through. Not
// found gives -1.
int timelineIndex(const QObject *object)
{
    return Project::instance()->timelineList().indexOf(
            qobject_cast<::Timeline *>(const_cast<QObject *>(object)));
}

} // namespace

// The timeline's position is kept in 16 bits, so it must not pass 32767.
ObjectPath::ObjectPath(Kind kind, int timeline, int index)
    : m_kind(kind)
    , m_timeline(qint16(timeline))
    , m_index(index)
{}

ObjectPath ObjectPath::of(const QObject *object)
{
    if (!object)
        return {};
    const ::Project *project = Project::instance();
    if (object == project)
        return {Project, -1, -1};
    if (qobject_cast<const ::Timeline *>(object)) {
        const int at = timelineIndex(object);
        return at < 0 ? ObjectPath() : ObjectPath(Timeline, at, -1);
    }
    if (qobject_cast<const ::Transition *>(object)) {
        // A transition has no position of its own: its timeline is found by asking each one for
        // its transition.
        const QList<::Timeline *> &timelines = project->timelineList();
        for (int t = 0; t < timelines.size(); ++t) {
            if (timelines.at(t)->transition() == object)
                return {Transition, t, -1};
        }
        return {};
    }
    if (const auto *output = qobject_cast<const ::Output *>(object)) {
        const int t = timelineIndex(output->parent());
        if (t < 0)
            return {};
        const int at = project->timelineList().at(t)->outputList().indexOf(
                const_cast<::Output *>(output));
        return at < 0 ? ObjectPath() : ObjectPath(Output, t, at);
    }
    if (const auto *comment = qobject_cast<const ::Comment *>(object)) {
        const auto *holder = qobject_cast<const CommentHolder *>(comment->parent());
        if (!holder)
            return {};
        const int t = holder == project ? -1 : timelineIndex(holder);
        // A failed search also gives -1, which in a path would mean the project, so it has to be
        // turned away here.
        if (holder != project && t < 0)
            return {};
        // The third comment of the second timeline becomes (Comment, 1, 2), the project's first
        // comment (Comment, -1, 0).
        const int at = holder->commentList().indexOf(const_cast<::Comment *>(comment));
        return at < 0 ? ObjectPath() : ObjectPath(Comment, t, at);
    }
    return {};
}

QObject *ObjectPath::resolve() const
{
    ::Project *project = Project::instance();
    if (m_kind == Project)
        return project;
    if (m_kind == None)
        return nullptr;
    ::Timeline *timeline = project->timelineList().value(m_timeline, nullptr);
    // Comments come before the null check below, since those of the project have no timeline.
    if (m_kind == Comment) {
        const CommentHolder *holder = m_timeline < 0 ? static_cast<CommentHolder *>(project)
                                                     : timeline;
        return holder ? holder->commentList().value(m_index, nullptr) : nullptr;
    }
    if (!timeline)
        return nullptr;
    switch (m_kind) {
    case Timeline:
        return timeline;
    case Transition:
        return timeline->transition();
    case Output:
        return timeline->outputList().value(m_index, nullptr);
    default:
        return nullptr;
    }
}
