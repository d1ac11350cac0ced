// P32MPLC220 "CoDeSys v3": the family over Ethernet, project code 238; the
// driver's own tag import is offered instead of the host's generic one.
#include "CodesysFamily.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = codesys3::CodesysDescription({
        .protocol = 238,
        .capability = 0x00001F20,
    });
    return description;
}

}  // namespace plc
