// Ids of the window tests' own resources.
#pragma once

#define IDS_TABLE_BASE 1000
#define IDD_HELPERS 300
#define IDC_HELPER_COMBO 301
#define IDC_HELPER_LIST 302
#define IDC_HELPER_EDIT 303
#define IDC_FOLD_BUTTON 304
#define IDC_NARROW_MARKER 305
#define IDC_LOW_MARKER 306
#define IDC_NO_SUCH_MARKER 399
#define IDB_HIER_STRIP 310
