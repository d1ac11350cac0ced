// Ids of the test dialogs, shared by dialogs.rc and the tests.
#pragma once

#define IDD_CLASSIC 101
#define IDD_EXTENDED 102
#define IDD_UNKNOWN_CLASS 103
#define IDD_OVERLAPPING 104
#define IDD_HIDDEN_CONTROL 105
#define IDB_PATTERN 201

#define IDC_NAME 1001
#define IDC_ENABLED 1002
#define IDC_FIRST_RADIO 1003
#define IDC_SECOND_RADIO 1004
#define IDC_KIND 1005
#define IDC_ITEMS 1006
#define IDC_LABEL 1007
#define IDC_CUSTOM 1008
#define IDC_SPIN 1009
#define IDC_PROGRESS 1010
#define IDC_SCROLL 1011
#define IDC_GROUP 1012
#define IDC_COUNT 1013
#define IDC_PICTURE 1014
#define IDC_APPLY 1015
