#include "mec/MECBaudRateMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mec/BaudRateNames.h"

namespace {

constexpr int kRateCount = static_cast<int>(mec::kBaudRateNames.size());

LONG rateAt(int index) { return std::atol(mec::kBaudRateNames[static_cast<std::size_t>(index)]); }

// The rates are the table's, so 57600 is offered as it is rather than as a
// power-of-two multiple of 150.
int indexOfRate(LONG rate) {
    for (int i = 0; i < kRateCount; ++i)
        if (rateAt(i) == rate) return i;
    return -1;
}

}  // namespace

LONG MECBaudRateMgr::AdjustValue(LONG value) {
    LONG best = rateAt(0);
    for (int i = 1; i < kRateCount; ++i) {
        const long long candidate = rateAt(i);
        if (std::llabs(candidate - value) <= std::llabs(static_cast<long long>(best) - value))
            best = static_cast<LONG>(candidate);
    }
    return best;
}

LONG MECBaudRateMgr::GetValidValue(LONG value) const {
    LONG rate = AdjustValue(value);
    if (rate < minimum_) rate = minimum_;
    if (rate > maximum_) rate = maximum_;
    return rate;
}

void MECBaudRateMgr::SetBaudRateRange(LONG minimum, LONG maximum) {
    if (mode_ == BAUDRATE_VALUE) {
        minimum = AdjustValue(minimum);
        maximum = AdjustValue(maximum);
    }
    minimum_ = minimum;
    maximum_ = maximum;
}

void MECBaudRateMgr::SetBaudRate(LONG value) {
    rate_ = mode_ == BAUDRATE_VALUE ? GetValidValue(value) : value;
    RefreshText();
}

void MECBaudRateMgr::IncDecPos(int delta) {
    if (TakeTypedText()) return;
    const bool up = delta >= 1;
    if (mode_ == BAUDRATE_INDEX) {
        rate_ += up ? 1 : -1;
    } else {
        const int index = indexOfRate(AdjustValue(rate_));
        rate_ = up ? (index + 1 < kRateCount ? rateAt(index + 1) : maximum_ + 1)
                   : (index > 0 ? rateAt(index - 1) : minimum_ - 1);
    }
    if (rate_ > maximum_) rate_ = minimum_;
    else if (rate_ < minimum_) rate_ = maximum_;
    RefreshText();
}

void MECBaudRateMgr::ParseUserData(CString text) {
    if (mode_ == BAUDRATE_VALUE) {
        rate_ = GetValidValue(std::atol(text));
    } else {
        for (LONG index = std::max<LONG>(minimum_, 0); index <= maximum_ && index < kRateCount; ++index) {
            if (text == mec::kBaudRateNames[static_cast<std::size_t>(index)]) {
                rate_ = index;
                break;
            }
        }
    }
    RefreshText();
}

void MECBaudRateMgr::RefreshText() {
    CString text;
    if (mode_ == BAUDRATE_VALUE) text.Format("%d", static_cast<int>(rate_));
    else if (rate_ >= 0 && rate_ < kRateCount) text = mec::kBaudRateNames[static_cast<std::size_t>(rate_)];
    ShowText(text);
}
