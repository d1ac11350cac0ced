// One registry store: the tree of a hive, loaded from its file, reloaded when
// the file changes on disk, and written back atomically after every change.
// A file that cannot be read or parsed makes the hive fail with an error and
// is never written over.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "registry_tree.h"

namespace win32::registry {

enum class Hive { User, Machine };

// What identifies one version of the store file on disk.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

class Store {
public:
    using Reader = std::function<LONG(const Key& root)>;
    // Sets changed when it altered the tree, which is then saved.
    using Writer = std::function<LONG(Key& root, bool& changed)>;

    explicit Store(Hive hive) : hive_(hive) {}

    LONG read(const Reader& reader);
    LONG write(const Writer& writer);
    std::string filePath();
    // Drops the tree and the file location, as a restart would.
    void forget();
    // A store whose file does not parse is renamed to "<file>.damaged" (kept
    // for whoever wants to repair it) and starts again empty. ERROR_SUCCESS
    // when the store is usable afterwards.
    LONG setAsideDamaged();

private:
    enum class State { NotLoaded, Loaded, Damaged, Unreadable };

    const std::string& path();
    LONG refresh();
    LONG load();
    LONG stateResult() const;
    void reportDamage(const std::string& why);
    LONG save();
    void ensurePredefinedKeys();

    Hive hive_;
    std::mutex mutex_;
    std::string path_;
    std::unique_ptr<Key> root_;
    State state_ = State::NotLoaded;
    FileStamp loadedStamp_;
    FileStamp reportedStamp_;
};

Store& storeOf(Hive hive);

// The folder of each hive's file, from the environment or the defaults.
std::string storeFolder(Hive hive);

}  // namespace win32::registry
