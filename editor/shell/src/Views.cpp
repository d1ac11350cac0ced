#include "shell/Views.h"

IMPLEMENT_DYNCREATE(CPageView, CView)
IMPLEMENT_DYNAMIC(CPavGridDoc, CDocument)
IMPLEMENT_DYNCREATE(CAlarmGridDoc, CPavGridDoc)
IMPLEMENT_DYNCREATE(CAlarmGridView, CView)
IMPLEMENT_DYNCREATE(CAlarmClassDoc, CPavGridDoc)
IMPLEMENT_DYNCREATE(CAlarmClassView, CView)
IMPLEMENT_DYNCREATE(CRecipeGridDoc, CPavGridDoc)
IMPLEMENT_DYNCREATE(CRecipeGridView, CView)

void CPageView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (hint != 0) m_hints.push_back(hint);
    CView::OnUpdate(sender, hint, hintObject);
}

// The grids themselves come with the alarm and recipe editors; until then a
// document opens empty under its title.
BOOL CPavGridDoc::OpenGridDocument(LPCSTR title) {
    SetTitle(title);
    SetModifiedFlag(FALSE);
    return TRUE;
}
