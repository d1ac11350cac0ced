// The CS31 operand texts ("MW200,15,05": prefix, group, offset, bit) and the
// neutral address: node, area code, group number and byte offset.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "Cs31.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/OperandText.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"

using namespace plc;
using namespace plc::cs31;

namespace {

constexpr std::size_t kRecordSize = 6;
constexpr BYTE kBitClassMask = 0x3F;
constexpr BYTE kUnknownNode = 255;

bool hasGroups(WORD model, WORD area) { return GetAreaMaxBlockNumber(model, area) > GetAreaMinBlockNumber(model, area); }
bool hasOffsets(WORD model, WORD area) { return GetAreaMaxOffset(model, area) > GetAreaMinOffset(model, area); }

// The group number stands before the offset and the bit behind the offset,
// each after a comma; a text field's width counts in every field.
constexpr OperandSyntax kSyntax{','};

void putWord(BYTE* at, WORD value) { std::memcpy(at, &value, sizeof value); }
WORD wordAt(const BYTE* at) {
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

namespace plc::cs31 {

BOOL FormatCs31Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int, int) {
    const auto begun = BeginAddressText(text, size, setup, address, 0);
    if (!begun) return FALSE;
    const auto [model, area, format] = *begun;
    std::string out = FirstAreaPrefix(area);
    if (!IsValidModel(model) || out.empty()) return FALSE;
    if (hasGroups(model, area)) out += std::to_string(AddressBlock(*address)) + kSyntax.separator;
    if (hasOffsets(model, area)) out += std::to_string(AddressOffset(*address));
    const unsigned bit = AddressBitField(*address);
    if (format == kBit && bit >= 1 && bit <= 8u * GetAreaElementSize(model, area))
        out += kSyntax.separator + BitText(bit);
    return HandOutAddressText(std::move(out), text, size);
}

BOOL ParseCs31Address(const char* input, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    return ParseOperandAddress(kSyntax, input, setup, address, width, blockForm, [&](const Operand& operand) {
        SetAddressByteIndex(*address, 0);
        SetAddressBlock(*address, operand.block);
    });
}

}  // namespace plc::cs31

DWORD ExpGetGALength() { return kRecordSize; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const uPLCADR& a = *address;
    const WORD model = ModelOf(setup), area = AddressArea(a), format = AddressFormat(a);
    const DWORD element = GetAreaElementSize(model, area);
    DWORD position = element * AddressOffset(a);
    BYTE bit = 0;
    const WORD bitField = AddressBitField(a);
    if (!raw && format == kBit && bitField > 0) {
        position += (bitField - 1u) / 8u;
        bit = static_cast<BYTE>((bitField - 1u) % 8u);
    }
    const DWORD size = GetFormatByteSize(format);
    if (!raw && ((size == 1 && element > 1) || (size == 2 && element > 2))) position += AddressByteIndex(a);
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    panel[0] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[1] = static_cast<BYTE>(GetAreaProjectCode(model, area));
    putWord(panel + 2, AddressBlock(a));
    putWord(panel + 4, static_cast<WORD>(position));
    if (bitOut) *bitOut = bit;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* form, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = ModelOf(setup);
    const WORD position = wordAt(panel + 4);
    const bool bitClass = form != nullptr && (form[0] & kBitClassMask) == 0;
    const BYTE bitIndex = bitClass ? form[1] : BYTE{0};
    WORD chosen = 0;
    LONG offset = 0;
    WORD bit = 0;
    BYTE byteIndex = 0;
    for (WORD area = 1; area <= kAreaCount; ++area) {
        if (!IsAreaAvailable(model, area) || GetAreaProjectCode(model, area) != panel[1]) continue;
        const WORD element = std::max<WORD>(GetAreaElementSize(model, area), 1);
        const LONG wanted = position / element;
        bit = bitClass ? static_cast<WORD>(bitIndex + 8 * (position % element) + 1) : WORD{0};
        byteIndex = bitClass ? BYTE{0} : static_cast<BYTE>(position % element);
        offset = SpinAreaOffset(model, wanted, AddressFormat(*address), area, 0, 0, 2);
        chosen = area;
        if (offset == wanted) break;
    }
    if (chosen == 0) {
        chosen = kWordFlags;
        offset = static_cast<LONG>(GetAreaMinOffset(model, chosen));
    }
    SetAddressNode(*address, form ? kUnknownNode : panel[0]);
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = panel[0];
    SetAddressArea(*address, chosen);
    SetAddressOffset(*address, static_cast<DWORD>(offset));
    SetAddressBitField(*address, bit);
    SetAddressByteIndex(*address, byteIndex);
    SetAddressBlock(*address, wordAt(panel + 2));
    return 1;
}

// One read block: the same node, area and group.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return std::memcmp(first, second, 4) == 0 ? 1 : 0;
}

DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    return panel ? wordAt(panel + 4) : 0;
}

DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, kRecordSize);
    return 1;
}
