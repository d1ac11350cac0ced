// Ids of the window classes' test dialog.
#pragma once

#define IDD_AFX_TEST 300
#define IDC_AFX_NAME 301
#define IDC_AFX_COUNT 302
#define IDC_AFX_CHECK 303
// The radio group is exchanged through this first id; value 0 stands for it and 1 for the button
// after it.
#define IDC_AFX_RADIO_A 304
#define IDC_AFX_RADIO_B 305
#define IDC_AFX_KIND 306
#define IDC_AFX_LIST 307
#define IDC_AFX_APPLY 308
#define IDS_AFX_GREETING 310
#define IDD_AFX_PAGE_ONE 320
#define IDD_AFX_PAGE_TWO 330
#define IDC_AFX_PAGE_EDIT 321
#define IDS_AFX_PAGE_TWO 331
#define IDS_AFX_SHEET 332
