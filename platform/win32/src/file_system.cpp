// Files and folders by name: delete, copy, move, folders and attributes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "file_support.h"
#include "win32/file.h"
#include "win32/path.h"
#include "win32/sharelock.h"

namespace win32 {

namespace {

using detail::fail;
using detail::failFromErrno;

// Inode numbers are unique only within one file system, so the device has to match as well.
bool sameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Copies through a temporary file beside the target, so a failed copy never leaves a
// half-written target behind. The target gets the source's permissions (and so its
// read-only attribute), as Windows copies attributes.
bool copyContents(const std::string& source, const std::string& target, const struct stat& sourceStat)
{
    std::string temporary;
    // Opened only to reserve a unique name, then closed, because copy_file works by name. Lying
    // beside the target keeps the later rename within one folder.
    const int fd = detail::openTemporaryBeside(target, temporary);
    if (fd < 0)
        return failFromErrno();
    ::close(fd);
    std::error_code error;
    // The reserved file already exists, empty, so without overwrite_existing the copy would be
    // refused.
    std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing, error);
    // The mode is set before the rename, so the target appears with its final permissions. The
    // mask 07777 drops the file type bits from st_mode.
    if (error || ::chmod(temporary.c_str(), sourceStat.st_mode & 07777) != 0 ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        // Saved before the unlink below, which may change errno.
        const int saved = error ? error.value() : errno;
        ::unlink(temporary.c_str());
        SetLastError(detail::windowsErrorOf(saved));
        return false;
    }
    return true;
}

// The target of a rename: when the new name only differs in case from the source (it
// resolves to the same entry), keep the spelling the caller gave.
std::string moveTargetFor(std::string_view newName, const struct stat& sourceStat, struct stat& targetStat,
                          bool& targetExists)
{
    const std::string resolved = resolvePath(newName);
    targetExists = detail::statOf(resolved, targetStat);
    // Clearing `targetExists` lets moveEntry skip its checks for an occupied target; otherwise
    // renaming "readme.txt" to "README.TXT" would fail because the file is in its own way.
    if (targetExists && sameEntry(targetStat, sourceStat)) {
        targetExists = false;
        return joinPath(folderOf(resolved), fileNameOf(newName));
    }
    return resolved;
}

// Tries a plain rename first and copies only when source and target lie on different file systems.
// The checks on the target must come before it, because POSIX rename replaces an existing file
// without asking.
bool moveEntry(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags)
{
    if (!existingFileName || !newFileName)
        return fail(ERROR_INVALID_PARAMETER);
    const std::string source = resolvePath(existingFileName);
    struct stat sourceStat {};
    if (!detail::statOf(source, sourceStat))
        return fail(detail::missingEntryError(source));
    struct stat targetStat {};
    bool targetExists = false;
    const std::string target = moveTargetFor(newFileName, sourceStat, targetStat, targetExists);
    if (targetExists) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING))
            return fail(ERROR_ALREADY_EXISTS);
        // Even with the replace flag, a folder neither replaces anything nor is replaced, and a
        // read-only target stays.
        if (S_ISDIR(targetStat.st_mode) || S_ISDIR(sourceStat.st_mode) || detail::isReadOnly(targetStat))
            return fail(ERROR_ACCESS_DENIED);
    }
    if (::rename(source.c_str(), target.c_str()) == 0)
        return true;
    // EXDEV means the rename would cross file systems. Only a file may then be copied, and only
    // when the flags allow it.
    if (errno != EXDEV || !(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(sourceStat.st_mode))
        return failFromErrno();
    // The source is removed only after the copy has succeeded. When that removal fails the call
    // reports failure, although the target is already in place.
    return copyContents(source, target, sourceStat) && (::unlink(source.c_str()) == 0 || failFromErrno());
}

} // namespace

} // namespace win32

using win32::detail::fail;
using win32::detail::failFromErrno;

extern "C" {

BOOL DeleteFile(LPCSTR fileName)
{
    if (!fileName)
        return fail(ERROR_INVALID_PARAMETER);
    const std::string path = win32::resolvePath(fileName);
    struct stat st {};
    if (!win32::detail::statOf(path, st))
        return fail(win32::detail::missingEntryError(path));
    // unlink asks for write permission on the folder, not on the file, so the read-only rule has
    // to be applied here.
    if (S_ISDIR(st.st_mode) || win32::detail::isReadOnly(st))
        return fail(ERROR_ACCESS_DENIED);
    return ::unlink(path.c_str()) == 0 || failFromErrno();
}

BOOL CopyFile(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists)
{
    if (!existingFileName || !newFileName)
        return fail(ERROR_INVALID_PARAMETER);
    const std::string source = win32::resolvePath(existingFileName);
    struct stat sourceStat {};
    if (!win32::detail::statOf(source, sourceStat))
        return fail(win32::detail::missingEntryError(source));
    if (S_ISDIR(sourceStat.st_mode))
        return fail(ERROR_ACCESS_DENIED);
    const std::string target = win32::resolvePath(newFileName);
    struct stat targetStat {};
    if (win32::detail::statOf(target, targetStat)) {
        if (failIfExists)
            return fail(ERROR_FILE_EXISTS);
        if (S_ISDIR(targetStat.st_mode) || win32::detail::isReadOnly(targetStat))
            return fail(ERROR_ACCESS_DENIED);
    } else if (win32::detail::missingEntryError(target) == ERROR_PATH_NOT_FOUND) {
        return fail(ERROR_PATH_NOT_FOUND);
    }
    return win32::copyContents(source, target, sourceStat);
}

BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName)
{
    // Without the replace flag an existing target fails with ERROR_ALREADY_EXISTS; a file may
    // still move to another file system.
    return win32::moveEntry(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileEx(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags)
{
    return win32::moveEntry(existingFileName, newFileName, flags);
}

BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES)
{
    if (!pathName || !*pathName)
        return fail(ERROR_PATH_NOT_FOUND);
    const std::string path = win32::resolvePath(pathName);
    if (::mkdir(path.c_str(), 0777) == 0)
        return TRUE;
    // ENOENT from mkdir means that a parent folder is missing, as only the last part of the path
    // is created. windowsErrorOf would call it "file not found".
    return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : win32::detail::windowsErrorOf(errno));
}

BOOL RemoveDirectory(LPCSTR pathName)
{
    if (!pathName || !*pathName)
        return fail(ERROR_PATH_NOT_FOUND);
    const std::string path = win32::resolvePath(pathName);
    if (::rmdir(path.c_str()) == 0)
        return TRUE;
    struct stat st {};
    switch (errno) {
    // rmdir gives ENOTDIR both when the entry itself is no folder and when a part of the path
    // before it is none. In the second case stat fails too, which tells them apart.
    case ENOTDIR: return fail(win32::detail::statOf(path, st) ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
    case ENOENT: return fail(win32::detail::missingEntryError(path));
    // POSIX lets rmdir report a folder with entries by either code; windowsErrorOf would turn
    // EEXIST into "already exists".
    case EEXIST:
    case ENOTEMPTY: return fail(ERROR_DIR_NOT_EMPTY);
    default: return failFromErrno();
    }
}

DWORD GetFileAttributes(LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        fail(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string path = win32::resolvePath(fileName);
    struct stat st {};
    if (!win32::detail::statOf(path, st)) {
        fail(win32::detail::missingEntryError(path));
        return INVALID_FILE_ATTRIBUTES;
    }
    return win32::detail::attributesOf(st);
}

BOOL SetFileAttributes(LPCSTR fileName, DWORD attributes)
{
    if (!fileName || attributes == INVALID_FILE_ATTRIBUTES)
        return fail(ERROR_INVALID_PARAMETER);
    const std::string path = win32::resolvePath(fileName);
    struct stat st {};
    if (!win32::detail::statOf(path, st))
        return fail(win32::detail::missingEntryError(path));
    const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
    // Only the read-only attribute has an effect; others are accepted and ignored. Setting it
    // takes the write bits from everyone, clearing it gives back the owner's alone: 0664 becomes
    // 0444, then 0644.
    const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (st.st_mode & ~writeBits) : (st.st_mode | S_IWUSR);
    return ::chmod(path.c_str(), mode & 07777) == 0 || failFromErrno();
}

} // extern "C"

namespace win32 {

namespace {

// Where the new bytes go in the end: the file a link names, so saving
// through a link keeps the link.
std::string replacedFileOf(const std::string& path)
{
    std::string target = resolvePath(path);
    std::error_code error;
    // The error code overloads keep a missing path from throwing; canonical follows a chain of
    // links to its last file.
    if (std::filesystem::is_symlink(target, error)) {
        const std::filesystem::path linked = std::filesystem::canonical(target, error);
        if (!error)
            target = linked.string();
    }
    return target;
}

} // namespace

// Replaces the whole file through a temporary and a rename. An existing file keeps its
// permissions, and a new one gets those a plain creation would give it.
bool replaceFileContents(const std::string& path, std::string_view bytes)
{
    const std::string target = replacedFileOf(path);
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &existing) == 0) {
        // A device or a pipe is written by streaming into it; renaming a
        // regular file over it would take it away.
        if (!S_ISREG(existing.st_mode))
            return detail::fail(ERROR_ACCESS_DENIED);
        mode = existing.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. It is applied by
        // hand because the temporary gets its mode from fchmod, which ignores the mask: 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The rename would not notice a share lock on the target, so it is asked for before anything
    // is written.
    if (isWriteDenied(target))
        return detail::fail(ERROR_SHARING_VIOLATION);
    // The failure comes back as an errno value in the result, so it is translated from there and
    // not read from errno.
    const int failure = detail::writeBesideAndRename(target, bytes, mode);
    if (failure != 0)
        return detail::fail(detail::windowsErrorOf(failure));
    return true;
}

// Unlike CopyFile, this does not carry over the source's permissions: an existing target keeps its
// own. The source is read into memory as a whole before the target is touched, so both names may
// mean the same file.
bool copyFileContents(const std::string& from, const std::string& to)
{
    std::ifstream in(resolvePath(from), std::ios::binary);
    if (!in)
        return detail::failFromErrno();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return detail::fail(ERROR_READ_FAULT);
    return replaceFileContents(to, bytes);
}

} // namespace win32
