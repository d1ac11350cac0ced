// The run codec of the packed cell layers of a page: a 32-bit byte count,
// then one value per cell in row order, where 0xFF opens a run of
// (0xFF, length, value). A run is written for any value 0xFF and wherever at
// least three cells remain and the next three are equal; a run holds at most
// 254 cells. A layer lives in a host-heap block that the image owns.
#pragma once

#include <span>
#include <vector>

#include "model/project/EditCell.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

// Which byte of a cell a layer carries.
enum class CellByte { Attribute = 0, Character = 1, Colour = 2 };

inline constexpr BYTE kRunMarker = 0xFF;
inline constexpr int kLongestRun = 254;

// The packed values (without the count) of one byte of the cells.
PAVIMOMODEL_EXPORT std::vector<BYTE> EncodeRleValues(std::span<const BYTE> values);
// A new layer block for the cells: the count and the packed values, exactly
// 4 + count bytes (every page, language and layer keeps one, so no room is
// left spare); 0 when memory runs out.
PAVIMOMODEL_EXPORT VADDR EncodeRleCells(std::span<const EditCell> cells, CellByte which);
// A new layer block holding `values` after their count; 0 when memory runs out.
VADDR NewLayer(std::span<const BYTE> values);

// The packed values of a layer block, checked against its block: the count
// is cut to the bytes that are there. Empty for a missing layer.
PAVIMOMODEL_EXPORT std::span<const BYTE> LayerValues(VADDR layer);

// Decodes a layer into one byte of the cells, in order, stopping at the last
// cell: values past it are dropped. An attribute with a quarter code makes
// the cell a double-size character. Returns the cells written; 0 for a
// missing layer.
PAVIMOMODEL_EXPORT std::size_t DecodeRleCells(VADDR layer, std::span<EditCell> cells, CellByte which);

// Calls visit(value, run length) for each value or run of a layer, in order.
template <typename Visit>
void ForEachRun(std::span<const BYTE> values, Visit visit) {
    for (std::size_t i = 0; i < values.size();) {
        if (values[i] != kRunMarker) {
            visit(values[i], 1);
            ++i;
        } else if (i + 2 < values.size()) {
            visit(values[i + 2], values[i + 1]);
            i += 3;
        } else {
            break;  // a run cut off by the end of the layer
        }
    }
}

// Frees a layer block (0 is ignored).
PAVIMOMODEL_EXPORT void FreeLayer(VADDR layer);

}  // namespace model
