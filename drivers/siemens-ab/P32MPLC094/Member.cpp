// P32MPLC094 "A-B DeviceNet": the family through the panel's DeviceNet card; outputs may be written
// and horizontal bargraphs scale BYTE(BCD) and the double words as well.
#include "AbFamily.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = ab::AbDescription({
        .protocol = 112,
        .familyText = "A-B DeviceNet",
        .defaultModel = 6,
        .model9PlcString = "Ultra5000",
        .stringFile = true,
        .ultraModel9 = true,
        .octalIo = true,
        .userFiles = ab::UserFiles::Serial,
        .floatOnMicrologix1500 = true,
        .asciiInverted = true,
        .floatIeeeNumeric = true,
        .commandFileTypes = false,
        .writableOutputs = true,
        .bargraphScalesMore = true,
        .controllerStringLength = true,
        .setup = &ab::kDeviceNetSetup,
        .setupModels = 0x3FE,
    });
    return description;
}

}  // namespace plc
