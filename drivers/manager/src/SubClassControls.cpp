/*
 * Binds a manager to the edit box and spin button of a dialog. SubClassControls creates a pair of
 * control objects that fits the manager's type, subclasses both windows, couples them and hands
 * the pair to the manager, which then reads and writes the box through it.
 */
#include "mec/SubClassControls.h"

#include <algorithm>
#include <string>

#include "mec/MECMemoryMgr.h"
#include "win32ui/windows.h"

namespace mec {

CString SpinEditWindowControls::GetEditText() const {
    HWND edit = edit_->GetSafeHwnd();
    const int length = GetWindowTextLength(edit);
    // One more than the length, for the null that GetWindowText writes; an empty box still gets a
    // buffer of 1.
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowText(edit, text.data(), static_cast<int>(text.size()));
    // The count returned by the copy leaves out the null and decides how much of the buffer is
    // text.
    return CString(text.data(), std::max(copied, 0));
}

void SpinEditWindowControls::SetEditText(const CString& text) { SetWindowText(edit_->GetSafeHwnd(), text.GetString()); }

void SpinEditWindowControls::Enable(BOOL enable) {
    EnableWindow(edit_->GetSafeHwnd(), enable);
    EnableWindow(spin_->GetSafeHwnd(), enable);
}

void SpinEditWindowControls::SetSpinRange(int lower, int upper) {
    // The 32-bit message takes full int limits, where UDM_SETRANGE packs both into 16-bit halves.
    SendMessage(spin_->GetSafeHwnd(), UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

void SpinEditWindowControls::SetAccelerations(int step) { spin_->SetAccelerations(step); }

namespace {

template <typename Edit, typename Spin>
std::unique_ptr<SpinEditWindowControls> makePair(CSpinEditMgr& manager) {
    return std::make_unique<SpinEditWindowControls>(std::make_unique<Edit>(manager), std::make_unique<Spin>(manager));
}

}  // namespace

BOOL SubClassControls(CSpinEditMgr& manager, UINT spinId, UINT editId, HWND parent) {
    // Both windows must exist before either is touched.
    if (!GetDlgItem(parent, static_cast<int>(spinId)) || !GetDlgItem(parent, static_cast<int>(editId))) return FALSE;
    // The manager's run-time type picks the pair: a MECMemoryMgr gets the memory controls, any
    // other manager the timer controls.
    auto controls = dynamic_cast<MECMemoryMgr*>(&manager) ? makePair<CMemoryEditCtl, CMemorySpinCtl>(manager)
                                                           : makePair<CTimerEditCtl, CTimerSpinCtl>(manager);
    // Returning here destroys the pair, and the destructor of a control that was already
    // subclassed detaches it again.
    if (!controls->Edit().SubclassDlgItem(editId, parent) || !controls->Spin().SubclassDlgItem(spinId, parent))
        return FALSE;
    HWND spin = controls->Spin().GetSafeHwnd();
    SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(controls->Edit().GetSafeHwnd()), 0);
    // The manager writes the box's text itself; the spin button must not
    // write its position over it.
    SetWindowLong(spin, GWL_STYLE, GetWindowLong(spin, GWL_STYLE) & ~UDS_SETBUDDYINT);
    // Fetched before the controls are attached, then shown in the box; an empty text leaves the
    // box as the dialog set it up. After the move the local pointer is null, so the box is reached
    // through the manager.
    const CString shown = manager.GetText();
    manager.AttachControls(std::move(controls));
    if (!shown.IsEmpty()) manager.GetControls()->SetEditText(shown);
    return TRUE;
}

}  // namespace mec
