// P32MPLC010 "A-B DF1": the family over a serial DF1 line; model 9 is the Ultra 5000 drive.
#include "AbFamily.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = ab::AbDescription({
        .protocol = 29,
        .familyText = "A-B DF1",
        .defaultModel = 1,
        .model9PlcString = "Ultra5000",
        .stringFile = true,
        .ultraModel9 = true,
        .octalIo = true,
        .userFiles = ab::UserFiles::Serial,
        .floatOnMicrologix1500 = true,
        .asciiInverted = true,
        .floatIeeeNumeric = true,
        .commandFileTypes = false,
        .writableOutputs = false,
        .bargraphScalesMore = false,
        .controllerStringLength = false,
    });
    return description;
}

}  // namespace plc
