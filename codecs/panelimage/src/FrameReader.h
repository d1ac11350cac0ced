// The frame of an image read back from a panel, checked before anything reads
// its elements: the head, the end pointer, the checksum trailer and where the
// directory lies. Uploaded images are hostile input: every offset is checked
// against the length the image really has.
#pragma once

#include <span>

#include "win32/types.h"

namespace saveget {

enum class FrameStatus {
    Good,
    TooShort,           // shorter than the head: nothing to decode
    NoEndPointer,       // the end pointer names no byte: nothing says where the data ends
    BadEndPointer,      // the end pointer leaves its page or its trailer leaves the image
    BadChecksum,        // a block sum differs
};

struct ImageFrame {
    DWORD endOfData = 0;      // first checksum byte
    DWORD blockCount = 0;     // whole blocks before it, one checksum byte each
    DWORD directory = 0;      // linear offset of the directory; 0 when the image has none
};

// The frame of the image in `bytes` (head at byte 0, no prefix). Block 0 is
// accepted summed with its end pointer, or summed before the end pointer was
// written, as older images were.
FrameStatus ReadImageFrame(std::span<const BYTE> bytes, ImageFrame& frame);

// Whether an image of that status is refused outright: it has no data to
// decode, so no question about continuing makes sense.
inline bool FrameRefused(FrameStatus status) {
    return status == FrameStatus::TooShort || status == FrameStatus::NoEndPointer;
}

}  // namespace saveget
