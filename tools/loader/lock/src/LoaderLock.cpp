/*
 * Takes and probes a write lock over one whole lock file, and passes raise requests through the
 * mere existence of a second file in the same folder. Both paths come from the place of the
 * registry store, so two processes meet only when they resolve the same store.
 */
#include "loader/LoaderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "win32/registry.h"

namespace loader {

namespace {

// Start and length stay 0 from the empty braces; a length of 0 reaches to the end of the file, and
// the F_OFD commands demand an l_pid of 0.
struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

std::string LoaderLockPath() {
    const std::filesystem::path store = win32::registryStoreFile(HKEY_CURRENT_USER);
    return (store.parent_path() / "MirLoader.lock").string();
}

LoaderWindowLock::LoaderWindowLock() {
    const std::string path = LoaderLockPath();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct flock lock = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

LoaderWindowLock::~LoaderWindowLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the description lets the lock go
}

namespace {

std::filesystem::path RaiseRequestPath() {
    return std::filesystem::path(LoaderLockPath()).parent_path() / "MirLoader.raise";
}

}  // namespace

bool RequestLoaderRaise() {
    const int fd = ::open(RaiseRequestPath().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool TakeLoaderRaiseRequest() {
    std::error_code error;
    return std::filesystem::remove(RaiseRequestPath(), error);
}

bool LoaderIsRunning() {
    const int fd = ::open(LoaderLockPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe = WholeFile(F_WRLCK);
    // F_OFD_GETLK places no lock: it overwrites probe with a conflicting lock, or sets l_type to
    // F_UNLCK.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace loader
