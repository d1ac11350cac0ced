#include "shell/Views.h"

IMPLEMENT_DYNAMIC(CPavGridDoc, CDocument)
IMPLEMENT_DYNCREATE(CAlarmGridDoc, CPavGridDoc)
IMPLEMENT_DYNCREATE(CAlarmGridView, CView)
IMPLEMENT_DYNCREATE(CAlarmClassDoc, CPavGridDoc)
IMPLEMENT_DYNCREATE(CAlarmClassView, CView)
IMPLEMENT_DYNCREATE(CRecipeGridDoc, CPavGridDoc)
IMPLEMENT_DYNCREATE(CRecipeGridView, CView)

// The grids themselves come with the alarm and recipe editors; until then a
// document opens empty under its title.
BOOL CPavGridDoc::OpenGridDocument(LPCSTR title) {
    SetTitle(title);
    SetModifiedFlag(FALSE);
    return TRUE;
}
