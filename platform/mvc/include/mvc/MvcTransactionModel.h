// A model whose changes run as commands and are kept for undo and redo.
//
// Do runs a command. One whose Execute returns 0 was not applied: the model
// neither keeps nor deletes it, its creator does. One that ran and is
// undoable becomes the top of the undo stack (the redo stack is emptied, the
// oldest step goes when the history is full). One that ran and is not
// undoable cannot be undone, and the steps before it may no longer fit the
// data it changed: it empties the history and is deleted.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "mvc/MvcCommand.h"

#include "platform_mvc_export.h"

class PLATFORM_MVC_EXPORT MvcTransactionModel {
public:
    MvcTransactionModel() = default;
    MvcTransactionModel(const MvcTransactionModel&) = delete;
    MvcTransactionModel& operator=(const MvcTransactionModel&) = delete;
    virtual ~MvcTransactionModel();

    // Runs and logs a command; the value of its Execute.
    virtual int Do(MvcCommand* command);
    // Unexecutes the newest done command and moves it to the redo stack;
    // FALSE when there is none.
    virtual BOOL Undo();
    // Executes the newest undone command again and moves it back; FALSE when
    // there is none.
    virtual BOOL Redo();

    MvcCommand* PeekUndo() const { return undo_.empty() ? nullptr : undo_.back(); }
    MvcCommand* PeekRedo() const { return redo_.empty() ? nullptr : redo_.back(); }
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }

    // The most steps the undo stack keeps (at least 1); older ones go.
    void SetHistorySize(std::size_t size);
    std::size_t GetHistorySize() const { return historySize_; }
    // Deletes every command of both stacks.
    void ClearHistory();

    // Observers hear of messages in the order they were added; adding one
    // twice adds it once.
    void AddObserver(IMvcObserver* observer);
    void RemoveObserver(IMvcObserver* observer);
    void NotifyObservers(void* sender, MvcCommand* message);

private:
    void trimUndo();
    static void deleteAll(std::deque<MvcCommand*>& stack);

    std::deque<MvcCommand*> undo_;
    std::deque<MvcCommand*> redo_;
    std::size_t historySize_ = 1;
    std::vector<IMvcObserver*> observers_;
};
