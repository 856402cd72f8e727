#pragma once

#include <QObject>
#include <QString>

// One name shared by a controller connector and every timeline output bound to it.
class NameWrapper : public QObject
{
    Q_OBJECT

public:
    explicit NameWrapper(const QString &name = QString(), QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);

signals:
    void nameChanged(QString name);

private:
    QString m_name;
};
