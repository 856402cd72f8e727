#pragma once

#include "undorecorder.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <QVariant>
#include <QVector>

#include <memory>

class ModelCommand;
class SliceRunCommand;
class StepCommand;
class UndoStep;

// The rule of the edit layer. A public setter or invokable of the document is a request: it
// opens a step (UndoScope), records (object path, PropertyId, before, after) here and then
// applies the value through the object's raw path. The raw path (UndoTarget::applyProperty,
// restoreRow, insert/erase of list entries) stores and signals, and never records or opens a
// step; commands apply only through it, so nothing is recorded while a step is undone. A request
// made outside any open step is a step of its own at once; rollback() undoes the open step.
// A new undoable property: add its id to PropertyId, apply it in the class's applyProperty, and
// write its setter as scope + recordProperty(this, id, old, new) + applyProperty(id, new); the
// project file's reader calls applyProperty. Edits mark the project through Project::markEdited.
//
// Capped by count and by the memory its steps hold: beyond either the oldest steps are dropped
// (QUndoStack can only be limited while empty, so the stack is built anew around the steps that
// stay). When the saved step is dropped the saved state cannot be reached again.
class UndoHistory : public QObject, public UndoRecorder
{
    Q_OBJECT

public:
    static constexpr qint64 defaultMemoryCap = qint64(64) * 1024 * 1024;
    static constexpr int defaultCountCap = 5000;

    explicit UndoHistory(QObject *parent = nullptr);
    ~UndoHistory() override;

    bool canUndo() const { return m_stack.canUndo(); }
    bool canRedo() const { return m_stack.canRedo(); }
    QString undoText() const;
    QString redoText() const;
    int count() const { return m_stack.count(); }
    bool isClean() const { return m_stack.isClean(); }
    // Heap held by the steps on the stack, as they count it.
    qint64 memoryBytes() const { return m_bytes; }
    void setCaps(qint64 memoryBytes, int count);

    // True when a step was undone (or redone); audio says whether it touched the audio.
    bool undo(bool *audio);
    bool redo(bool *audio);

    void open(const QString &text) override;
    // An unbalanced close() does nothing.
    void close() override;
    // Undoes the changes of the open step and drops it, whatever its depth: a cancelled gesture
    // leaves nothing behind. True when it had changed anything.
    bool rollback();
    // How deep the open step is nested; 0 with none open.
    int depth() const { return m_depth; }
    void clear();
    // The project as it is now is the saved one.
    void setClean();
    // The project differs from its file with no step to show it (a project recovered after a
    // crash): no step is the saved one until the next save.
    void forgetSavedStep();

    void rowAboutToChange(SlicedOutput *output) override;
    void recordProperty(QObject *target,
                        PropertyId id,
                        const QVariant &before,
                        const QVariant &after) override;
    void recordTimelineAdded(int index) override;
    void recordTimelineRemoving(int index) override;
    void recordOutputAdded(Timeline *timeline, int index) override;
    void recordOutputRemoving(Timeline *timeline, int index) override;
    void recordCommentAdded(CommentHolder *holder, int index) override;
    void recordCommentRemoving(CommentHolder *holder, int index) override;

signals:
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void undoTextChanged(QString undoText);
    void redoTextChanged(QString redoText);

private:
    friend class StepCommand;

    UndoStep &openStep();
    void append(std::unique_ptr<ModelCommand> command);
    // An object added to or about to leave the list of holder at index.
    template<class Command>
    void recordInList(QObject *holder, bool added, int index);
    void sealRuns();
    void finish();
    void trim();
    static void applyStep(UndoStep &step, bool undo);
    void emitState();
    bool move(bool undo, bool *audio);

    qint64 m_bytes = 0;
    qint64 m_memoryCap = defaultMemoryCap;
    int m_countCap = defaultCountCap;
    QUndoStack m_stack;
    std::shared_ptr<UndoStep> m_open;
    QString m_text;
    int m_depth = 0;
    QHash<SlicedOutput *, SliceRunCommand *> m_pendingRuns;
    // The stack moves without running its steps.
    bool m_silent = false;
    bool m_rebuilding = false;
};
