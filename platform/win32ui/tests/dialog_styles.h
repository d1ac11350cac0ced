// Style numbers for the test resource script (the compiler of resource
// scripts knows no names of its own).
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
#define DS_SETFONT 0x40
#define ES_AUTOHSCROLL 0x0080
#define ES_NUMBER 0x2000
#define CBS_DROPDOWNLIST 0x0003
#define LBS_NOTIFY 0x0001
#define SS_BITMAP 0x000E
#define SBS_HORZ 0x0000
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_AUTOBUDDY 0x0010
#define IDOK 1
#define IDCANCEL 2
