// The views of the editor's documents. The page view shows the page of the
// project on the panel display model; the grid editors show alarms, alarm
// classes and recipes.
#pragma once

#include <vector>

#include "afxui/afxwin.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/RecipeGridDoc.h"
#include "pageview/PageView.h"

class CAlarmGridView : public CView {
    DECLARE_DYNCREATE(CAlarmGridView)
};
class CAlarmClassView : public CView {
    DECLARE_DYNCREATE(CAlarmClassView)
};
class CRecipeGridView : public CView {
    DECLARE_DYNCREATE(CRecipeGridView)
};
