// The edit box and spin button of a spin-edit value manager, taken over from
// a dialog. The dialog's notifications about them (the edit box lost the
// focus, the spin position is about to change) are reflected back to the
// control, which forwards them to its manager.
#pragma once

#include <array>

#include "mec_export.h"
#include "win32/types.h"

class CSpinEditMgr;
struct HWND__;
using HWND = HWND__*;

namespace mec {

// One control window of a dialog, subclassed for a manager. Destroying the
// object hands the window back to its own procedure; a window destroyed
// first simply leaves the object without one.
class SpinEditControlWindow {
public:
    explicit SpinEditControlWindow(CSpinEditMgr& manager) : manager_(manager) {}
    virtual ~SpinEditControlWindow();
    SpinEditControlWindow(const SpinEditControlWindow&) = delete;
    SpinEditControlWindow& operator=(const SpinEditControlWindow&) = delete;

    // Takes over the dialog's control `id`; FALSE when there is none.
    BOOL SubclassDlgItem(UINT id, HWND parent);
    void UnsubclassWindow();
    HWND GetSafeHwnd() const { return window_; }

    // A notification of the dialog about this control; `handled` is set when
    // the control took it, and then the result is the answer.
    virtual LRESULT OnReflected(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

protected:
    CSpinEditMgr& manager_;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    LONG_PTR original_ = 0;
};

// The edit box: leaving it hands its text to the manager.
class CTimerEditCtl : public SpinEditControlWindow {
public:
    using SpinEditControlWindow::SpinEditControlWindow;
    LRESULT OnReflected(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

// One step of the spin acceleration table.
struct SpinAcceleration {
    UINT seconds;
    UINT increment;
};
using SpinAccelerations = std::array<SpinAcceleration, 5>;

// The spin button: every step goes to the manager, and the button is never
// blocked.
class MEC_EXPORT CTimerSpinCtl : public SpinEditControlWindow {
public:
    using SpinEditControlWindow::SpinEditControlWindow;
    LRESULT OnReflected(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // After 1 to 5 seconds of holding: 3, 6, 10, 15 and 25 steps per click.
    void SetAccelerations(int step);
    const SpinAccelerations& GetAccelerations() const { return accelerations_; }

private:
    SpinAccelerations accelerations_{};
};

// The pair the memory managers use; it behaves as the timer pair.
class CMemoryEditCtl : public CTimerEditCtl {
public:
    using CTimerEditCtl::CTimerEditCtl;
};
class CMemorySpinCtl : public CTimerSpinCtl {
public:
    using CTimerSpinCtl::CTimerSpinCtl;
};

}  // namespace mec
