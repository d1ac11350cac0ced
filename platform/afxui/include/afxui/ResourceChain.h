// Where a window class finds its resources: the program's resource module
// first, then every extension module (a library of window classes such as the
// driver manager) in the order they joined, so a library's dialogs, strings
// and bitmaps are found through the host as its own are.
#pragma once

#include "win32/resources.h"
#include "win32/types.h"

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();

// Adds a module to the chain (once); a library calls it when it is loaded.
void AfxAddExtensionModule(HINSTANCE module);
void AfxRemoveExtensionModule(HINSTANCE module);
// The first module of the chain that holds the resource; the program's
// resource module when none does.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
// A string of the chain's string tables; FALSE when no module has it.
BOOL AfxLoadString(UINT id, char* buffer, int size);

// Joins a module to the chain for the lifetime of a static object:
//   static CDynLinkLibrary thisLibrary(&someFunctionOfTheLibrary);
class CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(const void* addressInModule);
    ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
    HINSTANCE m_hModule = nullptr;
};
