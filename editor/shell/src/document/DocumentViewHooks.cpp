// The document's side of its page views: in-place edits in progress end
// before the document acts on the project as a whole.
#include "pageview/views/PageView.h"
#include "shell/document/PavimoDoc.h"

void CPavimoDoc::CommitPendingEdits() {
    // A copy: committing runs a command, whose hint may touch the list.
    const std::vector<CView*> views = GetViews();
    for (CView* view : views)
        if (auto* page = dynamic_cast<CPageView*>(view)) page->CommitPendingEdit();
}

BOOL CPavimoDoc::SaveModified() {
    if (m_pProject != nullptr) CommitPendingEdits();
    return CDocument::SaveModified();
}
