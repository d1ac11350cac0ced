// Character-aware helpers for byte texts in the ANSI code page: a lead byte
// and its trail byte form one character that is never split or searched into.
#pragma once

#include <cstddef>
#include <string_view>

namespace pavutil2mfc {

// Bytes of the character that starts at pos: 2 for a lead byte with a trail
// byte after it, else 1.
std::size_t characterWidthAt(std::string_view text, std::size_t pos);

// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::size_t characterSafePrefix(std::string_view text, std::size_t maxBytes);

// Position of the first single-byte character equal to c at or after from;
// npos when there is none. Trail bytes never match.
std::size_t findCharacter(std::string_view text, char c, std::size_t from = 0);

}  // namespace pavutil2mfc
