// A member for the tests only: the Modicon member's models, areas and
// Quantum references, with the slave member's zero-based display switch
// (setup byte 5) and the TCP member's block size (setup byte 17). It shows
// that settings of two members combine with no change to the family.
#include "ModbusFamily.h"

namespace plc::modbus {
namespace {

constexpr BYTE kNumericMessage = 0x03, kWithAscii = 0x07;
constexpr AreaDefinition kAreas[] = {
    {"", 0, 0, 0, false, false, false, false, false},
    {"INP", 0, kBit, 0, false, true, false, false, false},
    {"OUTP", 0, kBit, kNumericMessage, false, true, false, false, false},
    {"HREG", 2, kWord, kWithAscii, true, true, false, true, false},
    {"IREG", 2, kWord, 0, true, true, false, true, false},
};

constexpr const char* kPlcStrings[] = {"", "Modicon 084", "Modicon 184", "Modicon 384", "Modicon 484", "Modicon 584",
                                       "Modicon 884", "Modicon 984", "Quantum 113", "Quantum 213"};

}  // namespace
}  // namespace plc::modbus

namespace plc {
const DriverDescription& driverDescription() {
    using namespace modbus;
    static const DriverDescription description = ModbusDescription({
        .protocol = 22,
        .modelCount = 9,
        .areas = kAreas,
        .range = ModiconRange,
        .plcStrings = kPlcStrings,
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
