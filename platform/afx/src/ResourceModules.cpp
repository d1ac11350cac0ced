/*
 * Holds the process-wide list of modules to search for resources: one settable main module, then
 * the extension modules in the order they were added, all guarded by one mutex.
 */
#include "afx/ResourceModules.h"

#include <algorithm>
#include <mutex>

namespace {

struct Chain {
    std::mutex mutex;
    HINSTANCE resourceModule = nullptr;  // null: the program
    std::vector<HINSTANCE> extensions;
};

Chain& chain() {
    static Chain instance;
    return instance;
}

}  // namespace

HINSTANCE AfxGetResourceHandle() {
    std::lock_guard lock(chain().mutex);
    return chain().resourceModule;
}

void AfxSetResourceHandle(HINSTANCE module) {
    std::lock_guard lock(chain().mutex);
    chain().resourceModule = module;
}

void AfxAddExtensionModule(HINSTANCE module) {
    if (module == nullptr) return;
    std::lock_guard lock(chain().mutex);
    auto& list = chain().extensions;
    // A module already listed keeps its place, so a single removal is enough.
    if (std::find(list.begin(), list.end(), module) == list.end()) list.push_back(module);
}

void AfxRemoveExtensionModule(HINSTANCE module) {
    std::lock_guard lock(chain().mutex);
    auto& list = chain().extensions;
    list.erase(std::remove(list.begin(), list.end(), module), list.end());
}

std::vector<HINSTANCE> AfxResourceSearchOrder() {
    Chain& c = chain();
    std::lock_guard lock(c.mutex);
    // The main module leads even when it is null, so the result is never empty. Callers get a copy
    // and can search it without the lock.
    std::vector<HINSTANCE> order{c.resourceModule};
    order.insert(order.end(), c.extensions.begin(), c.extensions.end());
    return order;
}
