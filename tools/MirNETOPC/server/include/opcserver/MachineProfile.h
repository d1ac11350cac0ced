#pragma once
// The server's profile settings live in the machine's registry branch:
// HKEY_LOCAL_MACHINE\Software\<registry key>\<application name>\<section>,
// with the application's registry key and name. They mean what the
// application object's per-user profile functions mean.

#include <afx/CString.h>

UINT GetMachineProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
CString GetMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
BOOL WriteMachineProfileInt(LPCSTR section, LPCSTR entry, int value);
// A null entry deletes the section, a null value the entry.
BOOL WriteMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
