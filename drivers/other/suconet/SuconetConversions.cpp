// The family's neutral address and what the panel's read blocks ask of it.
// The neutral address has six bytes: node, area code, the 16-bit byte
// offset, then the extra elements (element 1 in bits 0-3 and element 2 in
// bits 4-7 of byte 4, element 3 in byte 5); the framework's arithmetic
// fills the first four.
#include <algorithm>

#include "SuconetFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::suconet;

namespace {

constexpr DWORD kNeutralLength = 6;
constexpr std::size_t kElementByte = 4, kLastElementByte = 5;

DWORD positionOf(const BYTE* panel) { return DWORD{panel[2]} | DWORD{panel[3]} << 8; }
void setPosition(BYTE* panel, DWORD position) {
    panel[2] = static_cast<BYTE>(position);
    panel[3] = static_cast<BYTE>(position >> 8);
}

const SyntaxRules::SplitBias* splitBiasOf(WORD model, WORD area) {
    for (const auto& split : MemberSyntax().splitBiases)
        if (split.model == model && split.area == area) return &split;
    return nullptr;
}

// The low offsets of a split area move from the area's bias to their own.
void placeSplitOffset(BYTE* panel, const uPLCADR& address, const uPLCSETUP* setup) {
    const WORD model = ModelOf(setup), area = AddressArea(address);
    const auto* split = splitBiasOf(model, area);
    if (split == nullptr || AddressOffset(address) >= split->below) return;
    const LONG moved = (split->bias - GetAreaOffsetBias(model, area)) * GetAreaElementSize(model, area);
    setPosition(panel, static_cast<DWORD>(static_cast<LONG>(positionOf(panel)) + moved));
}

// A position inside the low part of a split area names that area, whatever
// the framework's search found.
void takeSplitOffset(uPLCADR& address, const BYTE* panel, const uPLCSETUP* setup, const BYTE* dataForm) {
    const WORD model = ModelOf(setup);
    for (const auto& split : MemberSyntax().splitBiases) {
        if (split.model != model || GetAreaProjectCode(model, split.area) != panel[1]) continue;
        const int elementSize = std::max<int>(1, GetAreaElementSize(model, split.area));
        const DWORD position = positionOf(panel);
        const std::int64_t offset = std::int64_t{position / elementSize} - split.bias;
        if (offset < 0 || offset >= std::int64_t{split.below}) continue;
        const BYTE rest = static_cast<BYTE>(position % elementSize);
        const bool bitClass = dataForm && (dataForm[0] & 0x3F) == 0;
        SetAddressArea(address, split.area);
        SetAddressOffset(address, static_cast<DWORD>(offset));
        SetAddressBitField(address, bitClass ? static_cast<WORD>(dataForm[1] + rest * 8 + 1) : 0);
        SetAddressByteIndex(address, bitClass || !dataForm ? 0 : rest);
        return;
    }
}

}  // namespace

DWORD ExpGetGALength() { return kNeutralLength; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    placeSplitOffset(panel, *address, setup);
    const BYTE* element = address->bytes;
    panel[kElementByte] = static_cast<BYTE>((element[kElementBytes[0]] & 0x0F) | (element[kElementBytes[1]] & 0x0F) << 4);
    panel[kLastElementByte] = element[kElementBytes[2]];
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    if (panelLength >= 4) takeSplitOffset(*address, panel, setup, dataForm);
    // A shorter neutral address carries no elements.
    const bool carried = panelLength >= static_cast<int>(kNeutralLength);
    address->bytes[kElementBytes[0]] = carried ? panel[kElementByte] & 0x0F : 0;
    address->bytes[kElementBytes[1]] = carried ? panel[kElementByte] >> 4 : 0;
    address->bytes[kElementBytes[2]] = carried ? panel[kLastElementByte] : 0;
    return 1;
}

// One read block holds one node's one area at one element position.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return first[0] == second[0] && first[1] == second[1] && first[kElementByte] == second[kElementByte] &&
                   first[kLastElementByte] == second[kLastElementByte]
               ? 1
               : 0;
}
