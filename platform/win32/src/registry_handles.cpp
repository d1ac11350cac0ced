#include "registry_handles.h"

#include <mutex>
#include <unordered_map>

namespace win32::registry {

namespace {

const KeyPath& classesRootPath() {
    static const KeyPath path{"Software", "Classes"};
    return path;
}

std::optional<KeyRef> predefinedKey(HKEY key) {
    if (key == HKEY_CURRENT_USER) return KeyRef{Hive::User, {}, KEY_ALL_ACCESS};
    if (key == HKEY_LOCAL_MACHINE) return KeyRef{Hive::Machine, {}, KEY_ALL_ACCESS};
    if (key == HKEY_CLASSES_ROOT) return KeyRef{Hive::Machine, classesRootPath(), KEY_ALL_ACCESS};
    return std::nullopt;
}

class HandleTable {
public:
    std::optional<KeyRef> find(HKEY key) {
        std::lock_guard lock(mutex_);
        auto it = open_.find(reinterpret_cast<std::uintptr_t>(key));
        if (it == open_.end()) return std::nullopt;
        return it->second;
    }
    HKEY add(KeyRef ref) {
        std::lock_guard lock(mutex_);
        next_ += 4;
        open_.emplace(next_, std::move(ref));
        return reinterpret_cast<HKEY>(next_);
    }
    bool remove(HKEY key) {
        std::lock_guard lock(mutex_);
        return open_.erase(reinterpret_cast<std::uintptr_t>(key)) > 0;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uintptr_t, KeyRef> open_;
    std::uintptr_t next_ = 0x1000;  // far below the predefined keys
};

HandleTable& handles() {
    static HandleTable table;
    return table;
}

bool isPrefix(const KeyPath& prefix, const KeyPath& path) {
    if (prefix.size() > path.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (!sameName(prefix[i], path[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<KeyRef> lookupHandle(HKEY key) {
    if (auto ref = predefinedKey(key)) return ref;
    return handles().find(key);
}

HKEY openHandle(KeyRef ref) { return handles().add(std::move(ref)); }

bool closeHandle(HKEY key) { return handles().remove(key); }

REGSAM grantedAccess(REGSAM requested) {
    if (requested & (MAXIMUM_ALLOWED | GENERIC_ALL)) return KEY_ALL_ACCESS;
    REGSAM granted = requested & KEY_ALL_ACCESS;
    if (requested & GENERIC_READ) granted |= KEY_READ;
    if (requested & GENERIC_WRITE) granted |= KEY_WRITE;
    return granted;
}

LONG appendSubKeyPath(KeyPath& path, LPCSTR subKey) {
    if (!subKey || !*subKey) return ERROR_SUCCESS;
    std::string_view rest(subKey);
    if (rest.front() == '\\') return ERROR_BAD_PATHNAME;
    if (rest.back() == '\\') rest.remove_suffix(1);
    while (true) {
        std::size_t end = rest.find('\\');
        std::string_view name = rest.substr(0, end);
        if (name.empty()) return ERROR_BAD_PATHNAME;
        if (name.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
        path.emplace_back(name);
        if (path.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
        if (end == std::string_view::npos) return ERROR_SUCCESS;
        rest.remove_prefix(end + 1);
    }
}

bool holdsPredefinedKey(Hive hive, const KeyPath& path) {
    return path.empty() || (hive == Hive::Machine && isPrefix(path, classesRootPath()));
}

namespace {
LONG checkedRef(HKEY key, REGSAM needed, KeyRef& ref) {
    auto found = lookupHandle(key);
    if (!found) return ERROR_INVALID_HANDLE;
    if ((found->access & needed) != needed) return ERROR_ACCESS_DENIED;
    ref = std::move(*found);
    return ERROR_SUCCESS;
}
}  // namespace

LONG readKey(HKEY key, REGSAM needed, const std::function<LONG(const Key&)>& fn) {
    KeyRef ref;
    if (LONG result = checkedRef(key, needed, ref); result != ERROR_SUCCESS) return result;
    return storeOf(ref.hive).read([&](const Key& root) -> LONG {
        const Key* target = root.find(ref.path);
        return target ? fn(*target) : ERROR_KEY_DELETED;
    });
}

LONG writeKey(HKEY key, REGSAM needed, const std::function<LONG(Key&, bool&)>& fn) {
    KeyRef ref;
    if (LONG result = checkedRef(key, needed, ref); result != ERROR_SUCCESS) return result;
    return storeOf(ref.hive).write([&](Key& root, bool& changed) -> LONG {
        Key* target = root.find(ref.path);
        return target ? fn(*target, changed) : ERROR_KEY_DELETED;
    });
}

}  // namespace win32::registry
