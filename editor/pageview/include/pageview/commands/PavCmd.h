// The base of every change the editor makes to an open project and of every
// project-wide notification: a label for the Undo and Redo items, whether it
// may be undone, its state and a constant type number that views and
// observers switch on.
#pragma once

#include "pavimopageview_export.h"
#include "afx/CString.h"
#include "mvc/MvcCommand.h"

// String id of the label every command starts with ("Action").
#define IDS_PAVCMD_DEFAULT_LABEL 10294

// The state word: what happened to the command last.
enum PavCmdState : int { PAVCMD_EXECUTED = 1, PAVCMD_UNDONE = 2, PAVCMD_CREATED = 3 };

// What commands ask of the document they act on: reports of what they did.
class PavCommandHost {
public:
    virtual ~PavCommandHost() = default;
    // Views (hint = the type number, hint object = the command) and then the
    // observers hear of the command; the project is not marked modified.
    virtual void BroadcastCommand(class CPavCmd* command) = 0;
    // Only the observers of the transaction model hear of it.
    virtual void NotifyObservers(void* sender, MvcCommand* message) = 0;
    // Marks the project modified and its packed data changed; with flag 1
    // also broadcasts the command.
    virtual void OnCommandExecuted(void* sender, class CPavCmd* command, void* extra, int flag) = 0;
};

class PAVIMOPAGEVIEW_EXPORT CPavCmd : public MvcCommand {
public:
    CPavCmd() = default;
    ~CPavCmd() override = default;

    int IsUndoable() const override { return m_bUndoable; }
    virtual void SetUndoable(int undoable) { m_bUndoable = undoable; }
    // The label: loaded from the label id the first time; a single blank
    // when that string does not exist.
    virtual void GetLabel(CString& label);
    // Takes the text as the label unless it is empty.
    void SetLabelText(const CString& text);

    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }

protected:
    int m_bUndoable = 0;
    CString m_strLabel;
    UINT m_nLabelId = IDS_PAVCMD_DEFAULT_LABEL;
    int m_nState = PAVCMD_CREATED;
};
