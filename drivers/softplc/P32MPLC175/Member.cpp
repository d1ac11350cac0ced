// P32MPLC175 "CoDeSys": the family over a serial line, project code 193, with
// 16-bit offsets and the Motorola byte order as its setup option.
#include "CodesysV2Family.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = codesys2::CodesysV2Description({
        .protocol = 193,
    });
    return description;
}

}  // namespace plc
