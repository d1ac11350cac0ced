#include "mec/MECTrendMemoryMgr.h"

#include <algorithm>
#include <optional>

#include "SpinText.h"

void MECTrendMemoryMgr::SetMemPos(int value) {
    value_ = value == 0 || value == default_ ? default_ : AdjustPos(value);
    RefreshText();
}

// The sizes are the steps from the lower limit up to the upper one, with the
// default standing among them at its own size (it may lie between two steps
// or outside the limits). A step that comes out at 0 is no size of its own
// when the default is not 0, because a size of 0 stands for the default.
// The button moves to the neighbouring size; past either end it stays.
void MECTrendMemoryMgr::IncDecPos(int delta) {
    if (TakeTypedText()) return;
    const std::optional<long long> next = delta > 0 ? SizeAbove(value_) : SizeBelow(value_);
    if (next) {
        value_ = static_cast<int>(*next);
    } else {
        Beep();
    }
    RefreshText();
}

std::optional<long long> MECTrendMemoryMgr::SizeAbove(long long value) const {
    std::optional<long long> found;
    const long long lower = GetLowerValue();
    const long long upper = GetUpperValue();
    const long long step = GetStepValue();
    if (step > 0 && lower <= upper) {
        // The first step strictly above the value, never below the lower limit.
        long long k = value < lower ? 0 : (value - lower) / step + 1;
        long long size = lower + k * step;
        if (size == 0 && default_ != 0) size += step;
        if (size <= upper) found = size;
    }
    if (default_ > value && (!found || default_ < *found)) found = default_;
    return found;
}

std::optional<long long> MECTrendMemoryMgr::SizeBelow(long long value) const {
    std::optional<long long> found;
    const long long lower = GetLowerValue();
    const long long upper = GetUpperValue();
    const long long step = GetStepValue();
    if (step > 0 && lower <= upper && value > lower) {
        // The last step strictly below the value, never above the upper limit.
        const long long top = (upper - lower) / step;
        long long k = std::min((value - lower - 1) / step, top);
        long long size = lower + k * step;
        if (size == 0 && default_ != 0) size -= step;
        if (size >= lower) found = size;
    }
    if (default_ < value && (!found || default_ > *found)) found = default_;
    return found;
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
