// File operations behind a registry store: where the files live, reading one
// whole, replacing one atomically, and a lock shared with other processes.
#pragma once

#include <optional>
#include <string>

#include "registry_store.h"

namespace win32::registry {

// The stamp of the file now on disk (exists = false when there is none).
FileStamp stampOf(const std::string& path);

struct FileContents {
    LONG error = ERROR_SUCCESS;  // ERROR_CANTREAD, or ERROR_BADDB for an oversized file
    FileStamp stamp;
    std::string bytes;
};
FileContents readWholeFile(const std::string& path);

// Writes the bytes to a temporary file beside the target, flushes them to
// disk and renames it over the target, so readers see the old or the new
// file, never a part of one.
LONG replaceFile(const std::string& path, const std::string& bytes, bool privateToUser);

// An exclusive lock shared by every process that writes the store, held
// while the store is reloaded, changed and saved.
class StoreLock {
public:
    explicit StoreLock(const std::string& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    LONG error() const { return error_; }

private:
    int fd_ = -1;
    LONG error_ = ERROR_SUCCESS;
};

}  // namespace win32::registry
