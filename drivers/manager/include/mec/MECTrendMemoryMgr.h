// A trend-buffer size: as a memory size, plus a default value that stands
// for the default data file size.
#pragma once

#include "mec/MECMemoryMgr.h"

class MECTrendMemoryMgr : public MECMemoryMgr {
public:
    explicit MECTrendMemoryMgr(int defaultValue = 0) : default_(defaultValue) {}

    void InitDefaultDatFileValue(int defaultValue) { default_ = defaultValue; }
    void SetMemPos(int value) override;
    void Enable(BOOL enable) override;
    void ParseUserData(CString text) override;
    void IncDecPos(int delta) override;

private:
    int default_;
};
