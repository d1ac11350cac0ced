// The family's own panel address conversion (a 4-byte record: data block,
// 16-bit byte offset, area code). Status bits travel as twice their number
// with bit 7; a BIT field keeps its byte offset and its bit.
#include "S5Family.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::s5;

namespace {

constexpr BYTE kStatusBit = 7;
constexpr std::size_t kPanelAddressLength = 4;

WORD modelOf(const uPLCSETUP* setup) {
    const WORD model = ModelOf(setup);
    return IsValidModel(model) ? model : WORD{1};
}

}  // namespace

DWORD ExpGetGALength() { return kPanelAddressLength; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = modelOf(setup);
    const sPLCADRSHORT& a = address->reference;
    DWORD offset = a.offset;
    BYTE bitOut = 0;
    if (GetAreaElementSize(model, a.area) == 0) {
        offset = DWORD{a.offset} * 2;
        bitOut = kStatusBit;
    } else if (a.format == kBit) {
        offset += a.bit / 8u;
        bitOut = static_cast<BYTE>(a.bit % 8u);
    }
    panel[0] = a.node;
    panel[1] = static_cast<BYTE>(offset);
    panel[2] = static_cast<BYTE>(offset >> 8);
    panel[3] = static_cast<BYTE>(GetAreaProjectCode(model, a.area));
    if (bit) *bit = bitOut;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = modelOf(setup);
    sPLCADRSHORT& a = address->reference;
    const WORD offset = static_cast<WORD>(panel[1] | panel[2] << 8);
    WORD area = 0;
    for (WORD candidate = 1; candidate <= kAreaCount && area == 0; ++candidate)
        if (GetAreaProjectCode(model, candidate) == panel[3]) area = candidate;
    a.node = panel[0];
    if (area == 0) {
        a.area = kDataBlock;
        a.offset = 0;
    } else {
        a.area = area;
        a.offset = GetAreaElementSize(model, area) == 0 ? static_cast<WORD>(offset / 2) : offset;
    }
    const bool bitField = a.format == kBit;
    a.bit = bitField && dataForm && (dataForm[0] & 0x3F) == 0 ? dataForm[1] : 0;
    return 1;
}
