// Opening, creating, closing and deleting keys.
#include "registry_handles.h"

namespace win32::registry {
namespace {

// The handle's key path with a subkey path appended.
LONG fullPath(HKEY key, LPCSTR subKey, KeyRef& ref) {
    auto found = lookupHandle(key);
    if (!found) return ERROR_INVALID_HANDLE;
    ref = std::move(*found);
    return appendSubKeyPath(ref.path, subKey);
}

LONG openKey(HKEY key, LPCSTR subKey, REGSAM access, PHKEY result) {
    KeyRef ref;
    if (LONG status = fullPath(key, subKey, ref); status != ERROR_SUCCESS) return status;
    ref.access = grantedAccess(access);
    LONG status = storeOf(ref.hive).read([&](const Key& root) -> LONG {
        return root.find(ref.path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
    if (status == ERROR_SUCCESS) *result = openHandle(std::move(ref));
    return status;
}

// Walks down from the handle's key, creating what is missing; creating needs
// the right to create subkeys on the handle.
LONG createPath(Key& root, const KeyRef& parent, const KeyPath& path, bool& changed, DWORD& disposition) {
    Key* key = root.find(parent.path);
    if (!key) return ERROR_KEY_DELETED;
    disposition = REG_OPENED_EXISTING_KEY;
    for (std::size_t i = parent.path.size(); i < path.size(); ++i) {
        if (Key* existing = key->findSubkey(path[i])) {
            key = existing;
            continue;
        }
        if (!(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        bool created = false;
        key = &key->obtainSubkey(path[i], created);
        changed = true;
        disposition = REG_CREATED_NEW_KEY;
    }
    return ERROR_SUCCESS;
}

LONG createKey(HKEY key, LPCSTR subKey, REGSAM access, PHKEY result, DWORD& disposition) {
    auto parent = lookupHandle(key);
    if (!parent) return ERROR_INVALID_HANDLE;
    KeyRef ref = *parent;
    if (LONG status = appendSubKeyPath(ref.path, subKey); status != ERROR_SUCCESS) return status;
    ref.access = grantedAccess(access);
    LONG status = storeOf(ref.hive).write([&](Key& root, bool& changed) {
        return createPath(root, *parent, ref.path, changed, disposition);
    });
    if (status == ERROR_SUCCESS) *result = openHandle(std::move(ref));
    return status;
}

// Removes the key at path from its parent; with recursive unset, only a key
// without subkeys goes.
LONG removeKey(const KeyRef& ref, bool recursive) {
    if (holdsPredefinedKey(ref.hive, ref.path)) return ERROR_ACCESS_DENIED;
    return storeOf(ref.hive).write([&](Key& root, bool& changed) -> LONG {
        KeyPath parentPath(ref.path.begin(), ref.path.end() - 1);
        Key* parent = root.find(parentPath);
        Key* target = parent ? parent->findSubkey(ref.path.back()) : nullptr;
        if (!target) return ERROR_FILE_NOT_FOUND;
        if (!recursive && !target->subkeys().empty()) return ERROR_ACCESS_DENIED;
        parent->removeSubkey(ref.path.back());
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG deleteKey(HKEY key, LPCSTR subKey, bool recursive) {
    KeyRef ref;
    if (LONG status = fullPath(key, subKey, ref); status != ERROR_SUCCESS) return status;
    return removeKey(ref, recursive);
}

LONG clearKey(HKEY key) {
    return writeKey(key, 0, [](Key& target, bool& changed) {
        changed = !target.values().empty() || !target.subkeys().empty();
        target.clear();
        return ERROR_SUCCESS;
    });
}

}  // namespace
}  // namespace win32::registry

using namespace win32::registry;

extern "C" LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return openKey(key, subKey, access, result);
}

// The old form hands back the caller's own handle for an empty path.
extern "C" LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    if (!subKey || !*subKey) {
        *result = lookupHandle(key) ? key : nullptr;
        return *result ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }
    *result = nullptr;
    return openKey(key, subKey, MAXIMUM_ALLOWED, result);
}

extern "C" LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                               LPSECURITY_ATTRIBUTES securityAttributes, PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    DWORD outcome = 0;
    LONG status = createKey(key, subKey, access, result, outcome);
    if (status == ERROR_SUCCESS && disposition) *disposition = outcome;
    return status;
}

extern "C" LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    if (!subKey || !*subKey) {
        *result = lookupHandle(key) ? key : nullptr;
        return *result ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }
    *result = nullptr;
    DWORD outcome = 0;
    return createKey(key, subKey, MAXIMUM_ALLOWED, result, outcome);
}

extern "C" LONG RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
    return closeHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Every change is already on disk; flushing reports whether the store is usable.
extern "C" LONG RegFlushKey(HKEY key) {
    return readKey(key, 0, [](const Key&) { return ERROR_SUCCESS; });
}

extern "C" LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
    if (!subKey) return ERROR_INVALID_PARAMETER;
    return deleteKey(key, subKey, false);
}

// Without a subkey the handle's own values and subkeys go and the key stays.
extern "C" LONG RegDeleteTree(HKEY key, LPCSTR subKey) {
    if (!subKey || !*subKey) return clearKey(key);
    return deleteKey(key, subKey, true);
}

extern "C" LONG SHDeleteKey(HKEY key, LPCSTR subKey) { return deleteKey(key, subKey, true); }
