// The neutral form of an address: node, area code, network, a spare byte
// and the panel's 16-bit byte address (the area's base on its network plus
// the offset); the bit within the byte travels beside it. The way back takes
// the first area of the code whose offsets hold the address.
#include <optional>

#include "Asi.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::asi;

namespace {

WORD get16(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }

}  // namespace

DWORD ExpGetGALength() { return kNeutralSize; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD area = AddressArea(*address);
    const BYTE network = address->bytes[kNetworkByte];
    DWORD position = NeutralBase(area, network) + AddressOffset(*address);
    BYTE bit = 0;
    const WORD bitField = AddressBitField(*address);
    if (!raw && AddressFormat(*address) == BIT && bitField != 0) {
        position += (bitField - 1u) / 8u;
        bit = static_cast<BYTE>((bitField - 1u) % 8u);
    }
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    panel[0] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[1] = static_cast<BYTE>(GetAreaProjectCode(ModelOf(setup), area));
    panel[kNeutralNetwork] = network;
    panel[3] = 0;
    panel[kNeutralAddress] = static_cast<BYTE>(position);
    panel[kNeutralAddress + 1] = static_cast<BYTE>(position >> 8);
    if (bitOut) *bitOut = bit;
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    if (panelLength > 0 && panelLength < static_cast<int>(kNeutralSize)) return 0;
    const WORD model = ModelOf(setup);
    const BYTE code = panel[1], network = panel[kNeutralNetwork];
    const DWORD position = get16(panel + kNeutralAddress);
    const bool bitClass = dataForm && (dataForm[0] & 0x3F) == 0;
    std::optional<WORD> found;
    DWORD offset = 0;
    for (WORD area = 1; area <= kAreaCount && !found; ++area) {
        if (GetAreaProjectCode(model, area) != code) continue;
        if (!IsAreaAvailable(model, area) && !IsAreaAvailableSpecial(model, area)) continue;
        const DWORD base = NeutralBase(area, network);
        if (position < base) continue;
        offset = position - base;
        if (offset >= GetAreaMinOffset(model, area) && offset <= GetAreaMaxOffset(model, area)) found = area;
    }
    if (!found) {
        found = GetModelDefaultArea(model);
        offset = GetAreaMinOffset(model, *found);
    }
    SetAddressArea(*address, *found);
    SetAddressOffset(*address, offset);
    SetAddressBitField(*address, bitClass ? static_cast<WORD>(dataForm[1] + 1) : WORD{0});
    SetAddressByteIndex(*address, 0);
    address->bytes[kNetworkByte] = network;
    SetAddressNode(*address, dataForm ? 255 : panel[0]);
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = panel[0];
    return 1;
}
