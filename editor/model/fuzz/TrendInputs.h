// The first byte of a trend fuzz input names the decoder the rest is for.
#pragma once

enum TrendInputKind : unsigned char {
    kTrendBufferInput = 0,   // archive form of a trend buffer
    kTrendWindowInput = 1,   // archive form of a trend window with its curves
    kMeterInput = 2,         // archive form of a meter
    kGenericButtonInput = 3, // archive form of a generic command button, macro part in either form
    kWindowRecordInput = 4,  // an image record of a trend window, its curve records after it
    kOldKeyInput = 5,        // an old key entry, then old touch-area entries
    kTrendInputKinds = 6,
};
