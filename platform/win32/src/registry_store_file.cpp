#include "registry_store_file.h"

#include "file_support.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "win32/user_settings.h"

namespace win32::registry {

namespace {

// A store larger than this is not a registry the suite wrote.
constexpr std::size_t kMaxStoreBytes = 64u << 20;

LONG errorForErrno(int error) {
    return (error == EACCES || error == EPERM || error == EROFS) ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
}

FileStamp stampFrom(const struct stat& info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = static_cast<unsigned long long>(info.st_size);
    stamp.modifiedNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    stamp.changedNs = info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec;
    return stamp;
}

// The system-wide folder serves when it already holds a store or this process
// may create one there; otherwise the machine keys live beside the user's.
std::string machineFolder() {
    const std::string system = "/etc/xdg/pavimo";
    std::error_code ec;
    if (std::filesystem::exists(system + "/machine.reg", ec) || ::access(system.c_str(), W_OK) == 0) return system;
    return win32::userSettingsFolder() + "/machine";
}

}  // namespace

std::string storeFolder(Hive hive) {
    const char* variable = hive == Hive::User ? "PAVIMO_REGISTRY_USER" : "PAVIMO_REGISTRY_MACHINE";
    if (const char* folder = std::getenv(variable); folder && *folder) return folder;
    return hive == Hive::User ? win32::userSettingsFolder() : machineFolder();
}

FileStamp stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return stampFrom(info);
}

FileContents readWholeFile(const std::string& path) {
    FileContents contents;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A folder that is missing, or a file where a folder should be, means no store yet.
        if (errno != ENOENT && errno != ENOTDIR) contents.error = ERROR_CANTREAD;
        return contents;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        contents.error = ERROR_CANTREAD;
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxStoreBytes) {
        contents.error = ERROR_BADDB;
    } else {
        contents.stamp = stampFrom(info);
        contents.bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < contents.bytes.size()) {
            ssize_t n = ::read(fd, contents.bytes.data() + done, contents.bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // A file that shrank while being read is read again by the next call.
        if (done != contents.bytes.size()) contents.error = ERROR_CANTREAD;
    }
    ::close(fd);
    return contents;
}

LONG replaceFile(const std::string& path, const std::string& bytes, bool privateToUser) {
    const int failure = detail::writeBesideAndRename(path, bytes, privateToUser ? 0600 : 0644);
    return failure == 0 ? ERROR_SUCCESS : errorForErrno(failure);
}

StoreLock::StoreLock(const std::string& storePath) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(storePath).parent_path(), ec);
    fd_ = ::open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = errorForErrno(errno);
        return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error_ = ERROR_CANTWRITE;
            return;
        }
    }
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace win32::registry
