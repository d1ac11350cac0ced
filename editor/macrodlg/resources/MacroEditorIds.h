// Ids of the macro editor's dialogs, the key strip's dialog, the key
// configuration and the display-text and trend dialogs.
#pragma once

#define IDD_DISPLAY_TEXT 260
#define IDD_TREND_BUFFER_PRINT 411
#define IDD_TREND_WINDOW 412

#define IDC_DISPLAY_ROW 1031
#define IDC_DISPLAY_COLUMN 1032
#define IDC_DISPLAY_TEXT 9919
#define IDC_TEXT_TOOLBAR_PLACE 1219
#define IDC_TREND_BUFFER_LIST 6011
#define IDC_TREND_ACTION_LIST 6012
#define IDC_TREND_WINDOW_LIST 6013
#define IDC_TREND_VALUE 6014
#define IDC_TREND_VALUE_LABEL 6015
#define IDC_TREND_TIME 6016

#define IDD_KEY_SELECT 1650
#define IDC_KEY_STRIP_PLACE 1651
#define IDC_KEY_DELETE 1653
#define IDC_KEY_STRIP 3181
#define IDB_PANEL_KEYS 1041
#define IDB_PANEL_KEYS_DISABLED 553
#define IDS_NO_KEY_ASSIGNED 1315
