// Stepping and moving an address inside its memory area.
#include <algorithm>
#include <cstdint>

#include "plcframework/AddressText.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc {
namespace {

enum MoveResult : LONG { kMoveBadArguments = -1, kMoved = 0, kNotMoved = 1, kMovedAndClipped = 2 };

struct Move {
    std::int64_t units;    // offsets to move by
    std::int64_t reserve;  // offsets the value needs past its start
};

Move bitAreaMove(LONG count, int blockForm, int wordSize, int valueSize) {
    if (blockForm && wordSize > 0) return {std::int64_t{count / wordSize} * wordSize * 8, 8 * wordSize};
    if (blockForm) return {std::int64_t{count} * 8, 0};
    return {std::int64_t{count} * 8, valueSize ? 8 * valueSize - 1 : 0};
}

}  // namespace

LONG SpinAreaOffset(WORD model, LONG value, WORD format, WORD area, int width, int mask, int direction) {
    const std::int64_t stepped = direction == 0 ? std::int64_t{value} + 1 : direction == 1 ? std::int64_t{value} - 1
                                                                                          : std::int64_t{value};
    const bool readWrite = (mask & kMaskReadWrite) != 0;
    const std::int64_t lower = readWrite ? GetAreaValidMinOffset(model, area) : GetAreaMinOffset(model, area);
    std::int64_t upper = readWrite ? GetAreaValidMaxOffset(model, area) : GetAreaMaxOffset(model, area);
    if (mask & kMaskFitValue) {
        const int elementSize = GetAreaElementSize(model, area);
        const int size = format == FormatAscii() || (mask & kMaskBlock) ? width : GetFormatByteSize(format);
        const std::int64_t units = size == 0 ? 1 : elementSize == 0 ? std::int64_t{size} * 8
                                                                   : (size + elementSize - 1) / elementSize;
        upper = upper + 1 - units;
    }
    if (stepped < lower) return static_cast<LONG>(upper);
    if (stepped > upper) return static_cast<LONG>(lower);
    return static_cast<LONG>(stepped);
}

LONG MoveAddress(uPLCADR& address, const uPLCSETUP* setup, int blockForm, int direction, LONG count, int check) {
    if (count <= 0 || check != 1) return kMoveBadArguments;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(address);
    const WORD format = blockForm == 1 ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    const int valueSize = format == FormatAscii() ? 1 : GetFormatByteSize(format);
    const int elementSize = GetAreaElementSize(model, area);
    Move move{};
    if (elementSize < 1) {
        move = bitAreaMove(count, blockForm, GetAreaWordSize(model, area), valueSize);
    } else {
        const std::int64_t whole = count / elementSize;
        const int rest = count % elementSize;
        move = {whole, 0};
        if (valueSize > elementSize) move.reserve = valueSize / elementSize - 1;
        if (valueSize < elementSize) {
            if (blockForm) SetAddressBitField(address, 0);
            if (rest != 0 && valueSize != 0) {
                if (valueSize != 1 && valueSize != 2) return kNotMoved;
                const int index = AddressByteIndex(address);
                const int moved = direction ? index + rest : index - rest;
                const bool crosses = direction ? moved >= elementSize : moved < 0;
                SetAddressByteIndex(address, static_cast<BYTE>(crosses ? (direction ? moved % elementSize
                                                                                   : moved + elementSize)
                                                                     : moved));
                if (crosses) ++move.units;
            }
        }
    }
    // Families whose word areas hold byte addresses move in stored units.
    const std::int64_t unit = StoredOffsetOfElement(model, area, 1);
    move.units *= unit;
    move.reserve *= unit;
    const std::int64_t offset = AddressOffset(address);
    if (direction) {
        const std::int64_t last = std::int64_t{GetAreaMaxOffset(model, area)} * unit - move.reserve;
        if (offset + move.units > last) {
            SetAddressOffset(address, static_cast<DWORD>(std::max<std::int64_t>(last, 0)));
            return kMovedAndClipped;
        }
        SetAddressOffset(address, static_cast<DWORD>(offset + move.units));
        return kMoved;
    }
    const std::int64_t first = std::int64_t{GetAreaMinOffset(model, area)} * unit;
    if (offset - move.units < first) {
        SetAddressOffset(address, static_cast<DWORD>(first));
        return kMovedAndClipped;
    }
    SetAddressOffset(address, static_cast<DWORD>(offset - move.units));
    return kMoved;
}

}  // namespace plc
