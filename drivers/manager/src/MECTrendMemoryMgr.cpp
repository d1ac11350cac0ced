#include "mec/MECTrendMemoryMgr.h"

#include <algorithm>

#include "SpinText.h"

namespace {

// Stepping down from this size reaches the default value.
constexpr int kLastSizeAboveDefault = 32;

}  // namespace

void MECTrendMemoryMgr::SetMemPos(int value) {
    value_ = value == 0 || value == default_ ? default_ : AdjustPos(value);
    RefreshText();
}

void MECTrendMemoryMgr::IncDecPos(int delta) {
    if (TakeTypedText()) return;
    const bool up = delta > 0;
    long long next = 0;
    if (up && value_ == default_) {
        next = GetStepValue();
    } else if (!up && value_ == kLastSizeAboveDefault) {
        next = default_;
    } else {
        next = static_cast<long long>(value_) + (up ? GetStepValue() : -GetStepValue());
        if (next > GetUpperValue()) {
            Beep();
            next = GetUpperValue();
        } else if (next < GetLowerValue()) {
            Beep();
            next = GetLowerValue();
        }
    }
    value_ = static_cast<int>(std::max<long long>(next, default_));
    RefreshText();
}

void MECTrendMemoryMgr::ParseUserData(CString text) {
    const int typed = mec::wholePart(TypedKilobytes(text));
    if (typed == default_) {
        value_ = default_;
    } else {
        value_ = AdjustPos(typed);
        if (value_ == 0) value_ = default_;
    }
    RefreshText();
}

void MECTrendMemoryMgr::Enable(BOOL enable) {
    if (!enable) ShowText(CString("0 K"));
    EnableControls(enable);
}
