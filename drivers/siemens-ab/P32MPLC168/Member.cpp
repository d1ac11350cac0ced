// P32MPLC168 "A-B ENET": the family over Ethernet, directly or through a 1761-NET-ENI interface
// (model 9); every number is written in decimal and the String file is not offered.
#include "AbFamily.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = ab::AbDescription({
        .protocol = 186,
        .familyText = "A-B ENET",
        .defaultModel = 6,
        .model9PlcString = "1761-NET-ENI",
        .stringFile = false,
        .ultraModel9 = false,
        .octalIo = false,
        .userFiles = ab::UserFiles::Ethernet,
        .floatOnMicrologix1500 = false,
        .asciiInverted = false,
        .floatIeeeNumeric = true,
        .commandFileTypes = false,
        .writableOutputs = false,
        .bargraphScalesMore = false,
        .controllerStringLength = true,
        .panelRecordFormat = false,
        .floatReadsOnPlc5 = true,
        .setup = &ab::kEthernetSetup,
        .setupModels = (1 << 2) | (1 << 6) | (1 << 9),
    });
    return description;
}

}  // namespace plc
