/*
 * Stores a name and announces each write, even an unchanged one.
 */
#include "namewrapper.h"

NameWrapper::NameWrapper(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{}

void NameWrapper::setName(const QString &name)
{
    m_name = name;
    emit nameChanged(name);
}
