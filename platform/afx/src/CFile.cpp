/*
 * Gives Windows-style file access on top of POSIX descriptors: flags become open(2) flags, names
 * go through win32::resolvePath, and errno values become CFileException causes. Open stores a
 * descriptor in m_hFile after its checks have passed, and a failed Open leaves the object closed.
 * The reading, writing and positioning methods call requireOpen first and share the kernel's file
 * offset as their position. Close reports errors and Abort drops them, but both reset the object
 * so it can be opened again. Rename, Remove and the second GetStatus work on names and need no
 * open object.
 */
#include "afx/CFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win32/path.h"
#include "win32/sharelock.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// The low two bits choose the access, and a value that matches neither write mode opens for
// reading. modeCreate alone empties an existing file, modeCreate with modeNoTruncate keeps its
// contents, and modeNoTruncate without modeCreate changes nothing.
int openFlagsOf(UINT flags) {
    // O_CLOEXEC keeps the descriptor from leaking into programs started with exec.
    int posix = O_CLOEXEC;
    switch (flags & 3) {
    case CFile::modeWrite: posix |= O_WRONLY; break;
    case CFile::modeReadWrite: posix |= O_RDWR; break;
    default: posix |= O_RDONLY; break;
    }
    if (flags & CFile::modeCreate) {
        posix |= O_CREAT;
        if ((flags & CFile::modeNoTruncate) == 0) posix |= O_TRUNC;
    }
    return posix;
}

void fillStatus(const struct stat& info, const std::string& path, CFileStatus& status) {
    status.m_ctime = info.st_ctime;
    status.m_mtime = info.st_mtime;
    status.m_atime = info.st_atime;
    status.m_size = info.st_size > LONG_MAX ? LONG_MAX : static_cast<LONG>(info.st_size);
    status.m_attribute = S_ISDIR(info.st_mode) ? CFile::directory : CFile::normal;
    // The owner's write bit decides, not what this process may do: mode 0444 reports readOnly even
    // to root.
    if ((info.st_mode & S_IWUSR) == 0) status.m_attribute |= CFile::readOnly;
    // snprintf cuts a path that is too long for the field and still terminates it.
    std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", path.c_str());
}

} // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Wraps a descriptor opened elsewhere. The destructor leaves it open, but Close and Abort do close
// it.
CFile::CFile(int handle) : m_hFile(handle), m_bCloseOnDelete(FALSE) {}

// Delegating to CFile() sets m_hFile before Open tests it. It also means the destructor runs if
// the throw below happens, which does nothing because a failed Open leaves no handle.
CFile::CFile(LPCTSTR fileName, UINT openFlags) : CFile() {
    CFileException error;
    if (!Open(fileName, openFlags, &error)) {
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    }
}

// Abort is used rather than Close because an exception leaving a destructor would end the program.
CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

void CFile::throwErrno(int errnoValue) const {
    AfxThrowFileException(CFileException::OsErrorToException(errnoValue), errnoValue, m_strFileName);
}

void CFile::requireOpen() const {
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    // Opening again drops the earlier descriptor first, so it is gone even when the new open
    // fails.
    if (m_hFile != hFileNull) Abort();
    m_strFileName = fileName;
    // The caller's exception object is optional; without one the caller learns just FALSE.
    const auto reportFailure = [&](int errnoValue) {
        if (error != nullptr) {
            error->m_cause = CFileException::OsErrorToException(errnoValue);
            error->m_lOsError = errnoValue;
            error->m_strFileName = fileName;
        }
        return FALSE;
    };
    if (fileName == nullptr || *fileName == '\0') return reportFailure(ENOENT);
    const std::string path = win32::resolvePath(fileName);
    // Writing (or truncating) a file that another open denies writing to is
    // refused, as Windows refuses it.
    const bool writes = (openFlags & (modeWrite | modeReadWrite)) != 0 || (openFlags & modeCreate) != 0;
    // This has to come before ::open, because O_TRUNC would already have emptied the file by the
    // time a later check refused it.
    if (writes && win32::isWriteDenied(path)) return reportFailure(EBUSY);
    // The 0666 applies when a file is created, and the process umask then takes bits away.
    const int handle = ::open(path.c_str(), openFlagsOf(openFlags), 0666);
    if (handle < 0) return reportFailure(errno);
    // A folder opens on Linux but is no file to read or write, as on Windows.
    struct stat info {};
    // Asking the descriptor rather than the path makes sure the answer is about the file just
    // opened. Opening a folder for writing already fails in ::open, so this catches the read-only
    // case.
    if (::fstat(handle, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(handle);
        return reportFailure(EACCES);
    }
    const UINT share = openFlags & 0x70;
    // Both share modes ask for the same lock; other share values take none here. The descriptor is
    // not yet in m_hFile, so a refusal must close it by hand.
    if ((share == shareDenyWrite || share == shareExclusive) && !win32::denyWriteByOthers(handle)) {
        ::close(handle);
        return reportFailure(EBUSY);
    }
    // From here on the object owns the descriptor and the destructor will close it.
    m_hFile = handle;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

// Keeps reading until count bytes have arrived or the file ends, since one ::read may return less.
// With count 100 and 60 bytes left, the first pass gets 60, the second gets 0, and 60 is returned.
// An error part way throws, and the number of bytes already read is lost.
UINT CFile::Read(void* buffer, UINT count) {
    requireOpen();
    auto* bytes = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_hFile, bytes + done, count - done);
        // A signal arrived before any data was moved, so the same request is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throwErrno(errno);
        if (got == 0) break;
        done += static_cast<UINT>(got);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    requireOpen();
    const auto* bytes = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_hFile, bytes + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throwErrno(errno);
        // A write that accepts nothing without an error would loop forever, so it is reported as a
        // full disk.
        if (put == 0) throwErrno(ENOSPC);
        done += static_cast<UINT>(put);
    }
}

// A value of from other than current or end counts from the start. Seeking past the end is allowed
// and does not lengthen the file by itself.
LONG CFile::Seek(LONG offset, UINT from) {
    requireOpen();
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t position = ::lseek(m_hFile, offset, whence);
    // lseek answers EINVAL for a position before the start; it is passed on as ESPIPE, the errno
    // for an illegal seek.
    if (position < 0) throwErrno(errno == EINVAL ? ESPIPE : errno);
    return static_cast<LONG>(position);
}

DWORD CFile::GetLength() const {
    requireOpen();
    struct stat info {};
    if (::fstat(m_hFile, &info) != 0) throwErrno(errno);
    return static_cast<DWORD>(info.st_size);
}

// ftruncate cuts the file or extends it with zero bytes, and leaves the file offset where it was.
void CFile::SetLength(DWORD newLength) {
    requireOpen();
    if (::ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0) throwErrno(errno);
}

DWORD CFile::GetPosition() const {
    requireOpen();
    const off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0) throwErrno(errno);
    return static_cast<DWORD>(position);
}

void CFile::Flush() {
    if (m_hFile == hFileNull) return;
    // EINVAL and EROFS mean the descriptor does not support syncing, as with a pipe, so they do
    // not count as a failed flush.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) throwErrno(errno);
}

void CFile::Close() {
    if (m_hFile == hFileNull) return;
    const int handle = m_hFile;
    // The members are reset before ::close, so a throw leaves a closed object and the destructor
    // cannot close the same number again after another open has reused it.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // On Linux the descriptor is already released when close returns EINTR, so it is neither
    // retried nor reported.
    if (::close(handle) != 0 && errno != EINTR) throwErrno(errno);
}

void CFile::Abort() {
    if (m_hFile == hFileNull) return;
    ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

CString CFile::GetFileName() const {
    return CString(std::string_view(win32::fileNameOf(m_strFileName.str())));
}

// Cuts at the last dot: "a.tar.gz" gives "a.tar", a name without a dot comes back whole, and
// ".profile" gives an empty title.
CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

// Asks the descriptor, so it still answers after the file was renamed; the name it reports is the
// one given to Open. The version taking a name reports the resolved path instead.
BOOL CFile::GetStatus(CFileStatus& status) const {
    struct stat info {};
    if (m_hFile == hFileNull || ::fstat(m_hFile, &info) != 0) return FALSE;
    fillStatus(info, m_strFileName.str(), status);
    return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
    if (fileName == nullptr) return FALSE;
    const std::string path = win32::resolvePath(fileName);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return FALSE;
    fillStatus(info, path, status);
    return TRUE;
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
    if (oldName == nullptr || newName == nullptr) AfxThrowFileException(CFileException::badPath, ENOENT, oldName);
    const std::string from = win32::resolvePath(oldName);
    const std::string to = win32::resolvePath(newName);
    // Windows refuses to rename onto an existing file; POSIX would replace it.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    int error = errno;
    // EINVAL can mean the file system does not know RENAME_NOREPLACE, and ENOSYS that the kernel
    // lacks the call. Both fall back to looking for the target and then using plain rename.
    if (error == EINVAL || error == ENOSYS) {
        struct stat info {};
        if (::stat(to.c_str(), &info) == 0) {
            error = EEXIST;
        } else if (::rename(from.c_str(), to.c_str()) == 0) {
            return;
        } else {
            error = errno;
        }
    }
    AfxThrowFileException(CFileException::OsErrorToException(error), error, oldName);
}

void CFile::Remove(LPCTSTR fileName) {
    if (fileName == nullptr) AfxThrowFileException(CFileException::badPath, ENOENT, fileName);
    const std::string path = win32::resolvePath(fileName);
    if (::unlink(path.c_str()) != 0) {
        // Linux answers EISDIR when asked to unlink a folder; it is reported as refused access,
        // the same code Open uses for folders.
        const int error = errno == EISDIR ? EACCES : errno;
        AfxThrowFileException(CFileException::OsErrorToException(error), error, fileName);
    }
}
