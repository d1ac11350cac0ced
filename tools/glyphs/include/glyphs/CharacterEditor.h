// The editing of the current character: an edit area loaded from the font's
// cell table, an undo area, and the display copy that the previews and the
// list show while editing. Pixels 8 to 15 of fonts wider than 8 live in the
// second byte of each cell row.
#pragma once

#include <array>

#include "glyphs/GlyphCell.h"

namespace glyphs {

enum class PixelEdit { Toggle, Draw, Erase };
enum class Fill { White, Black, Invert };

class CharacterEditor {
public:
    explicit CharacterEditor(CellTable& table) : table_(table) { reset(6, 8, 255); }

    // A new font: its size and last index; nothing loaded yet.
    void reset(int width, int height, int lastIndex);
    int width() const { return width_; }
    int height() const { return height_; }
    int lastIndex() const { return lastIndex_; }

    // Copies the current character from the table into the edit area and the
    // display copy (a white cell past the last index).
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

    GlyphCell& edit() { return edit_; }
    const GlyphCell& edit() const { return edit_; }
    GlyphCell& display() { return display_; }
    const GlyphCell& display() const { return display_; }

private:
    void changed() { display_ = edit_; }
    // Pixels of a row that row and column commands move: the first byte for
    // fonts up to 8 wide, both bytes for wider ones.
    int rowPixels() const { return width_ > 8 ? 16 : 8; }
    unsigned rowValue(int row) const;
    void setRowValue(int row, unsigned value);

    CellTable& table_;
    GlyphCell edit_{};
    GlyphCell undo_{};
    GlyphCell display_{};
    int width_ = 6;
    int height_ = 8;
    int lastIndex_ = 255;
    int current_ = 0;
};

}  // namespace glyphs
