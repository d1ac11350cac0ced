// The "Properties" commands of the report structure tree's menus: each opens
// the property dialog of the object its node stands for, on that object.
#pragma once

#include "reportitemdialogs_export.h"
#include "afxui/afxwin.h"

// Commands of the tree's context menus.
constexpr UINT ID_PAGENUM_PROPERTIES = 429;
constexpr UINT ID_BAND_PROPERTIES = 436;
constexpr UINT ID_TEXT_PROPERTIES = 439;
constexpr UINT ID_BITMAP_PROPERTIES = 442;
constexpr UINT ID_PAGE_PROPERTIES = 444;
constexpr UINT ID_DATE_PROPERTIES = 447;
constexpr UINT ID_TIME_PROPERTIES = 448;
constexpr UINT ID_LINE_PROPERTIES = 449;

// Runs the dialog of the node's object for the command; the dialog's result,
// or IDCANCEL when the command does not fit the node (a band of a kind
// without a dialog opens nothing).
REPORTITEMDIALOGS_EXPORT INT_PTR RunPropertiesCommand(UINT command, CTreeCtrl& tree, HTREEITEM node, CWnd* parent = nullptr);
