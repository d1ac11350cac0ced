// A member for the tests only: the Modicon member's models, areas and
// Quantum references, with the slave member's zero-based display switch
// (setup byte 5) and the TCP member's block size (setup byte 17). It shows
// that settings of two members combine with no change to the family.
#include "ModbusFamily.h"

namespace plc {
const DriverDescription& driverDescription() {
    using namespace modbus;
    static const DriverDescription description = ModbusDescription({
        .protocol = 22,
        .modelCount = 9,
        .areas = kModiconAreas,
        .range = ModiconRange,
        .plcStrings = kModiconModels,
        .blockLimit = 60,
        .formatCount = 14,
        .formats = ModiconFormats,
        .formatAreas = ModiconFormatAreas,
        .modiconSwitchByte = 5,
        .zeroBasedText = true,
        .referenceNumber = QuantumReferenceNumber,
        .keepAsciiFieldFormat = true,
        .sameMemory = AnyFormatSharesMemory,
        .blockSizeByte = 17,
    });
    return description;
}
}  // namespace plc
