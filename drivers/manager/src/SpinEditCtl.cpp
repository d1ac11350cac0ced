/*
 * Puts a C++ object behind an existing edit or spin control of a dialog. The object replaces the
 * control's window procedure, and a window property leads from the handle back to it.
 * Notifications that the control sends to its parent arrive in OnReflected, which passes lost
 * focus and spin clicks on to the manager and leaves the rest to the dialog.
 */
#include "mec/SpinEditCtl.h"

#include "NotificationReflector.h"
#include "mec/CSpinEditMgr.h"
#include "win32ui/windows.h"

namespace mec {

namespace {

constexpr const char* kControlObject = "MecSpinEditControl";

// Seconds of holding and steps per click of the five acceleration steps.
constexpr std::array<std::pair<UINT, UINT>, 5> kAccelerationSteps{{{1, 3}, {2, 6}, {3, 10}, {4, 15}, {5, 25}}};

}  // namespace

// The window may outlive the object, and its property must not go on pointing to it.
SpinEditControlWindow::~SpinEditControlWindow() { UnsubclassWindow(); }

BOOL SpinEditControlWindow::SubclassDlgItem(UINT id, HWND parent) {
    UnsubclassWindow();
    HWND control = GetDlgItem(parent, static_cast<int>(id));
    // Both conditions are tested before the control is changed, so a FALSE leaves it as it was.
    if (!control || !installNotificationReflector(parent)) return FALSE;
    original_ = GetWindowLongPtr(control, GWLP_WNDPROC);
    window_ = control;
    // The property has to be there before the procedure is switched: Procedure finds its object
    // through it and would otherwise hand messages to DefWindowProc instead of the control's own
    // procedure.
    SetProp(control, kControlObject, this);
    registerReflectionTarget(control, this);
    SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    return TRUE;
}

void SpinEditControlWindow::UnsubclassWindow() {
    if (!window_) return;
    if (IsWindow(window_)) {
        // Someone who subclassed after us keeps the window; we only step out
        // of the chain where we are its head.
        if (GetWindowLongPtr(window_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Procedure))
            SetWindowLongPtr(window_, GWLP_WNDPROC, original_);
        RemoveProp(window_, kControlObject);
        unregisterReflectionTarget(window_);
    }
    window_ = nullptr;
}

LRESULT CALLBACK SpinEditControlWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<SpinEditControlWindow*>(GetProp(window, kControlObject));
    if (!self) return DefWindowProc(window, message, wParam, lParam);
    const auto original = reinterpret_cast<WNDPROC>(self->original_);
    // WM_NCDESTROY is the last message of a window, so the object lets go here; the message itself
    // still reaches the original procedure.
    if (message == WM_NCDESTROY) self->UnsubclassWindow();
    return CallWindowProc(original, window, message, wParam, lParam);
}

LRESULT CTimerEditCtl::OnReflected(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // For WM_COMMAND the notification code is in the high word of wParam. With handled left alone,
    // the notification goes on to the dialog.
    if (message != WM_COMMAND || HIWORD(wParam) != EN_KILLFOCUS) return 0;
    handled = true;
    manager_.OnEditFocusLost();
    return 0;
}

LRESULT CTimerSpinCtl::OnReflected(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (message != WM_NOTIFY) return 0;
    const auto* notice = reinterpret_cast<const NMUPDOWN*>(lParam);
    if (notice->hdr.code != UDN_DELTAPOS) return 0;
    handled = true;
    manager_.OnSpinDelta(notice->iDelta);
    return 0;  // never blocks the spin button
}

void CTimerSpinCtl::SetAccelerations(int step) {
    // The step scales each stage: a step of 10 gives 30, 60, 100, 150 and 250 per click.
    for (std::size_t i = 0; i < accelerations_.size(); ++i)
        accelerations_[i] = {kAccelerationSteps[i].first, kAccelerationSteps[i].second * static_cast<UINT>(step)};
}

}  // namespace mec
