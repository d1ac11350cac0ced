// The grid editors' documents: each edits one data object of the project
// and keeps no file of its own.
#pragma once

#include "pavimoalarmgrids_export.h"
#include "afxui/afxwin.h"

class CPavCmd;

class PAVIMOALARMGRIDS_EXPORT CPavGridDoc : public CDocument {
    DECLARE_DYNAMIC(CPavGridDoc)

public:
    virtual void SetGridData(void* dataArgument, void* dataObject) {
        m_pDataArgument = dataArgument;
        m_pDataObject = dataObject;
    }
    void* GetDataObject() const { return m_pDataObject; }
    // Loads the data into the grid under the title; FALSE when it cannot.
    virtual BOOL OpenGridDocument(LPCSTR title);
    // A project command the document's views follow.
    virtual void Broadcast(CPavCmd* command);

    // Text still being typed into a cell of one of the views is stored.
    void StorePendingCells();
    // Closing the editor keeps what was typed; the project is saved elsewhere.
    BOOL SaveModified() override;

    BOOL OnOpenDocument(LPCSTR) override { return TRUE; }
    BOOL OnSaveDocument(LPCSTR) override { return TRUE; }
    void Serialize(CArchive&) override {}

    // "&Save" and "Save &As..." save the whole project; both are enabled
    // while the project is modified.
    void OnFileSave();
    void OnFileSaveAs();
    void OnUpdateFileSave(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

protected:
    void* m_pDataArgument = nullptr;
    void* m_pDataObject = nullptr;
};

// The hint object of a broadcast project command.
class CPavCmdHint : public CObject {
public:
    explicit CPavCmdHint(CPavCmd* command) : m_pCommand(command) {}
    CPavCmd* m_pCommand;
};
