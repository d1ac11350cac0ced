// P32MPLC026 "Westinghouse II": Westinghouse controllers addressed like an
// S5, in the S5 layout (formats 1 to 15); it carries the S5 panel driver.
#include "S5Family.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = s5::S5Description({
        .protocol = 44,
        .formatCount = 15,
        .statusAreas = true,
        .readWriteDataBlockOnly = false,
        .signedUnsigned = true,
        .datagramLimit = 60,
        .seriesText = "Westinghouse II",
        .capability = 0,
    });
    return description;
}

}  // namespace plc
