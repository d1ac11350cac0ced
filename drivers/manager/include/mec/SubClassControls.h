// Attaching a spin-edit value manager to the edit box and spin button of a
// dialog, once the dialog's controls exist (in its initialisation).
#pragma once

#include <memory>

#include "mec_export.h"
#include "mec/CSpinEditMgr.h"
#include "mec/SpinEditCtl.h"

namespace mec {

// The manager's view of a real edit box and spin button.
class MEC_EXPORT SpinEditWindowControls : public SpinEditControls {
public:
    SpinEditWindowControls(std::unique_ptr<CTimerEditCtl> edit, std::unique_ptr<CTimerSpinCtl> spin)
        : edit_(std::move(edit)), spin_(std::move(spin)) {}

    CString GetEditText() const override;
    void SetEditText(const CString& text) override;
    void Enable(BOOL enable) override;
    void SetSpinRange(int lower, int upper) override;
    void SetAccelerations(int step) override;

    CTimerEditCtl& Edit() const { return *edit_; }
    CTimerSpinCtl& Spin() const { return *spin_; }

private:
    std::unique_ptr<CTimerEditCtl> edit_;
    std::unique_ptr<CTimerSpinCtl> spin_;
};

// Subclasses the parent's controls editId and spinId for the manager (the
// memory pair for the memory managers, the timer pair for the others), makes
// the edit box the spin button's buddy and sets the spin range to 0 to 100.
// A text the manager wrote before shows in the box. FALSE when the parent
// lacks either control.
MEC_EXPORT BOOL SubClassControls(CSpinEditMgr& manager, UINT spinId, UINT editId, HWND parent);

}  // namespace mec
