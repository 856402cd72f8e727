#pragma once

#include "propertyid.h"

class QVariant;

// An object of the document whose properties the history writes back. applyProperty is the raw
// path: it stores the value and tells the views, and neither records, opens a step nor marks the
// project as changed by itself.
class UndoTarget
{
public:
    virtual void applyProperty(PropertyId id, const QVariant &value) = 0;

protected:
    UndoTarget() = default;
    ~UndoTarget() = default;
};
