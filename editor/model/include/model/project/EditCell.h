// The 8-byte cell of the character-cell grid: the unit of an edit buffer and
// of the shared work buffer.
#pragma once

#include <cstddef>

#include "win32/types.h"

// Cell kinds (low nibble of the kind word).
#define CELL_ORDINARY 1
#define CELL_LARGE_BLOCK 2
#define CELL_LARGE_FULL 3
#define CELL_DOUBLE_SIZE 4
#define CELL_FIELD 6
#define CELL_KIND_MASK 0x0F
// Marks ORed into the kind word.
#define CELL_MARK_OTHER_LANGUAGE 0x10
#define CELL_MARK_FREED_BY_SHAPE 0x20
#define CELL_MARK_BITMAP_ROW 0x40
#define CELL_MARK_OBJECT 0x80
// Attribute byte: display attributes in the low nibble, the quarter of a
// double-size character in bits 4-6.
#define CELL_QUARTER_SHIFT 4
#define CELL_QUARTER_MASK 0x70

namespace model {

#pragma pack(push, 1)
struct EditCell {
    WORD kind;        // 0: kind and marks
    BYTE character;   // 2
    BYTE attribute;   // 3
    BYTE boxMark;     // 4: colour box foreground index + 1; never stored
    BYTE zero5;       // 5
    BYTE colour;      // 6: foreground low nibble, background high nibble
    BYTE zero7;       // 7
    bool operator==(const EditCell&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(EditCell) == 8);
static_assert(offsetof(EditCell, colour) == 6);

inline int QuarterOf(const EditCell& cell) { return (cell.attribute & CELL_QUARTER_MASK) >> CELL_QUARTER_SHIFT; }

}  // namespace model
