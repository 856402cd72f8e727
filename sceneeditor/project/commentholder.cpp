/*
 * Keeps the ordered list of comments of one owner, edits it for the user and the undo history, and
 * reads and writes it as XML. The two user edits open an undo step and record themselves by list
 * index, while insertComment, eraseComment and readXml record nothing here. Wherever
 * commentsChanged is emitted, the holder's own slot also marks the project edited; appendComment
 * and clearComments stay silent and so do not touch that mark.
 */
#include "commentholder.h"

#include "comment.h"
#include "limitcheck.h"
#include "project.h"
#include "projectfile.h"
#include "timeline.h"
#include "undo/undorecorder.h"
#include "undo/undoscope.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

CommentHolder::CommentHolder(QObject *parent)
    : QObject(parent)
{
    connect(this, &CommentHolder::commentsChanged, this, &CommentHolder::onCommentsChanged);
}

QList<QObject *> CommentHolder::comments() const
{
    QList<QObject *> list;
    list.reserve(m_comments.size());
    for (Comment *comment : m_comments)
        list.append(comment);
    return list;
}

void CommentHolder::addComment(int x, int y)
{
    // Asked before the undo scope opens, so a refused comment leaves no step behind.
    const QString refusal = LimitCheck::addingComment(*this);
    if (!refusal.isEmpty()) {
        Project::instance()->refuseEdit(refusal);
        return;
    }
    const UndoScope step(tr("Add Comment"));
    auto *comment = new Comment(this);
    comment->markFresh();
    // Negative places become 0, which then counts as not given: addComment(-5, 80) sets only y,
    // and x stays at 30.
    x = qMax(x, 0);
    y = qMax(y, 0);
    // A coordinate of 0 keeps the comment's own starting place.
    if (x != 0)
        comment->applyProperty(PropertyId::CommentX, x);
    if (y != 0)
        comment->applyProperty(PropertyId::CommentY, y);
    m_comments.append(comment);
    step.recorder()->recordCommentAdded(this, m_comments.size() - 1);
    emit commentsChanged(comments());
}

void CommentHolder::removeComment(Comment *comment)
{
    const int at = comment ? m_comments.indexOf(comment) : -1;
    if (at < 0)
        return;
    const UndoScope step(tr("Remove Comment"));
    // Recorded while the comment is still alive and at this index, because eraseComment deletes
    // it.
    step.recorder()->recordCommentRemoving(this, at);
    eraseComment(comment);
}

void CommentHolder::eraseComment(Comment *comment)
{
    const int at = comment ? m_comments.indexOf(comment) : -1;
    if (at < 0)
        return;
    m_comments.removeAt(at);
    // Listeners hear of the new list while the removed comment still exists, so they can let go of
    // it before the delete.
    emit commentsChanged(comments());
    delete comment;
}

void CommentHolder::insertComment(int index, Comment *comment)
{
    if (adoptComment(index, comment))
        emit commentsChanged(comments());
}

void CommentHolder::appendComment(Comment *comment)
{
    adoptComment(int(m_comments.size()), comment);
}

bool CommentHolder::adoptComment(int index, Comment *comment)
{
    if (!comment || m_comments.contains(comment))
        return false;
    comment->setParent(this);
    // An index outside the list lands at the nearer end: among 3 comments, 7 becomes 3 and -1
    // becomes 0.
    m_comments.insert(std::clamp(index, 0, int(m_comments.size())), comment);
    return true;
}

void CommentHolder::clearComments()
{
    // The list is emptied first, so nothing that runs during the deletes can find a dead comment
    // in it.
    const QList<Comment *> old = m_comments;
    m_comments.clear();
    qDeleteAll(old);
}

void CommentHolder::writeXml(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("Comments"));
    for (Comment *comment : qAsConst(m_comments))
        comment->writeXml(writer);
    writer.writeEndElement();
}

void CommentHolder::readXml(QXmlStreamReader &reader)
{
    // The view may still show the old comments: they go once it has seen the new list.
    const QList<Comment *> replaced = m_comments;
    // Starting from an empty list, the limit counts only this element's comments, and a second
    // Comments element replaces the first instead of adding to it.
    m_comments.clear();
    const int limit = ProjectFile::limits().commentsPerHolder;
    bool cut = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("Comments"))
            break;
        if (reader.isStartElement() && reader.name() == QLatin1String("Comment")) {
            if (m_comments.size() >= limit) {
                if (!cut)
                    ProjectFile::reportCut(
                            QStringLiteral("more than %1 comments %2").arg(limit).arg(where()));
                // One report covers the whole element, however many comments are skipped.
                cut = true;
                reader.skipCurrentElement();
                continue;
            }
            auto *comment = new Comment(this);
            comment->readXml(reader);
            m_comments.append(comment);
        }
    }
    emit commentsChanged(comments());
    for (Comment *comment : replaced)
        comment->deleteLater();
}

QString CommentHolder::where() const
{
    if (const auto *timeline = qobject_cast<const Timeline *>(this))
        return QStringLiteral("on timeline \"%1\"").arg(timeline->name());
    return QStringLiteral("on the scene");
}

void CommentHolder::onCommentsChanged(QList<QObject *>)
{
    Project::instance()->markEdited(false);
}
