/*
 * Holds one property's value before and after a change and writes either back to the object its
 * path leads to. undo() and redo() differ only in the value they hand to write(), which looks the
 * object up anew each time.
 */
#include "propertycommand.h"

#include "undotarget.h"

#include <QDebug>
#include <QObject>

namespace {

// Estimates what a value holds outside the QVariant: a text of 10 characters counts 20 bytes, and
// types not listed count 0.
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
                                 PropertyId property,
                                 const QVariant &before,
                                 const QVariant &after)
    : m_target(target)
    , m_property(property)
    , m_before(before)
    , m_after(after)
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
    // A path that leads nowhere gives null, and the cast keeps it null, so it ends in the message
    // below.
    auto *target = dynamic_cast<UndoTarget *>(m_target.resolve());
    if (target)
        target->applyProperty(m_property, value);
    else
        qDebug() << "Undo: the object of property" << int(m_property) << "is missing";
}

qint64 PropertyCommand::bytes() const
{
    return qint64(sizeof(*this)) + variantBytes(m_before) + variantBytes(m_after);
}
