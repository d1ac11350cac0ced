#include "glyphs/CharacterEditor.h"

#include <utility>

namespace glyphs {

void CharacterEditor::reset(int width, int height, int lastIndex) {
    width_ = width;
    height_ = height;
    lastIndex_ = lastIndex;
    current_ = 0;
    edit_ = undo_ = display_ = whiteCell();
}

void CharacterEditor::load(int index) {
    current_ = index;
    edit_ = index >= 0 && index <= lastIndex_ && index < kCellCount ? table_[index] : whiteCell();
    display_ = edit_;
}

void CharacterEditor::commit() {
    if (current_ >= 0 && current_ <= lastIndex_ && current_ < kCellCount) table_[current_] = edit_;
}

bool CharacterEditor::isInk(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && glyphs::isInk(edit_, y, x);
}

bool CharacterEditor::editPixel(int x, int y, PixelEdit how) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const bool ink = isInk(x, y);
    if ((how == PixelEdit::Draw && ink) || (how == PixelEdit::Erase && !ink)) return false;
    edit_.bytes[pixelByte(y, x)] ^= pixelMask(x);
    changed();
    return true;
}

void CharacterEditor::saveUndo() { undo_ = edit_; }

void CharacterEditor::undo() {
    std::swap(edit_, undo_);
    changed();
}

void CharacterEditor::fill(Fill how) {
    for (BYTE& b : edit_.bytes) b = how == Fill::White ? 0xFF : how == Fill::Black ? 0x00 : static_cast<BYTE>(~b);
    changed();
}

void CharacterEditor::insertRow(int y) {
    if (y < 0 || y >= height_) return;
    for (int r = height_ - 1; r > y; --r) {
        edit_.bytes[2 * r] = edit_.bytes[2 * r - 2];
        edit_.bytes[2 * r + 1] = edit_.bytes[2 * r - 1];
    }
    edit_.bytes[2 * y] = edit_.bytes[2 * y + 1] = 0xFF;
    changed();
}

void CharacterEditor::deleteRow(int y) {
    if (y < 0 || y >= height_) return;
    for (int r = y; r < height_ - 1; ++r) {
        edit_.bytes[2 * r] = edit_.bytes[2 * r + 2];
        edit_.bytes[2 * r + 1] = edit_.bytes[2 * r + 3];
    }
    edit_.bytes[2 * (height_ - 1)] = edit_.bytes[2 * (height_ - 1) + 1] = 0xFF;
    changed();
}

unsigned CharacterEditor::rowValue(int row) const {
    return rowPixels() == 16 ? (edit_.bytes[2 * row] << 8) | edit_.bytes[2 * row + 1] : edit_.bytes[2 * row];
}

void CharacterEditor::setRowValue(int row, unsigned value) {
    if (rowPixels() == 16) {
        edit_.bytes[2 * row] = static_cast<BYTE>(value >> 8);
        edit_.bytes[2 * row + 1] = static_cast<BYTE>(value);
    } else {
        edit_.bytes[2 * row] = static_cast<BYTE>(value);
    }
}

void CharacterEditor::insertColumn(int x) {
    const int pixels = rowPixels();
    if (x < 0 || x >= pixels) return;
    const unsigned moving = (1u << (pixels - x)) - 1;  // pixels x to the end of the row
    const unsigned pixelX = 1u << (pixels - 1 - x);
    for (int r = 0; r < height_; ++r) {
        const unsigned value = rowValue(r);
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
        setRowValue(r, (value & ~moving) | (((value & moving) << 1) & moving) | 1u);
    }
    changed();
}

void CharacterEditor::takeDisplay() { edit_ = display_; }

}  // namespace glyphs
