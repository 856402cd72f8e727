#pragma once

#include <QObject>

// One 50 ms slice of an output: its value and whether the user has it selected. A slice whose
// parent is a SlicedOutput reports each change to it (valuesChanged) after its own signal.
class SlicedValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)

public:
    Q_INVOKABLE explicit SlicedValue(QObject *parent = nullptr);
    SlicedValue(int value, bool selected, QObject *parent);

    int value() const { return m_value; }
    // A new value marks the project changed; an equal one changes nothing.
    void setValue(int value);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

signals:
    void valueChanged(int value);
    void selectedChanged(bool selected);

private:
    void notifyOwner();

    int m_value = 0;
    bool m_selected = false;
};
