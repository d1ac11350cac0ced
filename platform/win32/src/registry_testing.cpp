// Helpers that expose where the stores live, set a damaged one aside and let
// tests simulate a restart.
#include "registry_handles.h"

namespace win32 {

std::string registryStoreFile(HKEY predefinedKey) {
    auto ref = registry::lookupHandle(predefinedKey);
    if (!ref || (predefinedKey != HKEY_CURRENT_USER && predefinedKey != HKEY_LOCAL_MACHINE &&
                 predefinedKey != HKEY_CLASSES_ROOT)) {
        return {};
    }
    return registry::storeOf(ref->hive).filePath();
}

LONG registrySetAsideDamagedStore(HKEY predefinedKey) {
    auto ref = registry::lookupHandle(predefinedKey);
    if (!ref || (predefinedKey != HKEY_CURRENT_USER && predefinedKey != HKEY_LOCAL_MACHINE &&
                 predefinedKey != HKEY_CLASSES_ROOT)) {
        return ERROR_INVALID_HANDLE;
    }
    return registry::storeOf(ref->hive).setAsideDamaged();
}

void registryReloadForTesting() {
    registry::storeOf(registry::Hive::User).forget();
    registry::storeOf(registry::Hive::Machine).forget();
}

}  // namespace win32
