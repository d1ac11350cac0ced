/*
 * Builds an animated cursor straight from a custom resource in the program's own module, so no
 * cursor file is needed.
 */
#include "projecttext/BusyCursor.h"

#include "win32/module.h"
#include "win32/resources.h"

namespace text {

HCURSOR LoadAnimatedCursor(UINT id) {
    const HINSTANCE program = GetModuleHandle(nullptr);
    const HRSRC found = FindResource(program, MAKEINTRESOURCE(id), "ANICURSORS");
    const HGLOBAL loaded = found != nullptr ? LoadResource(program, found) : HGLOBAL{0};
    const auto* bytes = loaded != 0 ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    // A resource that is missing or cannot be loaded ends here with null.
    if (bytes == nullptr) return nullptr;
    return CreateIconFromResourceEx(bytes, SizeofResource(program, found), FALSE, 0x00030000, 0, 0, 0);
}

}  // namespace text
