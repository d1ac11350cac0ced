// What a program has loaded and what a library file names as needed, for the
// tests that load a windowless library at run time and check that it brings
// no window library along; and the utility library's allocator setter, looked
// up at run time as the editor's loader does (those programs link nothing
// that would bring Qt along, so they cannot link the utility library).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "win32/memory.h"
#include "win32/types.h"

namespace testsupport {

// The libraries a shared object file names as needed (its DT_NEEDED entries);
// empty for a file that is not a 64-bit shared object.
std::vector<std::string> neededLibraries(const std::string& path);

// Whether a library whose file name holds one of `nameParts` is loaded.
bool libraryLoaded(std::initializer_list<std::string_view> nameParts);
inline bool qtIsLoaded() { return libraryLoaded({"libQt6"}); }

// SetAppFmalloc of P32PAVUTIL1, loaded at run time; null when it cannot be
// had. The program using it links platform_win32.
using SETAPPFMALLOCPROC = APPFMALLOCPROC (*)(APPFMALLOCPROC);
SETAPPFMALLOCPROC utilityLibraryAllocatorSetter();

// Loads a library as the editor does: the utility library gets the
// application's allocator first (the codecs refuse to load without it). Null
// when either cannot be loaded.
HMODULE loadWithApplicationAllocator(const char* file);

}  // namespace testsupport
