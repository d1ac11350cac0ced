// P32MPLC015 "A-B DH-485": the family over a DH-485 link; its panel is a node of the link and may
// switch the controller's mode through the special file types.
#include "AbFamily.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = ab::AbDescription({
        .protocol = 28,
        .familyText = "A-B DH-485",
        .defaultModel = 5,
        .model9PlcString = "Ultra5000",
        .stringFile = true,
        .ultraModel9 = true,
        .octalIo = true,
        .userFiles = ab::UserFiles::Serial,
        .floatOnMicrologix1500 = true,
        .asciiInverted = true,
        .floatIeeeNumeric = false,
        .commandFileTypes = true,
        .writableOutputs = true,
        .bargraphScalesMore = false,
        .controllerStringLength = true,
        .floatIeeeReadsOnModel9 = true,
        .writeSizesPerFormat = true,
        .setup = &ab::kDh485Setup,
        .setupModels = (1 << 5) | (1 << 6) | (1 << 8),
        .listedModels = (1 << 5) | (1 << 6),
    });
    return description;
}

}  // namespace plc
