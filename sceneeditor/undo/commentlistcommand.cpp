/*
 * Undoes and redoes the adding or removing of one comment. It keeps the comment's text and place
 * and builds a new Comment from them when one has to return, finding the holder by path each time.
 */
#include "commentlistcommand.h"

#include "project/comment.h"
#include "project/commentholder.h"

#include <QDebug>
#include <QVariant>

CommentListCommand::CommentListCommand(const ObjectPath &holder, bool added, int index)
    : ListCommand(added, index)
    , m_holder(holder)
{
    // Nothing is checked here: the path must lead to a holder and the comment must be at index.
    const auto *owner = static_cast<CommentHolder *>(holder.resolve());
    const Comment *comment = owner->commentList().at(index);
    m_text = comment->text();
    m_x = comment->x();
    m_y = comment->y();
}

void CommentListCommand::insert() const
{
    auto *holder = qobject_cast<CommentHolder *>(m_holder.resolve());
    // An index equal to the size is allowed and puts the comment at the end.
    if (!holder || index() > holder->commentList().size()) {
        qDebug() << "Undo: no place for comment" << index() + 1;
        return;
    }
    auto *comment = new Comment(holder);
    comment->applyProperty(PropertyId::CommentText, m_text);
    comment->applyProperty(PropertyId::CommentX, m_x);
    comment->applyProperty(PropertyId::CommentY, m_y);
    holder->insertComment(index(), comment);
}

void CommentListCommand::remove() const
{
    auto *holder = qobject_cast<CommentHolder *>(m_holder.resolve());
    // value() gives null for an index outside the list.
    Comment *comment = holder ? holder->commentList().value(index(), nullptr) : nullptr;
    if (!comment) {
        qDebug() << "Undo: comment" << index() + 1 << "is missing";
        return;
    }
    holder->eraseComment(comment);
}

qint64 CommentListCommand::bytes() const
{
    return qint64(sizeof(*this)) + m_text.capacity() * qint64(sizeof(QChar));
}
