// Drawing on the editor's page view in a test: a tool's drag as the view's
// tracker takes it, and the texts a page holds then.
#pragma once

#include <map>
#include <string>

#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/text/StaticText.h"
#include "pageview/views/PageView.h"
#include "shell/document/PavimoDoc.h"

namespace shelltest {

// The page view of a document: its first view.
inline CPageView* pageViewOf(CPavimoDoc* doc) { return dynamic_cast<CPageView*>(doc->GetViews().front()); }

// A drag with `tool` from (x1, y1) to (x2, y2). The move and the release are
// queued before the press, so the tracker's loop the press starts finds them.
inline void dragWithTool(CPageView* view, UINT tool, int x1, int y1, int x2, int y2) {
    view->SetCurrentTool(tool);
    PostMessage(view->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x2, y2));
    PostMessage(view->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
    view->OnLButtonDownAt(MK_LBUTTON, x1, y1);
}

// The first object of a kind on the view's page, or null.
inline CPavOb* objectOfKind(CPageView* view, UINT kind) {
    for (CPavOb* object : view->GetPageObjects().GetObjects())
        if (object->GetKind() == kind) return object;
    return nullptr;
}

// Page 1's static texts by their text: the cell of their top-left corner.
inline std::map<std::string, model::Point> textCellsOfPage1(CPavimoDoc* doc) {
    std::map<std::string, model::Point> texts;
    CPageData* page = doc->GetPageVector()->FindPage(1);
    if (page == nullptr) return texts;
    for (CObDataChunk* object : page->GetList(model::PageList::StaticTexts))
        if (auto* text = dynamic_cast<CStaticText*>(object)) texts[text->GetText(0)] = text->GetPositionInCells();
    return texts;
}

}  // namespace shelltest
