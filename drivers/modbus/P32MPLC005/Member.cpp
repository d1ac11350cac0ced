// P32MPLC005 "Modicon Modbus": the Modicon base, nine controller models with
// five-digit references (models 1 to 7) or six-digit Quantum references.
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
        .referenceNumber = QuantumReferenceNumber,
        .keepAsciiFieldFormat = true,
        .sameMemory = AnyFormatSharesMemory,
    });
    return description;
}
}  // namespace plc
