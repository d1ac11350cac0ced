// The panel address record of the engine's members: the framework's record
// (node, area code, offset, with the byte-order class of the area applied)
// whose byte 4 carries the CPU number of a member that has one.
#include "plcframework/AddressLayout.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;

namespace {
constexpr std::size_t kCpuByte = 4;
}  // namespace

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const DWORD result = ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    panel[kCpuByte] = static_cast<BYTE>(AddressBlock(*address));
    return result;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int length,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    const DWORD result = ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    SetAddressBlock(*address, panel[kCpuByte]);
    return result;
}
