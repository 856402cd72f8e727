/*
 * Holds a connector's fixed place and its changing lit state and value, signalling updates to the
 * view; a missing record leaves the default place.
 */
#include "pinout.h"

#include <vxoutputplugininterface/pinout.h>

Pinout::Pinout(QObject *parent)
    : QObject(parent)
{}

Pinout::Pinout(const VxOutputPluginInterface::Pinout *record, QObject *parent)
    : QObject(parent)
{
    if (record) {
        m_side = Side(record->side);
        m_offset = record->offset;
    }
}

void Pinout::setIsActive(bool isActive)
{
    m_isActive = isActive;
    emit isActiveChanged(isActive);
}

void Pinout::setValue(int value)
{
    // The first value is signalled even if it equals the stored one, because hasValue changes.
    if (m_hasValue && value == m_value)
        return;
    m_value = value;
    m_hasValue = true;
    emit valueChanged();
}

void Pinout::clearValue()
{
    if (!m_hasValue)
        return;
    m_hasValue = false;
    emit valueChanged();
}

void Pinout::onIsActiveChanged(bool isActive)
{
    setIsActive(isActive);
}
