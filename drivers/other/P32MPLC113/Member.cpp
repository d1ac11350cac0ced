// P32MPLC113 "Jetter": Jetter NANO, DELTA and JetControl 24x/647 controllers
// on a serial line. The areas of the Ethernet member with 16-bit offsets and
// slots in the I/O areas; the panel takes the framework's neutral address.
// JetControl 24x stays valid in projects but no model list offers it.
#include "JetterFamily.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace jetter;

constexpr WORD kModelCount = 6, kAreaCount = 7;
enum Area : WORD { kInput = 1, kOutput, kFlag, kRegister, kRegisterWord, kExtendedInput, kExtendedOutput };

constexpr ModelRow kModels[kModelCount + 1] = {
    {},
    {"NANO-B.", kRegisterWord, true},
    {"DELTA.", kRegisterWord, true},
    {"JC24x", kRegisterWord, false},
    {"JC647", kRegisterWord, true},
    {"JC24xpcom7", kRegister, true},
    {"JC647pcom7", kRegister, true},
};

// Inputs and outputs per model: the highest number in a slot and the highest slot.
struct IoRange {
    DWORD maxOffset;
    BYTE maxSlot;
};
constexpr IoRange kIo[kModelCount + 1] = {{}, {8, 32}, {64, 8}, {16, 24}, {64, 8}, {16, 24}, {64, 8}};

constexpr BYTE kWritable = 0x07;  // numeric, message and ASCII fields
constexpr DWORD kRegisterReads = 0x7FC;
constexpr BYTE kReadSpan = 60, kLongestRead = 224;

AreaRow area(WORD model, WORD id) {
    const IoRange io = kIo[model];
    switch (id) {
    case kInput: return {"IN", 0, -1, 0, kBit, 1, io.maxOffset, 1, io.maxSlot, true, 0, 0};
    case kOutput: return {"OUT", 1, -1, 0, kBit, 1, io.maxOffset, 1, io.maxSlot, true, kWritable, 0};
    case kFlag: return {"FLAG", 2, 0, 0, kBit, 0, 2303, 0, 0, true, kWritable, 0};
    case kRegister:
        return {"REG", 3, 0, 4, kDword, 0, 65535, 0, 0, true, kWritable, kRegisterReads, kReadSpan, kLongestRead};
    case kRegisterWord:
        return {"REGw", 4, 0, 2, kWord, 0, 1999, 0, 0, false, kWritable, kRegisterReads, kReadSpan, kLongestRead};
    case kExtendedInput: return {"INEX", 5, -1, 0, kBit, 1, 64, 70, 79, true, 0, 0};
    case kExtendedOutput: return {"OUTEX", 6, -1, 0, kBit, 1, 64, 70, 79, true, kWritable, 0};
    default: return {};
    }
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 131;
        m.areaCount = kAreaCount;
        m.defaultModel = 1;
        m.defaultArea = kRegister;
        m.parity = 2;
        m.familyText = "Jetter";
        m.models = kModels;
        m.area = area;
        m.formats = kExtendedFormats;
        m.formatAreas = ExtendedFormatAreas;
        m.controllerAddressBytes = 2;
        m.frameworkConversion = true;
        m.checksLeadingRange = true;
        m.controllerStringLength = false;
        m.int24Limits = true;
        return JetterDescription(m);
    }();
    return description;
}

}  // namespace plc
