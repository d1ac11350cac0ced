// The picture folder and the picture use list (body block 18; also the block
// that ReadDIBFolder reads from a file).
//
// Memory: two arrays of 31-byte entries. A picture: 9-byte name, handle at 9
// of its packed bitmap (global memory), u16 carried value at 13, u16 attribute
// word at 15, u16 width at 17 and height at 19. A picture use (placement):
// 9-byte name, 0 at 9, u16 pixel width at 13 and height at 15, u16 width and
// height in character cells at 17 and 19, u16 use count at 21, pointer at 23
// to its uses (14 bytes each: u16 page code, attribute word, page index, u32
// column, u32 row), 0 at 27.
//
// The body keeps of a placement its bytes 0-16, the use count and each use as
// five u16; the size in cells is not stored (a reader leaves it 0 for the
// editor, which knows the panel's cell size, to fill) and the stored path has
// no place in memory (written empty, skipped when read).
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
