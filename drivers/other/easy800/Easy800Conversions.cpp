// The easy800 neutral address: node, area code, 16-bit byte offset and the
// element byte; a read block keeps to one node, area and element, and holds
// as many bytes as the area's block limit.
#include "Easy800Family.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::easy800;

namespace {

constexpr DWORD kNeutralLength = 5;
constexpr std::size_t kNeutralElement = 4;

}  // namespace

DWORD ExpGetGALength() { return kNeutralLength; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    panel[kNeutralElement] = address->bytes[kElementByte];
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    address->bytes[kElementByte] = panelLength >= static_cast<int>(kNeutralLength) ? panel[kNeutralElement] : 0;
    return 1;
}

DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return first[0] == second[0] && first[1] == second[1] && first[kNeutralElement] == second[kNeutralElement] ? 1 : 0;
}

DWORD ExpNumBytesForOptimization(uPLCSETUP* setup, uPLCADR* address) {
    return address ? GetAreaReadSpan(ModelOf(setup), AddressArea(*address)) : 0;
}
