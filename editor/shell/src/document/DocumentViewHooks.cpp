// The document's side of its page views: in-place edits in progress end
// before the document acts on the project as a whole.
#include "alarmgrids/PavGridDoc.h"
#include "pageview/views/PageView.h"
#include "shell/document/PavimoDoc.h"

void CPavimoDoc::CommitPendingEdits() {
    // A copy: committing runs a command, whose hint may touch the list.
    const std::vector<CView*> views = GetViews();
    for (CView* view : views)
        if (auto* page = dynamic_cast<CPageView*>(view)) page->CommitPendingEdit();
    // The alarm, class and recipe editors write into this project too.
    CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_pDocManager == nullptr) return;
    for (CDocTemplate* docTemplate : app->m_pDocManager->GetTemplates()) {
        const std::vector<CDocument*> documents = docTemplate->GetDocuments();
        for (CDocument* document : documents)
            if (auto* grid = dynamic_cast<CPavGridDoc*>(document)) grid->StorePendingCells();
    }
}

BOOL CPavimoDoc::SaveModified() {
    if (m_pProject != nullptr) CommitPendingEdits();
    return CDocument::SaveModified();
}
