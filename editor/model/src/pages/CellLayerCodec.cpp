/*
 * Packs one chosen byte of each cell into a run-length coded heap block and unpacks it again. The
 * encoders fill a worst-case buffer and trim it; for cells, NewLayer then stores the result behind
 * a DWORD length. Decoding finds the packed bytes behind that length and writes their runs back
 * into cells. The caller owns a block until FreeLayer, and address 0 stands for no layer.
 */
#include "model/pages/CellLayerCodec.h"

#include <algorithm>
#include <cstring>

#include "win32/memory.h"

namespace model {
namespace {

BYTE ByteOf(const EditCell& cell, CellByte which) {
    switch (which) {
        case CellByte::Attribute: return cell.attribute;
        case CellByte::Character: return cell.character;
        case CellByte::Colour: return cell.colour;
    }
    return 0;
}

void Put(EditCell& cell, CellByte which, BYTE value) {
    switch (which) {
        case CellByte::Attribute:
            cell.attribute = value;
            // Quarter bits in the attribute also make the cell double-size, so decoding the
            // attribute layer changes `kind` as well; its bits outside CELL_KIND_MASK survive.
            if (value & CELL_QUARTER_MASK) cell.kind = static_cast<WORD>((cell.kind & ~CELL_KIND_MASK) | CELL_DOUBLE_SIZE);
            break;
        case CellByte::Character: cell.character = value; break;
        case CellByte::Colour: cell.colour = value; break;
    }
}

// Writes the packed values into `out` (room for the worst case: three bytes
// per value); returns the bytes written.
template <typename ValueAt>
std::size_t Encode(std::size_t count, ValueAt valueAt, BYTE* out) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < count;) {
        const BYTE value = valueAt(i);
        const bool threeEqual = i + 2 < count && valueAt(i + 1) == value && valueAt(i + 2) == value;
        // A lone marker value must be written as a run, or the decoder would take it for the start
        // of one. With other values, 5 5 stays two bytes and 5 5 5 becomes marker, 3, 5.
        if (value != kRunMarker && !threeEqual) {
            out[written++] = value;
            ++i;
            continue;
        }
        std::size_t length = 1;
        while (length < static_cast<std::size_t>(kLongestRun) && i + length < count && valueAt(i + length) == value)
            ++length;
        out[written++] = kRunMarker;
        out[written++] = static_cast<BYTE>(length);
        out[written++] = value;
        i += length;
    }
    return written;
}

}  // namespace

std::vector<BYTE> EncodeRleValues(std::span<const BYTE> values) {
    std::vector<BYTE> out(values.size() * 3);
    out.resize(Encode(values.size(), [&](std::size_t i) { return values[i]; }, out.data()));
    return out;
}

VADDR EncodeRleCells(std::span<const EditCell> cells, CellByte which) {
    std::vector<BYTE> values(cells.size() * 3);
    values.resize(Encode(cells.size(), [&](std::size_t i) { return ByteOf(cells[i], which); }, values.data()));
    return NewLayer(values);
}

VADDR NewLayer(std::span<const BYTE> values) {
    const VADDR layer = win32::heapAlloc(sizeof(DWORD) + values.size());
    if (layer == 0) return 0;
    BYTE* bytes = win32::resolve(layer).data();
    const DWORD length = static_cast<DWORD>(values.size());
    std::memcpy(bytes, &length, sizeof length);
    if (!values.empty()) std::memcpy(bytes + sizeof length, values.data(), values.size());
    return layer;
}

std::span<const BYTE> LayerValues(VADDR layer) {
    if (layer == 0) return {};
    const auto block = win32::resolve(layer, sizeof(DWORD));
    if (block.empty()) return {};
    DWORD length = 0;
    std::memcpy(&length, block.data(), sizeof length);
    const std::size_t available = block.size() - sizeof(DWORD);
    // The stored length is capped by what the block really holds, so a wrong length cannot reach
    // past its end.
    return block.subspan(sizeof(DWORD), std::min<std::size_t>(length, available));
}

std::size_t DecodeRleCells(VADDR layer, std::span<EditCell> cells, CellByte which) {
    std::size_t written = 0;
    ForEachRun(LayerValues(layer), [&](BYTE value, std::size_t length) {
        // Surplus values are dropped once the cells are full; after a short layer the remaining
        // cells keep their old byte.
        for (std::size_t n = 0; n < length && written < cells.size(); ++n) Put(cells[written++], which, value);
    });
    return written;
}

void FreeLayer(VADDR layer) {
    if (layer) win32::heapFree(layer);
}

}  // namespace model
