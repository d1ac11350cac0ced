// P32MPLC014 "Siemens 3964R": the S5 family in the 3964R layout (formats 1
// to 14), without the status areas, read/write access in data blocks only.
#include "S5Family.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = s5::S5Description({
        .protocol = 30,
        .formatCount = 14,
        .statusAreas = false,
        .readWriteDataBlockOnly = true,
        .signedUnsigned = false,
        .datagramLimit = 60,
        .seriesText = "Simatic S5-3964R Series",
        .capability = 0,
    });
    return description;
}

}  // namespace plc
