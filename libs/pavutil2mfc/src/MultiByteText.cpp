/*
 * Walks byte texts one character at a time, so that a cut or a search never lands on a trail byte.
 */
#include "MultiByteText.h"

#include "win32/codepage.h"

namespace pavutil2mfc {

std::size_t wideCharacterWidthAt(std::string_view text, std::size_t pos) {
    const bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[pos])) != FALSE;
    // A lead byte at the end of the text or before a NUL counts as one byte, so a walk never steps
    // past the end.
    return lead && pos + 1 < text.size() && text[pos + 1] != '\0' ? 2 : 1;
}

std::size_t characterSafePrefix(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + characterWidthAt(text, end);
        if (next > maxBytes) break;
        end = next;
    }
    return end;
}

std::size_t findCharacter(std::string_view text, char c, std::size_t from) {
    for (std::size_t pos = from; pos < text.size(); pos += characterWidthAt(text, pos)) {
        if (text[pos] == c && characterWidthAt(text, pos) == 1) return pos;
    }
    return std::string_view::npos;
}

}  // namespace pavutil2mfc
