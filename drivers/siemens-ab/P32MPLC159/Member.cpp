// P32MPLC159 "Ethernet/IP CIP": Logix 5000 controllers over EtherNet/IP,
// addressed by the tags of the project's tag table.
#include "CipFamily.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = cip::CipDescription();
    return description;
}

}  // namespace plc
