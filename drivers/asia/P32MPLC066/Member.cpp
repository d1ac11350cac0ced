// P32MPLC066 "Yokogawa": UT2400 and UT2800 digital indicating controllers on
// a serial line, one or several on a multipoint line.
#include "Yokogawa.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = yokogawa::YokogawaDescription();
    return description;
}

}  // namespace plc
