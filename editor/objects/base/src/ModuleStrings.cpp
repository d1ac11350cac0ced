/*
 * Reads the text through a 512-byte stack buffer, so a longer string arrives cut off.
 */
#include "objbase/ModuleStrings.h"

#include "win32/module.h"
#include "win32/resources.h"

CString LoadModuleString(const void* anchor, UINT id) {
    char buffer[512] = {};
    if (LoadString(win32::moduleOfAddress(anchor), id, buffer, sizeof buffer) <= 0) return CString();
    return CString(buffer);
}
