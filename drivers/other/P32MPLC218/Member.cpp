// P32MPLC218 "Jetter Ext ETH": Jetter JetControl 3xx controllers over
// Ethernet, each by IP address. The seven Jetter areas with offsets over all
// 32 bits, a module number (0 in every area, so no text holds one) and the
// field's signed flag in the address.
#include "JetterFamily.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace jetter;

constexpr WORD kAreaCount = 7;
enum Area : WORD { kInput = 1, kOutput, kFlag, kRegister, kRegisterWord, kExtendedInput, kExtendedOutput };

constexpr ModelRow kModels[] = {{}, {"JC-340-0.", kRegister, true}};

// The member: node 0, format 1-2, area 3-4, offset 5-8, bit 9-10, byte
// position 11, module 12, signed flag 14.
constexpr std::size_t kModuleAt = 12, kUnusedAt = 13, kSignAt = 14;

constexpr BYTE kWritable = 0x07;  // numeric, message and ASCII fields
constexpr DWORD kRegisterReads = 0x7FC;
constexpr BYTE kReadSpan = 60, kLongestRead = 224;
constexpr DWORD kLast = 0xFFFFFFFF;

AreaRow area(WORD, WORD id) {
    switch (id) {
    case kInput: return {"IN", 0, 0, 0, kBit, 0, kLast, 0, 0, true, 0, 0};
    case kOutput: return {"OUT", 1, 0, 0, kBit, 0, kLast, 0, 0, true, kWritable, 0};
    case kFlag: return {"FLAG", 2, 0, 0, kBit, 0, kLast, 0, 0, true, kWritable, 0};
    case kRegister:
        return {"REG", 3, 0, 4, kDword, 0, kLast, 0, 0, true, kWritable, kRegisterReads, kReadSpan, kLongestRead};
    // Its prefix holds a lower-case letter: no upper-cased text names it.
    case kRegisterWord:
        return {"REGw", 3, 0, 4, kDword, 0, kLast, 0, 0, false, kWritable, kRegisterReads, kReadSpan, kLongestRead};
    case kExtendedInput: return {"INEX", 5, 0, 0, kBit, 0, kLast, 0, 0, true, 0, 0};
    case kExtendedOutput: return {"OUTEX", 6, 0, 0, kBit, 0, kLast, 0, 0, true, kWritable, 0};
    default: return {};
    }
}

// Behind the byte address: the module, the format and the signed flag; the
// format returns to the unused byte, the field keeps its own.
constexpr ControllerByte kControllerBytes[] = {
    {6, kModuleAt, kModuleAt, true}, {7, 1, kUnusedAt, false}, {8, kSignAt, kSignAt, false}};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 236;
        m.areaCount = kAreaCount;
        m.defaultArea = kRegister;
        m.parity = 2;
        m.familyText = "Jetter ETH2   ";
        m.models = kModels;
        m.area = area;
        m.formats = kExtendedFormats;
        m.formatAreas = ExtendedFormatAreas;
        AddressLayout l = TwelveByteMember();
        l.set(AddressField::Block, kModuleAt, 1);  // the module number
        l.size = 15;
        m.layout = l;
        m.controllerSize = 9;
        m.controllerBytes = kControllerBytes;
        m.mergeFormatAt = 7;
        m.signedAt = kSignAt;
        m.int24Limits = true;
        m.ipAddress = true;
        m.wideOffsets = true;
        m.casedPrefixes = true;
        m.rdaSpace = 4096;
        return JetterDescription(m);
    }();
    return description;
}

}  // namespace plc
