// Modules: shared libraries loaded and bound the Windows way over dlopen/dlsym.
//
//  - LoadLibrary("name.dll") loads "name.so". A bare file name is looked up in
//    the program folder only (whatever the case of its letters), never along a
//    search path; a name with a folder loads that very file. A name without an
//    extension gets ".dll", and so ".so"; a trailing dot means "no extension".
//  - Loading a module that is loaded already returns the same handle and counts
//    one more reference; FreeLibrary counts down and unloads at zero.
//  - GetProcAddress only finds what the module itself defines, never a symbol
//    of a library the module depends on. Exports by number go through the
//    module's ordinal table (win32/exports.h).
//  - An HMODULE names our own record of a loaded module, not the dlopen handle,
//    so a stale or made-up handle is refused instead of crashing.
//  - File names are native paths of the loaded files.
//  - A module that defines DllMain has it called with DLL_PROCESS_ATTACH when
//    LoadLibrary first loads it; FALSE unloads it again and LoadLibrary fails
//    with ERROR_DLL_INIT_FAILED (a library that needs something of its host).
#pragma once

#include <string>
#include <string_view>

#include "platform_win32_export.h"
#include "win32/error.h"
#include "win32/types.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

extern "C" {
// The entry a module may define for its start-up.
using DLLMAINPROC = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);

// Null with ERROR_MOD_NOT_FOUND when the file is missing (or a library it needs
// is), ERROR_BAD_FORMAT when the file is not a module.
PLATFORM_WIN32_EXPORT HMODULE LoadLibrary(LPCSTR fileName);
// FALSE with ERROR_INVALID_HANDLE for a handle that names no loaded module.
PLATFORM_WIN32_EXPORT BOOL FreeLibrary(HMODULE module);
// By name, or by ordinal with MAKEINTRESOURCE(n). Null with ERROR_PROC_NOT_FOUND
// when the module itself does not define it. A null module is the program.
PLATFORM_WIN32_EXPORT FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// Null: the program. Otherwise a loaded module (also one linked at start-up)
// by file name, "x.dll" matching "x.so", case-insensitively.
PLATFORM_WIN32_EXPORT HMODULE GetModuleHandle(LPCSTR moduleName);
// The module's full path. A buffer too small gets size-1 characters and the
// terminator, the result is `size` and the error ERROR_INSUFFICIENT_BUFFER.
PLATFORM_WIN32_EXPORT DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);
}

namespace win32 {

// The module whose code or data holds the address; null when no loaded module
// does. Lets a library find its own handle (and so its own resources).
PLATFORM_WIN32_EXPORT HMODULE moduleOfAddress(const void* address);

// The native path of the module file that LoadLibrary would load for the name,
// "" when there is none.
PLATFORM_WIN32_EXPORT std::string locateModuleFile(std::string_view fileName);

}  // namespace win32
