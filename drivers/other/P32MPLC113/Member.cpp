// P32MPLC113 "Jetter": Jetter NANO, DELTA and JetControl 24x/647 controllers
// on a serial line. The areas of the Ethernet member with 16-bit offsets and
// slots in the I/O areas; the panel takes the framework's neutral address.
// JetControl 24x stays valid in projects but no model list offers it.
#include "JetterFamily.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace jetter;

constexpr WORD kModelCount = 6;
constexpr WORD kRegister = kJcRegister, kRegisterWord = kJcRegisterWord;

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

AreaRow area(WORD model, WORD id) { return JetControlRow(id, kIo[model].maxOffset, kIo[model].maxSlot, 0); }

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 131;
        m.areaCount = kJetControlAreas;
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
