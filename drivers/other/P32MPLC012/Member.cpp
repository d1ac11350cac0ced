// P32MPLC012 "GE Fanuc CCM": the GE Fanuc Series 90-30, 90-70, Five and Six
// controllers over the CCM protocol on a serial link.
#include "Ccm.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = ccm::CcmDescription(32);
    return description;
}

}  // namespace plc
