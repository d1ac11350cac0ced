// A string array that sorts itself without regard to case (the firmware
// file names of a folder, for one) and compares with another one element by
// element.
#pragma once

#include "pavimocontrols_export.h"
#include "afx/TypedArrays.h"

class PAVIMOCONTROLS_EXPORT CSortStringArray : public CStringArray {
public:
    // Ascending, case-insensitive; equal elements keep their order.
    void Sort();
    // Same size and every pair at the same index equal, case counting.
    bool operator==(const CSortStringArray& other) const;
    bool operator!=(const CSortStringArray& other) const { return !(*this == other); }
};
