#pragma once
#include "mirnetopcserver_export.h"
// The server's profile settings live in the machine's registry branch:
// HKEY_LOCAL_MACHINE\Software\<registry key>\<application name>\<section>,
// with the application's registry key and name. They mean what the
// application object's per-user profile functions mean.

#include <afx/CString.h>

MIRNETOPCSERVER_EXPORT UINT GetMachineProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
MIRNETOPCSERVER_EXPORT CString GetMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
MIRNETOPCSERVER_EXPORT BOOL WriteMachineProfileInt(LPCSTR section, LPCSTR entry, int value);
// A null entry deletes the section, a null value the entry.
MIRNETOPCSERVER_EXPORT BOOL WriteMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
