#include "mec/MECMemoryMgr.h"

#include <algorithm>

#include "SpinText.h"

void MECMemoryMgr::SetRangeStep(int lower, int upper, int step) {
    lower_ = lower;
    upper_ = upper;
    step_ = step;
    value_ = lower;
    SetAccelerations(step);
    RefreshText();
}

void MECMemoryMgr::SetMemPos(int value) {
    value_ = AdjustPos(value);
    RefreshText();
}

// A step of 0 or less would divide by zero: then values are only limited.
int MECMemoryMgr::AdjustPos(int value) const {
    long long snapped = value;
    if (step_ > 0) {
        const long long c = (static_cast<long long>(value) - lower_) % step_;
        snapped = c > step_ / 2 ? snapped + step_ - c : snapped - c;
    }
    snapped = std::max<long long>(snapped, lower_);
    snapped = std::min<long long>(snapped, upper_);
    return static_cast<int>(snapped);
}

void MECMemoryMgr::IncDecPos(int delta) {
    if (TakeTypedText()) return;
    long long next = static_cast<long long>(value_) + (delta > 0 ? step_ : -step_);
    if (next > upper_) {
        Beep();
        next = upper_;
    } else if (next < lower_) {
        Beep();
        next = lower_;
    }
    value_ = AdjustPos(static_cast<int>(next));
    RefreshText();
}

double MECMemoryMgr::TypedKilobytes(const CString& text) {
    const double number = mec::leadingNumber(text);
    return text.Find('M') >= 0 ? number * 1024 : number;
}

void MECMemoryMgr::ParseUserData(CString text) {
    value_ = AdjustPos(mec::wholePart(TypedKilobytes(text)));
    RefreshText();
}

void MECMemoryMgr::Enable(BOOL enable) {
    if (!enable) ShowText(CString("0K"));
    EnableControls(enable);
}

void MECMemoryMgr::RefreshText() {
    CString text;
    text.Format("%d K", value_);
    ShowText(text);
}
