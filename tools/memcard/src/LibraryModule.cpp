#include "LibraryModule.h"

#include "win32/module.h"
#include "win32/resources.h"

namespace memcard {

HMODULE libraryModule() {
    static const char anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

CString libraryString(UINT id) {
    char buffer[1024];
    CString text;
    if (LoadString(libraryModule(), id, buffer, sizeof buffer) > 0) text = buffer;
    return text;
}

}  // namespace memcard
