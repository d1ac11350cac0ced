// The kind of a scaling factor handed to the plug-ins' factor conversions.
#pragma once

enum eSCALETYPE : int {
    SCALE_NUMERATOR = 0,
    SCALE_DENOMINATOR = 1,
    SCALE_OFFSET = 2,
    SCALE_RESET = 3,  // numerator 1, denominator 1, offset 0
};
