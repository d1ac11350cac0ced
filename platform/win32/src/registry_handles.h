// Registry handles: the predefined keys and the keys opened by callers. A
// handle names its key by store and path, so it stays valid when the store is
// reloaded, and it remembers the access it was opened with.
#pragma once

#include <functional>
#include <optional>

#include "registry_store.h"

namespace win32::registry {

struct KeyRef {
    Hive hive = Hive::User;
    KeyPath path;
    REGSAM access = 0;
};

// nullopt for a handle that names no key (closed, never opened, or a
// predefined key without a store).
std::optional<KeyRef> lookupHandle(HKEY key);
HKEY openHandle(KeyRef ref);
bool closeHandle(HKEY key);

// The rights a request for access grants; generic rights map onto key rights.
REGSAM grantedAccess(REGSAM requested);

// Appends the keys of a "a\b\c" path to path. A trailing '\' is allowed; a
// leading one, an empty name or an overlong name is not.
LONG appendSubKeyPath(KeyPath& path, LPCSTR subKey);

// Whether deleting the key at path would remove a predefined key.
bool holdsPredefinedKey(Hive hive, const KeyPath& path);

// Runs fn on the handle's key after checking the handle and its rights.
LONG readKey(HKEY key, REGSAM needed, const std::function<LONG(const Key&)>& fn);
LONG writeKey(HKEY key, REGSAM needed, const std::function<LONG(Key&, bool& changed)>& fn);

}  // namespace win32::registry
