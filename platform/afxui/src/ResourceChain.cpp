#include "afxui/ResourceChain.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "win32/module.h"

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

std::vector<HINSTANCE> searchOrder() {
    Chain& c = chain();
    std::lock_guard lock(c.mutex);
    std::vector<HINSTANCE> order{c.resourceModule};
    order.insert(order.end(), c.extensions.begin(), c.extensions.end());
    return order;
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

HINSTANCE AfxGetInstanceHandle() { return GetModuleHandle(nullptr); }

void AfxAddExtensionModule(HINSTANCE module) {
    if (module == nullptr) return;
    std::lock_guard lock(chain().mutex);
    auto& list = chain().extensions;
    if (std::find(list.begin(), list.end(), module) == list.end()) list.push_back(module);
}

void AfxRemoveExtensionModule(HINSTANCE module) {
    std::lock_guard lock(chain().mutex);
    auto& list = chain().extensions;
    list.erase(std::remove(list.begin(), list.end(), module), list.end());
}

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
    const std::vector<HINSTANCE> order = searchOrder();
    for (HINSTANCE module : order) {
        if (FindResource(module, name, type) != nullptr) return module;
    }
    return order.front();
}

BOOL AfxLoadString(UINT id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return FALSE;
    buffer[0] = '\0';
    for (HINSTANCE module : searchOrder()) {
        if (LoadString(module, id, buffer, size) > 0) return TRUE;
    }
    return FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(const void* addressInModule)
    : m_hModule(win32::moduleOfAddress(addressInModule)) {
    AfxAddExtensionModule(m_hModule);
}

CDynLinkLibrary::~CDynLinkLibrary() { AfxRemoveExtensionModule(m_hModule); }
