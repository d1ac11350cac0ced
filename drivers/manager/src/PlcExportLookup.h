// The one way the wrapper finds a plug-in export: by name, in the module
// that is current at the moment of the call. Without a current module there
// is nothing to look in (a null module would mean the program itself).
#pragma once

#include "mec/MECPlcDriver.h"
#include "win32/module.h"

template <typename Proc>
Proc MECPlcDriver::lookup(const char* exportName) const {
    if (module_ == nullptr) return nullptr;
    return reinterpret_cast<Proc>(GetProcAddress(module_, exportName));
}
