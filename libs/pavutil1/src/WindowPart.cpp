#include "WindowPart.h"

#include <cstdio>

#include "win32/module.h"

namespace pavutil1 {

HMODULE loadWindowPart(const char* moduleName, const char** why) {
    const char* ignored = nullptr;
    const char*& reason = why ? *why : ignored;
    const HMODULE module = LoadLibrary(moduleName);
    if (!module) {
        reason = "it cannot be loaded";
        return nullptr;
    }
    using AttachProc = BOOL (*)();
    const auto attach = reinterpret_cast<AttachProc>(GetProcAddress(module, kWindowPartAttach));
    if (attach && attach()) return module;
    reason = attach ? "it refused to attach" : "it has no attach export";
    FreeLibrary(module);
    return nullptr;
}

HMODULE WindowPartBinding::module() {
    std::call_once(once_, [this] {
        const char* why = nullptr;
        module_ = loadWindowPart(name_, &why);
        // Once: every window export of the library passes here.
        if (!module_)
            std::fprintf(stderr, "P32PAVUTIL1: the window part %s is not available (%s); window functions answer 0\n",
                         name_, why ? why : "unknown reason");
    });
    return module_;
}

FARPROC WindowPartBinding::exportOf(const char* name) {
    const HMODULE part = module();
    return part ? GetProcAddress(part, name) : nullptr;
}

namespace {

WindowPartBinding& processWindowPart() {
    static WindowPartBinding binding(kWindowPartModule);
    return binding;
}

}  // namespace

HMODULE windowPart() { return processWindowPart().module(); }

FARPROC windowExport(const char* name) { return processWindowPart().exportOf(name); }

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
