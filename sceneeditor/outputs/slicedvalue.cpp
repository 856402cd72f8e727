#include "slicedvalue.h"

#include "project/project.h"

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
    m_value = value;
    Project *project = Project::instance();
    project->setSaveDirty(true);
    project->setDeployDirty(true);
    emit valueChanged(value);
}

void SlicedValue::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectedChanged(selected);
}
