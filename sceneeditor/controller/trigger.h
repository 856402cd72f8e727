/*
 * Offers a trigger's name, type, index and pinout to Qt's property system for reading only; the
 * values are settled when the object is constructed.
 */
#pragma once

#include "pinout.h"

#include <QObject>
#include <QString>

namespace VxOutputPluginInterface {
struct Trigger;
}

// A trigger input of a controller, which an on-trigger transition waits for.
class Trigger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(TriggerType Type READ type CONSTANT)
    Q_PROPERTY(int Index READ index CONSTANT)
    Q_PROPERTY(QObject *pinout READ pinout NOTIFY pinoutChanged)

public:
    // The type in a plug-in's record is cast straight to this enum, so the numbers must match
    // those of the plug-in contract.
    enum TriggerType { digitalInput = 0, motion = 1, wireless = 2 };
    Q_ENUM(TriggerType)

    Q_INVOKABLE explicit Trigger(QObject *parent = nullptr);
    // Copies the record: the plug-in keeps ownership of it.
    explicit Trigger(const VxOutputPluginInterface::Trigger &record, QObject *parent = nullptr);

    QString name() const { return m_name; }
    TriggerType type() const { return m_type; }
    int index() const { return m_index; }
    QObject *pinout() const { return m_pinout; }

signals:
    void nameChanged(const QString &name);
    void pinoutChanged(QObject *pinout);

private:
    QString m_name;
    TriggerType m_type = digitalInput;
    int m_index = 0;
    // Both constructors replace this null with a new object.
    Pinout *m_pinout = nullptr;
};
