// The views of the editor's documents. The page view shows the page of the
// project on the panel display model; the grid editors show alarms, alarm
// classes and recipes.
#pragma once

#include <vector>

#include "afxui/afxwin.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/AlarmViews.h"
#include "alarmgrids/RecipeGridDoc.h"
#include "alarmgrids/RecipeGridView.h"
#include "pageview/views/PageView.h"
