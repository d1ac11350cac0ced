// Character-aware helpers for byte texts in the ANSI code page: a lead byte
// and its trail byte form one character that is never split or searched into.
#pragma once

#include <cstddef>
#include <string_view>

namespace pavutil2mfc {

// Bytes of the character that starts at a byte of 0x80 or above.
std::size_t wideCharacterWidthAt(std::string_view text, std::size_t pos);

// Bytes of the character that starts at pos: 2 for a lead byte with a trail
// byte after it, else 1. No double-byte code page has a lead byte below
// 0x80, so the plain characters that make up most texts are answered here,
// without a call or a look at the code page.
inline std::size_t characterWidthAt(std::string_view text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : wideCharacterWidthAt(text, pos);
}

// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::size_t characterSafePrefix(std::string_view text, std::size_t maxBytes);

// Position of the first single-byte character equal to c at or after from;
// npos when there is none. Trail bytes never match.
std::size_t findCharacter(std::string_view text, char c, std::size_t from = 0);

}  // namespace pavutil2mfc
