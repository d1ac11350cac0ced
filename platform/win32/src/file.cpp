// File handles: CreateFile and what works on an open file.
#include "win32/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "file_support.h"
#include "win32/path.h"
#include "win32/sharelock.h"

namespace win32 {

namespace {

using detail::fail;
using detail::failFromErrno;

// An open file behind a HANDLE. It owns the descriptor and checks the access asked for at opening
// itself, because the descriptor may allow more than the caller requested (see openFlagsFor).
class FileObject final : public HandleObject {
public:
    FileObject(int fd, DWORD access, std::string deleteOnClosePath)
        : fd_(fd), access_(access), deleteOnClosePath_(std::move(deleteOnClosePath))
    {
    }
    ~FileObject() override { closeDescriptor(); }

    bool close() override { return closeDescriptor(); }

    bool read(void* buffer, DWORD size, DWORD& done, OVERLAPPED* overlapped) override
    {
        if (!(access_ & (GENERIC_READ | GENERIC_ALL)))
            return fail(ERROR_ACCESS_DENIED);
        // An OVERLAPPED offset moves the file's one position before the transfer, and the position
        // stays after the bytes read. The transfer itself is synchronous.
        if (overlapped && !seekTo(overlapped))
            return false;
        auto* bytes = static_cast<char*>(buffer);
        // One ::read may return less than asked, so the loop goes on until size bytes or end of
        // file. On an error, done still tells how many bytes arrived before it.
        while (done < size) {
            const ssize_t got = ::read(fd_, bytes + done, size - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return failFromErrno();
            if (got == 0)
                break;  // end of file: success with fewer bytes, as Windows does
            done += static_cast<DWORD>(got);
        }
        return true;
    }

    bool write(const void* buffer, DWORD size, DWORD& done, OVERLAPPED* overlapped) override
    {
        if (!(access_ & (GENERIC_WRITE | GENERIC_ALL)))
            return fail(ERROR_ACCESS_DENIED);
        if (overlapped && !seekTo(overlapped))
            return false;
        const auto* bytes = static_cast<const char*>(buffer);
        // Short writes are continued from where they stopped: if 100 bytes are asked and 60 are
        // taken, the next round writes the remaining 40.
        while (done < size) {
            const ssize_t put = ::write(fd_, bytes + done, size - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return failFromErrno();
            done += static_cast<DWORD>(put);
        }
        return true;
    }

    bool flush() override
    {
        if (!(access_ & (GENERIC_WRITE | GENERIC_ALL)))
            return fail(ERROR_ACCESS_DENIED);
        return ::fsync(fd_) == 0 || failFromErrno();
    }

    int descriptor() const { return fd_; }
    bool canWrite() const { return access_ & (GENERIC_WRITE | GENERIC_ALL); }

private:
    bool seekTo(const OVERLAPPED* overlapped)
    {
        // Joins the two halves without sign extension: OffsetHigh 1 and Offset 0x10 give
        // 0x100000010.
        const off_t offset = static_cast<off_t>((static_cast<std::uint64_t>(overlapped->OffsetHigh) << 32) |
                                                overlapped->Offset);
        return ::lseek(fd_, offset, SEEK_SET) >= 0 || failFromErrno();
    }

    bool closeDescriptor()
    {
        // Makes closing repeatable: the destructor runs this again after an explicit close() and
        // must find nothing to do.
        if (fd_ < 0)
            return true;
        const int result = ::close(fd_);
        // Cleared even when ::close failed, since the number may soon belong to another open file
        // and must not be closed twice.
        fd_ = -1;
        if (!deleteOnClosePath_.empty())
            ::unlink(deleteOnClosePath_.c_str());
        return result == 0 || failFromErrno();
    }

    int fd_;
    DWORD access_;
    std::string deleteOnClosePath_;
};

struct DeviceOpenerSlot {
    std::mutex mutex;
    DeviceOpener opener;
};

DeviceOpenerSlot& deviceOpenerSlot()
{
    // Built on first use, so an opener can be set even while other static objects are being
    // constructed.
    static DeviceOpenerSlot slot;
    return slot;
}

// "\\.\COM1" or "//./COM1" -> "COM1"; anything else -> no device.
bool deviceNameOf(std::string_view name, std::string_view& device)
{
    if (name.size() < 4 || (name[0] != '\\' && name[0] != '/') || (name[1] != '\\' && name[1] != '/') ||
        name[2] != '.' || (name[3] != '\\' && name[3] != '/'))
        return false;
    // The result is a view into name and lives no longer than that text.
    device = name.substr(4);
    return true;
}

HANDLE openDevice(std::string_view device, DWORD access, DWORD flags)
{
    // The opener is copied under the lock and called after it is released, so a slow opener blocks
    // nobody and may itself call setDeviceOpener without deadlock.
    DeviceOpener opener;
    {
        DeviceOpenerSlot& slot = deviceOpenerSlot();
        std::lock_guard lock(slot.mutex);
        opener = slot.opener;
    }
    if (!opener) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return opener(device, access, flags);
}

int openFlagsFor(DWORD access, DWORD disposition)
{
    const bool read = access & (GENERIC_READ | GENERIC_ALL);
    const bool write = access & (GENERIC_WRITE | GENERIC_ALL);
    const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    int flags = O_CLOEXEC;
    // Truncating needs a writable descriptor even when the caller asked only to read, so
    // CREATE_ALWAYS with GENERIC_READ opens O_RDWR. FileObject still refuses writes through such a
    // handle, going by access_.
    if (write || truncates)
        flags |= read || !write ? O_RDWR : O_WRONLY;
    else
        flags |= O_RDONLY;
    switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: break;
    }
    return flags;
}

// Checks the request against what exists; false with the last error set when Windows refuses it.
bool admissible(const std::string& path, DWORD access, DWORD disposition, bool& existed)
{
    // Relies on the dispositions being consecutive numbers from CREATE_NEW to TRUNCATE_EXISTING.
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING)
        return fail(ERROR_INVALID_PARAMETER);
    if (disposition == TRUNCATE_EXISTING && !(access & (GENERIC_WRITE | GENERIC_ALL)))
        return fail(ERROR_INVALID_PARAMETER);
    struct stat st {};
    existed = detail::statOf(path, st);
    // A missing file is an error only for the two dispositions that need one; the other three go
    // on to create it.
    if (!existed)
        return disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING ? fail(detail::missingEntryError(path))
                                                                                  : true;
    // Tested before the directory check, so CREATE_NEW on an existing folder reports
    // ERROR_FILE_EXISTS, not ERROR_ACCESS_DENIED.
    if (disposition == CREATE_NEW)
        return fail(ERROR_FILE_EXISTS);
    if (S_ISDIR(st.st_mode))
        return fail(ERROR_ACCESS_DENIED);
    // CREATE_ALWAYS counts as a change even with read access alone, because it empties the file.
    const bool changes = (access & (GENERIC_WRITE | GENERIC_ALL)) || disposition == CREATE_ALWAYS ||
                         disposition == TRUNCATE_EXISTING;
    if (changes && detail::isReadOnly(st))
        return fail(ERROR_ACCESS_DENIED);
    if (changes && isWriteDenied(path))
        return fail(ERROR_SHARING_VIOLATION);
    return true;
}

HANDLE openFile(const std::string& path, DWORD access, DWORD shareMode, DWORD disposition, DWORD flagsAndAttributes)
{
    bool existed = false;
    if (!admissible(path, access, disposition, existed))
        return INVALID_HANDLE_VALUE;
    // The mode matters only if this call creates the file, and the umask narrows it. A file
    // created 0444 can still be written through this first handle, as the mode is checked at later
    // opens.
    const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    const int fd = ::open(path.c_str(), openFlagsFor(access, disposition), mode);
    if (fd < 0) {
        // The file can vanish between the check in admissible and this open, so ENOENT is still
        // handled here.
        SetLastError(errno == ENOENT ? detail::missingEntryError(path) : detail::windowsErrorOf(errno));
        return INVALID_HANDLE_VALUE;
    }
    // Leaving out FILE_SHARE_WRITE asks for a lock against other writers. If it is refused, the
    // descriptor is closed by hand, as no FileObject owns it yet.
    if (!(shareMode & FILE_SHARE_WRITE) && !denyWriteByOthers(fd)) {
        ::close(fd);
        return fail(ERROR_SHARING_VIOLATION), INVALID_HANDLE_VALUE;
    }
    const bool deleteOnClose = flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;
    HANDLE handle = registerHandle(std::make_shared<FileObject>(fd, access, deleteOnClose ? path : std::string()));
    const bool reportsExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    // The last error is set on success too: it is how the caller learns that CREATE_ALWAYS or
    // OPEN_ALWAYS met an existing file. It comes last so that no earlier call can overwrite it.
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

} // namespace

void setDeviceOpener(DeviceOpener opener)
{
    // Replaces the opener for later device opens. An empty one makes them fail with
    // ERROR_FILE_NOT_FOUND.
    DeviceOpenerSlot& slot = deviceOpenerSlot();
    std::lock_guard lock(slot.mutex);
    slot.opener = std::move(opener);
}

} // namespace win32

extern "C" {

HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                  DWORD flagsAndAttributes, HANDLE)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string_view device;
    // Device names are taken out before resolvePath, which handles file names only. Share mode and
    // disposition are not passed on to the device opener.
    if (win32::deviceNameOf(fileName, device))
        return win32::openDevice(device, desiredAccess, flagsAndAttributes);
    return win32::openFile(win32::resolvePath(fileName), desiredAccess, shareMode, creationDisposition,
                           flagsAndAttributes);
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod)
{
    const auto object = win32::findHandleOf<win32::FileObject>(file);
    if (!object)
        return INVALID_SET_FILE_POINTER;
    // With a high half, distance is the unsigned low half: high -1 and low 0xFFFFFFF0 make -16.
    // The cast through DWORD keeps a negative low half from spilling into the high bits. Without a
    // high half, distance is a signed 32-bit number.
    const std::int64_t offset = distanceHigh ? static_cast<std::int64_t>(
                                                   (static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                   static_cast<DWORD>(distance))
                                             : static_cast<std::int64_t>(distance);
    const int whence = moveMethod == FILE_BEGIN ? SEEK_SET : moveMethod == FILE_CURRENT ? SEEK_CUR
                                                          : moveMethod == FILE_END       ? SEEK_END
                                                                                         : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    struct stat st {};
    const off_t current = ::lseek(object->descriptor(), 0, SEEK_CUR);
    if (current < 0 || ::fstat(object->descriptor(), &st) != 0) {
        win32::detail::failFromErrno();
        return INVALID_SET_FILE_POINTER;
    }
    // The target is worked out and checked before anything moves, so a refused request leaves the
    // position as it was.
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? current : st.st_size;
    const std::int64_t target = base + offset;
    // Without distanceHigh the caller could not be told a position above 4 GiB - 1, so such a move
    // is refused.
    if (target < 0 || (!distanceHigh && target > 0xFFFFFFFFll)) {
        SetLastError(target < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (::lseek(object->descriptor(), static_cast<off_t>(target), SEEK_SET) < 0) {
        win32::detail::failFromErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(target >> 32);
    // A low half of 0xFFFFFFFF looks the same as INVALID_SET_FILE_POINTER; the cleared last error
    // lets the caller tell this success from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(target);
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh)
{
    const auto object = win32::findHandleOf<win32::FileObject>(file);
    struct stat st {};
    if (!object || ::fstat(object->descriptor(), &st) != 0) {
        if (object)
            win32::detail::failFromErrno();
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (fileSizeHigh)
        *fileSizeHigh = static_cast<DWORD>(size >> 32);
    // Needed for the same reason as in SetFilePointer: a size whose low half is 0xFFFFFFFF equals
    // INVALID_FILE_SIZE.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL SetEndOfFile(HANDLE file)
{
    const auto object = win32::findHandleOf<win32::FileObject>(file);
    if (!object)
        return FALSE;
    if (!object->canWrite())
        return win32::detail::fail(ERROR_ACCESS_DENIED);
    // The current position becomes the file's end, in either direction: at position 100 a 40-byte
    // file grows by 60 zero bytes, and a 300-byte file loses its last 200. The position itself
    // does not move.
    const off_t position = ::lseek(object->descriptor(), 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(object->descriptor(), position) != 0)
        return win32::detail::failFromErrno();
    return TRUE;
}

} // extern "C"
