/*
 * Folds a text into a 16-bit hash, character by character, and keeps 0 for the empty text.
 */
#include "StringFolderHash.h"

#include "MultiByteText.h"

namespace pavutil2mfc {
namespace {

DWORD signedByte(char c) { return static_cast<DWORD>(static_cast<int>(static_cast<signed char>(c))); }

}  // namespace

WORD hashFolderText(std::string_view text) {
    DWORD h = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t width = characterWidthAt(text, pos);
        DWORD c = signedByte(text[pos]);
        if (width == 2) c = c * 256 + signedByte(text[pos + 1]);
        h = h * 37 + c;
        pos += width;
    }
    const WORD low = LOWORD(h);
    // The high word is used only when the low one is 0. "ab" gives 97 * 37 + 98 = 3687.
    const WORD folded = low != 0 ? low : HIWORD(h);
    if (folded == 0 && !text.empty()) return kZeroHashSubstitute;
    return folded;
}

}  // namespace pavutil2mfc
