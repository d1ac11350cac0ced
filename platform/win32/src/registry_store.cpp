#include "registry_store.h"

#include <cstdio>

#include "registry_store_file.h"
#include "registry_text.h"

namespace win32::registry {

const std::string& Store::path() {
    if (path_.empty()) path_ = storeFolder(hive_) + (hive_ == Hive::User ? "/user.reg" : "/machine.reg");
    return path_;
}

std::string Store::filePath() {
    std::lock_guard lock(mutex_);
    return path();
}

void Store::forget() {
    std::lock_guard lock(mutex_);
    path_.clear();
    root_.reset();
    state_ = State::NotLoaded;
    loadedStamp_ = {};
    reportedStamp_ = {};
}

LONG Store::stateResult() const {
    switch (state_) {
    case State::Loaded: return ERROR_SUCCESS;
    case State::Unreadable: return ERROR_CANTREAD;
    default: return ERROR_BADDB;
    }
}

// Reloads when the file on disk is not the one last read or written, which
// is how changes made by another process are noticed.
LONG Store::refresh() {
    if (state_ != State::NotLoaded && stampOf(path()) == loadedStamp_) return stateResult();
    return load();
}

LONG Store::load() {
    FileContents contents = readWholeFile(path());
    loadedStamp_ = contents.stamp;
    root_.reset();
    if (contents.error != ERROR_SUCCESS) {
        state_ = contents.error == ERROR_CANTREAD ? State::Unreadable : State::Damaged;
        reportDamage(contents.error == ERROR_CANTREAD ? "it cannot be read" : "it is too large");
        return stateResult();
    }
    ParsedStore parsed = contents.stamp.exists && !contents.bytes.empty() ? parseStore(contents.bytes)
                                                                           : ParsedStore{std::make_unique<Key>(), {}};
    if (!parsed.root) {
        state_ = State::Damaged;
        reportDamage(parsed.error);
        return stateResult();
    }
    root_ = std::move(parsed.root);
    ensurePredefinedKeys();
    state_ = State::Loaded;
    return ERROR_SUCCESS;
}

// Said once per version of the file, not on every call that fails.
void Store::reportDamage(const std::string& why) {
    if (reportedStamp_ == loadedStamp_ && reportedStamp_.exists) return;
    reportedStamp_ = loadedStamp_;
    std::fprintf(stderr, "registry: the store %s is unusable (%s); its keys fail with an error and the file is left as it is\n",
                 path().c_str(), why.c_str());
}

// The machine store's "Software\Classes" stands for HKEY_CLASSES_ROOT, which
// always exists.
void Store::ensurePredefinedKeys() {
    if (hive_ != Hive::Machine) return;
    bool created = false;
    root_->obtainSubkey("Software", created).obtainSubkey("Classes", created);
}

LONG Store::save() {
    LONG result = replaceFile(path(), formatStore(*root_), hive_ == Hive::User);
    if (result != ERROR_SUCCESS) {
        // The tree no longer matches the file: read the file again next time,
        // which undoes the change that could not be saved.
        state_ = State::NotLoaded;
        return result;
    }
    loadedStamp_ = stampOf(path());
    return ERROR_SUCCESS;
}

LONG Store::setAsideDamaged() {
    std::lock_guard lock(mutex_);
    StoreLock fileLock(path());
    const LONG state = refresh();
    if (state_ != State::Damaged) return state;
    if (fileLock.error() != ERROR_SUCCESS) return fileLock.error();
    if (std::rename(path().c_str(), (path() + ".damaged").c_str()) != 0) return ERROR_CANTWRITE;
    std::fprintf(stderr, "registry: the unusable store was kept as %s.damaged; a new store begins\n", path().c_str());
    return load();
}

LONG Store::read(const Reader& reader) {
    std::lock_guard lock(mutex_);
    LONG result = refresh();
    return result == ERROR_SUCCESS ? reader(*root_) : result;
}

LONG Store::write(const Writer& writer) {
    std::lock_guard lock(mutex_);
    StoreLock fileLock(path());
    LONG result = refresh();
    if (result != ERROR_SUCCESS) return result;
    if (fileLock.error() != ERROR_SUCCESS) return fileLock.error();
    bool changed = false;
    result = writer(*root_, changed);
    if (!changed) return result;
    ensurePredefinedKeys();
    LONG saved = save();
    return saved == ERROR_SUCCESS ? result : saved;
}

Store& storeOf(Hive hive) {
    static Store user(Hive::User);
    static Store machine(Hive::Machine);
    return hive == Hive::User ? user : machine;
}

}  // namespace win32::registry
