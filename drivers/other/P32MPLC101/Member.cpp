// P32MPLC101 "Suconet K": the Klöckner-Moeller PS controllers with the panel
// as a station on the Suconet K bus, through a fieldbus card.
#include "SuconetFamily.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = suconet::SuconetDescription({
        .protocol = 119,
        .familyText = "K-M SUCONET K",
    });
    return description;
}

}  // namespace plc
