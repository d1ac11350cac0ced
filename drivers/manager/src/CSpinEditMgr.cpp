#include "mec/CSpinEditMgr.h"

#include "win32/messagebox.h"

void CSpinEditMgr::AttachControls(std::unique_ptr<mec::SpinEditControls> controls) {
    controls_ = std::move(controls);
    if (controls_) controls_->SetSpinRange(0, 100);
}

void CSpinEditMgr::OnEditFocusLost() {
    if (controls_) ParseUserData(controls_->GetEditText());
}

void CSpinEditMgr::OnSpinDelta(int delta) { IncDecPos(delta); }

void CSpinEditMgr::ShowText(const CString& text) {
    lastText_ = text;
    if (controls_) controls_->SetEditText(text);
}

bool CSpinEditMgr::TakeTypedText() {
    if (!controls_) return false;
    const CString typed = controls_->GetEditText();
    if (typed == lastText_) return false;
    ParseUserData(typed);
    return true;
}

void CSpinEditMgr::SetAccelerations(int step) {
    if (controls_) controls_->SetAccelerations(step);
}

void CSpinEditMgr::EnableControls(BOOL enable) {
    if (controls_) controls_->Enable(enable);
}

void CSpinEditMgr::Beep() { MessageBeep(0xFFFFFFFFu); }
