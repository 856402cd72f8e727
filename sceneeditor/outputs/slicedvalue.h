#pragma once

#include <QObject>

class SlicedOutput;

// One 50 ms slice: its value and whether the user has it selected. Made on its own (from QML) it
// holds both itself. Made by SlicedOutput::slice() it is a view of one slice of that output's
// row: it reads and writes the row, and signals every change of its slice, whoever made it.
class SlicedValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)

public:
    Q_INVOKABLE explicit SlicedValue(QObject *parent = nullptr);
    ~SlicedValue() override;

    int value() const;
    // A new value marks the project changed; an equal one changes nothing.
    void setValue(int value);
    bool selected() const;
    void setSelected(bool selected);
    // The slice viewed, or -1 for a slice of its own.
    int index() const { return m_owner ? m_index : -1; }

signals:
    void valueChanged(int value);
    void selectedChanged(bool selected);

private:
    friend class SlicedOutput;
    SlicedValue(SlicedOutput *owner, int index);

    // Set while the view's slice exists; the output clears it before it goes.
    SlicedOutput *m_owner = nullptr;
    int m_index = -1;
    int m_value = 0;
    bool m_selected = false;
};
