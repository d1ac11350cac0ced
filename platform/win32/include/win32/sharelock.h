// Share modes between the suite's programs, as advisory locks.
//
// Windows refuses to open a file for writing while another open of it denies
// writing. Linux has no such modes, so an open that denies writing takes an
// open-file-description lock on the whole file, and every open for writing,
// every truncation and every replacement of a file through this layer first
// asks whether such a lock is held by another open. Programs that do not use
// this layer are not stopped: the locks are advisory.
#pragma once

#include <string>

#include "platform_win32_export.h"

#define ERROR_SHARING_VIOLATION 32L

namespace win32 {

// True when another open of the file denies writing to others.
PLATFORM_WIN32_EXPORT bool isWriteDenied(const std::string& nativePath);
// Makes the open descriptor deny writing to every other open of its file
// (a shared lock for an open with read access, else an exclusive one).
// False when another open's lock is in the way.
PLATFORM_WIN32_EXPORT bool denyWriteByOthers(int fd);

} // namespace win32
