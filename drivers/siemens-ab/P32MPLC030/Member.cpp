// P32MPLC030 "DEMO Controller": the S5 family in the 3964R layout (formats 1
// to 14) for a demonstration panel driver with no real controller.
#include "S5Family.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = s5::S5Description({
        .protocol = 48,
        .formatCount = 14,
        .statusAreas = true,
        .readWriteDataBlockOnly = false,
        .signedUnsigned = false,
        .datagramLimit = 60,
        .seriesText = "Siemens DEMO",
        .capability = 0,
    });
    return description;
}

}  // namespace plc
