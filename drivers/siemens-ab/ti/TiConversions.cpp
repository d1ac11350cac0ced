// The TI 500/505 panel address record (6 bytes): node, area code, a second
// area code word and the offset word (bytes in word areas, bits or bytes in
// the bit areas). The bit inside the addressed byte travels beside it. The
// serial member's codes are the panel driver's own; the Profibus member names
// the area by its index and the drum of a DCP address in the second word.
#include "TiFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::ti;

namespace {

constexpr std::size_t kPanelAddressLength = 6;
constexpr BYTE kFormClassMask = 0x3F;

struct SerialCodes { BYTE area; WORD second; };
constexpr SerialCodes kSerialCodes[kAreaCount + 1] = {
    {}, {1, 0}, {1, 0x6000}, {1, 0x7000}, {18, 0x4000}, {18, 0x6000}, {18, 0}, {1, 0x4000}, {1, 0x4080},
    {1, 0x5000}, {1, 0x501F}, {1, 0x2000}, {7, 0}, {10, 0},
};

WORD modelOf(const uPLCSETUP* setup) {
    const WORD model = ModelOf(setup);
    return IsValidModel(model) ? model : WORD{1};
}
void putWord(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}
WORD wordAt(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }

BYTE areaCode(WORD area) {
    return ThisMember().fieldbusPanelRecord ? static_cast<BYTE>(area - 1) : kSerialCodes[area].area;
}

}  // namespace

DWORD ExpGetGALength() { return kPanelAddressLength; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD area = AddressArea(*address);
    if (!IsValidArea(area)) return 0;
    const WORD format = AddressFormat(*address);
    const DWORD offset = AddressOffset(*address) ? AddressOffset(*address) - 1u : 0u;
    const WORD bit = AddressBitField(*address);
    const bool fieldbus = ThisMember().fieldbusPanelRecord;
    const bool nodeSet = setup != nullptr && (setup->common.flags & kPlcSetupNodeIdSet);
    WORD second = fieldbus ? 0 : kSerialCodes[area].second;
    DWORD position = 0;
    BYTE bitInByte = 0;
    if (!IsWordArea(area)) {
        position = fieldbus ? offset / 8 : offset;
        bitInByte = fieldbus ? static_cast<BYTE>(offset % 8) : 0;
    } else {
        position = offset * 2;
        const bool bitOfWord = format == kBit && bit >= 1;
        const bool byteAccess = GetFormatByteSize(format) == 1;
        if (bitOfWord) {
            position += (bit - 1u) / 8;
            bitInByte = static_cast<BYTE>((bit - 1u) % 8);
        } else if (byteAccess) {
            position += AddressByteIndex(*address);
        }
        // The fieldbus carries words high byte first.
        if (fieldbus && (bitOfWord || byteAccess)) position ^= 1u;
        if (fieldbus && area == kDCP) {
            second = static_cast<WORD>(position / 32);
            position %= 32;
        }
    }
    panel[0] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[1] = areaCode(area);
    putWord(panel + 2, second);
    putWord(panel + 4, static_cast<WORD>(position));
    if (bitOut) *bitOut = bitInByte;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = modelOf(setup);
    const bool fieldbus = ThisMember().fieldbusPanelRecord;
    const BYTE bitInByte = dataForm && (dataForm[0] & kFormClassMask) == 0 ? dataForm[1] : 0;
    WORD taken = 0;
    DWORD takenOffset = GetAreaMinOffset(model, kV);
    for (WORD area = 1; area <= kAreaCount; ++area) {
        if (!IsAreaAvailable(model, area) || areaCode(area) != panel[1]) continue;
        if (!fieldbus && kSerialCodes[area].second != wordAt(panel + 2)) continue;
        DWORD position = wordAt(panel + 4);
        DWORD offset = 0;
        if (!IsWordArea(area)) {
            offset = fieldbus ? position * 8 + bitInByte : position;
        } else {
            if (fieldbus && area == kDCP) position += DWORD{wordAt(panel + 2)} * 32;
            offset = position / 2;
        }
        taken = area;
        const LONG candidate = static_cast<LONG>(offset + 1);
        if (SpinAreaOffset(model, candidate, AddressFormat(*address), area, 0, 0, 2) == candidate) {
            takenOffset = static_cast<DWORD>(candidate);
            break;
        }
        takenOffset = GetAreaMinOffset(model, kV);
    }
    if (taken == 0) taken = GetModelDefaultArea(model);
    SetAddressArea(*address, taken);
    SetAddressOffset(*address, takenOffset);
    SetAddressNode(*address, panel[0]);
    if (setup != nullptr && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = panel[0];
    return 1;
}

// Items share a read when both area codes agree; the node is not compared.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return first[1] == second[1] && wordAt(first + 2) == wordAt(second + 2) ? 1 : 0;
}
