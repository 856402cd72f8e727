#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <QVariant>
#include <QVector>

#include <memory>

class CommentHolder;
class ModelCommand;
class SliceRunCommand;
class SlicedOutput;
class StepCommand;
class Timeline;
class UndoStep;

// The project's undo history. The model reports each change of the document here as it makes
// it; changes between open() and close() (nested, counted) are one step, pushed when the
// outermost close() comes. A change with no step open is a step of its own, closed when control
// returns to the event loop (or earlier, at the next step, undo or redo).
//
// Nothing is recorded while the history applies a step, while recording is suspended (reading a
// file, building a whole project), or for objects outside the project's document.
//
// Capped by count and by the memory its steps hold: beyond either the oldest steps are dropped
// (QUndoStack can only be limited while empty, so the stack is built anew around the steps that
// stay). When the saved step is dropped the saved state cannot be reached again.
class UndoHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 defaultMemoryCap = qint64(64) * 1024 * 1024;
    static constexpr int defaultCountCap = 5000;

    // While one lives, changes are not recorded.
    class Suspend
    {
    public:
        explicit Suspend(UndoHistory *history);
        ~Suspend();
        Suspend(const Suspend &) = delete;
        Suspend &operator=(const Suspend &) = delete;

    private:
        UndoHistory *m_history;
    };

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

    void open(const QString &text);
    // An unbalanced close() does nothing.
    void close();
    // Pushes a step that has no close() to wait for.
    void flush();
    void clear();
    // The project as it is now is the saved one.
    void setClean();
    // The project differs from its file with no step to show it (a project recovered after a
    // crash): no step is the saved one until the next save.
    void forgetSavedStep();
    bool isRecording() const { return !m_applying && m_suspended == 0; }

    // A sliced output is about to change its values or its length.
    void rowAboutToChange(SlicedOutput *output);
    // A property of target changed from before to after.
    void recordProperty(QObject *target,
                        const char *property,
                        const QVariant &before,
                        const QVariant &after);
    void recordTimelineAdded(int index);
    void recordTimelineRemoving(int index);
    void recordOutputAdded(Timeline *timeline, int index);
    void recordOutputRemoving(Timeline *timeline, int index);
    void recordCommentAdded(CommentHolder *holder, int index);
    void recordCommentRemoving(CommentHolder *holder, int index);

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
    void applyStep(UndoStep &step, bool undo);
    void emitState();
    bool move(bool undo, bool *audio);

    qint64 m_bytes = 0;
    qint64 m_memoryCap = defaultMemoryCap;
    int m_countCap = defaultCountCap;
    QUndoStack m_stack;
    std::shared_ptr<UndoStep> m_open;
    QString m_text;
    int m_depth = 0;
    bool m_implicit = false;
    QHash<SlicedOutput *, SliceRunCommand *> m_pendingRuns;
    int m_suspended = 0;
    bool m_applying = false;
    // The stack moves without running its steps.
    bool m_silent = false;
    bool m_rebuilding = false;
    // Rows changed as a side effect of applying one change: every intended row change is a
    // change of its own, so these are put back.
    QList<QPair<QPointer<SlicedOutput>, QVector<qint16>>> m_sideEffects;
};
