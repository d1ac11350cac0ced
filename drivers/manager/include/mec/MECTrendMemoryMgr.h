// A trend-buffer size: as a memory size, plus a default value that stands
// for the default data file size.
#pragma once

#include <optional>

#include "mec_export.h"
#include "mec/MECMemoryMgr.h"

class MEC_EXPORT MECTrendMemoryMgr : public MECMemoryMgr {
public:
    explicit MECTrendMemoryMgr(int defaultValue = 0) : default_(defaultValue) {}

    void InitDefaultDatFileValue(int defaultValue) { default_ = defaultValue; }
    void SetMemPos(int value) override;
    void Enable(BOOL enable) override;
    void ParseUserData(CString text) override;
    void IncDecPos(int delta) override;

private:
    // The neighbouring size the spin button moves to, if there is one.
    std::optional<long long> SizeAbove(long long value) const;
    std::optional<long long> SizeBelow(long long value) const;

    int default_;
};
