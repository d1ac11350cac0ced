// The first byte of a static-text fuzz input names the decoder of the rest.
#pragma once

enum TextInputKind : unsigned char {
    kTextObjectRecordInput = 0,  // an image record loaded as a text
    kTextBoxRecordInput = 1,     // a touch-list record of a text box
    kTextArchiveInput = 2,       // the archive form of a TrueType text
    kTextCellsInput = 3,         // a run-entry count, the entries, then cells
    kTextInputKinds = 4,
};

// The grid the cell inputs fill: 40 x 16 cells of 8 bytes.
inline constexpr int kTextFuzzColumns = 40;
inline constexpr int kTextFuzzRows = 16;
