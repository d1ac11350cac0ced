#include "alarmgrids/PavGridDoc.h"

#include "afxui/CCmdUI.h"
#include "alarmgrids/GridEditorHost.h"
#include "pageview/commands/PavCmd.h"

IMPLEMENT_DYNAMIC(CPavGridDoc, CDocument)

BEGIN_MESSAGE_MAP(CPavGridDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSave)
END_MESSAGE_MAP()

BOOL CPavGridDoc::OpenGridDocument(LPCSTR title) {
    SetTitle(title);
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The views hear the command's type with the command itself.
void CPavGridDoc::Broadcast(CPavCmd* command) {
    if (command == nullptr) return;
    CPavCmdHint hint(command);
    UpdateAllViews(nullptr, static_cast<LPARAM>(command->GetTypeID()), &hint);
}

void CPavGridDoc::OnFileSave() { alarms::CurrentGridEditorHost().SaveProject(); }

void CPavGridDoc::OnFileSaveAs() { alarms::CurrentGridEditorHost().SaveProjectAs(); }

void CPavGridDoc::OnUpdateFileSave(CCmdUI* cmdUI) { cmdUI->Enable(alarms::CurrentGridEditorHost().IsProjectModified()); }
