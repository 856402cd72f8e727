#include "comment.h"

#include "project.h"

Comment::Comment(QObject *parent)
    : QObject(parent)
{
    connect(this, &Comment::commentChanged, this, &Comment::onCommentChanged);
}

void Comment::setText(const QString &text)
{
    m_text = text;
    emit textChanged(text);
    emit commentChanged();
}

void Comment::setX(int x)
{
    m_x = x;
    emit xChanged(x);
    emit commentChanged();
}

void Comment::setY(int y)
{
    m_y = y;
    emit yChanged(y);
    emit commentChanged();
}

void Comment::onCommentChanged()
{
    // Comments are never deployed: only the saved file is out of date.
    Project::instance()->setSaveDirty(true);
}
