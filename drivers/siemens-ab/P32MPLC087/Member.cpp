// P32MPLC087 "Profibus DP S5": the S5 family in the S5 layout over the
// panel's Profibus card, with a panel node of its own and reads of at most
// 20 bytes.
#include "S5Family.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = s5::S5Description({
        .protocol = 105,
        .formatCount = 15,
        .statusAreas = true,
        .readWriteDataBlockOnly = false,
        .signedUnsigned = true,
        .datagramLimit = 20,
        .seriesText = "SINEC L2-DP S5",
        .capability = 0,
        .panelNode = true,
    });
    return description;
}

}  // namespace plc
