#include "shell/Views.h"

IMPLEMENT_DYNCREATE(CPageView, CView)
IMPLEMENT_DYNCREATE(CAlarmGridDoc, CDocument)
IMPLEMENT_DYNCREATE(CAlarmGridView, CView)
IMPLEMENT_DYNCREATE(CAlarmClassDoc, CDocument)
IMPLEMENT_DYNCREATE(CAlarmClassView, CView)
IMPLEMENT_DYNCREATE(CRecipeGridDoc, CDocument)
IMPLEMENT_DYNCREATE(CRecipeGridView, CView)

void CPageView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (hint != 0) m_hints.push_back(hint);
    CView::OnUpdate(sender, hint, hintObject);
}
