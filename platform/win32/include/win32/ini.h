// INI files ("private profiles") with the Windows rules.
//
//  - Sections and keys are found whatever their case; the first section and the first key
//    of a name win when a file repeats one.
//  - Lines whose first non-blank character is ';' are comments. Blanks around keys and
//    values are trimmed; one pair of matching quotes (" or ') around a value is removed.
//  - A file name without a folder is looked up in the program folder (Windows looks in its
//    own folder, which this system does not have). Names go through win32::resolvePath.
//  - Texts are bytes in the file's code page; nothing is converted.
//  - A file is parsed once and reused until it changes on disk (size, modification time or
//    identity) or is written through these functions.
//  - Writes keep every other byte of the file and replace it atomically (a temporary file
//    renamed over it), so a failed write never leaves a damaged file. A section, key or
//    value that could not be read back as written (line breaks, a key with '=' or one that
//    would read as a comment or a section, a section name with ']') is refused with
//    ERROR_INVALID_PARAMETER instead of corrupting the file.
#pragma once

#include <string>

#include "platform_win32_export.h"
#include "win32/types.h"

extern "C" {
// A value, or with a null key the key names of the section, or with a null section the
// section names (each name ends with a NUL; the list ends with a second NUL). Returns the
// number of bytes copied without the final NUL; when the buffer is too small, size - 1 for
// a value and size - 2 for a list.
PLATFORM_WIN32_EXPORT DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                                    DWORD size, LPCSTR fileName);
// A number: leading blanks, an optional sign, decimal digits or "0x" and hexadecimal digits,
// up to the first other character; the default when the key is missing or holds no number.
PLATFORM_WIN32_EXPORT UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// The lines of a section as "key=value" strings in a NUL-separated list.
PLATFORM_WIN32_EXPORT DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
PLATFORM_WIN32_EXPORT DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);
// Sets a value; a null value deletes the key, a null key deletes the section.
PLATFORM_WIN32_EXPORT BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// Replaces the lines of a section with a NUL-separated list of "key=value" strings;
// a null list deletes the section.
PLATFORM_WIN32_EXPORT BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName);
}

namespace win32 {

// The native path of an INI file name as the functions above use it.
PLATFORM_WIN32_EXPORT std::string iniFilePath(const char* fileName);

} // namespace win32
