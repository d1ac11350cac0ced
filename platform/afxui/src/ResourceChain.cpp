/*
 * Resources are looked up module by module in the order AfxResourceSearchOrder gives, the first
 * hit winning, and a CDynLinkLibrary keeps its own module registered as an extension for as long
 * as the object lives.
 */
#include "afxui/ResourceChain.h"

#include <vector>

#include "win32/module.h"

HINSTANCE AfxGetInstanceHandle() { return GetModuleHandle(nullptr); }

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
    const std::vector<HINSTANCE> order = AfxResourceSearchOrder();
    for (HINSTANCE module : order) {
        if (FindResource(module, name, type) != nullptr) return module;
    }
    // On a miss the first module is returned instead of null, so callers must still check their
    // own load; the order must not be empty.
    return order.front();
}

BOOL AfxLoadString(UINT id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return FALSE;
    buffer[0] = '\0';
    for (HINSTANCE module : AfxResourceSearchOrder()) {
        if (LoadString(module, id, buffer, size) > 0) return TRUE;
    }
    return FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(const void* addressInModule)
    : m_hModule(win32::moduleOfAddress(addressInModule)) {
    AfxAddExtensionModule(m_hModule);
}

CDynLinkLibrary::~CDynLinkLibrary() { AfxRemoveExtensionModule(m_hModule); }
