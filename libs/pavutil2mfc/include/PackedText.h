// The packed form of a multi-language text: a length word T, then one block
// per language (a length word n and n text bytes), then a terminator. A
// length word holds 0..16383 as ((L x 2) + 1) mod 256, (L / 128) + 128, so
// bit 0 of its first byte and bit 7 of its second are always set and the
// packed text never holds a zero byte before its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pavutil2mfc_export.h"

namespace pavutil2mfc {

// The largest T, and the largest number a length word holds.
inline constexpr std::size_t kMaxPackedSize = 0x3FFF;

// True when the text is well formed: empty, or a T that matches its length and
// blocks that add up to T exactly, every length word carrying its marker bits.
bool isPackedText(std::string_view text);

// The languages of a packed text. A malformed text yields what can be read of
// it within its own bytes; nothing outside them is ever touched.
std::vector<std::string_view> unpackLanguages(std::string_view text);

// Packs the languages, leaving out or cutting what passes the size limit
// (a cut never splits a two-byte character).
PAVUTIL2MFC_EXPORT std::string packLanguages(const std::vector<std::string_view>& languages);

}  // namespace pavutil2mfc
