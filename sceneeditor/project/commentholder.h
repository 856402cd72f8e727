#pragma once

#include <QList>
#include <QObject>

class Comment;
class QXmlStreamReader;
class QXmlStreamWriter;

// Base of everything that owns comments: the project (scene view) and each timeline.
class CommentHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> comments READ comments NOTIFY commentsChanged)

public:
    explicit CommentHolder(QObject *parent = nullptr);

    QList<QObject *> comments() const;
    const QList<Comment *> &commentList() const { return m_comments; }

    Q_INVOKABLE void addComment(int x = 0, int y = 0);
    Q_INVOKABLE void removeComment(Comment *comment);

    // For the undo history: a comment restored at that position, with the signals of an add.
    void insertComment(int index, Comment *comment);
    // For the undo history: the comment deleted, with the signals of a removal.
    void eraseComment(Comment *comment);
    // For the project file reader: take over a comment read from the file, without signals.
    void appendComment(Comment *comment);
    // For the project file reader: destroy every comment, without signals.
    void clearComments();

    // The project file's Comments element.
    void writeXml(QXmlStreamWriter &writer);
    void readXml(QXmlStreamReader &reader);

signals:
    void commentsChanged(QList<QObject *> sceneComments);

public slots:
    void onCommentsChanged(QList<QObject *> sceneComments);

private:
    // Where the comments are, for the user: the scene or the timeline's name.
    QString where() const;
    // Parents the comment; false when it is null or already here.
    bool adoptComment(int index, Comment *comment);

    QList<Comment *> m_comments;
};
