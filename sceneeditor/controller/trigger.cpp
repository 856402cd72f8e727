/*
 * Builds a trigger either with default values or from a plug-in's record, whose name is taken as
 * Latin-1 with its explicit length.
 */
#include "trigger.h"

#include <vxoutputplugininterface/trigger.h>

Trigger::Trigger(QObject *parent)
    : QObject(parent)
    , m_pinout(new Pinout(this))
{}

Trigger::Trigger(const VxOutputPluginInterface::Trigger &record, QObject *parent)
    : QObject(parent)
    , m_name(QString::fromLatin1(record.name.c_str(), int(record.name.size())))
    , m_type(TriggerType(record.type))
    , m_index(record.index)
    , m_pinout(new Pinout(&record.pinout, this))
{}
