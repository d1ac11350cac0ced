#include "glyphs/SymbolSize.h"

#include <algorithm>

namespace glyphs {

void SymbolSize::setColumns(int columns) {
    columns_ = columns > kMaxSymbolCharacters / rows_ || columns <= 0 ? 1 : columns;
}

void SymbolSize::setRows(int rows) {
    rows_ = rows > kMaxSymbolCharacters / columns_ || rows <= 0 ? 1 : rows;
}

void SymbolSize::limit() {
    columns_ = std::min(columns_, kMaxSymbolCharacters / rows_);
    rows_ = std::min(rows_, kMaxSymbolCharacters / columns_);
}

void SymbolSize::assign(int columns, int rows) {
    const bool fits = columns >= 1 && rows >= 1 && symbolSizeFits(columns, rows);
    columns_ = fits ? columns : 1;
    rows_ = fits ? rows : 1;
}

int SymbolSize::pixelSize() const {
    const int larger = std::max(columns_, rows_);
    if (larger <= 1) return 20;
    if (larger <= 3) return 10;
    if (larger <= 15) return 5;
    return 2;
}

bool symbolSizeFits(long long columns, long long rows) {
    if (columns <= 0 || rows <= 0) return true;  // such a count becomes 1
    // Each factor is at least 1, so either one above 256 is too many; the
    // product of two smaller ones cannot overflow.
    return columns <= kMaxSymbolCharacters && rows <= kMaxSymbolCharacters && columns * rows <= kMaxSymbolCharacters;
}

}  // namespace glyphs
