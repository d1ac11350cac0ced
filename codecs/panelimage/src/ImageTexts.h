// Texts in the panel image: the single-language form (length byte, the
// characters) and the multi-language form (a table of u16 offsets, one per
// language, then each language as a length-prefixed text).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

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

class Image;

// Writes the page's text block of kind 0, 1 or 2 at `offset` (single form for
// kind 2 or one language, else one block per language), keeps it inside one
// page and moves `offset` to its final start; `end` receives the offset after
// it. 1 when written, 0 when the page has no block of that kind.
// With `shareEqualLanguages` a language whose block equals an earlier
// language's takes that one's offset instead of a copy.
int EncodePageTextBlock(int kind, const sPROJECT& project, WORD pageIndex, Image& image, DWORD& offset, DWORD& end,
                        bool shareEqualLanguages = false);
// The same for special page `special` (0 the shared page, 1-8 the fixed kinds).
int EncodeSpecialPageTextBlock(int kind, const sPROJECT& project, WORD special, Image& image, DWORD& offset,
                               DWORD& end);
// The page's blocks of that kind as one comparable byte string (each
// language's block with its length); empty when the page has none.
std::vector<BYTE> PageTextBlockBytes(int kind, const sPROJECT& project, WORD pageIndex);

// Upload: a text of the image (length-prefixed, or the multi-language form)
// as the project's null-ended text in `out`; false when the source runs past
// the image.
bool DecodeImageText(const sPROJECT& project, std::span<char> out, std::span<const BYTE> source);
// The same text for a caller that enters it into the string folder, without
// a copy where none is needed: `text` views the source where the image has
// one language, else `held`, which keeps the packed languages (up to the
// first zero byte, as the null-ended text ends). The room is that of a
// 1,024-byte `out`.
bool ImageTextView(const sPROJECT& project, std::span<const BYTE> source, std::string& held, std::string_view& text);
// Upload: the block of kind 0, 1 or 2 at the linear offset (0: absent) into
// new records of the page or of its language entries; kind 0 is translated
// when a table is given. False when the block runs past the image or out of
// its page, or a language offset points in front of the block.
bool DecodePageTextBlock(int kind, sPROJECT& project, WORD pageIndex, std::span<const BYTE> image, DWORD offset,
                         const BYTE* translation);
// The same for special page `special`.
bool DecodeSpecialPageTextBlock(int kind, sPROJECT& project, WORD special, std::span<const BYTE> image, DWORD offset,
                                const BYTE* translation);

// The character translation of uploaded texts: entry b replaces byte b
// unless it is 0. Length 0: the text is null-ended.
void TranslateText(char* text, const BYTE* table, DWORD length);
// As above for a text block; a byte 255 and the byte after it stay.
void TranslateBlock(BYTE* bytes, const BYTE* table, DWORD length);

}  // namespace saveget
