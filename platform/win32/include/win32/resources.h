// Resources of modules: string tables, custom data, dialogs, version blocks.
//
// Each module keeps its resources in a resource script compiled to the binary
// resource file format, whose bytes are embedded in the module (see
// cmake/WinResources.cmake) and registered with registerModuleResources when
// the module is loaded. FindResource, LoadResource, LockResource, LoadString
// and the rest read from those bytes.
//
// Names and types are numbers (MAKEINTRESOURCE, or a "#123" text) or texts,
// which match whatever the case of their letters, as named resources are kept
// upper-cased. Resource data has a 32-bit virtual address (win32/memory.h), so
// records can hold it. The data lives until its module is unloaded.
//
// The numeric part of this header can be included from resource scripts.
#pragma once

#define VS_VERSION_INFO 1
#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L
#define VS_FFI_FILEFLAGSMASK 0x0000003FL
#define VS_FF_DEBUG 0x00000001L
#define VS_FF_PRERELEASE 0x00000002L
#define VS_FF_PATCHED 0x00000004L
#define VS_FF_PRIVATEBUILD 0x00000008L
#define VS_FF_INFOINFERRED 0x00000010L
#define VS_FF_SPECIALBUILD 0x00000020L
#define VOS_UNKNOWN 0x00000000L
#define VOS_NT 0x00040000L
#define VOS__WINDOWS32 0x00000004L
#define VOS_NT_WINDOWS32 0x00040004L
#define VFT_UNKNOWN 0x00000000L
#define VFT_APP 0x00000001L
#define VFT_DLL 0x00000002L
#define VFT2_UNKNOWN 0x00000000L
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_GERMAN 0x07
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01

#ifndef RC_INVOKED

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform_win32_export.h"
#include "win32/error.h"
#include "win32/types.h"

#ifndef ERROR_RESOURCE_LANG_NOT_FOUND
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L
#endif

#define MAKELANGID(primary, sub) ((((WORD)(sub)) << 10) | (WORD)(primary))
#define PRIMARYLANGID(lang) ((WORD)(lang) & 0x3ff)
#define SUBLANGID(lang) ((WORD)(lang) >> 10)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

// The fixed part of a version block ("\\" of VerQueryValue).
#pragma pack(push, 1)
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
#pragma pack(pop)
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

extern "C" {
// A null module is the program. Errors: ERROR_RESOURCE_DATA_NOT_FOUND (module
// has no resources), ..._TYPE_NOT_FOUND, ..._NAME_NOT_FOUND, ..._LANG_NOT_FOUND.
PLATFORM_WIN32_EXPORT HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
// Note the Windows order: type before name. Language 0 picks as FindResource
// does; another falls back to its primary language, then to neutral.
PLATFORM_WIN32_EXPORT HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
// The virtual address of the resource's data; 0 for an unknown resource.
PLATFORM_WIN32_EXPORT HGLOBAL LoadResource(HMODULE module, HRSRC resource);
PLATFORM_WIN32_EXPORT LPVOID LockResource(HGLOBAL resourceData);
PLATFORM_WIN32_EXPORT DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources are released with their module; always FALSE, as on Windows.
PLATFORM_WIN32_EXPORT BOOL FreeResource(HGLOBAL resourceData);
// The string in the ANSI code page; a small buffer gets size-1 bytes (never
// half a character) and the terminator. Returns the bytes copied, 0 when the
// string is missing or empty.
PLATFORM_WIN32_EXPORT int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size);

// Version blocks of module files. The file's embedded resources are read from
// the file itself, so its code never runs and it need not be loaded. The name
// is mapped as LoadLibrary maps it. `handle` is set to 0 and otherwise ignored.
PLATFORM_WIN32_EXPORT DWORD GetFileVersionInfoSize(LPCSTR fileName, LPDWORD handle);
// FALSE with ERROR_INSUFFICIENT_BUFFER when `size` is below what
// GetFileVersionInfoSize returned: a cut block would be unsafe to query.
PLATFORM_WIN32_EXPORT BOOL GetFileVersionInfo(LPCSTR fileName, DWORD handle, DWORD size, LPVOID data);
// "\\" (VS_FIXEDFILEINFO), "\\VarFileInfo\\Translation" (pairs of WORDs) or
// "\\StringFileInfo\\<lang+codepage>\\<key>" (an ANSI text; length counts the
// terminator). Only for blocks that GetFileVersionInfo filled.
PLATFORM_WIN32_EXPORT BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* value, UINT* length);
}

namespace win32 {

// A resource type or name: a number, or an upper-cased text.
struct ResourceId {
    WORD number = 0;
    std::u16string text;

    bool isNumber() const { return text.empty(); }
    bool operator==(const ResourceId&) const = default;
};

// One resource of a compiled resource file, and where its data lies in it.
struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The resources of a compiled resource file, in file order; nullopt when the
// bytes are not a well-formed file (every length and offset is checked).
PLATFORM_WIN32_EXPORT std::optional<std::vector<ResourceEntry>> parseResourceFile(std::span<const BYTE> bytes);

// Registers the module's compiled resources; the module is found by any
// address inside it. The bytes are copied. FALSE with ERROR_BAD_FORMAT for
// damaged data (then nothing is registered), ERROR_MOD_NOT_FOUND when the
// address lies in no module. A module's new registration replaces its old one.
PLATFORM_WIN32_EXPORT bool registerModuleResources(const void* addressInModule, const BYTE* data, std::size_t size);
// Drops the module's resources (when the module is unloaded).
PLATFORM_WIN32_EXPORT void unregisterModuleResources(const void* addressInModule);

}  // namespace win32

#endif  // RC_INVOKED
