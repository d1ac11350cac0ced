// The Yokogawa neutral address: node, area code, the 16-bit register number
// (channel, setpoint group and parameter composed by area) and the CPU id.
#include <algorithm>

#include "Yokogawa.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::yokogawa;

namespace {

// Packs an address into five panel bytes and unpacks it again, with the register number low byte
// first. Packing takes the address's numbers as they stand. Unpacking finds the area by its
// project code and brings parameter, channel, group and CPU id into their ranges, so an unfamiliar
// image still gives an address. Both directions return 0 only for a null address or panel.
constexpr std::size_t kRegisterAt = 2, kCpuAt = 4;

// A number from an uploaded image outside its range takes the range's first.
WORD inRange(DWORD value, DWORD first, DWORD last) { return static_cast<WORD>(value < first || value > last ? first : value); }

}  // namespace

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const uPLCADR& a = *address;
    const WORD bitField = AddressBitField(a);
    const bool bitOfValue = AddressFormat(a) == kBit && bitField > 0 && !raw;
    Parameter p{static_cast<WORD>(AddressOffset(a)), static_cast<WORD>(AddressFieldValue(a, AddressField::Channel)),
                static_cast<WORD>(AddressFieldValue(a, AddressField::SetpointGroup))};
    // The bit field is 1-based and may reach past one byte, so whole bytes move into the parameter
    // before the register number is composed. Bit field 11 gives parameter + 1 and bit 10 % 8 = 2.
    if (bitOfValue) p.parameter = static_cast<WORD>(p.parameter + (bitField - 1) / 8);
    if (bit) *bit = static_cast<BYTE>(bitOfValue ? (bitField - 1) % 8 : 0);
    const WORD area = AddressArea(a);
    const DWORD number = RegisterNumber(area, p);
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    panel[0] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[1] = static_cast<BYTE>(GetAreaProjectCode(ModelOf(setup), area));
    panel[kRegisterAt] = static_cast<BYTE>(number);
    panel[kRegisterAt + 1] = static_cast<BYTE>(number >> 8);
    panel[kCpuAt] = static_cast<BYTE>(AddressBlock(a));
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = ModelOf(setup);
    WORD area = 0;
    // The search ends at the first available area whose code matches; area 0 afterwards means that
    // none did.
    for (WORD candidate = 1; candidate <= kAreaCount && area == 0; ++candidate)
        if (IsAreaAvailable(model, candidate) && GetAreaProjectCode(model, candidate) == panel[1]) area = candidate;
    uPLCADR& a = *address;
    if (area == 0) {
        // For an unknown code the register number is ignored: the address gets the default area,
        // its first parameter and bit 1, while channel and group stay as they were.
        area = GetModelDefaultArea(model);
        SetAddressArea(a, area);
        SetAddressOffset(a, GetAreaMinOffset(model, area));
        SetAddressBitField(a, 1);
    } else {
        const DWORD number = DWORD{panel[kRegisterAt]} | DWORD{panel[kRegisterAt + 1]} << 8;
        // Nothing is kept from the old address, so a channel that the number does not carry comes
        // back as 0 and inRange then puts it into the area's range.
        const Parameter p = SplitRegisterNumber(area, number, {});
        const bool bitForm = dataForm != nullptr && (dataForm[0] & 0x3F) == 0;
        SetAddressArea(a, area);
        SetAddressOffset(a, inRange(p.parameter, GetAreaMinOffset(model, area), GetAreaMaxOffset(model, area)));
        // The panel counts bits from 0 and the address from 1, so panel bit 2 becomes 3; 0 means
        // the whole element.
        SetAddressBitField(a, bitForm ? static_cast<WORD>(dataForm[1] + 1) : 0);
        SetAddressFieldValue(a, AddressField::Channel,
                             inRange(p.channel, GetAreaMinChannel(model, area), GetAreaMaxChannel(model, area)));
        SetAddressFieldValue(a, AddressField::SetpointGroup,
                             inRange(p.group, GetAreaMinSetpointGroup(model, area), GetAreaMaxSetpointGroup(model, area)));
    }
    SetAddressByteIndex(a, 0);
    SetAddressBlock(a, inRange(panel[kCpuAt], GetAreaMinBlockNumber(model, area), GetAreaMaxBlockNumber(model, area)));
    SetAddressNode(a, dataForm ? 255 : panel[0]);
    // Keeps the panel's node even when the address node was set to 255 above.
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) a.record.nodeKey = panel[0];
    return 1;
}
