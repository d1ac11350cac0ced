// Checks the frame of an image read back from a panel before anything reads
// its elements: the head, every far pointer of the head and the directory,
// and the checksum trailer. Uploaded images are hostile input: every offset is
// checked against the length the image really has.
#pragma once

#include <span>

#include "win32/types.h"

namespace saveget {

enum class FrameStatus {
    Good,
    TooShort,           // shorter than the head
    NoEndPointer,       // head bytes 34-36 are zero
    BadEndPointer,      // end of data not on a block boundary, or past the image
    BadChecksum,        // a block sum differs
    BadHeadOffset,      // a near offset or far pointer of the head leaves the data
    BadDirectory,       // the directory or one of its far pointers leaves the data
};

struct ImageFrame {
    DWORD endOfData = 0;      // first checksum byte
    DWORD blockCount = 0;     // checksum bytes
    DWORD directory = 0;      // linear offset of the directory
};

// The frame of the image in `bytes` (head at byte 0, no prefix).
FrameStatus ReadImageFrame(std::span<const BYTE> bytes, ImageFrame& frame);

}  // namespace saveget
