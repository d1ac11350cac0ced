/*
 * Captures a file's device, inode, size and modification time, or nothing when stat fails,
 * following links.
 */
#include "win32/file_stamp.h"

#include <sys/stat.h>

namespace win32 {

std::optional<FileStamp> fileStampOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

} // namespace win32
