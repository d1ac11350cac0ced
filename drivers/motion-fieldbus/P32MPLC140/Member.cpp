// P32MPLC140 "Lenze CAN": Lenze 9300 drives on a CANopen network through the
// panel's fieldbus card; models, commands and codes read from P32MPLC140.ini.
#include "InverterFamily.h"
#include "Lenze.h"
#include "plcframework/FormatTests.h"

namespace plc::inverter {
namespace {

// Type codes 1..9: Boolean, Char, Short, Long, UChar, UShort, ULong, Float, String.
constexpr TypeRow kTypes[] = {
    {},
    {.elementSize = 1, .format = kByte},
    {.elementSize = 1, .format = kByte, .isSigned = true},
    {.elementSize = 2, .format = kWord, .isSigned = true},
    {.elementSize = 4, .format = kDword, .isSigned = true},
    {.elementSize = 1, .format = kByte},
    {.elementSize = 2, .format = kWord},
    {.elementSize = 4, .format = kDword},
    {.elementSize = 4, .format = kCounter, .isSigned = true},
    {.elementSize = 1, .format = kAscii, .text = true, .asciiField = true},
};

// This driver has its floats under the kCounter format id, so a test for kCounter elsewhere in the
// member means a float.
constexpr WORD kFloat = kCounter;

// The formats a field of a display type (or a tag) may give a Lenze entry.
bool allowsFormat(std::size_t index, const Entry& entry, WORD displayType, bool tag, WORD format) {
    // May be null. Panel memory is answered first because it has no need of a type; after that a
    // missing type refuses everything.
    const TypeRow* row = TypeOf(entry);
    if (index == kPanelMemory) {
        if (displayType == kDisplayAscii) return !tag && format == kAscii;
        return format == kBit || format == kByte || format == kWord || format == kDword || format == kFloat;
    }
    if (row == nullptr) return false;
    // An ASCII field needs a text entry or one flagged kAnyFormat. The next test then refuses text
    // entries to all other fields and to tags.
    if (!tag && displayType == kDisplayAscii) return format == kAscii && (row->text || (entry.flags & kAnyFormat));
    if (row->text) return false;
    const bool numeric = !tag && displayType == kDisplayNumeric;
    // Floats can be shown in numeric fields alone; a tag on a float entry is refused in every
    // format.
    if (row->format == kFloat) return numeric && format == kFloat;
    // A numeric field on a 4-byte entry must use the whole double word, while a tag on the same
    // entry may also take a bit, byte or word through the switch below.
    if (numeric && row->elementSize == 4) return format == kDword;
    // What is left may use any part up to the entry's own width: a 2-byte Short allows bit, byte
    // and word, but not double word.
    switch (format) {
    case kBit:
    case kByte: return true;
    case kWord: return row->elementSize >= 2;
    case kDword: return row->elementSize >= 4;
    default: return false;
    }
}

// The initialisers have to stay in the order in which Member declares its fields, as C++ requires.
// The panel entry gives byte positions in a 7-byte address record: word at 0, type at 3, sub-index
// at 4 and offset at 5.
constexpr Member kMember{
    .protocol = 158,
    .familyText = "Lenze CAN  ",
    .unnamedModel = "LENZE9300.",
    .nameFullStop = false,
    .values = ValueLists::Ranged,
    .types = kTypes,
    .keyInformationEntry = false,
    .missingFileMessage = true,
    .loadsOnce = false,
    .panel = {.size = 7, .offsetAt = 5, .typeAt = 3, .wordAt = 0, .subIndexAt = 4},
    .parameterPanelCode = ParameterPanelCode::FromCode,
    .blockMax = 255,
    .subIndexByte = true,
    .maxEntries = 10100,
    .minEntryCount = 97,
    .parameterHex = false,
    .panelMemoryMaxOffset = 999,
    .defaultArea = static_cast<WORD>(kPanelMemory),
    .codeText = 804,
    .optimizesEveryFormat = true,
    .readBlock = 58,
    .codeIndexEdit = true,
    .limitsFromEntry = true,
    .floatFormat = true,
    .entryDecimals = true,
    .describe = DescribeLenze,
    .allowsFormat = allowsFormat,
    .internalPrefix = nullptr,
    .registerSeparator = "",
    .hidesNodeControls = false,
    .areaCodeIsIndex = true,
    .commandIndexHex = false,
    .accessTwoMarked = false,
    .parsesText = true,
    .intTextsOnly = false,
    .groups = nullptr,
    .baudRate = 6,
    .parity = 2,
    .maxNode = 127,
};

}  // namespace

// Refers to a constant that lives as long as the module, so callers may keep the reference.
const Member& ThisMember() { return kMember; }

}  // namespace plc::inverter
