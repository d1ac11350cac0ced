/*
 * Runs project commands through the transaction model and keeps undo, redo, the modified flag and
 * the application's current document in step. New and opened documents become current before their
 * load command runs, so code reached from it can find them. Closing goes the other way: unload,
 * clear the history, give up being current, then let the base class close.
 */
#include "shell/PavimoDoc.h"

#include <algorithm>

#include "pageview/NotificationCmds.h"
#include "resource.h"
#include "shell/Managers.h"
#include "shell/PavimoApp.h"
#include "shell/ShellCommands.h"

IMPLEMENT_DYNCREATE(CPavimoDoc, CDocument)

BEGIN_MESSAGE_MAP(CPavimoDoc, CDocument)
    ON_COMMAND(ID_EDIT_UNDO_ACTION, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO_ACTION, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO_ACTION, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO_ACTION, OnUpdateEditRedo)
END_MESSAGE_MAP()

// The undo levels are the project manager's; the history keeps at least one step.
CPavimoDoc::CPavimoDoc() {
    // Without a manager the level count is 0; the history still has room for one step, but
    // canReverse refuses to use it.
    m_nUndoLevels = g_pProjectMgr != nullptr ? g_pProjectMgr->GetUndoLevels() : 0;
    SetHistorySize(static_cast<std::size_t>(std::max(1, m_nUndoLevels)));
}

CPavimoDoc::~CPavimoDoc() {
    CPavimoApp* app = PavGetApp();
    // Covers a document destroyed without being closed, and leaves the entry alone if another
    // document is current.
    if (app != nullptr && app->GetCurrentDoc() == this) app->SetCurrentDoc(nullptr);
}

// The cast is unchecked, so only CPavCmd objects may be passed in.
int CPavimoDoc::Do(MvcCommand* command) { return DoCommand(static_cast<CPavCmd*>(command)); }

int CPavimoDoc::DoCommand(CPavCmd* command) {
    if (command == nullptr) return 0;
    // Set before the command runs, so it already reads as executed while it does its work.
    command->SetState(PAVCMD_EXECUTED);
    // The model keeps the command when it ran and is undoable; one that ran
    // and cannot be undone empties the history, whose older steps it may
    // have made stale.
    return MvcTransactionModel::Do(command);
}

void CPavimoDoc::BroadcastCommand(CPavCmd* command) {
    if (command == nullptr) return;
    // Views get just the type number as a hint; observers get the command itself.
    UpdateAllViews(nullptr, static_cast<LPARAM>(command->GetTypeID()), nullptr);
    MvcTransactionModel::NotifyObservers(nullptr, command);
}

void CPavimoDoc::NotifyObservers(void* sender, MvcCommand* message) {
    MvcTransactionModel::NotifyObservers(sender, message);
}

void CPavimoDoc::OnCommandExecuted(void*, CPavCmd* command, void*, int flag) {
    SetModifiedFlag(TRUE);
    SetDataChanged(TRUE);
    // The document counts as modified after each call, but only flag 1 announces the command.
    if (flag == 1) BroadcastCommand(command);
}

BOOL CPavimoDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    if (CPavimoApp* app = PavGetApp()) app->SetCurrentDoc(this);
    DoCommand(new CProjectLoadCmd(this));
    return TRUE;
}

BOOL CPavimoDoc::OnOpenDocument(LPCSTR path) {
    if (!CDocument::OnOpenDocument(path)) return FALSE;
    if (CPavimoApp* app = PavGetApp()) app->SetCurrentDoc(this);
    DoCommand(new CProjectLoadCmd(this));
    return TRUE;
}

void CPavimoDoc::OnCloseDocument() {
    DoCommand(new CProjectUnloadCmd(this));
    ClearHistory();
    if (CPavimoApp* app = PavGetApp(); app != nullptr && app->GetCurrentDoc() == this) app->SetCurrentDoc(nullptr);
    // The base class may delete this document, so no member may be used after this call.
    CDocument::OnCloseDocument();
}

BOOL CPavimoDoc::canReverse(MvcCommand* top) const {
    // The undoable state must be exactly 1; other non-zero values are refused.
    return m_nUndoLevels > 0 && top != nullptr && top->IsUndoable() == 1;
}

void CPavimoDoc::OnEditUndo() {
    MvcCommand* top = PeekUndo();
    if (!canReverse(top)) return;
    // The state has to be set through the peeked pointer before Undo moves the command.
    static_cast<CPavCmd*>(top)->SetState(PAVCMD_UNDONE);
    Undo();
}

void CPavimoDoc::OnEditRedo() {
    MvcCommand* top = PeekRedo();
    if (!canReverse(top)) return;
    static_cast<CPavCmd*>(top)->SetState(PAVCMD_EXECUTED);
    Redo();
}

void CPavimoDoc::updateUndoRedoItem(CCmdUI* ui, MvcCommand* top, UINT promptId, LPCSTR accelerator) {
    CString prompt;
    prompt.LoadString(promptId);
    const int newline = prompt.Find('\n');
    // The prompt "Undo a step\nUndo" with the label "Move" becomes "&Undo Move" plus the
    // accelerator; with nothing to undo it stays "&Undo" and is disabled.
    CString text = "&" + (newline < 0 ? prompt : prompt.Mid(newline + 1));
    const BOOL enabled = canReverse(top);
    if (enabled) {
        CString label;
        static_cast<CPavCmd*>(top)->GetLabel(label);
        text += " " + label;
    }
    text += accelerator;
    ui->Enable(enabled);
    ui->SetText(text.GetString());
}

void CPavimoDoc::OnUpdateEditUndo(CCmdUI* ui) { updateUndoRedoItem(ui, PeekUndo(), IDS_UNDO_PROMPT, "\tCtrl+Z"); }

void CPavimoDoc::OnUpdateEditRedo(CCmdUI* ui) { updateUndoRedoItem(ui, PeekRedo(), IDS_REDO_PROMPT, "\tCtrl+Y"); }
