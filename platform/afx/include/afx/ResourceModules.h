// Where resources are looked up: the program's resource module first, then
// every extension module (a library of window classes such as the driver
// manager) in the order they joined, so a library's strings, dialogs and
// bitmaps are found through the host as its own are.
#pragma once

#include <vector>

#include "win32/types.h"
#include "platform_afx_export.h"

// The module searched first (null: the program).
PLATFORM_AFX_EXPORT HINSTANCE AfxGetResourceHandle();
PLATFORM_AFX_EXPORT void AfxSetResourceHandle(HINSTANCE module);

// Adds a module to the chain (once); a library calls it when it is loaded.
PLATFORM_AFX_EXPORT void AfxAddExtensionModule(HINSTANCE module);
PLATFORM_AFX_EXPORT void AfxRemoveExtensionModule(HINSTANCE module);

// The resource module, then the extension modules in the order they joined.
PLATFORM_AFX_EXPORT std::vector<HINSTANCE> AfxResourceSearchOrder();
