// The family's panel form of an address (8 bytes) and of the local protocol
// parameters: the panel reads a symbol by its path, so the address carries
// the path length in its offset byte and the value's size in word 6.
//
// Panel address: node 0, area code 1, position inside the element 2 (bit 7:
// a whole array), offset low byte 3, bytes 4-5 the codec's, word 6 the
// count of an array or the element size.
#include <cstring>

#include "CodesysFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

namespace plc::codesys3 {
namespace {

constexpr BYTE kWholeArray = 0x80;
constexpr std::size_t kIp = 3, kTimeout = 7, kVariableLists = 9;

// The local protocol parameter bytes 0-6: IP address, timeout as the setup
// keeps it, most variable lists.
void packParams(const uPLCSETUP& setup, BYTE* record) {
    std::memcpy(record, setup.bytes + kIp, 4);
    record[4] = setup.bytes[kTimeout];
    record[5] = setup.bytes[kTimeout + 1];
    record[6] = setup.bytes[kVariableLists];
}

void unpackParams(const BYTE* record, uPLCSETUP& setup) {
    std::memcpy(setup.bytes + kIp, record, 4);
    setup.bytes[kTimeout] = record[4];
    setup.bytes[kTimeout + 1] = record[5];
    setup.bytes[kVariableLists] = record[6];
}

}  // namespace

void SetCodesysPanelForm(DriverDescription& description) {
    description.hooks.packProtocolParams = packParams;
    description.hooks.unpackProtocolParams = unpackParams;
}

}  // namespace plc::codesys3

using namespace plc;
using namespace plc::codesys3;

DWORD ExpGetGALength() { return 8; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int noFormat,
                                   int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = ModelOfSetup(setup);
    const WORD area = AddressArea(*address);
    const WORD format = AddressFormat(*address);
    const int element = GetAreaElementSize(model, area);
    const bool whole = IsWholeArray(*address);
    const WORD size = whole ? ValueCount(*address) : static_cast<WORD>(element);
    panel[6] = static_cast<BYTE>(size);
    panel[7] = static_cast<BYTE>(size >> 8);
    BYTE position = 0, bitInByte = 0;
    const WORD bitField = AddressBitField(*address);
    if (element > 0 && !noFormat && format == kBit && bitField != 0) {
        position = static_cast<BYTE>((bitField - 1) / 8);
        bitInByte = static_cast<BYTE>((bitField - 1) % 8);
    }
    if (!noFormat) {
        const int width = format == kAscii ? length : GetFormatByteSize(format);
        if ((width == 1 && element > 1) || (width == 2 && element > 2)) position += AddressByteIndex(*address);
    }
    panel[2] = static_cast<BYTE>((position & 0x7F) | (whole ? kWholeArray : 0));
    panel[3] = static_cast<BYTE>(AddressOffset(*address));
    panel[1] = static_cast<BYTE>(GetAreaProjectCode(model, area));
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    panel[0] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    if (bit) *bit = bitInByte;
    if (NativeFormat(*address) == 0) SetNativeFormat(*address, FormatOfName(LoadDriverFormatName(format).c_str()));
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = ModelOfSetup(setup);
    const bool bitClass = dataForm && (dataForm[0] & 0x3F) == 0;
    const BYTE bit = bitClass ? dataForm[1] : 0;
    // Bit 7 marks a whole array; the position is below it.
    const BYTE position = panel[2] & 0x7F;
    WORD taken = 0, lastMatch = 0, bitField = 0;
    BYTE byteIndex = 0;
    for (WORD area = 1; area <= kAreaCount && taken == 0; ++area) {
        if (GetAreaProjectCode(model, area) != panel[1]) continue;
        if (!IsAreaAvailable(model, area) && !IsAreaAvailableSpecial(model, area)) continue;
        lastMatch = area;
        const int element = GetAreaElementSize(model, area);
        if (element == 0) {
            taken = area;
            break;
        }
        const std::int64_t offset = position / element - GetAreaOffsetBias(model, area);
        if (ClampAreaOffset(model, offset, kBit, area, 0, 0, 2) != offset) continue;
        taken = area;
        if (dataForm == nullptr) break;
        const int rest = position % element;
        if (bitClass) bitField = static_cast<WORD>(bit + 8 * rest + 1);
        else byteIndex = static_cast<BYTE>(rest);
    }
    if (taken == 0) taken = lastMatch ? lastMatch : GetModelDefaultArea(model);
    SetAddressNode(*address, panel[0]);
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = panel[0];
    SetValueCount(*address, static_cast<WORD>(panel[6] | panel[7] << 8));
    SetAddressArea(*address, taken);
    SetAddressOffset(*address, panel[3]);
    SetAddressBitField(*address, bitField);
    SetAddressByteIndex(*address, byteIndex);
    return 1;
}
