/*
 * Edits the pixels of one character, or of a span of neighbouring ones, in working cells kept
 * apart from the character table. load copies table cells into edit_ and display_, the editing
 * methods change edit_ and then call changed(), and commit copies edit_ back; until then the table
 * keeps its old cells. undo_ holds the state of the last saveUndo, which no editing method here
 * calls itself.
 */
#include "glyphs/CharacterEditor.h"

#include <algorithm>
#include <utility>

namespace glyphs {

void CharacterEditor::reset(int width, int height, int lastIndex) {
    width_ = width;
    height_ = height;
    lastIndex_ = lastIndex;
    current_ = 0;
    edit_.fill(whiteCell());
    undo_ = display_ = edit_;
}

void CharacterEditor::setSpan(int columns, int rows) {
    // A span that the area cannot hold falls back to one character.
    const bool fits = columns >= 1 && rows >= 1 && columns * rows <= kCellCount;
    columns_ = fits ? columns : 1;
    rows_ = fits ? rows : 1;
}

void CharacterEditor::load(int index) {
    current_ = index;
    // Codes outside the table load as white and are skipped by commit, so a span may run past the
    // table's end.
    for (int k = 0; k < cellCount(); ++k) edit_[k] = inTable(index + k) ? table_[index + k] : whiteCell();
    display_ = edit_;
}

void CharacterEditor::commit() {
    for (int k = 0; k < cellCount(); ++k)
        if (inTable(current_ + k)) table_[current_ + k] = edit_[k];
}

bool CharacterEditor::isInk(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return false;
    return glyphs::isInk(edit_[cellOf(x, y)], y % height_, x % width_);
}

bool CharacterEditor::editPixel(int x, int y, PixelEdit how) {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return false;
    const bool ink = isInk(x, y);
    if ((how == PixelEdit::Draw && ink) || (how == PixelEdit::Erase && !ink)) return false;
    const int column = x % width_;
    // The flip gives the wanted state because drawing on ink and erasing white have already
    // returned; another mode simply toggles the pixel.
    edit_[cellOf(x, y)].bytes[pixelByte(y % height_, column)] ^= pixelMask(column);
    changed();
    return true;
}

void CharacterEditor::saveUndo() { std::copy_n(edit_.begin(), cellCount(), undo_.begin()); }

void CharacterEditor::undo() {
    // Swapping instead of copying lets a second undo bring the undone edit back.
    std::swap_ranges(edit_.begin(), edit_.begin() + cellCount(), undo_.begin());
    changed();
}

void CharacterEditor::fill(Fill how) {
    for (int k = 0; k < cellCount(); ++k)
        for (BYTE& b : edit_[k].bytes)
            b = how == Fill::White ? 0xFF : how == Fill::Black ? 0x00 : static_cast<BYTE>(~b);
    changed();
}

void CharacterEditor::insertRow(int y) {
    if (y < 0 || y >= height_) return;
    // Bottom row first, or a copy would overwrite a row still to be moved. With height 8 and y =
    // 2, rows 7 to 3 take rows 6 to 2, and the old row 7 is lost.
    for (int r = height_ - 1; r > y; --r) {
        edit_[0].bytes[2 * r] = edit_[0].bytes[2 * r - 2];
        edit_[0].bytes[2 * r + 1] = edit_[0].bytes[2 * r - 1];
    }
    edit_[0].bytes[2 * y] = edit_[0].bytes[2 * y + 1] = 0xFF;
    changed();
}

void CharacterEditor::deleteRow(int y) {
    if (y < 0 || y >= height_) return;
    for (int r = y; r < height_ - 1; ++r) {
        edit_[0].bytes[2 * r] = edit_[0].bytes[2 * r + 2];
        edit_[0].bytes[2 * r + 1] = edit_[0].bytes[2 * r + 3];
    }
    edit_[0].bytes[2 * (height_ - 1)] = edit_[0].bytes[2 * (height_ - 1) + 1] = 0xFF;
    changed();
}

unsigned CharacterEditor::rowValue(int row) const {
    return rowPixels() == 16 ? (edit_[0].bytes[2 * row] << 8) | edit_[0].bytes[2 * row + 1] : edit_[0].bytes[2 * row];
}

void CharacterEditor::setRowValue(int row, unsigned value) {
    if (rowPixels() == 16) {
        edit_[0].bytes[2 * row] = static_cast<BYTE>(value >> 8);
        edit_[0].bytes[2 * row + 1] = static_cast<BYTE>(value);
    } else {
        edit_[0].bytes[2 * row] = static_cast<BYTE>(value);
    }
}

void CharacterEditor::insertColumn(int x) {
    const int pixels = rowPixels();
    if (x < 0 || x >= pixels) return;
    const unsigned moving = (1u << (pixels - x)) - 1;  // pixels x to the end of the row
    const unsigned pixelX = 1u << (pixels - 1 - x);
    for (int r = 0; r < height_; ++r) {
        const unsigned value = rowValue(r);
        // With 8 pixels and x = 2, moving is 0x3F and pixelX is 0x20: the row 0xDF, ink at pixel
        // 2, becomes 0xC0 | 0x0F | 0x20 = 0xEF, ink at pixel 3.
        setRowValue(r, (value & ~moving) | (((value & moving) >> 1) & moving) | pixelX);
    }
    changed();
}

void CharacterEditor::deleteColumn(int x) {
    const int pixels = rowPixels();
    if (x < 0 || x >= pixels) return;
    const unsigned moving = (1u << (pixels - x)) - 1;
    for (int r = 0; r < height_; ++r) {
        const unsigned value = rowValue(r);
        // The mask drops the deleted pixel, which the shift would otherwise push into pixel x - 1;
        // the last pixel becomes white.
        setRowValue(r, (value & ~moving) | (((value & moving) << 1) & moving) | 1u);
    }
    changed();
}

void CharacterEditor::takeDisplay() { edit_ = display_; }

}  // namespace glyphs
