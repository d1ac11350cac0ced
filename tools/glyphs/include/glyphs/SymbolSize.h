// The size of a symbol in characters: columns by rows, each at least 1, at
// most 256 characters in all. 1 x 1 means no symbol.
#pragma once

namespace glyphs {

constexpr int kMaxSymbolCharacters = 256;

class SymbolSize {
public:
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool isSingle() const { return columns_ == 1 && rows_ == 1; }

    // A count that would take the symbol past 256 characters, or that is not
    // above 0, becomes 1.
    void setColumns(int columns);
    void setRows(int rows);
    // What Draw New Symbol does before it starts: columns cut to 256 / rows,
    // then rows to 256 / columns.
    void limit();
    // Both at once, as a stored symbol names them; a size past 256 characters
    // (or a count not above 0) gives 1 x 1.
    void assign(int columns, int rows);

    // The grid's pixel size for this symbol: 20 for one character, 10 when the
    // larger dimension is 2 or 3, 5 for 4 to 15, 2 from 16 on.
    int pixelSize() const;
    // The larger preview does not fit a symbol wider or taller than 4.
    bool hidesLargerPreview() const { return columns_ > 4 || rows_ > 4; }

private:
    int columns_ = 1;
    int rows_ = 1;
};

// Whether the size typed into the size dialog may be taken.
bool symbolSizeFits(long long columns, long long rows);

}  // namespace glyphs
