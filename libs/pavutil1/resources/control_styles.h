// Style numbers of the dialogs of the communication settings, for the resource
// script (the resource compiler knows no names of its own).
#pragma once

#define CS_WS_POPUP 0x80000000
#define CS_WS_CHILD 0x40000000
#define CS_WS_VISIBLE 0x10000000
#define CS_WS_CAPTION 0x00C00000
#define CS_WS_SYSMENU 0x00080000
#define CS_WS_GROUP 0x00020000
#define CS_WS_TABSTOP 0x00010000
#define CS_DS_MODALFRAME 0x80
#define CS_DS_SETFONT 0x40
#define CS_SS_BLACKFRAME 0x0007
#define CS_SS_SUNKEN 0x1000

#define CS_DIALOG_STYLE (CS_DS_MODALFRAME | CS_DS_SETFONT | CS_WS_POPUP | CS_WS_CAPTION | CS_WS_SYSMENU)
#define CS_SPIN_STYLE (CS_WS_CHILD | CS_WS_VISIBLE | CS_WS_TABSTOP)
#define CS_FIRST_RADIO (CS_WS_GROUP | CS_WS_TABSTOP)
#define CS_FRAME_STYLE (CS_WS_CHILD | CS_WS_VISIBLE | CS_SS_BLACKFRAME)
