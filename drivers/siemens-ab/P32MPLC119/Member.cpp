// P32MPLC119 "Profibus DP TI": the TI 500/505 family through the panel's Profibus card; the
// panel is a node of its own on the bus.
#include "TiFamily.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = ti::TiDescription({
        .protocol = 137,
        .familyText = "Profibus DP TI",
        .floatFormat = false,
        .variableMemoryModel4 = 8192,
        .bitAreaWordSize = 0,
        .fieldbusPanelRecord = true,
        .panelNode = true,
    });
    return description;
}

}  // namespace plc
