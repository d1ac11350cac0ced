// Files and folders with Windows behaviour and last-error codes, over POSIX.
//
// Every name goes through win32::resolvePath (either separator, case-insensitive lookup of
// existing components, drive prefix mapped to the root). Names handed back (temporary,
// current and full paths) are native paths with '/' separators.
// Share modes are accepted but not enforced. "Read-only" is the owner's write permission;
// it is checked here as Windows does, so it also holds for a process running as root.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform_win32_export.h"
#include "win32/error.h"
#include "win32/handle.h"
#include "win32/types.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u

#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u
#define FILE_SHARE_DELETE 0x4u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x1u
#define FILE_ATTRIBUTE_HIDDEN 0x2u
#define FILE_ATTRIBUTE_SYSTEM 0x4u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_ARCHIVE 0x20u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define FILE_ATTRIBUTE_TEMPORARY 0x100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x1u
#define MOVEFILE_COPY_ALLOWED 0x2u
#define MOVEFILE_WRITE_THROUGH 0x8u

// Codes these functions report beyond those of win32/error.h.
#ifndef ERROR_TOO_MANY_OPEN_FILES
#define ERROR_TOO_MANY_OPEN_FILES 4L
#endif
#ifndef ERROR_NO_MORE_FILES
#define ERROR_NO_MORE_FILES 18L
#endif
#ifndef ERROR_WRITE_FAULT
#define ERROR_WRITE_FAULT 29L
#endif
#ifndef ERROR_READ_FAULT
#define ERROR_READ_FAULT 30L
#endif
#ifndef ERROR_SHARING_VIOLATION
#define ERROR_SHARING_VIOLATION 32L
#endif
#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif
#ifndef ERROR_DISK_FULL
#define ERROR_DISK_FULL 112L
#endif
#ifndef ERROR_INVALID_NAME
#define ERROR_INVALID_NAME 123L
#endif
#ifndef ERROR_NEGATIVE_SEEK
#define ERROR_NEGATIVE_SEEK 131L
#endif
#ifndef ERROR_FILENAME_EXCED_RANGE
#define ERROR_FILENAME_EXCED_RANGE 206L
#endif
#ifndef ERROR_DIRECTORY
#define ERROR_DIRECTORY 267L
#endif


struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;
static_assert(sizeof(WIN32_FIND_DATA) == 320, "WIN32_FIND_DATA keeps its Windows layout");

extern "C" {
PLATFORM_WIN32_EXPORT HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                                        LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                                        DWORD flagsAndAttributes, HANDLE templateFile);
PLATFORM_WIN32_EXPORT DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
PLATFORM_WIN32_EXPORT DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
PLATFORM_WIN32_EXPORT BOOL SetEndOfFile(HANDLE file);

PLATFORM_WIN32_EXPORT BOOL DeleteFile(LPCSTR fileName);
PLATFORM_WIN32_EXPORT BOOL CopyFile(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
PLATFORM_WIN32_EXPORT BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName);
PLATFORM_WIN32_EXPORT BOOL MoveFileEx(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
PLATFORM_WIN32_EXPORT BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
PLATFORM_WIN32_EXPORT BOOL RemoveDirectory(LPCSTR pathName);
PLATFORM_WIN32_EXPORT DWORD GetFileAttributes(LPCSTR fileName);
PLATFORM_WIN32_EXPORT BOOL SetFileAttributes(LPCSTR fileName, DWORD attributes);

PLATFORM_WIN32_EXPORT HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA findData);
PLATFORM_WIN32_EXPORT BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA findData);
PLATFORM_WIN32_EXPORT BOOL FindClose(HANDLE search);

PLATFORM_WIN32_EXPORT DWORD GetTempPath(DWORD bufferLength, LPSTR buffer);
// The Windows folder, without a trailing separator: PAVIMO_WINDIR when it is
// set, else "pavimo/windows" in the user's data folder (XDG_DATA_HOME, else
// ~/.local/share). Its "Fonts" folder holds the TrueType files that go to the
// panel. The length copied, or the size needed (terminator included) when the
// buffer is too small; 0 when there is no such folder name.
PLATFORM_WIN32_EXPORT UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
inline UINT GetWindowsDirectory(LPSTR buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); }
PLATFORM_WIN32_EXPORT UINT GetTempFileName(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName);
PLATFORM_WIN32_EXPORT DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer);
PLATFORM_WIN32_EXPORT BOOL SetCurrentDirectory(LPCSTR pathName);
PLATFORM_WIN32_EXPORT DWORD GetFullPathName(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
}

namespace win32 {

// Opens a device name ("COM1" for "\\.\COM1") given to CreateFile; returns a registered
// handle or INVALID_HANDLE_VALUE with the last error set.
using DeviceOpener = std::function<HANDLE(std::string_view device, DWORD desiredAccess, DWORD flagsAndAttributes)>;

// Sets who opens "\\.\" device names (the serial ports); an empty function removes it.
PLATFORM_WIN32_EXPORT void setDeviceOpener(DeviceOpener opener);

// True when the wildcard pattern ('*' any run, '?' one character) matches the name,
// ignoring case as Windows does; "*.*" matches every name.
PLATFORM_WIN32_EXPORT bool matchesWildcard(std::string_view pattern, std::string_view name);

// Replaces a file's contents whole: the bytes go to a unique temporary file
// beside it, which is renamed over it, so readers see the old or the new file
// and a failed write leaves the old one. The file keeps its permissions; a new
// one gets the default ones. False with the last error set on failure.
PLATFORM_WIN32_EXPORT bool replaceFileContents(const std::string& path, std::string_view bytes);

// Makes or replaces a file with the bytes of another through
// replaceFileContents: the file gets the replaced file's permissions or a new
// file's default ones, never the source's, so a read-only shipped template
// makes a file the user can write. False with the last error set on failure.
PLATFORM_WIN32_EXPORT bool copyFileContents(const std::string& from, const std::string& to);

} // namespace win32
