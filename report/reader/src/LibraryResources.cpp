/*
 * Finds the module that contains this code once, by the address of one of its functions, and loads
 * string resources from it.
 */
#include "LibraryResources.h"

#include "win32/module.h"
#include "win32/resources.h"

namespace rpproject {

HINSTANCE libraryInstance() {
    static const HINSTANCE instance = win32::moduleOfAddress(reinterpret_cast<const void*>(&libraryInstance));
    return instance;
}

CString resourceText(UINT id) {
    char text[512] = {};
    LoadString(libraryInstance(), id, text, sizeof text);
    return text;
}

}  // namespace rpproject
