#include "mec/MECTimerMgr.h"

#include <algorithm>

#include "SpinText.h"
#include "mec/SubClassControls.h"
#include "mec/resource.h"

void MECTimerMgr::SetTimerUnit(TIMER_UNIT unit) {
    if (mode_ == TIMER_SECONDS_ONLY) unit_ = TIMER_SECONDS;
    else if (mode_ == TIMER_MILLISECONDS_ONLY) unit_ = TIMER_MILLISECONDS;
    else unit_ = unit;
}

void MECTimerMgr::SetTimerMode(TIMER_MODE mode) {
    mode_ = mode;
    if (mode == TIMER_BOTH_UNITS || mode == TIMER_SECONDS_ONLY) unit_ = TIMER_SECONDS;
    else if (mode == TIMER_MILLISECONDS_ONLY) unit_ = TIMER_MILLISECONDS;
}

void MECTimerMgr::ToggleTimerUnit() {
    if (mode_ == TIMER_BOTH_UNITS) unit_ = unit_ == TIMER_SECONDS ? TIMER_MILLISECONDS : TIMER_SECONDS;
}

int MECTimerMgr::GetLowerValue() const { return unit_ == TIMER_SECONDS ? secondMinimum_ : millisecondMinimum_; }
int MECTimerMgr::GetUpperValue() const { return unit_ == TIMER_SECONDS ? secondMaximum_ : millisecondMaximum_; }
int MECTimerMgr::GetStepValue() const { return unit_ == TIMER_SECONDS ? secondStep_ : millisecondStep_; }

void MECTimerMgr::SetRangeStepSec(int minimum, int maximum, int step) {
    secondMinimum_ = minimum;
    secondMaximum_ = maximum;
    secondStep_ = step;
    value_ = minimum;
    unit_ = TIMER_SECONDS;
    SetAccelerations(step);
    RefreshTimerValue();
}

void MECTimerMgr::SetRangeStepMiliSec(int minimum, int maximum, int step) {
    millisecondMinimum_ = minimum;
    millisecondMaximum_ = maximum;
    millisecondStep_ = step;
    value_ = minimum;
    unit_ = TIMER_MILLISECONDS;
    if (GetControls() != nullptr) GetControls()->SetSpinRange(1, 100);
    SetAccelerations(step);
    RefreshTimerValue();
}

// A step of 0 or less would divide by zero: then values are only limited.
int MECTimerMgr::AdjustPos(int value) const {
    const long long step = GetStepValue();
    long long snapped = value;
    if (step > 0) {
        const long long r = snapped % step;
        snapped = r > step / 2 ? snapped + step - r : snapped - r;
    }
    snapped = std::max<long long>(snapped, GetLowerValue());
    snapped = std::min<long long>(snapped, GetUpperValue());
    return static_cast<int>(snapped);
}

void MECTimerMgr::SetTimerPos(int value, TIMER_UNIT unit) {
    SetTimerUnit(unit);
    value_ = AdjustPos(value);
    RefreshTimerValue();
}

// In the mode with both units the value runs on into the other unit, so the
// spin button walks 10 ... 990 ms, then 1 ... 127 s, then back to 10 ms.
void MECTimerMgr::IncDecPos(int delta) {
    if (TakeTypedText()) return;
    long long next = static_cast<long long>(value_) + (delta > 0 ? GetStepValue() : -GetStepValue());
    if (next > GetUpperValue()) {
        ToggleTimerUnit();
        next = GetLowerValue();
    } else if (next < GetLowerValue()) {
        ToggleTimerUnit();
        next = GetUpperValue();
    }
    value_ = AdjustPos(static_cast<int>(next));
    RefreshTimerValue();
}

void MECTimerMgr::ParseUserData(CString text) {
    double number = mec::leadingNumber(text);
    // Milliseconds are tested first, so "250 msec" counts as milliseconds.
    if (mec::containsAnyOf(text, mec::ownString(IDS_MEC_MILLISECOND_LETTERS, "mM"))) {
        SetTimerUnit(TIMER_MILLISECONDS);
    } else if (mec::containsAnyOf(text, mec::ownString(IDS_MEC_SECOND_LETTERS, "sS"))) {
        if (mode_ == TIMER_MILLISECONDS_ONLY) number *= 1000;
        else SetTimerUnit(TIMER_SECONDS);
    }
    value_ = AdjustPos(mec::wholePart(number));
    RefreshTimerValue();
}

void MECTimerMgr::RefreshTimerValue() {
    const CString seconds = mec::ownString(IDS_MEC_TIMER_SECONDS, "%d sec");
    const CString milliseconds = mec::ownString(IDS_MEC_TIMER_MILLISECONDS, "%d msec");
    CString text;
    if (mode_ == TIMER_BOTH_UNITS || mode_ == TIMER_SECONDS_ONLY)
        text.Format(unit_ == TIMER_SECONDS ? seconds : milliseconds, value_);
    else if (mode_ == TIMER_MILLISECONDS_ONLY && value_ % 1000 == 0)
        text.Format(seconds, value_ / 1000);
    else if (mode_ == TIMER_MILLISECONDS_ONLY)
        text.Format(milliseconds, value_);
    ShowText(text);
}

BYTE MECTimerMgr::GetMirakFlaggedByte() const {
    if (unit_ == TIMER_SECONDS) return static_cast<BYTE>((value_ & 0xFF) | 0x80);
    return static_cast<BYTE>((value_ / 10) & 0x7F);
}

BYTE MECTimerMgr::GetMirakByte() const { return static_cast<BYTE>(value_ / 100); }

WORD MECTimerMgr::GetMirakWord() const { return static_cast<WORD>(value_ & 0xFFFF); }

// A manager bound to one unit keeps it: a byte in the other unit is
// converted (milliseconds to the nearest second) and snapped into the
// limits, so a seconds-only box never shows "0 msec" nor hands back a
// frequency of 0 for a byte that was never set.
void MECTimerMgr::SetMirakByte(BYTE flagged) {
    const bool inSeconds = (flagged & 0x80) != 0;
    const TIMER_UNIT stored = inSeconds ? TIMER_SECONDS : TIMER_MILLISECONDS;
    const int amount = inSeconds ? flagged & 0x7F : (flagged & 0x7F) * 10;
    if (mode_ == TIMER_BOTH_UNITS) {
        unit_ = stored;
        value_ = amount;
    } else {
        SetTimerUnit(stored);
        int converted = amount;
        if (unit_ == TIMER_SECONDS && stored == TIMER_MILLISECONDS) converted = (amount + 500) / 1000;
        else if (unit_ == TIMER_MILLISECONDS && stored == TIMER_SECONDS) converted = amount * 1000;
        value_ = AdjustPos(converted);
    }
    RefreshTimerValue();
}

void MECTimerMgr::Enable(BOOL enable) { EnableControls(enable); }

BOOL MECTimerMgr::SubClassControls(UINT spinId, UINT editId, HWND parent) {
    return mec::SubClassControls(*this, spinId, editId, parent);
}
