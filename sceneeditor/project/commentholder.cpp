#include "commentholder.h"

#include "comment.h"
#include "project.h"
#include "projectfile.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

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
    auto *comment = new Comment(this);
    x = qMax(x, 0);
    y = qMax(y, 0);
    // A coordinate of 0 keeps the comment's own starting place.
    if (x != 0)
        comment->setX(x);
    if (y != 0)
        comment->setY(y);
    m_comments.append(comment);
    emit commentsChanged(comments());
}

void CommentHolder::removeComment(Comment *comment)
{
    if (!comment || !m_comments.removeOne(comment))
        return;
    emit commentsChanged(comments());
    delete comment;
}

void CommentHolder::appendComment(Comment *comment)
{
    if (!comment || m_comments.contains(comment))
        return;
    comment->setParent(this);
    m_comments.append(comment);
}

void CommentHolder::clearComments()
{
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
                    ProjectFile::reportCut(QStringLiteral("more than %1 comments").arg(limit));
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

void CommentHolder::onCommentsChanged(QList<QObject *>)
{
    Project::instance()->setSaveDirty(true);
}
