#include "NotificationReflector.h"

#include "mec/SpinEditCtl.h"
#include "win32ui/windows.h"

namespace mec {

namespace {

// The parent's own procedure, and the object behind a control window.
constexpr const char* kParentProcedure = "MecReflectorProcedure";
constexpr const char* kControlTarget = "MecReflectionTarget";

HWND notifyingControl(UINT message, LPARAM lParam) {
    if (lParam == 0) return nullptr;
    if (message == WM_COMMAND) return reinterpret_cast<HWND>(lParam);
    if (message == WM_NOTIFY) return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    return nullptr;
}

LRESULT CALLBACK reflectingProcedure(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetProp(parent, kParentProcedure));
    if (HWND control = notifyingControl(message, lParam)) {
        if (auto* target = static_cast<SpinEditControlWindow*>(GetProp(control, kControlTarget))) {
            bool handled = false;
            LRESULT result = target->OnReflected(message, wParam, lParam, handled);
            if (handled) return result;
        }
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemoveProp(parent, kParentProcedure);
    }
    return original ? CallWindowProc(original, parent, message, wParam, lParam)
                    : DefWindowProc(parent, message, wParam, lParam);
}

}  // namespace

bool installNotificationReflector(HWND parent) {
    if (!IsWindow(parent)) return false;
    if (GetProp(parent, kParentProcedure)) return true;
    LONG_PTR original = GetWindowLongPtr(parent, GWLP_WNDPROC);
    if (original == 0) return false;
    SetProp(parent, kParentProcedure, reinterpret_cast<HANDLE>(original));
    SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&reflectingProcedure));
    return true;
}

void registerReflectionTarget(HWND control, SpinEditControlWindow* target) {
    SetProp(control, kControlTarget, target);
}

void unregisterReflectionTarget(HWND control) { RemoveProp(control, kControlTarget); }

}  // namespace mec
