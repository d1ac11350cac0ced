// The library's windows live in a module of their own, "P32PAVUTIL1Windows",
// which links the window layer (and so Qt). This library binds it at run time,
// so a program without windows that uses only the folders, the DIB functions
// or the other plain exports never loads Qt.
//
// The window part is attached once per process: when this library is loaded
// into a program that already has the window layer (the window classes must
// exist before any dialog names them), else at the first call of a window
// export. Attaching registers the custom window classes; when that fails the
// window part is unloaded again, the failure is reported once on the error
// output, and every window export answers its failure value.
#pragma once

#include <mutex>

#include "p32pavutil1_export.h"
#include "win32/types.h"
#include "win32ui/layer_module.h"

namespace pavutil1 {

inline constexpr const char* kWindowPartModule = "P32PAVUTIL1Windows.dll";
inline constexpr const char* kWindowLayerModule = win32ui::kLayerModule;
// The window part's attach export: TRUE when its window classes are registered.
inline constexpr const char* kWindowPartAttach = "AttachWindowPart";

// Loads the module and runs its attach export; null (and the module released)
// when it cannot be loaded, has no attach export or refuses to attach. `why`,
// when given, receives the reason of a failure.
P32PAVUTIL1_EXPORT HMODULE loadWindowPart(const char* moduleName, const char** why = nullptr);

// A window part attached at the first request. A part that cannot be attached
// is reported once, naming the module and the reason; later requests answer
// null without trying again.
class P32PAVUTIL1_EXPORT WindowPartBinding {
public:
    explicit WindowPartBinding(const char* moduleName) : name_(moduleName) {}
    HMODULE module();
    FARPROC exportOf(const char* name);

private:
    const char* name_;
    std::once_flag once_;
    HMODULE module_ = nullptr;
};

// The attached window part of this process, null when it could not be attached.
HMODULE windowPart();

// An export of the window part, null without one.
FARPROC windowExport(const char* name);

}  // namespace pavutil1
