// P32MPLC045 "Telem TSX": the Telemecanique TSX controllers on a serial
// link, one or several on a 1:N multipoint line.
#include "Tsx.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = tsx::TsxDescription(63);
    return description;
}

}  // namespace plc
