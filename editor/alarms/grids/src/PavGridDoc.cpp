#include "alarmgrids/PavGridDoc.h"

#include "afxui/CCmdUI.h"
#include "alarmgrids/GridEditorHost.h"
#include "grid/CGXGridView.h"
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

void CPavGridDoc::StorePendingCells() {
    // A copy: storing a cell tells the views, which may change the list.
    const std::vector<CView*> views = GetViews();
    for (CView* view : views)
        if (auto* grid = dynamic_cast<CGXGridView*>(view)) grid->Grid().StoreCurrentCell();
}

BOOL CPavGridDoc::SaveModified() {
    StorePendingCells();
    return CDocument::SaveModified();
}

static bool holdsTypedText(const CDocument& doc) {
    for (CView* view : doc.GetViews())
        if (auto* grid = dynamic_cast<CGXGridView*>(view); grid != nullptr && grid->Grid().IsCurrentCellModified())
            return true;
    return false;
}

void CPavGridDoc::OnFileSave() {
    StorePendingCells();
    alarms::CurrentGridEditorHost().SaveProject();
}

void CPavGridDoc::OnFileSaveAs() {
    StorePendingCells();
    alarms::CurrentGridEditorHost().SaveProjectAs();
}

// Text typed into a cell and not yet stored is a change to save too.
void CPavGridDoc::OnUpdateFileSave(CCmdUI* cmdUI) {
    cmdUI->Enable(alarms::CurrentGridEditorHost().IsProjectModified() || holdsTypedText(*this));
}
