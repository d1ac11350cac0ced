// The registry: keys with named, typed values, kept in one text file for the
// user's keys and one for the machine's (see docs/registry-store.md).
//
// HKEY_CURRENT_USER is the user store, HKEY_LOCAL_MACHINE the machine store and
// HKEY_CLASSES_ROOT the machine store's key "Software\Classes". Other
// predefined keys do not exist here and give ERROR_INVALID_HANDLE.
// Key and value names are byte strings compared without regard to ASCII case;
// paths separate keys with '\'. Every function returns a Windows error code.
#pragma once

#include <string>

#include "platform_win32_export.h"
#include "win32/error.h"
#include "win32/handle.h"
#include "win32/types.h"

using REGSAM = DWORD;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003u)
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)0x80000004u)
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)0x80000005u)

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define REG_OPTION_NON_VOLATILE 0x0u
#define REG_OPTION_VOLATILE 0x1u

#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#ifndef DELETE
#define DELETE 0x00010000u
#endif
#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000u
#endif
#ifndef MAXIMUM_ALLOWED
#define MAXIMUM_ALLOWED 0x02000000u
#endif
#ifndef GENERIC_READ
#define GENERIC_READ 0x80000000u
#endif
#ifndef GENERIC_WRITE
#define GENERIC_WRITE 0x40000000u
#endif
#ifndef GENERIC_ALL
#define GENERIC_ALL 0x10000000u
#endif

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x00020019u
#define KEY_EXECUTE KEY_READ
#define KEY_WRITE 0x00020006u
#define KEY_ALL_ACCESS 0x000F003Fu

#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif


// Keys keep no class text, security or write time: a class reads as empty, a
// write time as zero, and security attributes are accepted and ignored.
extern "C" {
PLATFORM_WIN32_EXPORT LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
PLATFORM_WIN32_EXPORT LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
PLATFORM_WIN32_EXPORT LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                                          REGSAM access, LPSECURITY_ATTRIBUTES securityAttributes, PHKEY result,
                                          LPDWORD disposition);
PLATFORM_WIN32_EXPORT LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
PLATFORM_WIN32_EXPORT LONG RegCloseKey(HKEY key);
PLATFORM_WIN32_EXPORT LONG RegFlushKey(HKEY key);

PLATFORM_WIN32_EXPORT LONG RegDeleteKey(HKEY key, LPCSTR subKey);
PLATFORM_WIN32_EXPORT LONG RegDeleteTree(HKEY key, LPCSTR subKey);
PLATFORM_WIN32_EXPORT LONG SHDeleteKey(HKEY key, LPCSTR subKey);

PLATFORM_WIN32_EXPORT LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                           LPDWORD dataSize);
PLATFORM_WIN32_EXPORT LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                                         DWORD dataSize);
PLATFORM_WIN32_EXPORT LONG RegDeleteValue(HKEY key, LPCSTR valueName);
// The default value of a subkey as a string; RegSetValue creates the subkey.
PLATFORM_WIN32_EXPORT LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, LPLONG dataSize);
PLATFORM_WIN32_EXPORT LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize);

PLATFORM_WIN32_EXPORT LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                                        LPSTR keyClass, LPDWORD classLength, LPFILETIME lastWriteTime);
PLATFORM_WIN32_EXPORT LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameLength);
PLATFORM_WIN32_EXPORT LONG RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                                        LPDWORD type, LPBYTE data, LPDWORD dataSize);
PLATFORM_WIN32_EXPORT LONG RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                                           LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                                           LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                                           LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime);
}

namespace win32 {
// The file that holds a predefined key's store (HKEY_CLASSES_ROOT shares the
// machine's); empty for a key that has no store.
PLATFORM_WIN32_EXPORT std::string registryStoreFile(HKEY predefinedKey);
// A store whose file does not parse fails every call and is never written
// over. A caller that can rebuild what it keeps there (the installed-driver
// list rebuilds itself from the plug-in folder) calls this: the damaged file
// is kept as "<file>.damaged" and the store starts again empty. ERROR_SUCCESS
// when the store is usable afterwards (also when it was not damaged).
PLATFORM_WIN32_EXPORT LONG registrySetAsideDamagedStore(HKEY predefinedKey);
// Forgets everything held in memory and reads the store folders from the
// environment again, as a restart of the program would. Open handles stay
// valid: they name their key by path.
PLATFORM_WIN32_EXPORT void registryReloadForTesting();
}  // namespace win32
