// The neutral address of the prefix-table members: the framework's
// conversion, with what a member's settings add to it.
#include "PrefixTableFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::prefixtable;

namespace {

constexpr std::size_t kByteTen = 10;   // address byte of the model bits
constexpr std::size_t kNeutralExtra = 4;
constexpr BYTE kModelBits = 0x30;

}  // namespace

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const DWORD result = ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    if (ThisMember().modelInByteTen) {
        const BYTE model = static_cast<BYTE>(ModelOf(setup) & 0x03);
        address->bytes[kByteTen] = static_cast<BYTE>((address->bytes[kByteTen] & ~kModelBits) | model << 4);
        panel[kNeutralExtra] = address->bytes[kByteTen];
    }
    return result;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    const DWORD result = ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    const WORD model = ModelOf(setup);
    // Area codes name one area each: an area kept for the special usage
    // alone is no area of the neutral address, which then takes the start
    // values (the default area, its lowest offset, no bit).
    if (ThisMember().neutralNeedsOrdinaryArea && !IsAreaAvailable(model, AddressArea(*address))) {
        const WORD area = GetModelDefaultArea(model);
        SetAddressArea(*address, area);
        SetAddressOffset(*address, GetAreaMinOffset(model, area));
        SetAddressBitField(*address, 0);
        SetAddressByteIndex(*address, 0);
    }
    if (ThisMember().modelInByteTen) address->bytes[kByteTen] = panel[kNeutralExtra];
    return result;
}
