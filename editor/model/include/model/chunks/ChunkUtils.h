// Free functions that the chunk classes share when they copy or archive
// parts of the packed project image: heap copies of texts and byte blocks,
// copies of packed DIBs in global memory, archive forms with a 32-bit length
// prefix, and the union of rectangles. Heap blocks are blocks of the host
// heap with virtual addresses (records point to them); they are freed with
// win32::heapFree.
#pragma once

#include "afx/CArchive.h"
#include "modelservices/Geometry.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

inline constexpr int kWholeText = -1;

// Null for a null text. With a size (any value but kWholeText): a zero-filled
// block of exactly `size` bytes holding at most `size` bytes of the text, not
// terminated when the text fills it. With kWholeText: null for an empty text,
// else a copy of the whole text with its terminator.
PAVIMOMODEL_EXPORT VADDR DupSizedString(LPCSTR text, int size);
// As DupSizedString, but a given count allocates count + 1 bytes, so the
// copy is always terminated.
PAVIMOMODEL_EXPORT VADDR DupSizedMbString(LPCSTR text, int count);
// Null for a null source; else a copy of `size` bytes.
PAVIMOMODEL_EXPORT VADDR DupBuffer(const void* source, std::size_t size);

// A new movable, zero-initialised block holding the DIB's header, colour
// table and pixels; 0 for a null handle, a DIB whose row size is 0, or one
// whose parts run past its block.
PAVIMOMODEL_EXPORT HGLOBAL CopyDibHandle(HGLOBAL dib);
// Bytes of a packed DIB (header + colour table + pixels), limited to its
// block; 0 for a null handle or a damaged header.
DWORD DibBlockSize(HGLOBAL dib);

// Reading: a 32-bit length, then that many bytes into a new terminated heap
// block (length 0 gives 0). Writing: the length (0 for none) and the bytes
// without terminator. `text` holds a heap block's address.
PAVIMOMODEL_EXPORT void SerializeCharString(VADDR& text, CArchive& ar);
PAVIMOMODEL_EXPORT void SerializeCharStringArray(VADDR* texts, int count, CArchive& ar);
// Reading: per entry a 32-bit byte count, then the bytes into a new movable
// zero-initialised global block (count 0 gives a null handle). Writing: the
// DIB's byte count and bytes, or 0 for a null handle.
PAVIMOMODEL_EXPORT void SerializeDibArray(HGLOBAL* dibs, int count, CArchive& ar);

// Makes `rect` cover `other`. A zero rectangle becomes a copy of `other`; an
// inverted `other` narrows instead.
PAVIMOMODEL_EXPORT void CombineRect(Rect& rect, const Rect& other);

}  // namespace model
