#include "reportshell/SECFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "win32/path.h"

CString SECFileSystem::GetFileName(const CString& path) {
    const std::string text = path.GetString();
    const size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? path : CString(text.substr(slash + 1).c_str());
}

bool SECFileSystem::GetFileTime(const CString& path, std::time_t& time) {
    const std::string native = win32::resolvePath(path.GetString());
    struct statx info {};
    if (statx(AT_FDCWD, native.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return false;
    time = (info.stx_mask & STATX_BTIME) ? static_cast<std::time_t>(info.stx_btime.tv_sec)
                                         : static_cast<std::time_t>(info.stx_mtime.tv_sec);
    return true;
}
