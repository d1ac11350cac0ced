// Texts in the panel image: the single-language form (length byte, the
// characters) and the multi-language form (a table of u16 offsets, one per
// language, then each language as a length-prefixed text).
#pragma once

#include <span>

#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kLongTextCap = 255;
inline constexpr DWORD kShortTextCap = 80;

// The null-ended text at the start of `destination` is replaced by its image
// form; the size in bytes, 0 when the string object cannot be built.
// allEmpty ends 1 when no language holds text. An image form longer than the
// destination ends the pass with an overflow.
DWORD EncodeImageText(const sPROJECT& project, std::span<BYTE> destination, BYTE& allEmpty);
DWORD EncodeImageTextShort(const sPROJECT& project, std::span<BYTE> destination, BYTE& allEmpty);
// An empty text in the project's form.
DWORD EncodeEmptyText(const sPROJECT& project, std::span<BYTE> destination);
// Makes the offset table of a multi-language text at `position` offsets in its page.
void RelocateTextOffsets(const sPROJECT& project, BYTE* text, DWORD position);

// The character translation of uploaded texts: entry b replaces byte b
// unless it is 0. Length 0: the text is null-ended.
void TranslateText(char* text, const BYTE* table, DWORD length);
// As above for a text block; a byte 255 and the byte after it stay.
void TranslateBlock(BYTE* bytes, const BYTE* table, DWORD length);

}  // namespace saveget
