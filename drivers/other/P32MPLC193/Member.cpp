// P32MPLC193 "Moeller easy800": the easy800 control relays over a serial
// link, one device or a network of them.
#include "Easy800Family.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = easy800::Easy800Description(211);
    return description;
}

}  // namespace plc
