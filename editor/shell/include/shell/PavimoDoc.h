// The project document: the open project with its transaction model. Every
// change runs as a command through DoCommand and is kept for undo when it is
// undoable; views and observers hear of each command by its type number.
#pragma once

#include "afxui/afxwin.h"
#include "mvc/MvcTransactionModel.h"
#include "pageview/PavCmd.h"

class CPavimoDoc : public CDocument, public MvcTransactionModel, public PavCommandHost {
    DECLARE_DYNCREATE(CPavimoDoc)

public:
    CPavimoDoc();
    ~CPavimoDoc() override;

    // Runs the command: nonzero when it executed. A command that did not run
    // stays with its creator.
    int DoCommand(CPavCmd* command);
    int Do(MvcCommand* command) override;

    void BroadcastCommand(CPavCmd* command) override;
    void NotifyObservers(void* sender, MvcCommand* message) override;
    void OnCommandExecuted(void* sender, CPavCmd* command, void* extra, int flag) override;
    void SetDataChanged(BOOL changed) { m_bDataChanged = changed; }
    BOOL IsDataChanged() const { return m_bDataChanged; }
    // The configured undo levels (the project manager's "UndoRedoSize").
    int GetUndoLevels() const { return m_nUndoLevels; }

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR path) override;
    void OnCloseDocument() override;

    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnUpdateEditRedo(CCmdUI* ui);

protected:
    // The Undo or Redo item text: "&" + the prompt's short form, the label
    // of the top command and the accelerator; the label only when enabled.
    void updateUndoRedoItem(CCmdUI* ui, MvcCommand* top, UINT promptId, LPCSTR accelerator);
    BOOL canReverse(MvcCommand* top) const;

    int m_nUndoLevels = 0;
    BOOL m_bDataChanged = FALSE;
    DECLARE_MESSAGE_MAP()
};
