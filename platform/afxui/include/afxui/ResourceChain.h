// Where a window class finds its resources: the chain of afx/ResourceModules.h
// (the program's resource module, then every extension module).
#pragma once

#include "afx/ResourceModules.h"
#include "win32/resources.h"
#include "win32/types.h"
#include "platform_afxui_export.h"

PLATFORM_AFXUI_EXPORT HINSTANCE AfxGetInstanceHandle();

// The first module of the chain that holds the resource; the program's
// resource module when none does.
PLATFORM_AFXUI_EXPORT HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
// A string of the chain's string tables; FALSE when no module has it.
PLATFORM_AFXUI_EXPORT BOOL AfxLoadString(UINT id, char* buffer, int size);

// Joins a module to the chain for the lifetime of a static object:
//   static CDynLinkLibrary thisLibrary(&someFunctionOfTheLibrary);
class PLATFORM_AFXUI_EXPORT CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(const void* addressInModule);
    ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
    HINSTANCE m_hModule = nullptr;
};
