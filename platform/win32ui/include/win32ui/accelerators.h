// Accelerator tables: loaded from ACCELERATORS resources or made in memory,
// and applied to key presses before they are dispatched.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/types.h"
#include "win32ui/messages.h"

struct HACCEL__;
using HACCEL = HACCEL__*;

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

extern "C" {
// Null when the module has no such table or the table is damaged.
PLATFORM_WIN32UI_EXPORT HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
PLATFORM_WIN32UI_EXPORT HACCEL CreateAcceleratorTable(LPACCEL entries, int count);
PLATFORM_WIN32UI_EXPORT BOOL DestroyAcceleratorTable(HACCEL table);
// A key press (WM_KEYDOWN, WM_SYSKEYDOWN; WM_CHAR for entries without
// FVIRTKEY) that matches an entry, modifier keys included, is sent to the
// window as WM_COMMAND with the entry's command and 1 in the high word, and
// the answer is non-zero; otherwise 0 and the message is left alone.
PLATFORM_WIN32UI_EXPORT int TranslateAccelerator(HWND window, HACCEL table, LPMSG message);
}
