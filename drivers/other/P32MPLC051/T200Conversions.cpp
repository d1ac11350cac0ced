// The T200 neutral address and the read blocks neutral addresses may share.
//
// Neutral address (8 bytes): 0 node, 1 area code, 2 line in bits 0-3 and
// substation in bits 4-7, 3 slot, 4-7 byte offset (bit areas: the byte, the
// bit number travelling beside the record).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "PanelPlacement.h"
#include "T200.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::t200;

namespace {

constexpr std::size_t kNeutralBytes = 8;
constexpr std::size_t kCodeAt = 1, kPartsAt = 2, kNeutralSlotAt = 3, kByteOffsetAt = 4;

// Goes through memcpy because the offset sits in a caller's byte buffer of unknown alignment. The
// bytes stand in the machine's own order, low byte first on Windows.
DWORD get32(const BYTE* at) {
    DWORD v = 0;
    std::memcpy(&v, at, 4);
    return v;
}
void put32(BYTE* at, DWORD v) { std::memcpy(at, &v, 4); }

bool nodeSet(const uPLCSETUP* setup) { return setup && (setup->common.flags & kPlcSetupNodeIdSet); }

// The bit view (inputs, outputs, couplers, M' and steps) of a memory that also has a word view 8 codes up.
bool hasWordView(BYTE code) { return code == 0 || code == 1 || code == 3 || code == 4; }

// One candidate position in project terms. The offset is 64 bits wide so that taking off a bias
// can leave a negative or oversized number instead of wrapping.
struct Placed {
    WORD area;
    std::int64_t offset;
    WORD bit;
    BYTE byteIndex;
};

}  // namespace

// Leaves out the area code at byte 1 and the byte offset. The datagram rules also use this test on
// start records, whose byte 1 holds the marker 128, so comparing that byte would keep fields from
// joining.
bool plc::t200::SameStation(const BYTE* first, const BYTE* second) {
    return first[0] == second[0] && first[kPartsAt] == second[kPartsAt] &&
           first[kNeutralSlotAt] == second[kNeutralSlotAt];
}

DWORD ExpGetGALength() { return kNeutralBytes; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = ModelOf(setup), area = AddressArea(*address), format = AddressFormat(*address);
    // Offset plus bias can pass 16 bits: bit 16384 of E' coupler 2 plus 49152 is 65536, which
    // becomes byte 8192.
    const std::int64_t position = std::int64_t{AddressOffset(*address)} + GetAreaOffsetBias(model, area);
    const WORD bit = static_cast<WORD>(AddressFieldValue(*address, AddressField::Bit));
    std::int64_t byteOffset = 0;
    BYTE bitByte = 0;
    if (GetAreaElementSize(model, area) == 0) {
        byteOffset = position / 8;
        bitByte = static_cast<BYTE>(position % 8);
    } else if (raw || format != kBit) {
        byteOffset = position * 2;
    } else {
        // Bit 12 of word 37 lies in byte 37 * 2 + 12 / 8 = 75, as bit 4 of that byte.
        byteOffset = position * 2 + bit / 8;
        bitByte = static_cast<BYTE>(bit % 8);
    }
    // A byte format names one half of its word: word 3 with byte index 1 becomes byte 7. A raw
    // conversion stays on the word.
    if (!raw && GetAreaElementSize(model, area) == 2 && GetFormatByteSize(format) == 1)
        byteOffset += AddressByteIndex(*address) & 1;
    std::memset(panel, 0, kNeutralBytes);
    panel[0] = nodeSet(setup) ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[kCodeAt] = static_cast<BYTE>(GetAreaProjectCode(model, area));
    panel[kPartsAt] = static_cast<BYTE>((AddressPart(*address, Part::Line) & 0x0F) |
                                        AddressPart(*address, Part::Substation) << 4);
    panel[kNeutralSlotAt] = AddressPart(*address, Part::Slot);
    put32(panel + kByteOffsetAt, static_cast<DWORD>(byteOffset));
    if (bitOut) *bitOut = bitByte;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = ModelOf(setup);
    // The low six bits of the form's first byte give the data class, 0 being a bit. A null form
    // means a raw address, which has neither bit number nor byte index.
    const bool raw = dataForm == nullptr, bitForm = dataForm && (dataForm[0] & 0x3F) == 0;
    const DWORD bit = bitForm ? dataForm[1] : 0;
    const DWORD byteOffset = get32(panel + kByteOffsetAt);
    const auto place = [&](WORD area) -> std::optional<Placed> {
        // Local and remote I/O share their area codes, so a line other than 0 rules out the local
        // areas 1 to 4. The bound on the area keeps the flag areas, which have no line either,
        // from being refused.
        if (!AreaHasPart(area, Part::Line) && area <= 4 && (panel[kPartsAt] & 0x0F) != 0) return std::nullopt;
        const LONG bias = GetAreaOffsetBias(model, area);
        Placed placed{area, 0, 0, 0};
        if (GetAreaElementSize(model, area) == 0) {
            placed.offset = std::int64_t{byteOffset} * 8 + bit - bias;
        } else {
            // Byte 75 is word 37 with rest 1; bit 4 of that byte then becomes bit 12 of the word.
            placed.offset = std::int64_t{byteOffset / 2} - bias;
            const BYTE rest = static_cast<BYTE>(byteOffset % 2);
            if (bitForm) placed.bit = static_cast<WORD>(bit + 8 * rest);
            else if (!raw) placed.byteIndex = rest;
        }
        return placed;
    };
    // The last argument is the result for a code that no area has: the word flags MW' at their
    // lowest offset.
    const Placed taken = serialfamily::PlaceInAreaOfCode(
        model, panel[kCodeAt], kAreaCount, place,
        Placed{kWordFlagsPrime, GetAreaMinOffset(model, kWordFlagsPrime), 0, 0});
    SetAddressArea(*address, taken.area);
    SetAddressOffset(*address, static_cast<DWORD>(taken.offset));
    SetAddressFieldValue(*address, AddressField::Bit, taken.bit);
    SetAddressByteIndex(*address, taken.byteIndex);
    SetAddressPart(*address, Part::Line, panel[kPartsAt] & 0x0F);
    SetAddressPart(*address, Part::Substation, panel[kPartsAt] >> 4);
    SetAddressPart(*address, Part::Slot, panel[kNeutralSlotAt]);
    // A field's conversion marks the node with 0xFF; the real number goes to nodeKey below when
    // the setup has a node.
    SetAddressNode(*address, raw ? panel[0] : BYTE{0xFF});
    if (nodeSet(setup)) address->record.nodeKey = panel[0];
    return 1;
}

DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    if (!SameStation(first, second)) return 0;
    const BYTE a = first[kCodeAt], b = second[kCodeAt];
    if (a == b) return 1;
    const BYTE low = std::min(a, b), high = std::max(a, b);
    // Codes 2 and 10 are also 8 apart but name different memories, so the distance alone does not
    // decide.
    return hasWordView(low) && high == low + 8 ? 1 : 0;
}

// Turns an address into the start of a read: a bit view moves to its word view and the offset
// drops to an even byte, so code 3 at byte 7 becomes code 11 at byte 6. The buffers may overlap. A
// result of 0 is also the valid offset of word 0.
DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memmove(out, in, kNeutralBytes);
    if (hasWordView(out[kCodeAt])) out[kCodeAt] = static_cast<BYTE>(out[kCodeAt] + 8);
    const DWORD offset = get32(out + kByteOffsetAt) & ~1u;
    put32(out + kByteOffsetAt, offset);
    return offset;
}
