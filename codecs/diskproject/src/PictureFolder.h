// The picture folder and the picture use list (body block 18; also the block
// that ReadDIBFolder reads from a file).
//
// Memory: two arrays of 31-byte entries. A picture: 9-byte name, handle at 9
// of its packed bitmap (global memory), u16 carried value at 13, u16 attribute
// word at 15, u16 width at 17 and height at 19. A picture use: 9-byte name,
// pointer at 9 to its uses (14-byte entries, the stored 10 bytes first), the
// two stored u16 at 13 and 15, u16 use count at 17, pointer at 19 to its
// zero-ended path.
#pragma once

#include "Allocations.h"
#include "BodyStreams.h"

namespace mprj {

void writePictureFolder(BodyOutput& out, std::span<const BYTE> record);

// Reads both lists into new blocks and sets the record's counts and pointers
// (offsets 714-725) as each entry is complete, so a read cut short by a
// BodyFault leaves the entries read so far. `repair` mends folders whose
// "#" entries hide a stored bitmap.
void readPictureFolder(BodyCursor& in, std::span<BYTE> record, WORD pictureCount, WORD useCount,
                       Allocations& blocks, bool repair);

// The byte size of a packed bitmap from its 40-byte header.
std::size_t bitmapSize(std::span<const BYTE> header);

}  // namespace mprj
