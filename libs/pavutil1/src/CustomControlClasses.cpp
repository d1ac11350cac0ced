// Registers the library's five window classes when the library is loaded and
// removes them when it is unloaded. Registration only fills the window layer's
// class table, so it works before any QApplication exists.
#include <cstdio>

#include "CustomControlSupport.h"
#include "CustomControls.h"
#include "win32/module.h"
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
bool registerOwnClass(const char* name, WNDPROC procedure, HINSTANCE instance) {
    if (isKnownClass(name)) return true;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = 8;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

// A copy of a system class with our procedure, which forwards to the system one.
bool registerCopyOf(const char* systemName, const char* name, WNDPROC procedure, HINSTANCE instance) {
    if (isKnownClass(name)) return true;
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, systemName, &wc)) return false;
    wc.style |= CS_GLOBALCLASS;
    wc.hInstance = instance;
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

struct ClassRegistration {
    ClassRegistration() {
        const HINSTANCE instance = win32::moduleOfAddress(reinterpret_cast<const void*>(&SpinControlProc));
        systemProcedures();
        registered = registerOwnClass(kSpinClassName, SpinControlProc, instance) &&
                     registerOwnClass(kMeterClassName, XORMeterWndFn, instance) &&
                     registerCopyOf("Edit", kDigitsEditClassName, DlgNoAlphaEditProc, instance) &&
                     registerCopyOf("Button", kCheckBoxOnlyClassName, CheckBoxOnlyProc, instance) &&
                     registerCopyOf("Button", kBitmapButtonClassName, QuenButtonProc, instance);
        if (!registered) std::fprintf(stderr, "P32PAVUTIL1: its window classes could not be registered\n");
    }
    ~ClassRegistration() {
        for (const char* name :
             {kSpinClassName, kMeterClassName, kDigitsEditClassName, kCheckBoxOnlyClassName, kBitmapButtonClassName})
            UnregisterClass(name, nullptr);
    }
    bool registered = false;
};

const ClassRegistration registration;

}  // namespace

namespace pavutil1 {

bool customControlClassesRegistered() { return registration.registered; }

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
