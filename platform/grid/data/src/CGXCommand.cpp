/*
 * Keeps the undo and redo history as two deques of owned command pointers, newest at the back.
 * AddCommand files a command by its type; Undo and Redo execute the newest entry of their list,
 * and whatever that entry records with the same type lands in the opposite list. Both lists lose
 * their oldest entries once they pass the limit.
 */
#include "griddata/CGXCommand.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CGXCommand, CObject)
IMPLEMENT_DYNAMIC(CGXGridParam, CObject)

CGXCommandList::~CGXCommandList() { Clear(); }

void CGXCommandList::Clear() {
    for (auto* list : {&undo_, &redo_}) {
        for (CGXCommand* command : *list) delete command;
        list->clear();
    }
}

BOOL CGXCommandList::AddCommand(CGXCommand* command, GXCmdType type) {
    // Ownership passes here at once, so a refused command is freed on return and the caller's
    // pointer is dead after FALSE.
    std::unique_ptr<CGXCommand> owned(command);
    if (!command || type == gxRollback || !enabled_) return FALSE;
    if (filter_ && !filter_(*command)) return FALSE;
    if (type == gxUndo) {
        redo_.push_back(owned.release());
    } else {
        // Only a new change outdates the redo list; a gxRedo command joins undo_ while the
        // remaining redo entries stay usable.
        if (type == gxDo) {
            for (CGXCommand* stale : redo_) delete stale;
            redo_.clear();
        }
        undo_.push_back(owned.release());
    }
    trim();
    return TRUE;
}

BOOL CGXCommandList::Withdraw(CGXCommand* command) {
    for (auto* list : {&undo_, &redo_}) {
        // Matches by address; a command that is running is not found, because run has already
        // removed it.
        auto it = std::find(list->begin(), list->end(), command);
        if (it != list->end()) {
            list->erase(it);
            delete command;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CGXCommandList::run(std::deque<CGXCommand*>& from, CGXGridWnd* grid, GXCmdType type) {
    if (from.empty()) return FALSE;
    // Taken off before it runs: it records its inverse into the other list,
    // and may withdraw or clear entries while it runs.
    std::unique_ptr<CGXCommand> command(from.back());
    from.pop_back();
    return command->Execute(grid, type);
}

BOOL CGXCommandList::Undo(CGXGridWnd* grid) { return run(undo_, grid, gxUndo); }
BOOL CGXCommandList::Redo(CGXGridWnd* grid) { return run(redo_, grid, gxRedo); }

CString CGXCommandList::GetUndoLabel() const { return undo_.empty() ? CString() : undo_.back()->GetLabel(); }
CString CGXCommandList::GetRedoLabel() const { return redo_.empty() ? CString() : redo_.back()->GetLabel(); }

CString CGXCommandList::MenuText(const CString& pattern, const CString& label) {
    CString text = pattern;
    text.Replace("%1", label);
    return text;
}

void CGXCommandList::SetMaxEntries(std::size_t entries) {
    maxEntries_ = entries;
    trim();
}

void CGXCommandList::trim() {
    // 0 means no limit.
    if (maxEntries_ == 0) return;
    for (auto* list : {&undo_, &redo_}) {
        while (list->size() > maxEntries_) {
            delete list->front();
            list->pop_front();
        }
    }
}
