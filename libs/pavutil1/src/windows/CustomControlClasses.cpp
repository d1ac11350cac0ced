// The five window classes of the library, registered when its window part is
// attached and removed when it is detached. Registration only fills the window
// layer's class table, so it works before any QApplication exists.

#include <optional>

#include "CustomControlSupport.h"
#include "CustomControls.h"
#include "LibraryInstance.h"
#include "win32ui/gdi.h"

namespace {

WNDPROC procedureOfSystemClass(const char* name) {
    WNDCLASS wc{};
    return GetClassInfo(nullptr, name, &wc) ? wc.lpfnWndProc : nullptr;
}

struct SystemProcedures {
    WNDPROC edit = procedureOfSystemClass("Edit");
    WNDPROC button = procedureOfSystemClass("Button");
    WNDPROC statics = procedureOfSystemClass("Static");
};

const SystemProcedures& systemProcedures() {
    static const SystemProcedures procedures;
    return procedures;
}

bool isKnownClass(const char* name) {
    WNDCLASS wc{};
    return GetClassInfo(nullptr, name, &wc) != FALSE;
}

// A class of its own: double clicks, 8 bytes of window data, arrow cursor, no
// background brush (the procedures paint everything).
WNDCLASS ownClass(const char* name, WNDPROC procedure, HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = 8;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return wc;
}

// A copy of a system class with our procedure, which forwards to the system
// one; nullopt when the system class is unknown.
std::optional<WNDCLASS> copyOf(const char* systemName, const char* name, WNDPROC procedure, HINSTANCE instance) {
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, systemName, &wc)) return std::nullopt;
    wc.style |= CS_GLOBALCLASS;
    wc.hInstance = instance;
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = name;
    return wc;
}

// The classes this attach registered itself (a class already known is kept
// and is not ours to remove). Plain data, so it outlives every destructor
// that detaches at unload.
struct OwnRegistrations {
    const char* names[5];
    int count;
} own;

void unregisterOwnClasses() {
    for (int i = 0; i < own.count; ++i) UnregisterClass(own.names[i], nullptr);
    own.count = 0;
}

bool registerClass(const char* name, const std::optional<WNDCLASS>& wc, pavutil1::ClassRegistrar registrar) {
    if (isKnownClass(name)) return true;
    if (!wc || registrar(&*wc) == 0) return false;
    own.names[own.count++] = name;
    return true;
}

bool registered = false;

struct DetachAtUnload {
    ~DetachAtUnload() { pavutil1::detachCustomControlClasses(); }
} detachAtUnload;

}  // namespace

namespace pavutil1 {

bool attachCustomControlClasses(ClassRegistrar registrar) {
    if (registered) return true;
    const HINSTANCE instance = libraryInstance();
    systemProcedures();
    registered = registerClass(kSpinClassName, ownClass(kSpinClassName, SpinControlProc, instance), registrar) &&
                 registerClass(kMeterClassName, ownClass(kMeterClassName, XORMeterWndFn, instance), registrar) &&
                 registerClass(kDigitsEditClassName, copyOf("Edit", kDigitsEditClassName, DlgNoAlphaEditProc, instance),
                               registrar) &&
                 registerClass(kCheckBoxOnlyClassName,
                               copyOf("Button", kCheckBoxOnlyClassName, CheckBoxOnlyProc, instance), registrar) &&
                 registerClass(kBitmapButtonClassName,
                               copyOf("Button", kBitmapButtonClassName, QuenButtonProc, instance), registrar);
    // Attaching fails as a whole: no class of a failed attach stays behind.
    if (!registered) unregisterOwnClasses();
    return registered;
}

void detachCustomControlClasses() {
    unregisterOwnClasses();
    registered = false;
}

bool customControlClassesRegistered() { return registered; }

WNDPROC systemEditProcedure() { return systemProcedures().edit; }
WNDPROC systemButtonProcedure() { return systemProcedures().button; }
WNDPROC systemStaticProcedure() { return systemProcedures().statics; }

LRESULT forwardTo(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!procedure) return DefWindowProc(window, message, wParam, lParam);
    return CallWindowProc(procedure, window, message, wParam, lParam);
}

RECT rectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

void toggleFocusFrame(HWND parent, const RECT& frame) {
    const HDC dc = GetDC(parent);
    if (!dc) return;
    DrawFocusRect(dc, &frame);
    ReleaseDC(parent, dc);
}

}  // namespace pavutil1
