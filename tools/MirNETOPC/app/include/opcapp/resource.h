#pragma once
// Resource and command numbers of the server program's windows; the
// document's are in the server library's header.

#include "opcserver/resource.h"

#define IDD_ABOUTBOX 100
#define IDD_TAG_REFERENCE_PAGE 383
#define IDS_MEMORY_KB 117
#define IDS_DISK_FREE 118
#define IDS_DISK_UNAVAILABLE 119
#define IDC_ABOUT_MEMORY 117
#define IDC_ABOUT_DISK 118
#define IDC_ABOUT_VERSION 1139

#define IDB_TREE_IMAGES 113
#define IDB_SPLASH 114
#define IDR_DEVICE_MENU 205
#define IDR_TAG_MENU 206
#define IDR_MAINFRAME_TOOLBAR 209
#define IDI_TRAY 220

#define IDS_SOCKETS_INIT_FAILED 61207
#define IDS_TIP_ADDRESS 61210
#define IDS_TIP_FIRST_NODE 61211
#define IDS_TIP_SECOND_NODE 61212
#define IDS_TIP_TAG_FILE 61213
#define IDS_TIP_NODE 61214
#define IDS_TAGS_CHANGED 61216

#define ID_PROPERTIES 32777
#define ID_INDICATOR_TAGS 32783
#define ID_EDIT_DELETE 32785
#define ID_MULTIPLY 32795
#define ID_HELP_CONTENTS 32805
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151
#define AFX_IDW_TOOLBAR 0xE800

// The tag list's timers: the monitor's value refresh and one that only ticks.
#define ID_IDLE_TIMER 45001
