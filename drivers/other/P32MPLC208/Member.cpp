// P32MPLC208 "Jetter ETH": Jetter controllers over Ethernet. Six models, of
// which the setup offers the three JetControl ones; the NANO, DELTA and
// JetControl 24x rows stay so that projects made for them keep their model.
#include "JetterFamily.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace jetter;

constexpr WORD kModelCount = 6;
constexpr WORD kRegister = kJcRegister, kRegisterWord = kJcRegisterWord;

constexpr ModelRow kModels[kModelCount + 1] = {
    {},
    {"NANO-B.", kRegisterWord, false},
    {"DELTA.", kRegisterWord, false},
    {"JC24x", kRegisterWord, false},
    {"JC647", kRegisterWord, true},
    {"JC24xpcom7", kRegister, true},
    {"JC647pcom7", kRegister, true},
};

// Inputs and outputs per model: the highest offset and the highest slot.
struct IoRange {
    DWORD maxOffset;
    BYTE maxSlot;
};
constexpr IoRange kIo[kModelCount + 1] = {{}, {8, 32}, {8, 8}, {64, 24}, {16, 8}, {64, 24}, {16, 8}};

AreaRow area(WORD model, WORD id) { return JetControlRow(id, kIo[model].maxOffset, kIo[model].maxSlot, 1); }

constexpr BYTE kDecimal = 0x04;

void formatAreas(FormatAreas& t) {
    constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kText = 0x04, kBars = 0x18, kGraphics = 0x60;
    constexpr BYTE kHex = 0x08;
    const auto all = {WORD{1}, WORD{2}, WORD{3}, WORD{4}, WORD{5}, WORD{6}, WORD{7}};
    t.types({kBit}, all, kNumeric | kMessage | kBars | kGraphics);
    t.types({kByte, kWord}, {kRegister, kRegisterWord}, kNumeric | kMessage | kBars | kGraphics);
    t.types({kByteBcd, kWordBcd}, {kRegister, kRegisterWord}, kNumeric);
    t.types({kDword}, {kRegister}, kNumeric | kMessage | kBars | kGraphics);
    t.types({kDwordBcd}, {kRegister}, kNumeric);
    // FLOAT numeric fields on models 5 and 6 only, 24-bit values on models 1
    // to 4 only (refusedToNumeric).
    t.types({kFloat}, {kRegister}, kNumeric | kBars);
    t.types({kInt24}, {kRegister}, kNumeric);
    t.types({kAscii}, {kRegister, kRegisterWord}, kText);
    t.types({kBit}, all, kAttributeFieldBit);
    t.types({kByte, kWord}, {kRegister, kRegisterWord}, kAttributeFieldBit);
    t.types({kDword}, {kRegister}, kAttributeFieldBit);
    t.bases({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kInt24}, all, kDecimal);
    t.bases({kByte, kWord, kDword}, all, kHex);
}

constexpr WORD kFirstPcom7Model = 5;
bool refusedToNumeric(WORD model, WORD displayType, WORD format, WORD) {
    if (displayType != 0) return false;
    return (format == kFloat && model < kFirstPcom7Model) || (format == kInt24 && model >= kFirstPcom7Model);
}

FloatRange floatRange(WORD model) { return model == 5 ? FloatRange{12000, 65279} : FloatRange{1000, 62463}; }

// Behind the byte address: the slot, the format and the signed flag, which
// returns to byte 11 (the format word stays the field's).
constexpr ControllerByte kControllerBytes[] = {
    {6, kSlotAt, kSlotAt, true}, {7, 1, kControllerFormatAt, false}, {8, kSignedAt, kSignedAt, false}};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 226;
        m.areaCount = kJetControlAreas;
        m.defaultModel = 1;
        m.defaultArea = kRegister;
        m.maxNode = 15;
        m.parity = 2;
        m.familyText = "Jetter ETH";
        m.models = kModels;
        m.area = area;
        m.formats = kEthernetFormats;
        m.formatAreas = formatAreas;
        m.refusesFieldFormat = refusedToNumeric;
        m.floatRange = floatRange;
        m.controllerSize = 9;
        m.controllerBytes = kControllerBytes;
        m.mergeFormatAt = 7;
        m.signedAt = kSignedAt;
        m.int24Limits = true;
        m.ipAddress = true;
        return JetterDescription(m);
    }();
    return description;
}

}  // namespace plc
