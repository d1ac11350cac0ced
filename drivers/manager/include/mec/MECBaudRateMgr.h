// A baud rate in an edit box with a spin button: either a rate in bit/s
// (stepping through the rates of the baud-rate name table) or an index into
// that table.
#pragma once

#include "mec_export.h"
#include "mec/CSpinEditMgr.h"

enum BAUDRATE_MODE : int {
    BAUDRATE_VALUE = 0,  // the value is a rate in bit/s
    BAUDRATE_INDEX = 1,  // the value is an index into the name table
};

class MEC_EXPORT MECBaudRateMgr : public CSpinEditMgr {
public:
    MECBaudRateMgr() = default;

    void SetBaudRateMode(BAUDRATE_MODE mode) { mode_ = mode; }
    // In rate mode both limits are taken to the nearest rate of the table.
    void SetBaudRateRange(LONG minimum, LONG maximum);
    void SetBaudRate(LONG value);
    LONG GetBaudRate() const { return rate_; }

    void ParseUserData(CString text) override;
    void IncDecPos(int delta) override;

    // The table rate nearest to a value; a tie goes to the higher rate.
    static LONG AdjustValue(LONG value);

protected:
    LONG GetValidValue(LONG value) const;
    void RefreshText();

private:
    LONG maximum_ = 150;
    LONG minimum_ = 150;
    LONG rate_ = 150;
    BAUDRATE_MODE mode_ = BAUDRATE_VALUE;
};
