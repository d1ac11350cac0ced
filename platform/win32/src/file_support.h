// Helpers shared by the file sources: errno to Windows codes, the read-only rule, times.
#pragma once

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <string_view>

#include "win32/file.h"

namespace win32::detail {

// The Windows code for an errno value of a failed POSIX call.
DWORD windowsErrorOf(int error);

// Sets the last error from errno and returns false, for one-line failure returns.
bool failFromErrno();

// Sets the last error and returns false.
bool fail(DWORD code);

// True when the entry exists; fills `st` (not following a final symbolic link's target is
// not wanted here: Windows sees what a link points to).
bool statOf(const std::string& path, struct stat& st);

// The Windows read-only attribute: the owner may not write.
inline bool isReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

// Windows attributes of an entry.
DWORD attributesOf(const struct stat& st);

// The code for an entry that does not exist: "file not found" when its folder exists,
// "path not found" when the folder is missing too.
DWORD missingEntryError(const std::string& path);

FILETIME fileTimeOf(const struct timespec& time);

// Copies `text` with its NUL into a caller's buffer of `size` bytes. Returns the length
// copied (without NUL), or, when it does not fit, the size needed including the NUL.
DWORD copyPathOut(const std::string& text, LPSTR buffer, DWORD size);

// Writes all of `bytes` to an open file; false with errno set when a write fails.
bool writeAll(int fd, std::string_view bytes);

// Writes `bytes` to a new file beside `target` with the permissions `mode` and renames it
// over the target, so a reader sees the old file or the new one, never a part of either,
// and a failed write leaves the old file as it was. Returns 0, or the errno of the failure.
int writeBesideAndRename(const std::string& target, std::string_view bytes, mode_t mode);

// Opens a new temporary file beside `target` (its name kept within a file name's length,
// closed on exec) and stores its name in `temporary`. Returns the descriptor, or -1.
int openTemporaryBeside(const std::string& target, std::string& temporary);

} // namespace win32::detail
