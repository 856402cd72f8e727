#include "propertycommand.h"

#include <QDebug>
#include <QObject>

namespace {

qint64 variantBytes(const QVariant &value)
{
    if (value.userType() == QMetaType::QString)
        return value.toString().size() * qint64(sizeof(QChar));
    if (value.userType() == qMetaTypeId<QList<int>>())
        return value.value<QList<int>>().size() * qint64(sizeof(void *));
    return 0;
}

} // namespace

PropertyCommand::PropertyCommand(const ObjectPath &target,
                                 const QByteArray &property,
                                 const QVariant &before,
                                 const QVariant &after,
                                 bool audio)
    : m_target(target)
    , m_property(property)
    , m_before(before)
    , m_after(after)
    , m_audio(audio)
{}

void PropertyCommand::undo()
{
    write(m_before);
}

void PropertyCommand::redo()
{
    write(m_after);
}

void PropertyCommand::write(const QVariant &value) const
{
    QObject *object = m_target.resolve();
    if (!object || !object->setProperty(m_property.constData(), value))
        qDebug() << "Undo: the property" << m_property << "could not be written back";
}

qint64 PropertyCommand::bytes() const
{
    return qint64(sizeof(*this)) + m_property.size() + variantBytes(m_before)
           + variantBytes(m_after);
}
