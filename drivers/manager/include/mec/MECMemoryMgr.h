// A memory size in kilobytes in an edit box with a spin button, kept on the
// steps counted from the lower limit. A typed "M" means megabytes.
#pragma once

#include "mec_export.h"
#include "mec/CSpinEditMgr.h"

class MEC_EXPORT MECMemoryMgr : public CSpinEditMgr {
public:
    MECMemoryMgr() = default;

    // The value becomes the lower limit.
    void SetRangeStep(int lower, int upper, int step);
    virtual void SetMemPos(int value);
    int GetMemValue() const { return value_; }
    virtual void Enable(BOOL enable);

    void ParseUserData(CString text) override;
    void IncDecPos(int delta) override;

protected:
    int GetLowerValue() const { return lower_; }
    int GetUpperValue() const { return upper_; }
    int GetStepValue() const { return step_; }
    // The nearest step (counted from the lower limit), within the limits.
    int AdjustPos(int value) const;
    // The typed number in kilobytes.
    static double TypedKilobytes(const CString& text);
    void RefreshText();

    int value_ = 0;

private:
    int lower_ = 0;
    int upper_ = 0;
    int step_ = 1;
};
