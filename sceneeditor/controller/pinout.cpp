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

void Pinout::onIsActiveChanged(bool isActive)
{
    setIsActive(isActive);
}
