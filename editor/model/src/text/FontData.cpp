/*
 * Holds the glyph bitmaps of a panel's large-character font, spells a character as rows of block
 * characters, and finds the character again from such text. The glyphs come from the project's
 * font descriptor, from rendering the project's font handle, or from a table passed in. Rendered
 * tables carry a code prefix before each glyph; GlyphOf hides that difference from the drawing and
 * matching code. Drawing and recognition share the cell sizes, the row sampling and the pixel
 * inversion, so a change to one must be mirrored in the other.
 */
#include "model/text/FontData.h"

#include <algorithm>
#include <cstring>

#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "win32/memory.h"

IMPLEMENT_DYNAMIC(CFontData, CDataChunk)

namespace model {
namespace {

// Only borrowed: nothing here deletes it, so it must outlive its use. While it is null,
// RenderGlyphs fails.
GlyphRenderer* glyphRenderer = nullptr;

// Code ranges searched for a glyph, in this order.
constexpr std::pair<int, int> kSearchRanges[] = {{97, 125}, {0, 95}, {143, 172}, {251, 252}};

std::string TextAt(std::span<const BYTE> bytes, std::size_t offset, std::size_t size) {
    if (offset >= bytes.size()) return {};
    const auto* text = reinterpret_cast<const char*>(bytes.data() + offset);
    // Reading stops at a zero byte, at the field size or at the end of the block, whichever comes
    // first, so the text needs no terminator.
    return std::string(text, strnlen(text, std::min(size, bytes.size() - offset)));
}

}  // namespace

void SetGlyphRenderer(GlyphRenderer* renderer) { glyphRenderer = renderer; }

}  // namespace model

CFontData::CFontData() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    width_ = panel.CharWidth();
    height_ = panel.CharHeight();
}

BOOL CFontData::LoadFromImage(const sPROJECT& project) {
    glyphs_.clear();
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (panel.HasFontDescriptor()) {
        const auto descriptor = win32::resolve(project.graphicFont, FONTDESC_GLYPHS_OFFSET);
        if (descriptor.empty()) return FALSE;
        WORD first = 0;
        std::memcpy(&first, descriptor.data() + FONTDESC_FIRST_CODE_OFFSET, sizeof first);
        firstCode_ = first;
        // Sixteen consecutive codes stand for the sixteen patterns of a two by two pixel block,
        // from empty to full.
        lastCode_ = first + 15;
        fontName_ = model::TextAt(descriptor, FONTDESC_NAME_OFFSET, FONTDESC_NAME_SIZE);
        width_ = descriptor[FONTDESC_WIDTH_OFFSET];
        height_ = descriptor[FONTDESC_HEIGHT_OFFSET];
        // Only the glyphs that lie inside the descriptor's block are taken.
        const std::size_t available = descriptor.size() - FONTDESC_GLYPHS_OFFSET;
        // GlyphBytes depends on width and height, so both have to be set before this line.
        const std::size_t wanted = static_cast<std::size_t>(GlyphBytes()) * FONT_GLYPHS;
        glyphs_.assign(descriptor.begin() + FONTDESC_GLYPHS_OFFSET,
                       descriptor.begin() + FONTDESC_GLYPHS_OFFSET + std::min(available, wanted));
        prefixed_ = false;
        return TRUE;
    }
    const BYTE* record = project.textPanelFont;
    HGLOBAL font = 0;
    std::memcpy(&font, record + FONTREC_HANDLE_OFFSET, sizeof font);
    // The lock only tests whether the handle refers to a memory block; it is released at once.
    if (!font || !GlobalLock(font)) return FALSE;
    GlobalUnlock(font);
    // The stored code is that of the second pattern, so the empty one lies one below. A stored 128
    // gives the range 127 to 142, again sixteen codes.
    firstCode_ = record[FONTREC_FIRST_CODE_OFFSET] - 1;
    lastCode_ = record[FONTREC_FIRST_CODE_OFFSET] + 14;
    fontName_ = model::TextAt({record, sizeof project.textPanelFont}, FONTREC_NAME_OFFSET,
                              FONTREC_HANDLE_OFFSET - FONTREC_NAME_OFFSET);
    width_ = panel.CharWidth();
    height_ = panel.CharHeight();
    return RenderGlyphs(font) ? TRUE : FALSE;
}

model::Size CFontData::BlockSize() const {
    // A block covers two columns and two sampled rows. From height 15 on only every second row is
    // sampled, so a block spans four rows: 8 by 14 gives 4 by 7 cells, 8 by 16 gives 4 by 4.
    return {width_ / 2, height_ < 15 ? (height_ + 1) / 2 : (height_ + 3) / 4};
}

model::Size CFontData::FullSize() const { return {width_, height_ < 15 ? height_ : (height_ + 1) / 2}; }

// Returns the bitmap without its prefix, or an empty span when the code is out of range or the
// table ends before the glyph does. MatchGlyph depends on the prefix lying directly before the
// returned bytes.
std::span<const BYTE> CFontData::GlyphOf(int code) const {
    if (code < 0 || code >= FONT_GLYPHS || GlyphBytes() <= 0) return {};
    const std::size_t stride = static_cast<std::size_t>(GlyphBytes()) + (prefixed_ ? FONT_PREFIX_BYTES : 0);
    const std::size_t at = stride * static_cast<std::size_t>(code) + (prefixed_ ? FONT_PREFIX_BYTES : 0);
    if (at + GlyphBytes() > glyphs_.size()) return {};
    return std::span<const BYTE>(glyphs_).subspan(at, static_cast<std::size_t>(GlyphBytes()));
}

// The table's size is not compared with the dimensions here; GlyphOf returns nothing for glyphs
// that do not fit.
void CFontData::SetGlyphs(std::vector<BYTE> table, bool prefixed, int width, int height, int firstCode) {
    glyphs_ = std::move(table);
    prefixed_ = prefixed;
    width_ = width;
    height_ = height;
    firstCode_ = firstCode;
    lastCode_ = firstCode + 15;
}

bool CFontData::RenderGlyphs(HGLOBAL font) {
    glyphs_.clear();
    if (!model::glyphRenderer || width_ <= 0 || height_ <= 0) return false;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const bool lightOnDark = model::CurrentPanelPalette().InverseDisplay() || panel.HasColour();
    // The bitmap is a multiple of 16 pixels wide; every byte that holds a
    // pixel of the glyph is kept.
    const int bitmapRowBytes = (width_ + 15) / 16 * 2;
    const std::size_t stride = static_cast<std::size_t>(GlyphBytes()) + FONT_PREFIX_BYTES;
    // Glyphs are collected in a local table and taken over only when all have been rendered, so a
    // failure leaves the font without glyphs instead of with half a set.
    std::vector<BYTE> table(stride * FONT_GLYPHS, 0);
    std::vector<BYTE> rows;
    for (int code = 0; code < FONT_GLYPHS; ++code) {
        rows.assign(static_cast<std::size_t>(bitmapRowBytes) * height_, 0);
        if (!model::glyphRenderer->RenderGlyph(font, static_cast<BYTE>(code), height_, bitmapRowBytes, lightOnDark,
                                               rows) ||
            rows.size() < static_cast<std::size_t>(bitmapRowBytes) * height_)
            return false;
        BYTE* entry = table.data() + stride * code;
        const WORD prefix = static_cast<WORD>(code);
        std::memcpy(entry, &prefix, sizeof prefix);
        // Rows are copied one at a time because the bitmap's rows may be padded beyond RowBytes.
        for (int row = 0; row < height_; ++row)
            std::memcpy(entry + FONT_PREFIX_BYTES + row * RowBytes(), rows.data() + row * bitmapRowBytes,
                        static_cast<std::size_t>(RowBytes()));
    }
    glyphs_ = std::move(table);
    prefixed_ = true;
    return true;
}

bool CFontData::Pixel(std::span<const BYTE> glyph, int row, int column) const {
    if (row < 0 || row >= height_ || column < 0 || column >= width_) return false;
    const BYTE byte = glyph[static_cast<std::size_t>(row) * RowBytes() + column / 8];
    // The highest bit is the leftmost pixel: column 10 is bit 5 of the row's second byte.
    return (byte >> (7 - column % 8)) & 1;
}

// Concerns descriptor fonts only; for rendered fonts the display's polarity was already given to
// the renderer.
bool CFontData::InvertsPixels() const {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    return panel.HasFontDescriptor() && !model::CurrentPanelPalette().InverseDisplay() && !panel.HasColour();
}

// Cells are appended row after row without separators. Kind 4 succeeds without adding anything,
// since the character needs no enlarging; an unknown kind or a missing glyph returns false and
// leaves the text alone.
bool CFontData::DrawLargeChar(BYTE character, int kind, std::string& text) const {
    if (kind == 4) return true;
    const std::span<const BYTE> glyph = GlyphOf(character);
    if (glyph.empty()) return false;
    const bool descriptor = model::CurrentPanelDescription().HasFontDescriptor();
    const bool invert = InvertsPixels();
    auto pixel = [&](int row, int column) { return Pixel(glyph, row, column) != invert; };
    const bool tall = height_ >= 15;
    if (kind == 2) {
        const int pairOffset = tall ? 2 : 1;
        const model::Size size = BlockSize();
        for (int block = 0; block < size.cy; ++block) {
            const int row = block * (tall ? 4 : 2);
            for (int column = 0; column < size.cx * 2; column += 2) {
                // Upper left counts 8, upper right 4, lower left 2 and lower right 1, so a filled
                // left half gives 10. Where the lower row lies below the glyph, as row 13 at
                // height 13, its two bits stay 0.
                const int pattern = (pixel(row, column) << 3) | (pixel(row, column + 1) << 2) |
                                    (row + pairOffset < height_ ? (pixel(row + pairOffset, column) << 1) |
                                                                      pixel(row + pairOffset, column + 1)
                                                                : 0);
                text.push_back(!descriptor && pattern == 0 ? ' ' : static_cast<char>(firstCode_ + pattern));
            }
        }
        return true;
    }
    if (kind != 3) return false;
    const model::Size size = FullSize();
    for (int cellRow = 0; cellRow < size.cy; ++cellRow)
        for (int column = 0; column < width_; ++column)
            text.push_back(pixel(cellRow * (tall ? 2 : 1), column) ? static_cast<char>(lastCode_)
                                                                    : (descriptor ? static_cast<char>(firstCode_) : ' '));
    return true;
}

bool CFontData::RecogniseLargeChar(const std::string& text, int kind, BYTE& character) const {
    character = 0;
    if (kind == 4) {
        if (text.empty()) return false;
        character = static_cast<BYTE>(text[0]);
        return true;
    }
    const bool invert = InvertsPixels();
    const model::Size size = kind == 2 ? BlockSize() : FullSize();
    const int pixelRows = kind == 2 ? size.cy * 2 : size.cy;
    if (kind != 2 && kind != 3) return false;
    // Each row is gathered in a single byte, so fonts wider than 8 pixels are refused. Surplus
    // text after the last cell is ignored.
    if (text.size() < static_cast<std::size_t>(size.cx * size.cy) || width_ > 8) return false;
    std::vector<BYTE> rows(static_cast<std::size_t>(pixelRows), 0);
    auto set = [&](int row, int column, bool on) {
        // Comparing with the inversion flag undoes what DrawLargeChar applied, so the rows can be
        // compared with the stored bitmap.
        if (on != invert && column < 8) rows[row] |= static_cast<BYTE>(0x80 >> column);
    };
    for (int cellRow = 0; cellRow < size.cy; ++cellRow) {
        for (int column = 0; column < size.cx; ++column) {
            const BYTE cell = static_cast<BYTE>(text[cellRow * size.cx + column]);
            if (kind == 2) {
                // The mask also recovers patterns whose code ran past 255: with first code 250,
                // pattern 10 is stored as byte 4, and (4 - 250) & 0x0F is 10 again.
                const int pattern = cell == ' ' ? 0 : (cell - firstCode_) & 0x0F;
                set(cellRow * 2, column * 2, pattern & 8);
                set(cellRow * 2, column * 2 + 1, pattern & 4);
                set(cellRow * 2 + 1, column * 2, pattern & 2);
                set(cellRow * 2 + 1, column * 2 + 1, pattern & 1);
            } else {
                set(cellRow, column, cell != ' ' && cell != firstCode_);
            }
        }
    }
    return MatchGlyph(rows, height_ > 14 ? 2 : 1, character);
}

bool CFontData::MatchGlyph(std::span<const BYTE> rows, int rowStep, BYTE& character) const {
    character = 0;
    // Keeps only bits that belong to the glyph: width 5 gives 0xF8.
    const BYTE mask = width_ < 8 ? static_cast<BYTE>(0xFF << (8 - width_)) : 0xFF;
    const int step = std::max(1, rowStep);
    // Limits the comparison to rows the glyph has. At height 13 kind 2 delivers 14 rows, and the
    // last one is left out.
    const int compared = std::min<int>(static_cast<int>(rows.size()), (height_ + step - 1) / step);
    for (const auto& [from, to] : model::kSearchRanges) {
        for (int code = from; code <= to; ++code) {
            const std::span<const BYTE> glyph = GlyphOf(code);
            if (glyph.empty()) continue;
            bool same = true;
            for (int i = 0; i < compared && same; ++i)
                same = ((glyph[static_cast<std::size_t>(i * step) * RowBytes()] ^ rows[i]) & mask) == 0;
            if (!same) continue;
            int found = code;
            if (prefixed_) {
                WORD prefix = 0;
                std::memcpy(&prefix, glyph.data() - FONT_PREFIX_BYTES, sizeof prefix);
                // In a prefixed table the code stored with the glyph is the answer, not its index.
                found = prefix;
            }
            character = found == firstCode_ ? ' ' : static_cast<BYTE>(found);
            return true;
        }
    }
    return false;
}
