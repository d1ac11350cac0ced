// P32MPLC147 "Hitachi L/SJ100": L100 and SJ100 inverters, their models,
// commands and parameters read from P32MPLC147.ini.
#include "InverterFamily.h"

namespace plc::inverter {
namespace {

// Type codes 1..9: Boolean, Char, Short, Long, UChar, UShort, ULong, Float, String.
constexpr TypeRow kTypes[] = {
    {},
    {.elementSize = 1, .format = kBit},
    {.elementSize = 1, .format = kByte, .isSigned = true, .hexDword = true},
    {.elementSize = 2, .format = kWord, .isSigned = true},
    {.elementSize = 4, .format = kDword, .isSigned = true, .hexDword = true},
    {.elementSize = 1, .format = kByte, .hexDword = true},
    {.elementSize = 2, .format = kWord},
    {.elementSize = 4, .format = kDword, .hexDword = true},
    {.elementSize = 4, .format = kCounter, .isSigned = true},
    {.elementSize = 1, .format = kAscii, .text = true, .asciiField = true},
};

constexpr Member kMember{
    .protocol = 165,
    .familyText = "HIT-L-SJ",
    .unnamedModel = "L100",
    .nameFullStop = true,
    .values = ValueLists::Full,
    .types = kTypes,
    .baudRate = 5,
    .parity = 2,
    .maxNode = 127,
};

}  // namespace

const Member& ThisMember() { return kMember; }

}  // namespace plc::inverter
