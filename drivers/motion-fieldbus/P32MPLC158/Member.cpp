// P32MPLC158 "Hitachi L/SJ300": L300P and SJ300 inverters, their models,
// commands and parameters read from P32MPLC158.ini, with the inverter's
// parameter groups on the reference page.
#include "InverterFamily.h"

namespace plc::inverter {
namespace {

// Type codes 1..12: bit; signed byte, word, double word; unsigned byte, word,
// double word; BCD byte, word, double word; float; string.
constexpr TypeRow kTypes[] = {
    {},
    {.elementSize = 1, .format = kBit},
    {.elementSize = 1, .format = kByte, .isSigned = true, .hexDword = true, .asciiField = true},
    {.elementSize = 2, .format = kWord, .isSigned = true},
    {.elementSize = 4, .format = kDword, .isSigned = true, .hexDword = true},
    {.elementSize = 1, .format = kByte, .hexDword = true, .asciiField = true},
    {.elementSize = 2, .format = kWord},
    {.elementSize = 4, .format = kDword, .hexDword = true},
    {.elementSize = 1, .format = kByteBcd, .hexWords = false},
    {.elementSize = 2, .format = kWordBcd, .hexWords = false},
    {.elementSize = 4, .format = kDwordBcd, .hexWords = false},
    {.elementSize = 4, .format = kCounter, .isSigned = true},
    {.elementSize = 1, .format = kAscii, .text = true, .asciiField = true},
};

// Parameter numbers where groups 2..12 start, and the end of group 12.
constexpr std::array<WORD, kGroupCount + 2> groupStarts(WORD hGroup) {
    return {0, 0, 0, 10, 70, 90, 100, 203, 303, 703, 1103, hGroup, 1803, 2001};
}
// The area a chosen group takes: the panel memory, then the area of each
// group's first parameter ("Command" takes parameter 1), and the list's end.
constexpr std::array<WORD, kGroupCount + 2> firstAreas(WORD hGroup) {
    return {0, 96, 101, 110, 170, 190, 200, 303, 403, 803, 1203, static_cast<WORD>(hGroup + 100), 1903, 2000};
}

constexpr std::array<WORD, kGroupCount + 2> kStarts[] = {{}, groupStarts(1509), groupStarts(1503)};
constexpr std::array<WORD, kGroupCount + 2> kFirstAreas[] = {{}, firstAreas(1509), firstAreas(1503)};
constexpr GroupTable kGroups{.starts = kStarts, .firstAreas = kFirstAreas, .names = 850, .intelligentTerminals = 3};

constexpr Member kMember{
    .protocol = 176,
    .familyText = "HIT-L/SJ300",
    .unnamedModel = "L/SJ300",
    .nameFullStop = false,
    .values = ValueLists::Short,
    .types = kTypes,
    .keyInformationEntry = false,
    .missingFileMessage = false,
    .loadsOnce = true,
    .panel = {.size = 6, .offsetAt = 3, .typeAt = 5, .wordAt = 0, .subIndexAt = 0},
    .parameterPanelCode = ParameterPanelCode::Number,
    .blockMax = 0,
    .internalPrefix = nullptr,
    .registerSeparator = ".",
    .hidesNodeControls = false,
    .areaCodeIsIndex = true,
    .commandIndexHex = false,
    .accessTwoMarked = true,
    .parsesText = true,
    .intTextsOnly = true,
    .groups = &kGroups,
    .baudRate = 6,
    .parity = 0,
    .maxNode = 32,
};

}  // namespace

const Member& ThisMember() { return kMember; }

}  // namespace plc::inverter
