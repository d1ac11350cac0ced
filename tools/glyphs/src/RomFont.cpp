#include "glyphs/RomFont.h"

namespace glyphs {

namespace {

constexpr std::size_t kFileHeaderSize = 36;
constexpr std::size_t kImageHeaderSize = 37;
constexpr std::size_t kAddressTableSize = 15 * 3;
constexpr std::size_t kFixedFontAddress = 42;  // the 15th address of the table
constexpr std::size_t kFixedHeaderSize = 44;
constexpr std::size_t kFixedHeightAt = 36;
constexpr std::size_t kTableHeaderSize = 13;
constexpr long long kBankSize = 32768;
constexpr long long kEmbeddedImageOffset = 72;
constexpr int kAllCharacters = 256;

}  // namespace

bool RomFont::fits(long long at, std::size_t needed) const {
    return at >= 0 && static_cast<unsigned long long>(at) + needed <= bytes_.size();
}

long long RomFont::position(std::size_t addressAt, std::size_t needed) const {
    const long long at = base_ + (static_cast<long long>(bytes_[addressAt]) - 1) * kBankSize + word(addressAt + 1);
    return fits(at, needed) ? at : -1;
}

bool RomFont::locate() {
    if (bytes_.size() < kFileHeaderSize) return false;
    base_ = 0;
    if (bytes_[0] == 1) {
        const unsigned long long start = word(8) | (static_cast<unsigned long long>(word(10)) << 16);
        base_ = static_cast<long long>(start) + kEmbeddedImageOffset;
    }
    if (!fits(base_, kImageHeaderSize)) return false;
    const std::size_t image = static_cast<std::size_t>(base_);
    if (bytes_[image + 13] != 0 || word(image + 14) != 0) {
        const long long table = position(image + 13, kTableHeaderSize);
        if (table < 0) return false;
        const BYTE* header = &bytes_[static_cast<std::size_t>(table)];
        downloadable_ = true;
        complete_ = header[11] != 0;
        count_ = complete_ ? kAllCharacters : header[0];
        height_ = header[9] - 1;
        fontAt_ = table + static_cast<long long>(kTableHeaderSize);
        return true;
    }
    const long long addresses = position(image + 25, kAddressTableSize);
    if (addresses < 0) return false;
    const std::size_t fixed = static_cast<std::size_t>(addresses) + kFixedFontAddress;
    if (bytes_[fixed] == 0 && word(fixed + 1) == 0) return false;
    const long long font = position(fixed, kFixedHeaderSize);
    if (font < 0) return false;
    downloadable_ = false;
    complete_ = true;
    count_ = kAllCharacters;
    height_ = bytes_[static_cast<std::size_t>(font) + kFixedHeightAt];
    fontAt_ = font + static_cast<long long>(kFixedHeaderSize);
    return true;
}

bool RomFont::importInto(CellTable& cells, int firstCode, int lastCode) const {
    if (height_ < 1 || height_ > kCellRows) return false;
    const std::size_t glyphSize = static_cast<std::size_t>(height_) + (downloadable_ ? 1 : 0);
    if (!fits(fontAt_, glyphSize * static_cast<std::size_t>(count_))) return false;
    CellTable imported;
    imported.fill(whiteCell());
    const BYTE* glyph = &bytes_[static_cast<std::size_t>(fontAt_)];
    for (int i = 0; i < count_; ++i, glyph += glyphSize) {
        const int code = downloadable_ ? glyph[0] : i;
        const BYTE* rows = downloadable_ ? glyph + 1 : glyph;
        if (code < firstCode || code > lastCode || code - firstCode >= kCellCount) continue;
        GlyphCell& cell = imported[static_cast<std::size_t>(code - firstCode)];
        for (int r = 0; r < height_; ++r) cell.bytes[2 * r] = static_cast<BYTE>(~rows[r]);
    }
    cells = imported;
    return true;
}

}  // namespace glyphs
