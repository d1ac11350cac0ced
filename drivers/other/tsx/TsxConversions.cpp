// The TSX plug-in's conversions of the ten-byte neutral address.
#include "Tsx.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::tsx;

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    TsxAddressToPanel(panel, *address, setup, bit, raw, length);
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    // A neutral address too short for the layout names nothing that can be read.
    if (panelLength > 0 && panelLength < static_cast<int>(kNeutralLength)) return 0;
    TsxAddressFromPanel(*address, panel, setup, dataForm, true);
    return 1;
}
