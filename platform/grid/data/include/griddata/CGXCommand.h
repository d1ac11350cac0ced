// The grid's undo model: a command knows how to run itself again with a
// command type, and in doing so records its own inverse. The list keeps the
// undo and redo entries; an entry that runs as undo records its inverse for
// the redo list, one that runs as redo for the undo list.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "afx/CObject.h"
#include "afx/CString.h"

#include "platform_griddata_export.h"

class CGXGridWnd;

enum GXCmdType { gxDo = 0, gxRollback = 1, gxUndo = 2, gxRedo = 3 };

class PLATFORM_GRIDDATA_EXPORT CGXCommand : public CObject {
    DECLARE_DYNAMIC(CGXCommand)
public:
    ~CGXCommand() override = default;
    // Runs the change again with the type; TRUE when it ran.
    virtual BOOL Execute(CGXGridWnd* grid, GXCmdType type) = 0;
    // The text shown after "Undo" and "Redo" in the menu.
    virtual CString GetLabel() const { return " "; }
};

class PLATFORM_GRIDDATA_EXPORT CGXCommandList {
public:
    // Answers FALSE for a command that is to be dropped instead of recorded.
    using Filter = std::function<BOOL(const CGXCommand&)>;

    CGXCommandList() = default;
    ~CGXCommandList();
    CGXCommandList(const CGXCommandList&) = delete;
    CGXCommandList& operator=(const CGXCommandList&) = delete;

    // Takes ownership. Do and redo record on the undo list (a new do clears
    // the redo list), undo on the redo list; rollback, a filtered command or
    // recording switched off frees the command. TRUE when recorded.
    BOOL AddCommand(CGXCommand* command, GXCmdType type);
    // Removes a recorded entry again and frees it (a change that failed
    // after it was recorded); FALSE when it is in neither list.
    BOOL Withdraw(CGXCommand* command);

    // Runs the newest entry of a list with undo or redo; its inverse lands in
    // the other list while it runs. FALSE when the list is empty.
    BOOL Undo(CGXGridWnd* grid);
    BOOL Redo(CGXGridWnd* grid);
    BOOL CanUndo() const { return !undo_.empty(); }
    BOOL CanRedo() const { return !redo_.empty(); }
    std::size_t GetUndoCount() const { return undo_.size(); }
    std::size_t GetRedoCount() const { return redo_.size(); }
    CString GetUndoLabel() const;
    CString GetRedoLabel() const;
    // The menu text of a template such as "&Undo %1\tCtrl+Z" with the
    // label of the newest entry in place of %1.
    static CString MenuText(const CString& pattern, const CString& label);

    void EnableUndo(BOOL enable) { enabled_ = enable; }
    BOOL IsEnableUndo() const { return enabled_; }
    void SetFilter(Filter filter) { filter_ = std::move(filter); }
    // The longest history kept; older entries are freed. 0: no limit.
    void SetMaxEntries(std::size_t entries);
    void Clear();

private:
    BOOL run(std::deque<CGXCommand*>& from, CGXGridWnd* grid, GXCmdType type);
    void trim();

    std::deque<CGXCommand*> undo_;
    std::deque<CGXCommand*> redo_;
    Filter filter_;
    BOOL enabled_ = TRUE;
    std::size_t maxEntries_ = 0;
};

// What the views of one document share about their grid: the undo and redo
// lists. The first view makes it; the document keeps it.
class PLATFORM_GRIDDATA_EXPORT CGXGridParam : public CObject {
    DECLARE_DYNAMIC(CGXGridParam)
public:
    CGXCommandList m_commands;
    // Whether new records may be appended, and records deleted.
    BOOL m_bCanAppend = TRUE;
    BOOL m_bCanDelete = TRUE;
    BOOL m_bReadOnly = FALSE;
};
