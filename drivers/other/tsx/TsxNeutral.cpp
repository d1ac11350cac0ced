// The TSX neutral address (ten bytes): node at 0, the area code at 6, the
// byte offset at 7-8 and the station (bits 3-7) with the module (bits 0-2)
// at 9. The framework's arithmetic works on its own short form, which these
// routines move into and out of that layout; the exports here are shared by
// every plug-in on that layout.
#include <cstring>

#include "Tsx.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

namespace plc::tsx {
namespace {

constexpr std::size_t kShortLength = 5;

}  // namespace

void TsxAddressToPanel(BYTE* panel, const uPLCADR& address, const uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    BYTE framework[kShortLength] = {};
    ConvertAddressToPanel(framework, address, setup, bit, raw, length);
    std::memset(panel, 0, kNeutralLength);
    panel[0] = framework[0];
    panel[kCodeByte] = framework[1];
    panel[kOffsetByte] = framework[2];
    panel[kOffsetByte + 1] = framework[3];
    panel[kPlaceByte] = static_cast<BYTE>((address.bytes[kStationByte] & 0x1F) << 3 | (address.bytes[kModuleByte] & 0x07));
}

void TsxAddressFromPanel(uPLCADR& address, const BYTE* panel, const uPLCSETUP* setup, const BYTE* dataForm,
                         bool withPlace) {
    const BYTE framework[kShortLength] = {panel[0], panel[kCodeByte], panel[kOffsetByte], panel[kOffsetByte + 1], 0};
    ConvertAddressFromPanel(address, framework, setup, dataForm, static_cast<int>(kShortLength));
    address.bytes[kStationByte] = withPlace ? panel[kPlaceByte] >> 3 : 0;
    address.bytes[kModuleByte] = withPlace ? panel[kPlaceByte] & 0x07 : 0;
}

}  // namespace plc::tsx

using namespace plc;
using namespace plc::tsx;

DWORD ExpGetGALength() { return kNeutralLength; }

DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return first[0] == second[0] && first[kCodeByte] == second[kCodeByte] && first[kPlaceByte] == second[kPlaceByte]
               ? 1
               : 0;
}

DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    if (panel == nullptr) return 0;
    return static_cast<DWORD>(panel[kOffsetByte] | panel[kOffsetByte + 1] << 8);
}

DWORD ExpNumBytesForOptimization(uPLCSETUP* setup, uPLCADR* address) {
    return address ? GetAreaReadSpan(ModelOf(setup), AddressArea(*address)) : 0;
}
