// The common base of the spin-edit value managers. A manager owns the value
// behind an edit box with a spin button beside it: it writes the value as
// text into the box, steps it when the spin button is pressed, and takes
// back what the user typed when the box loses the focus.
//
// The manager sees its two controls through SpinEditControls, so the value
// logic works (and is tested) without windows; the dialog side attaches the
// real pair.
#pragma once

#include <memory>

#include "mec_export.h"
#include "afx/CString.h"
#include "win32/types.h"

namespace mec {

// The edit box and spin button pair, as a manager uses it.
class SpinEditControls {
public:
    virtual ~SpinEditControls() = default;
    virtual CString GetEditText() const = 0;
    virtual void SetEditText(const CString& text) = 0;
    virtual void Enable(BOOL enable) = 0;
    virtual void SetSpinRange(int lower, int upper) = 0;
    // Five acceleration steps: after 1 to 5 seconds of holding the button,
    // 3, 6, 10, 15 and 25 steps per click.
    virtual void SetAccelerations(int step) = 0;
};

}  // namespace mec

class MEC_EXPORT CSpinEditMgr {
public:
    CSpinEditMgr() = default;
    CSpinEditMgr(const CSpinEditMgr&) = delete;
    CSpinEditMgr& operator=(const CSpinEditMgr&) = delete;
    virtual ~CSpinEditMgr() = default;

    // The manager owns the pair; the spin range starts at 0 to 100.
    void AttachControls(std::unique_ptr<mec::SpinEditControls> controls);
    mec::SpinEditControls* GetControls() const { return controls_.get(); }
    // The text last written into the edit box.
    const CString& GetText() const { return lastText_; }

    // Take a typed text as the new value.
    virtual void ParseUserData(CString text) {}
    // Step the value (delta > 0: up).
    virtual void IncDecPos(int delta) {}

    // What the controls report: the edit box lost the focus; the spin
    // position is about to change (the spin button is never blocked).
    void OnEditFocusLost();
    void OnSpinDelta(int delta);

protected:
    // Writes the text into the edit box (when there is one) and remembers it.
    void ShowText(const CString& text);
    // When the user typed something and pressed the spin button before
    // leaving the box, the typed text is taken instead of a step.
    bool TakeTypedText();
    void SetAccelerations(int step);
    void EnableControls(BOOL enable);
    static void Beep();

private:
    std::unique_ptr<mec::SpinEditControls> controls_;
    CString lastText_;
};
