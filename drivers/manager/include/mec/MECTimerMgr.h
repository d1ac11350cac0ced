// A panel timer value in an edit box with a spin button, in seconds or in
// milliseconds, with the byte and word encodings the panel keeps.
#pragma once

#include "mec_export.h"
#include "mec/CSpinEditMgr.h"

enum TIMER_UNIT : int {
    TIMER_SECONDS = 0,
    TIMER_MILLISECONDS = 1,
};

enum TIMER_MODE : int {
    TIMER_BOTH_UNITS = 0,        // the value moves between the units
    TIMER_SECONDS_ONLY = 1,
    TIMER_MILLISECONDS_ONLY = 2, // shown in seconds when whole
};

class MEC_EXPORT MECTimerMgr : public CSpinEditMgr {
public:
    MECTimerMgr() = default;

    void SetTimerMode(TIMER_MODE mode);
    void SetRangeStepSec(int minimum, int maximum, int step);
    void SetRangeStepMiliSec(int minimum, int maximum, int step);
    void SetTimerPos(int value, TIMER_UNIT unit);
    // The value in the current unit.
    int GetTimerValue() const { return value_; }
    TIMER_UNIT GetTimerUnit() const { return unit_; }
    // Seconds: the value with bit 7 set; milliseconds: tens of milliseconds.
    BYTE GetMirakFlaggedByte() const;
    BYTE GetMirakByte() const;
    WORD GetMirakWord() const;
    void SetMirakByte(BYTE flagged);
    void Enable(BOOL enable);
    // Binds the dialog's time edit and its spin button to this manager;
    // FALSE when the parent lacks either.
    BOOL SubClassControls(UINT spinId, UINT editId, HWND parent);

    void ParseUserData(CString text) override;
    void IncDecPos(int delta) override;

protected:
    int GetLowerValue() const;
    int GetUpperValue() const;
    int GetStepValue() const;
    void SetTimerUnit(TIMER_UNIT unit);
    void ToggleTimerUnit();
    // The nearest multiple of the step (counted from 0), within the limits.
    int AdjustPos(int value) const;
    void RefreshTimerValue();

private:
    int secondMinimum_ = 1;
    int secondMaximum_ = 127;
    int secondStep_ = 1;
    int millisecondMinimum_ = 10;
    int millisecondMaximum_ = 990;
    int millisecondStep_ = 10;
    int value_ = 0;
    TIMER_UNIT unit_ = TIMER_SECONDS;
    TIMER_MODE mode_ = TIMER_BOTH_UNITS;
};
