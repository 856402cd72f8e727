#pragma once

#include <QtGlobal>

// One change of the document inside a step. redo() brings the document from the state before
// the change to the state after it, undo() back, both through the objects' raw paths; they find
// their objects by path, so they hold no pointer into the model.
class ModelCommand
{
public:
    ModelCommand() = default;
    virtual ~ModelCommand() = default;
    ModelCommand(const ModelCommand &) = delete;
    ModelCommand &operator=(const ModelCommand &) = delete;

    virtual void undo() = 0;
    virtual void redo() = 0;
    // What the change keeps on the heap, roughly: the history is capped by it.
    virtual qint64 bytes() const = 0;
    // Whether the controller's audio must be sent again after undoing or redoing it.
    virtual bool touchesAudio() const { return false; }
};
