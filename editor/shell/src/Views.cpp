/*
 * Gives these three views run-time class data, so MFC can create them dynamically.
 */
#include "shell/Views.h"

IMPLEMENT_DYNCREATE(CAlarmGridView, CView)
IMPLEMENT_DYNCREATE(CAlarmClassView, CView)
IMPLEMENT_DYNCREATE(CRecipeGridView, CView)

