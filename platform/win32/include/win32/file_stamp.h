// What tells a file that changed on disk from the one read before: a file
// replaced under its name has another inode, one written in place another
// size or modification time. Kept by what reads a file once and reuses it.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>

#include "platform_win32_export.h"

namespace win32 {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// The stamp of the file at a native path; nullopt when nothing is there.
PLATFORM_WIN32_EXPORT std::optional<FileStamp> fileStampOf(const std::string& path);

} // namespace win32
