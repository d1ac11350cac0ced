#include "file_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "win32/path.h"

namespace win32::detail {

DWORD windowsErrorOf(int error)
{
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EFBIG:
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EXDEV: return ERROR_NOT_SUPPORTED;
    default: return ERROR_INVALID_FUNCTION;
    }
}

bool failFromErrno()
{
    SetLastError(windowsErrorOf(errno));
    return false;
}

bool fail(DWORD code)
{
    SetLastError(code);
    return false;
}

bool statOf(const std::string& path, struct stat& st)
{
    return ::stat(path.c_str(), &st) == 0;
}

DWORD attributesOf(const struct stat& st)
{
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (isReadOnly(st))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

DWORD missingEntryError(const std::string& path)
{
    struct stat st {};
    const std::string folder = folderOf(path);
    if (folder.empty() || (statOf(folder, st) && S_ISDIR(st.st_mode)))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

FILETIME fileTimeOf(const struct timespec& time)
{
    // Seconds from 1601-01-01 to 1970-01-01.
    constexpr std::uint64_t epochDifference = 11644473600ull;
    const std::uint64_t ticks = (static_cast<std::uint64_t>(time.tv_sec) + epochDifference) * 10000000ull +
                                static_cast<std::uint64_t>(time.tv_nsec) / 100u;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

DWORD copyPathOut(const std::string& text, LPSTR buffer, DWORD size)
{
    if (!buffer || text.size() + 1 > size)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

namespace {

// The rename is only lasting once the folder's entry is on the disk too.
void syncFolderOf(const std::string& target)
{
    const std::filesystem::path file(target);
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

// A file system that keeps no modes refuses the change: a FAT stick mounted
// through FUSE (ENOSYS), the kernel's FAT for a mode it cannot store (EPERM);
// its files have the modes it gives them all. The temporary was made for its
// owner alone, so a refused change never leaves it more open than asked.
bool giveMode(int fd, mode_t mode)
{
    if (::fchmod(fd, mode) == 0)
        return true;
    return errno == ENOSYS || errno == ENOTSUP || errno == EPERM;
}

} // namespace

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

int openTemporaryBeside(const std::string& target, std::string& temporary)
{
    // A target whose name nearly fills NAME_MAX would get a temporary name longer than
    // the folder allows; the name's start is enough to tell whose temporary it is.
    static constexpr std::string_view suffix = ".~XXXXXX";
    const std::size_t nameStart = target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1;
    const std::size_t room = NAME_MAX - suffix.size();
    temporary = target.substr(0, nameStart) + target.substr(nameStart, room) + std::string(suffix);
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

int writeBesideAndRename(const std::string& target, std::string_view bytes, mode_t mode)
{
    std::string temporary;
    const int fd = openTemporaryBeside(target, temporary);
    if (fd < 0)
        return errno;
    int failure = 0;
    if (!writeAll(fd, bytes) || !giveMode(fd, mode) || ::fsync(fd) != 0)
        failure = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return failure;
    }
    syncFolderOf(target);
    return 0;
}

} // namespace win32::detail
