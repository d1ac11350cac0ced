// The S7 panel address record: node at 0, area code at 1, the data block at
// 2-3 and the byte offset at 5-6 (the S7-200, without data blocks, has its
// offset at 3-4). The framework's conversion computes the node, area code,
// offset and bit; these exports place them in the family's record.
#include <cstring>

#include "S7Family.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

namespace {

// The framework's record: node, area code, 16-bit position.
constexpr std::size_t kCommonRecordSize = 5;

std::size_t offsetAt() { return plc::s7::ThisMember().dataBlocks ? 5 : 3; }

WORD get16(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
void put16(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

}  // namespace

DWORD ExpGetGALength() { return plc::s7::ThisMember().dataBlocks ? 7 : 5; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    BYTE common[kCommonRecordSize] = {};
    if (!plc::ConvertAddressToPanel(common, *address, setup, bit, raw, length)) return 0;
    std::memset(panel, 0, ExpGetGALength());
    panel[0] = common[0];
    panel[1] = common[1];
    if (plc::s7::ThisMember().dataBlocks)
        put16(panel + 2, plc::AddressArea(*address) == plc::s7::kDataBlock ? plc::AddressBlock(*address) : 0);
    put16(panel + offsetAt(), get16(common + 2));
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    BYTE common[kCommonRecordSize] = {panel[0], panel[1]};
    put16(common + 2, get16(panel + offsetAt()));
    if (!plc::ConvertAddressFromPanel(*address, common, setup, dataForm, kCommonRecordSize)) return 0;
    const bool dataBlock = plc::s7::ThisMember().dataBlocks && plc::AddressArea(*address) == plc::s7::kDataBlock;
    plc::SetAddressBlock(*address, dataBlock ? get16(panel + 2) : 0);
    return 1;
}

// Two records read the same memory when node, area code and data block agree.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    const std::size_t compared = plc::s7::ThisMember().dataBlocks ? 4 : 2;
    return std::memcmp(first, second, compared) == 0 ? 1 : 0;
}

DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    return panel ? get16(panel + offsetAt()) : 0;
}
