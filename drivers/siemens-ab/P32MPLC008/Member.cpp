// P32MPLC008 "Simatic TI 500": the TI 500/505 family over the serial link, with FLOAT in V.
#include "TiFamily.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = ti::TiDescription({
        .protocol = 24,
        .familyText = "Simatic TI500",
        .floatFormat = true,
        .variableMemoryModel4 = 32767,
        .bitAreaWordSize = 2,
        .fieldbusPanelRecord = false,
        .panelNode = false,
    });
    return description;
}

}  // namespace plc
