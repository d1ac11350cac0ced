// P32MPLC002 "Simatic S5": the S5 family in the S5 layout (formats 1 to 15),
// with the signed/unsigned choice; its controller-string export answers 0.
#include "S5Family.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = s5::S5Description({
        .protocol = 20,
        .formatCount = 15,
        .statusAreas = true,
        .readWriteDataBlockOnly = false,
        .signedUnsigned = true,
        .datagramLimit = 60,
        .seriesText = "Simatic S5 Series",
        .capability = 0,
        .controllerStringLength = false,
    });
    return description;
}

}  // namespace plc
