// The editing of the current character: an edit area loaded from the font's
// cell table, an undo area, and the display copy that the previews and the
// list show while editing. Pixels 8 to 15 of fonts wider than 8 live in the
// second byte of each cell row.
//
// While a symbol is drawn the edit area spans columns x rows consecutive
// characters from the current one, laid out row by row: grid pixel (x, y)
// lies in cell columns * (y / H) + x / W. Row and column commands work on the
// first cell only.
#pragma once

#include <array>
#include <cstddef>

#include "glyphs/GlyphCell.h"

namespace glyphs {

enum class PixelEdit { Toggle, Draw, Erase };
enum class Fill { White, Black, Invert };

class CharacterEditor {
public:
    using Area = std::array<GlyphCell, kCellCount>;

    explicit CharacterEditor(CellTable& table) : table_(table) { reset(6, 8, 255); }

    // A new font: its size and last index; nothing loaded yet.
    void reset(int width, int height, int lastIndex);
    int width() const { return width_; }
    int height() const { return height_; }
    int lastIndex() const { return lastIndex_; }

    // How many characters the edit area spans (1 x 1 for one character); the
    // product is at most 256. Takes effect with the next load.
    void setSpan(int columns, int rows);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int cellCount() const { return columns_ * rows_; }
    // The edit area in font pixels.
    int pixelWidth() const { return columns_ * width_; }
    int pixelHeight() const { return rows_ * height_; }

    // Copies the current character (and the characters after it that the span
    // covers) from the table into the edit area and the display copy; cells
    // past the last index are white.
    void load(int index);
    // Copies the edit area back into the table.
    void commit();
    int current() const { return current_; }

    // Returns whether the pixel changed. Draw inks a white pixel, Erase whitens
    // an inked one, Toggle flips it.
    bool editPixel(int x, int y, PixelEdit how);
    bool isInk(int x, int y) const;

    void saveUndo();
    void undo();  // swaps the edit and undo areas, so a second undo redoes
    void fill(Fill how);
    void insertRow(int y);
    void deleteRow(int y);
    void insertColumn(int x);
    void deleteColumn(int x);
    // The edit area becomes what the display copy holds (after a paste).
    void takeDisplay();

    // The first cell of each area, the current character itself.
    GlyphCell& edit() { return edit_[0]; }
    const GlyphCell& edit() const { return edit_[0]; }
    GlyphCell& display() { return display_[0]; }
    const GlyphCell& display() const { return display_[0]; }
    // Cell k of the span, row by row.
    const GlyphCell& editCell(int k) const { return edit_[static_cast<std::size_t>(k)]; }
    GlyphCell& displayCell(int k) { return display_[static_cast<std::size_t>(k)]; }
    const GlyphCell& displayCell(int k) const { return display_[static_cast<std::size_t>(k)]; }

private:
    void changed() { display_ = edit_; }
    bool inTable(int index) const { return index >= 0 && index <= lastIndex_ && index < kCellCount; }
    // The cell that holds grid pixel (x, y), and the pixel's place in it.
    int cellOf(int x, int y) const { return columns_ * (y / height_) + x / width_; }
    // Pixels of a row that row and column commands move: the first byte for
    // fonts up to 8 wide, both bytes for wider ones.
    int rowPixels() const { return width_ > 8 ? 16 : 8; }
    unsigned rowValue(int row) const;
    void setRowValue(int row, unsigned value);

    CellTable& table_;
    Area edit_{};
    Area undo_{};
    Area display_{};
    int columns_ = 1;
    int rows_ = 1;
    int width_ = 6;
    int height_ = 8;
    int lastIndex_ = 255;
    int current_ = 0;
};

}  // namespace glyphs
