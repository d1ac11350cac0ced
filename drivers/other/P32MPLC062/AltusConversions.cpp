// The Altus neutral address and the read blocks neutral addresses may share.
//
// Neutral address (6 bytes): 0 node, 1 area code (the area id), 2-3 byte
// offset (a table area's: its table's), 4 the position in the table.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "Altus.h"
#include "PanelPlacement.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::altus;

namespace {

constexpr std::size_t kNeutralBytes = 6;
constexpr std::size_t kCodeAt = 1, kByteOffsetAt = 2, kPositionAt = 4;

WORD get16(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
void put16(BYTE* at, DWORD v) {
    at[0] = static_cast<BYTE>(v);
    at[1] = static_cast<BYTE>(v >> 8);
}
bool nodeSet(const uPLCSETUP* setup) { return setup && (setup->common.flags & kPlcSetupNodeIdSet); }

struct Placed {
    WORD area;
    std::int64_t offset;
    WORD bitField;
    BYTE byteIndex;
};

}  // namespace

DWORD ExpGetGALength() { return kNeutralBytes; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = ModelOf(setup), area = AddressArea(*address), format = AddressFormat(*address);
    const std::int64_t element = GetAreaElementSize(model, area);
    std::int64_t byteOffset = element * (std::int64_t{AddressOffset(*address)} + GetAreaOffsetBias(model, area));
    const WORD bitField = AddressBitField(*address);
    BYTE bit = 0;
    if (!raw && format == kBit && bitField != 0) {
        byteOffset += (bitField - 1) / 8;
        bit = static_cast<BYTE>((bitField - 1) % 8);
    }
    if (!raw && GetFormatByteSize(format) == 1 && GetAreaWordSize(model, area) > 1) byteOffset += AddressByteIndex(*address);
    std::memset(panel, 0, kNeutralBytes);
    panel[0] = nodeSet(setup) ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[kCodeAt] = static_cast<BYTE>(GetAreaProjectCode(model, area));
    put16(panel + kByteOffsetAt, static_cast<DWORD>(byteOffset));
    panel[kPositionAt] = static_cast<BYTE>(AddressFieldValue(*address, AddressField::Block));
    if (bitOut) *bitOut = bit;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = ModelOf(setup);
    const bool raw = dataForm == nullptr, bitForm = dataForm && (dataForm[0] & 0x3F) == 0;
    const DWORD bit = bitForm ? dataForm[1] : 0;
    const DWORD byteOffset = get16(panel + kByteOffsetAt);
    const auto place = [&](WORD area) -> std::optional<Placed> {
        const DWORD element = std::max<DWORD>(GetAreaElementSize(model, area), 1);
        Placed placed{area, std::int64_t{byteOffset / element} - GetAreaOffsetBias(model, area), 0, 0};
        const BYTE rest = static_cast<BYTE>(byteOffset % element);
        if (bitForm) placed.bitField = static_cast<WORD>(bit + 8 * rest + 1);
        else if (!raw) placed.byteIndex = rest;
        return placed;
    };
    const Placed taken = serialfamily::PlaceInAreaOfCode(model, panel[kCodeAt], kAreaCount, place,
                                                         Placed{kMemory, GetAreaMinOffset(model, kMemory), 0, 0});
    SetAddressArea(*address, taken.area);
    SetAddressOffset(*address, static_cast<DWORD>(taken.offset));
    SetAddressBitField(*address, taken.bitField);
    SetAddressByteIndex(*address, taken.byteIndex);
    SetAddressFieldValue(*address, AddressField::Block, panel[kPositionAt]);
    SetAddressNode(*address, raw ? panel[0] : BYTE{0xFF});
    if (nodeSet(setup)) address->record.nodeKey = panel[0];
    return 1;
}

// One read block: the same node and area, and in a table area the same table.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    if (first[0] != second[0] || first[kCodeAt] != second[kCodeAt]) return 0;
    const bool table = first[kCodeAt] == kMemoryTable || first[kCodeAt] == kDecimalTable;
    if (table) return get16(first + kByteOffsetAt) == get16(second + kByteOffsetAt) ? 1 : 0;
    return first[kPositionAt] == second[kPositionAt] ? 1 : 0;
}

// In a table the read runs over positions: two bytes each in a memory table, four in a decimal one.
DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    if (panel == nullptr) return 0;
    if (panel[kCodeAt] == kMemoryTable) return DWORD{panel[kPositionAt]} * 2;
    if (panel[kCodeAt] == kDecimalTable) return DWORD{panel[kPositionAt]} * 4;
    return get16(panel + kByteOffsetAt);
}
