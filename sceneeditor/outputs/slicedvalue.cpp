/*
 * Presents one slice as an object. With an owner it stores nothing itself and passes reads and
 * writes to the row, which signals back through it; without one it keeps its own value and
 * selection. The row clears m_owner before it drops a view.
 */
#include "slicedvalue.h"

#include "project/project.h"
#include "slicedoutput.h"

SlicedValue::SlicedValue(QObject *parent)
    : QObject(parent)
{}

SlicedValue::SlicedValue(SlicedOutput *owner, int index)
    : QObject(owner)
    , m_owner(owner)
    , m_index(index)
{}

SlicedValue::~SlicedValue()
{
    // Reached with an owner only when the view is deleted on its own.
    if (m_owner)
        m_owner->forgetView(m_index);
}

int SlicedValue::value() const
{
    return m_owner ? m_owner->getValue(m_index) : m_value;
}

void SlicedValue::setValue(int value)
{
    // The output signals the change, through this view too.
    if (m_owner) {
        m_owner->setValue(m_index, value);
        return;
    }
    if (value == m_value)
        return;
    Project *project = Project::instance();
    m_value = value;
    project->setSaveDirty(true);
    project->setDeployDirty(true);
    emit valueChanged(value);
}

bool SlicedValue::selected() const
{
    return m_owner ? m_owner->getSelected(m_index) : m_selected;
}

void SlicedValue::setSelected(bool selected)
{
    if (m_owner) {
        m_owner->setSelected(m_index, selected);
        return;
    }
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectedChanged(selected);
}
