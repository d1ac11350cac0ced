// The family's panel address record (10 bytes): node, model group, the
// pass-through byte, the file type's panel code, file number, element, the
// byte inside the element structure and the data format. The bit inside that
// byte travels beside the record.
#include <cstring>

#include "AbFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::ab;

namespace {

constexpr std::size_t kPanelAddressLength = 10;
enum PanelByte : std::size_t { kNode = 0, kGroup, kPassThroughByte, kCode, kFile, kElement = 6, kStructureByte = 8, kFormatByte };
constexpr BYTE kFormClassMask = 0x3F;

WORD modelOf(const uPLCSETUP* setup) {
    const WORD model = ModelOf(setup);
    return IsValidModel(model) ? model : GetDefaultModel();
}

// A byte or word inside a larger element is chosen by the byte select.
bool selectsInsideElement(WORD format, BYTE elementSize) {
    const BYTE size = GetFormatByteSize(format);
    return (size == 1 && elementSize > 1) || (size == 2 && elementSize == 4);
}

void putWord(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}
WORD wordAt(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }

}  // namespace

DWORD ExpGetGALength() { return kPanelAddressLength; }

BOOL ExpIsASCIIDataFormat(uPLCADR* address) {
    if (address == nullptr) return FALSE;
    const WORD format = AddressFormat(*address);
    return format == kAscii || (format == kAsciiInverted && ThisMember().asciiInverted) ? TRUE : FALSE;
}

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = modelOf(setup);
    const WORD type = AddressArea(*address);
    const WORD format = AddressFormat(*address);
    const BYTE elementSize = GetAreaElementSize(model, type);
    const WORD bitNumber = static_cast<WORD>(AddressFieldValue(*address, AddressField::Bit));
    const bool nodeSet = setup != nullptr && (setup->common.flags & kPlcSetupNodeIdSet);
    DWORD structure = DWORD{AddressSubElement(*address)} * elementSize;
    if (!raw) {
        if (format == kBit) structure += bitNumber / 8u;
        else if (selectsInsideElement(format, elementSize)) structure += AddressByteIndex(*address);
    }
    panel[kNode] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[kGroup] = ModelGroup(model);
    panel[kPassThroughByte] = static_cast<BYTE>(AddressFieldValue(*address, AddressField::PassThrough));
    panel[kCode] = static_cast<BYTE>(GetAreaProjectCode(model, type));
    putWord(panel + kFile, AddressFileNumber(*address));
    putWord(panel + kElement, AddressElement(*address));
    panel[kStructureByte] = static_cast<BYTE>(structure);
    if (ThisMember().panelRecordFormat) panel[kFormatByte] = static_cast<BYTE>(format);
    if (bit) *bit = format == kBit ? static_cast<BYTE>(bitNumber % 8u) : 0;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = modelOf(setup);
    WORD type = 0;
    for (WORD candidate = 1; candidate <= driverDescription().areaCount && type == 0; ++candidate)
        if (IsAreaAvailable(model, candidate) && GetAreaProjectCode(model, candidate) == panel[kCode]) type = candidate;
    if (type == 0) type = kInteger;
    const BYTE elementSize = GetAreaElementSize(model, type);
    const BYTE structure = panel[kStructureByte];
    const WORD sub = elementSize ? structure / elementSize : 0;
    const BYTE remainder = elementSize ? structure % elementSize : 0;
    WORD bit = 0;
    BYTE select = 0;
    if (dataForm != nullptr) {
        if ((dataForm[0] & kFormClassMask) == 0) bit = static_cast<WORD>(remainder * 8 + dataForm[1]);
        else select = remainder;
    }
    SetAddressArea(*address, type);
    SetAddressFileNumber(*address, wordAt(panel + kFile));
    SetAddressElement(*address, wordAt(panel + kElement));
    SetAddressSubElement(*address, sub);
    SetAddressFieldValue(*address, AddressField::Bit, bit);
    SetAddressByteIndex(*address, select);
    SetAddressFieldValue(*address, AddressField::PassThrough, panel[kPassThroughByte]);
    SetAddressNode(*address, panel[kNode]);
    if (setup != nullptr && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = panel[kNode];
    // A field's format comes from its data form; a reserved area has none,
    // and its record holds the format it was sent with.
    if (dataForm == nullptr && ThisMember().panelRecordFormat && IsValidFormat(panel[kFormatByte]))
        SetAddressFormat(*address, panel[kFormatByte]);
    return 1;
}

// Items share a read when they lie in the same file of the same node; text
// stored inverted never shares a read with text that is not.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    if (first[kNode] != second[kNode] || first[kCode] != second[kCode] || wordAt(first + kFile) != wordAt(second + kFile))
        return 0;
    if (ThisMember().asciiInverted && (first[kFormatByte] == kAsciiInverted) != (second[kFormatByte] == kAsciiInverted))
        return 0;
    return 1;
}

// Where an item lies for an optimised read: its element's bytes (every
// sub-element counted) plus its byte inside the element structure.
namespace {
DWORD itemOffset(const BYTE* panel, const uPLCSETUP* setup) {
    const WORD model = modelOf(setup);
    WORD type = kInteger;
    for (WORD candidate = 1; candidate <= driverDescription().areaCount; ++candidate)
        if (IsAreaAvailable(model, candidate) && GetAreaProjectCode(model, candidate) == panel[kCode]) {
            type = candidate;
            break;
        }
    const DWORD subElements = HighestSubElement(type) - LowestSubElement(type) + 1u;
    return DWORD{wordAt(panel + kElement)} * subElements * GetAreaElementSize(model, type) + panel[kStructureByte];
}
}  // namespace

// Word aligned (a non-zero fourth argument) the item starts on an even byte
// and covers whole words up to its last byte.
DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP* setup, DWORD length, DWORD wordAligned,
                                      DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    if (panel == nullptr) return 0;
    const DWORD offset = itemOffset(panel, setup);
    if (wordAligned == 0) return offset;
    const DWORD start = offset & ~1u;
    const DWORD end = (offset + length + 1u) & ~1u;
    if (lengthOut) *lengthOut = end - start;
    return start;
}

// A read starts on a word of the element structure.
DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, kPanelAddressLength);
    out[kStructureByte] = static_cast<BYTE>(out[kStructureByte] & ~1u);
    return 1;
}
