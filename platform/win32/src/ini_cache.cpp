/*
 * Keeps parsed INI documents in a process-wide map keyed by path and writes edits back to disk. A
 * read compares the file's present identity with the cached one and parses again on a difference.
 * An edit changes a private copy, writes it out and then caches it as the new document. One mutex
 * is held across both the map and the file work, so edits within the process run one after
 * another. The documents handed out are const, so readers need no lock.
 */
#include "ini_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "file_support.h"
#include "win32/file_stamp.h"
#include "win32/path.h"

namespace win32 {

namespace {

// Device and inode are part of the identity, so a file renamed over the old one can be noticed
// even when size and time match.
FileStamp identityOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim}; }

struct CachedFile {
    FileStamp identity;
    std::shared_ptr<const IniDocument> document;
};

struct IniCache {
    std::mutex mutex;
    std::map<std::string, CachedFile> files;
};

IniCache& cache()
{
    static IniCache instance;
    return instance;
}

bool readWholeFile(const std::string& path, std::string& bytes, struct stat& st)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return detail::failFromErrno();
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char chunk[65536];
    while (ok) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (!ok)
        SetLastError(errno ? detail::windowsErrorOf(errno) : ERROR_ACCESS_DENIED);
    ::close(fd);
    return ok;
}

// Caller holds the cache mutex.
std::shared_ptr<const IniDocument> loadLocked(IniCache& store, const std::string& path)
{
    struct stat st {};
    if (!detail::statOf(path, st)) {
        store.files.erase(path);
        SetLastError(detail::missingEntryError(path));
        return nullptr;
    }
    const auto cached = store.files.find(path);
    if (cached != store.files.end() && cached->second.identity == identityOf(st))
        return cached->second.document;
    std::string bytes;
    // The read fills st again from the open descriptor, so the identity stored below belongs to
    // the bytes parsed, even if the path was replaced after the first stat.
    if (!readWholeFile(path, bytes, st)) {
        store.files.erase(path);
        return nullptr;
    }
    auto document = std::make_shared<const IniDocument>(IniDocument::parse(bytes));
    store.files[path] = CachedFile{identityOf(st), document};
    return document;
}

// The file a write goes to: the target of a symbolic link, so the link stays a link.
std::string writeTargetOf(const std::string& path)
{
    char real[PATH_MAX];
    struct stat st {};
    // A link that cannot be resolved falls through to the path as given.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path.c_str(), real))
        return real;
    return path;
}

} // namespace

std::shared_ptr<const IniDocument> loadIniFile(const std::string& path)
{
    IniCache& store = cache();
    std::lock_guard lock(store.mutex);
    return loadLocked(store, path);
}

bool editIniFile(const std::string& path, const std::function<bool(IniDocument&)>& change)
{
    IniCache& store = cache();
    std::lock_guard lock(store.mutex);
    const std::string target = writeTargetOf(path);
    struct stat st {};
    const bool exists = detail::statOf(target, st);
    if (exists && (!S_ISREG(st.st_mode) || detail::isReadOnly(st)))
        return detail::fail(ERROR_ACCESS_DENIED);
    if (!exists && detail::missingEntryError(target) == ERROR_PATH_NOT_FOUND)
        return detail::fail(ERROR_PATH_NOT_FOUND);
    std::shared_ptr<const IniDocument> current = exists ? loadLocked(store, target) : nullptr;
    if (exists && !current)
        return false;
    // Working on a copy leaves the cached document, and readers that hold it, untouched if the
    // write fails.
    IniDocument document = current ? *current : IniDocument();
    // Without a change nothing is written, so the file is not created and its time stays as it
    // was.
    if (!change(document))
        return true;
    // The rename puts a new file in place, so the old permission bits are carried over by hand.
    const mode_t mode = exists ? (st.st_mode & 07777) : 0644;
    if (const int failure = detail::writeBesideAndRename(target, document.serialize(), mode); failure != 0)
        return detail::fail(detail::windowsErrorOf(failure));
    // When path is a link, its entry may still hold the old content, while the new document is
    // stored under the target. If the stat fails, nothing is stored and the next read goes to the
    // disk.
    store.files.erase(path);
    if (detail::statOf(target, st))
        store.files[target] = CachedFile{identityOf(st), std::make_shared<const IniDocument>(std::move(document))};
    return true;
}

void forgetIniFiles()
{
    IniCache& store = cache();
    std::lock_guard lock(store.mutex);
    store.files.clear();
}

} // namespace win32
