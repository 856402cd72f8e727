#pragma once

#include "undo/undotarget.h"

#include <QObject>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// A note placed on a timeline or on the scene view; saved with the project, never deployed.
class Comment : public QObject, public UndoTarget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int x READ x WRITE setX NOTIFY xChanged)
    Q_PROPERTY(int y READ y WRITE setY NOTIFY yChanged)
    Q_PROPERTY(QObject *parent READ parent WRITE setParent)

public:
    Q_INVOKABLE explicit Comment(QObject *parent = nullptr);

    QString text() const { return m_text; }
    // Text beyond the longest a comment holds is left out, and the user told.
    void setText(const QString &text);
    int x() const { return m_x; }
    void setX(int x);
    int y() const { return m_y; }
    void setY(int y);

    // True once, for a comment the user has just added: its bubble then takes the keyboard to be
    // written in. A comment brought back by undo or read from a file is not asked for words.
    Q_INVOKABLE bool takeFresh()
    {
        const bool fresh = m_fresh;
        m_fresh = false;
        return fresh;
    }
    void markFresh() { m_fresh = true; }

    // The project file's Comment element.
    void writeXml(QXmlStreamWriter &writer);
    void readXml(QXmlStreamReader &reader);

    // The raw path of the text and the place.
    void applyProperty(PropertyId id, const QVariant &value) override;

signals:
    void textChanged(QString text);
    void xChanged(int x);
    void yChanged(int y);
    void commentChanged();

public slots:
    void onCommentChanged();

private:
    void applyText(const QString &text);

    int m_x = 30;
    int m_y = 30;
    QString m_text = QStringLiteral("Enter comment");
    bool m_fresh = false;
};
