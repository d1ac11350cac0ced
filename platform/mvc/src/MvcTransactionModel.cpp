/*
 * Holds the commands as owned raw pointers in two deques whose backs are the newest steps. A
 * command leaves one stack before it joins the other, so each has one owner and is deleted once.
 */
#include "mvc/MvcTransactionModel.h"

#include <algorithm>

MvcTransactionModel::~MvcTransactionModel() { ClearHistory(); }

int MvcTransactionModel::Do(MvcCommand* command) {
    if (command == nullptr) return 0;
    const int result = command->Execute();
    if (result == 0) return 0;  // not applied: its creator keeps it
    if (command->IsUndoable() != 1) {
        ClearHistory();
        delete command;
        return result;
    }
    // Runs after Execute has succeeded, so a refused command leaves the redo steps in place.
    deleteAll(redo_);
    undo_.push_back(command);
    trimUndo();
    return result;
}

BOOL MvcTransactionModel::Undo() {
    if (undo_.empty()) return FALSE;
    MvcCommand* command = undo_.back();
    undo_.pop_back();
    command->Unexecute();
    redo_.push_back(command);
    return TRUE;
}

BOOL MvcTransactionModel::Redo() {
    if (redo_.empty()) return FALSE;
    MvcCommand* command = redo_.back();
    redo_.pop_back();
    command->Execute();
    undo_.push_back(command);
    // The size may have shrunk while steps waited for redo: with three undone and the size set to
    // 1, the second Redo deletes the step the first brought back.
    trimUndo();
    return TRUE;
}

void MvcTransactionModel::SetHistorySize(std::size_t size) {
    // With a size of 0, trimUndo would delete each command as soon as Do had pushed it.
    historySize_ = std::max<std::size_t>(size, 1);
    trimUndo();
}

void MvcTransactionModel::ClearHistory() {
    deleteAll(undo_);
    deleteAll(redo_);
}

void MvcTransactionModel::AddObserver(IMvcObserver* observer) {
    if (observer == nullptr || std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    observers_.push_back(observer);
}

void MvcTransactionModel::RemoveObserver(IMvcObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// An observer may remove itself (a dialog closing) while it is told; the ones
// still registered are told, each once.
void MvcTransactionModel::NotifyObservers(void* sender, MvcCommand* message) {
    // The copy keeps the loop valid when OnUpdate adds or removes observers; one added meanwhile
    // is first told of the next message.
    const std::vector<IMvcObserver*> snapshot = observers_;
    for (IMvcObserver* observer : snapshot) {
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->OnUpdate(sender, message);
    }
}

void MvcTransactionModel::trimUndo() {
    while (undo_.size() > historySize_) {
        delete undo_.front();
        undo_.pop_front();
    }
}

void MvcTransactionModel::deleteAll(std::deque<MvcCommand*>& stack) {
    while (!stack.empty()) {
        delete stack.back();
        stack.pop_back();
    }
}
