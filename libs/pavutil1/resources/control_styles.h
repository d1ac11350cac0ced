// The styles that the dialogs of the communication settings share, for the
// resource script.
#pragma once

#include "win32ui/styles.h"

#define COMM_DIALOG_STYLE (DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU)
#define COMM_SPIN_STYLE (WS_CHILD | WS_VISIBLE | WS_TABSTOP)
#define COMM_FIRST_RADIO (WS_GROUP | WS_TABSTOP)
#define COMM_FRAME_STYLE (WS_CHILD | WS_VISIBLE | SS_BLACKFRAME)
#define PASSWORD_EDIT_STYLE (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL)
