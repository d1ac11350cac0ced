#include "LibraryInstance.h"

#include "win32/module.h"

namespace pavutil1 {

HINSTANCE libraryInstance() {
    static const HINSTANCE instance = win32::moduleOfAddress(reinterpret_cast<const void*>(&libraryInstance));
    return instance;
}

}  // namespace pavutil1
