/*
 * Tells and sets whether others may write a file, using Linux open-file-description locks over its
 * whole length. These advisory locks bind only programs that check or take them.
 */
#include "win32/sharelock.h"

#include <fcntl.h>
#include <unistd.h>

namespace win32 {

namespace {

struct flock wholeFile(short type)
{
    // The empty initialiser also zeroes l_pid, which the F_OFD_ commands require.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // Length 0 reaches to the end of the file however far it grows.
    lock.l_len = 0;
    return lock;
}

} // namespace

bool isWriteDenied(const std::string& nativePath)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer.
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Any lock of another open conflicts with a whole-file write lock.
    struct flock probe = wholeFile(F_WRLCK);
    const bool denied = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return denied;
}

bool denyWriteByOthers(int fd)
{
    const int access = ::fcntl(fd, F_GETFL);
    if (access < 0)
        return false;
    // A read lock needs a descriptor open for reading, so a write-only one takes the write lock.
    struct flock lock = wholeFile((access & O_ACCMODE) == O_WRONLY ? F_WRLCK : F_RDLCK);
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace win32
