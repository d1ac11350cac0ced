// A tag's address and data format made fit for the controller driver of a
// dictionary: a format name the driver does not have becomes its preferred
// format, and an address it rejects becomes the driver's own text for it.
#pragma once

#include "afx/CString.h"

class MDCPlcMgr;

struct TagAddressText {
    CString address;
    CString dataFormat;
    // The driver refused the address and its own text took its place.
    bool addressReplaced = false;
};

// The driver must be loaded; model is the dictionary's model number.
TagAddressText ConvertTagAddress(MDCPlcMgr& driver, int model, const CString& address, const CString& dataFormat);
