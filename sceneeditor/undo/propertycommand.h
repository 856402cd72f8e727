#pragma once

#include "modelcommand.h"
#include "objectpath.h"
#include "propertyid.h"

#include <QVariant>

// A new value of one property: a name, a setting, a transition field, a comment's text or place,
// an audio file, range or volume. Written back through the object's raw path.
class PropertyCommand : public ModelCommand
{
public:
    PropertyCommand(const ObjectPath &target,
                    PropertyId property,
                    const QVariant &before,
                    const QVariant &after);

    const ObjectPath &target() const { return m_target; }
    PropertyId property() const { return m_property; }
    const QVariant &before() const { return m_before; }
    const QVariant &after() const { return m_after; }
    // A later value of the same property: this change now leads to it.
    void setAfter(const QVariant &after) { m_after = after; }
    bool changes() const { return m_before != m_after; }

    void undo() override;
    void redo() override;
    qint64 bytes() const override;
    bool touchesAudio() const override { return ::touchesAudio(m_property); }

private:
    void write(const QVariant &value) const;

    ObjectPath m_target;
    PropertyId m_property;
    QVariant m_before;
    QVariant m_after;
};
