/*
 * Converts between a list of languages and one packed text: a length word T for everything after
 * it, then one block per language, made of a length word and its bytes. isPackedText is the strict
 * check, for which the lengths must add up exactly, while unpackLanguages takes what it can read
 * and clamps the rest. packLanguages writes at most kMaxPackedSize bytes after T.
 */
#include "PackedText.h"

#include <algorithm>
#include <optional>

#include "MultiByteText.h"

namespace pavutil2mfc {
namespace {

constexpr std::size_t kWordSize = 2;

// The low seven bits go into the first byte above a set bit 0, the next seven into the second byte
// below a set bit 7. A length of 200 gives 0x91 0x81. Lengths above 16383 do not fit.
void appendLengthWord(std::string& out, std::size_t length) {
    out.push_back(static_cast<char>(((length * 2) + 1) & 0xFF));
    out.push_back(static_cast<char>((length / 128) + 128));
}

// The length word at pos; none when it would run past the text or lacks
// its marker bits.
std::optional<std::size_t> readLengthWord(std::string_view text, std::size_t pos) {
    if (pos + kWordSize > text.size()) return std::nullopt;
    const auto first = static_cast<unsigned char>(text[pos]);
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if ((first & 0x01) == 0 || (second & 0x80) == 0) return std::nullopt;
    return std::size_t{first / 2u} + std::size_t{second % 128u} * 128;
}

}  // namespace

bool isPackedText(std::string_view text) {
    if (text.empty()) return true;
    if (text.size() < 4) return false;
    const auto total = readLengthWord(text, 0);
    if (!total || *total != text.size() - kWordSize) return false;
    std::size_t pos = kWordSize;
    // A block that claims too much pushes pos past the end, which the final comparison catches.
    while (pos < text.size()) {
        const auto length = readLengthWord(text, pos);
        if (!length) return false;
        pos += kWordSize + *length;
    }
    return pos == text.size();
}

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> unpackLanguages(std::string_view text) {
    std::vector<std::string_view> languages;
    const auto total = readLengthWord(text, 0);
    if (!total) return languages;
    // Blocks are read only within both T and the text itself.
    const std::string_view body = text.substr(0, std::min(text.size(), kWordSize + *total));
    std::size_t pos = kWordSize;
    while (pos < body.size()) {
        const auto length = readLengthWord(body, pos);
        if (!length) break;
        pos += kWordSize;
        const std::size_t taken = std::min(*length, body.size() - pos);
        languages.push_back(body.substr(pos, taken));
        pos += taken;
    }
    return languages;
}

std::string packLanguages(const std::vector<std::string_view>& languages) {
    std::string blocks;
    for (std::string_view language : languages) {
        const std::size_t used = blocks.size();
        if (used + kWordSize + language.size() <= kMaxPackedSize) {
            appendLengthWord(blocks, language.size());
            blocks.append(language);
        } else if (!language.empty() && used + kWordSize <= kMaxPackedSize) {
            // With 16002 bytes used and a limit of 16383, 379 bytes are left after the length
            // word.
            const std::size_t cut = characterSafePrefix(language, kMaxPackedSize - used - kWordSize);
            appendLengthWord(blocks, cut);
            blocks.append(language.substr(0, cut));
            break;
        } else {
            break;
        }
        if (blocks.size() >= kMaxPackedSize) break;
    }
    std::string packed;
    packed.reserve(kWordSize + blocks.size());
    appendLengthWord(packed, blocks.size());
    packed += blocks;
    return packed;
}

}  // namespace pavutil2mfc
