// P32MPLC025 "UNITELWAY": the Telemecanique TSX controllers on the
// UNITELWAY bus. The TSX tables with every model offered, the setup of the
// bus address and the neutral address that carries it.
#include <cstring>

#include "Unitelway.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"

namespace plc {
namespace {

// The model list names the models in the order of their list texts.
constexpr WORD kListOrder[] = {4, 5, 6, 1, 2, 3};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        DriverDescription d = tsx::TsxDescription(43);
        d.variants.setup.listedModels = 0;
        d.variants.setup.modelOrder = kListOrder;
        d.hooks.modelDefaults = unitelway::SetModelDefaults;
        d.hooks.packProtocolParams = unitelway::FillLocalProtocParams;
        d.hooks.unpackProtocolParams = unitelway::ReadLocalProtocParams;
        d.setupDialog.show = unitelway::ShowUnitelwaySetup;
        d.setupDialog.apply = unitelway::ApplyUnitelwaySetup;
        d.setupDialog.command = unitelway::UnitelwaySetupCommand;
        d.setupDialog.ownCommand = 535;
        // OK with several controllers gives each the line's multipoint
        // choice and the panel's node.
        d.variants.setup.panelBytes = 1u << unitelway::kMultipointByte | 1u << unitelway::kPanelNodeByte;
        return d;
    }();
    return description;
}

}  // namespace plc

using namespace plc;

// The TSX address, then the controller's bus address from the setup.
DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    tsx::TsxAddressToPanel(panel, *address, setup, bit, raw, length);
    if (setup != nullptr)
        for (std::size_t i = 0; i < 5; ++i) panel[1 + i] = setup->bytes[unitelway::kStationByte + i];
    return 1;
}

// An image's neutral addresses of nine bytes carry no station and module
// indexes; shorter ones do not reach the offset and name nothing.
DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    constexpr int kThroughOffset = static_cast<int>(tsx::kOffsetByte) + 2;
    if (panelLength > 0 && panelLength < kThroughOffset) return 0;
    tsx::TsxAddressFromPanel(*address, panel, setup, dataForm, panelLength <= 0 || panelLength > kThroughOffset);
    return 1;
}

DWORD ExpGetSlaveIDFromGA(BYTE* panel, uPLCSETUP*, WORD* id) {
    if (panel == nullptr) return 0;
    if (id) *id = panel[0];
    return panel[0];
}
