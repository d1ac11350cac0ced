// Windows-style paths ("folder\file") on a case-sensitive Linux file system.
//
// Rules:
//  - '\' and '/' are both separators.
//  - An existing file or folder is found whatever the case of its name: each existing
//    component is matched case-insensitively (ASCII), an exact match preferred. The part
//    of the path that does not exist yet is kept as given, so it can be created.
//  - A drive prefix ("C:", "c:\") has no meaning here: it is dropped and the rest is taken
//    from the root, so "C:\data\x.ini" is "/data/x.ini". A relative path stays relative to
//    the current directory.
//  - UNC and device paths ("\\server\share", "\\.\COM1") are not mapped; they come back with
//    their separators turned to '/'.
#pragma once

#include <string>
#include <string_view>

#include "platform_win32_export.h"

namespace win32 {

// A Windows-style path ("folder\file", either separator) as a native path; existing components
// are matched whatever the case of their names (Windows names are case-insensitive).
PLATFORM_WIN32_EXPORT std::string resolvePath(std::string_view windowsPath);

// True when the path (either separator, any case) names an existing folder.
PLATFORM_WIN32_EXPORT bool isFolder(std::string_view windowsPath);

// The folder of the running program (where INI files, panel model files and plug-ins live).
PLATFORM_WIN32_EXPORT std::string programFolder();

// The path with '\' turned to '/' and a drive prefix mapped to the root, without touching
// the file system.
PLATFORM_WIN32_EXPORT std::string toNativeSeparators(std::string_view windowsPath);

// Joins two parts with one '/' between them; an absolute second part wins.
PLATFORM_WIN32_EXPORT std::string joinPath(std::string_view folder, std::string_view name);

// The path relative to the folder when it lies inside it ("" for the folder itself), else the
// path as given. Settings store paths into the program folder this way, so that two program
// folders sharing one user's settings each find their own files again (joinPath reverses it).
PLATFORM_WIN32_EXPORT std::string pathInFolder(std::string_view folder, std::string_view path);

// The folder part of a path (either separator), "" when it has none.
PLATFORM_WIN32_EXPORT std::string folderOf(std::string_view path);

// The last component of a path (either separator).
PLATFORM_WIN32_EXPORT std::string fileNameOf(std::string_view path);

// The extension of the last component with its dot (".ini"), "" when it has none.
PLATFORM_WIN32_EXPORT std::string extensionOf(std::string_view path);

// True when the path names no folder: no separator and no drive prefix.
PLATFORM_WIN32_EXPORT bool isBareFileName(std::string_view path);

// ASCII case-insensitive equality, as Windows compares file names.
PLATFORM_WIN32_EXPORT bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace win32
