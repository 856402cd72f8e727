#include "slicedvalue.h"

#include "project/project.h"
#include "slicedoutput.h"

SlicedValue::SlicedValue(QObject *parent)
    : QObject(parent)
{}

SlicedValue::SlicedValue(int value, bool selected, QObject *parent)
    : QObject(parent)
    , m_value(value)
    , m_selected(selected)
{}

void SlicedValue::setValue(int value)
{
    if (value == m_value)
        return;
    Project *project = Project::instance();
    m_value = value;
    project->setSaveDirty(true);
    project->setDeployDirty(true);
    emit valueChanged(value);
    notifyOwner();
}

void SlicedValue::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectedChanged(selected);
    notifyOwner();
}

void SlicedValue::notifyOwner()
{
    // The output relays every change of its slices. A direct call rather than two connections
    // per slice: connections would make up three quarters of a long show's memory.
    if (auto *owner = qobject_cast<SlicedOutput *>(parent()))
        emit owner->valuesChanged();
}
