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
// The buffer's own bytes the panel keeps out of a read block.
constexpr BYTE kBufferOverhead = 2;

}  // namespace

DWORD ExpGetGALength() { return kNeutralLength; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    const BYTE* element = address->bytes;
    panel[kElementByte] = static_cast<BYTE>((element[kElementBytes[0]] & 0x0F) | (element[kElementBytes[1]] & 0x0F) << 4);
    panel[kLastElementByte] = element[kElementBytes[2]];
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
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

// A read block fits the panel's input buffer less its own bytes.
DWORD ExpNumBytesForOptimization(uPLCSETUP* setup, uPLCADR* address) {
    if (address == nullptr) return 0;
    const DWORD limit = GetAreaReadSpan(ModelOf(setup), AddressArea(*address));
    if (setup == nullptr) return limit;
    const BYTE buffer = setup->bytes[kInputBufferByte];
    return buffer <= kBufferOverhead ? 0 : std::min<DWORD>(limit, buffer - kBufferOverhead);
}

// The panel speaks on the bus with its model's line settings, whatever the
// project holds.
DWORD ExpConvertCommParamProject2PLC(BYTE* out, BYTE* in) {
    if (out == nullptr || in == nullptr) return 0;
    const WORD model = ModelOf(reinterpret_cast<const uPLCSETUP*>(in));
    *out = static_cast<BYTE>((GetModelDefaultBaudRate(model) & 0x0F) | (GetModelDefaultDataBits(model) & 1) << 4 |
                             (GetModelDefaultParity(model) & 3) << 5 | (GetModelDefaultStopBits(model) & 1) << 7);
    return 1;
}
