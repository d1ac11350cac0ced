// Style numbers for the library's resource script, which knows no names of
// its own. Included by the script only: the code takes the window layer's.
#pragma once

#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_VISIBLE 0x10000000
#define WS_CAPTION 0x00C00000
#define WS_BORDER 0x00800000
#define WS_VSCROLL 0x00200000
#define WS_SYSMENU 0x00080000
#define WS_GROUP 0x00020000
#define WS_TABSTOP 0x00010000
#define DS_MODALFRAME 0x80
#define DS_CENTER 0x0800
#define ES_AUTOHSCROLL 0x0080
#define ES_READONLY 0x0800
#define LVS_REPORT 0x0001
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SHAREIMAGELISTS 0x0040
#define IDOK 1
#define IDCANCEL 2
#define IDC_STATIC (-1)
