// Pictures in the image: the picture record of one project picture (pixel
// rows, plain or in 8-row column groups, and its placements), the picture
// block of the character font's cell pictures, and the bitmap table that
// lists every picture record per language.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kPictureEntrySize = 31;
inline constexpr DWORD kPlacementSize = 14;       // project form
inline constexpr DWORD kImagePlacementSize = 7;   // image form

// Bytes per pixel row of a picture `width` pixels wide.
inline DWORD PictureRowBytes(DWORD width) { return (width + 7) / 8; }

// The 8 rows of `rowBytes` bytes each at `rows` as 8 stored strips per column
// byte, and back.
void TransposeBitGroup(const BYTE* rows, BYTE* out, DWORD rowBytes);
void UntransposeBitGroup(const BYTE* in, BYTE* rows, DWORD rowBytes);

// The record of the second-table entry at `position`; the bytes written, 0
// (nothing written) when the entry has no bitmap. With the panel font's cell
// (`cellWidth` x `cellHeight`, both non-zero) the rows fill the entry's whole
// cells, cut or padded with 0, so that the upload finds the trailer and the
// placements where it looks for them; without it the bitmap's own size.
DWORD WritePictureRecord(Image& image, DWORD position, const BYTE* entry, bool headerOnly, bool columns,
                         BYTE cellWidth = 0, BYTE cellHeight = 0);

// Upload: the record at `position` into the two 31-byte entries (the first
// gets a new bitmap, the second the placements); the pixel size is the cell
// size times the record's cell counts. The record's size into `size`. 1
// done, 0 when the record does not fit the image or memory runs out (the
// entries then hold nothing that needs freeing).
// `palette`: the bitmap's two colours (8 bytes, the caller's colour table),
// or null for black and white.
int ReadPictureRecord(const ImageView& image, DWORD position, BYTE* secondEntry, BYTE* firstEntry, bool headerOnly,
                      bool columns, BYTE cellWidth, BYTE cellHeight, DWORD& size, const BYTE* palette = nullptr);

// The column copy of `count` items of `itemBytes` bytes each.
void TransposePictureItems(const BYTE* source, BYTE* target, DWORD itemBytes, DWORD count);

// The picture block of directory slot 42 and the bitmap table of slot 51;
// the offset after the element, or at most `cursor` when the project has none.
DWORD WritePictureBlock(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteBitmapTable(sPROJECT& project, Image& image, DWORD cursor);

// Upload of the picture block at `element`: its head and glyph rows become
// the project's character font block, and the head's first eight name bytes
// the project's panel font name. False when nothing was decoded.
bool DecodePictureBlock(sPROJECT& project, const ImageView& image, DWORD element);
// Upload of the bitmap table at `element` into the two picture tables, with
// the cell sizes of the decoded picture block. `largeBitmapList`: the object
// section's version takes the table's whole count. The pictures decoded.
WORD DecodeBitmapTable(sPROJECT& project, const ImageView& image, DWORD element, bool largeBitmapList);

}  // namespace saveget
