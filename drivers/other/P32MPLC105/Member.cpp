// P32MPLC105 "AEG KS": the AEG Modicon controllers of the KS protocol on a
// serial link.
#include "AegKs.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = aegks::AegKsDescription(123);
    return description;
}

}  // namespace plc
