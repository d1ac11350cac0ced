#include "WindowPart.h"

#include "win32/module.h"

namespace pavutil1 {

HMODULE loadWindowPart(const char* moduleName) {
    const HMODULE module = LoadLibrary(moduleName);
    if (!module) return nullptr;
    using AttachProc = BOOL (*)();
    const auto attach = reinterpret_cast<AttachProc>(GetProcAddress(module, kWindowPartAttach));
    if (attach && attach()) return module;
    FreeLibrary(module);
    return nullptr;
}

HMODULE windowPart() {
    static const HMODULE module = loadWindowPart(kWindowPartModule);
    return module;
}

FARPROC windowExport(const char* name) {
    const HMODULE module = windowPart();
    return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace pavutil1

namespace {

// A program that has windows gets the custom window classes as soon as this
// library is loaded, as dialogs of any module may name them.
struct AttachWithWindows {
    AttachWithWindows() {
        if (GetModuleHandle(pavutil1::kWindowLayerModule)) pavutil1::windowPart();
    }
} attachWithWindows;

}  // namespace
