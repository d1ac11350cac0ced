// Resource numbers of the page commands, the page manager and its dialogs.
#pragma once

// Labels of the page, transfer-job and alarm-block commands.
#define IDS_LABEL_DELETE_PAGE 10247
#define IDS_LABEL_INSERT_PAGE 10255
#define IDS_LABEL_PAGE_OPTIONS 10270
#define IDS_LABEL_RENAME_PAGE 10277
#define IDS_LABEL_SELECT_PAGE 10283
#define IDS_LABEL_INSERT_JOB 10341
#define IDS_LABEL_DELETE_JOB 10342
#define IDS_LABEL_EDIT_JOB 10343

// Page manager messages.
#define IDS_CANNOT_DELETE_LAST_PAGE 10149
#define IDS_CONFIRM_DELETE_PAGE 9898
#define IDS_SPECIAL_PAGE_WARNING 9705
#define IDS_RECIPES 59510

// The warning with a "do not show again" box.
#define IDD_ERROR_MESSAGE 524
#define IDC_ERROR_TEXT 1300
#define IDC_ERROR_DONT_SHOW 1301

// Go to page.
#define IDD_GOTO_PAGE 189
#define IDC_GOTO_PAGE_NAME 1082
#define IDC_GOTO_PAGE_COUNT 1084
#define IDC_GOTO_PAGE_NUMBER 1085
#define IDC_GOTO_STATIC_NUMBER 1302
#define IDC_GOTO_STATIC_NAME 1303
#define IDC_GOTO_STATIC_OF 1304
