// P32MPLC000 "Network Client": the plug-in of a panel that is a client in a
// panel network. Its fields address no controller memory of their own but a
// node of the network: one placeholder area ("**") with the one offset 0,
// WORD(Bin) for every value field, and the field's network node in the
// address's node word, which the panel address carries.
#include <array>
#include <cstring>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "tagFIELDREC.h"

namespace plc {
namespace {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kSpecial1 };
constexpr WORD kFormatCount = 14;
constexpr WORD kArea = 1;
constexpr BYTE kNumeric = 0x01, kOthers = 0x7A, kAsciiField = 0x04;
constexpr BYTE kDecimal = 0x04, kHex = 0x08;
// The panel address: node, area code and the 16-bit byte offset.
constexpr DWORD kPanelAddressLength = 4;

constexpr std::array<FormatEntry, kFormatCount + 1> kFormats = {{
    {},
    FormatRow(0, 0),        // 1 BIT
    FormatRow(1, 1),        // 2 BYTE(Bin)
    FormatRow(1, 1, true),  // 3 BYTE(BCD)
    FormatRow(2, 2),        // 4 WORD(Bin)
    FormatRow(2, 2, true),  // 5 WORD(BCD)
    FormatRow(4, 3),        // 6 DBLE WORD(Bin)
    FormatRow(4, 3, true),  // 7 DBLE WORD(BCD)
    FormatRow(0, 4),        // 8 ASCII: the field's length
    FormatRow(4, 0),        // 9 SPC FORM 1
    FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0),  // SPC FORM 2-6
}};

using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * 2>;
constexpr FormatAreas kFormatAreas = [] {
    FormatAreas table{};
    table[kWord * 2 + kArea] = {static_cast<BYTE>(kNumeric | kOthers | kAttributeFieldBit), kDecimal | kHex};
    table[kAscii * 2 + kArea] = {kAsciiField, 0};
    return table;
}();

constexpr std::array<AreaEntry, 4> kAreas = [] {
    std::array<AreaEntry, 4> areas{};
    AreaEntry& a = areas[2 + kArea];
    a.available = a.availableSpecial = 1;
    a.defaultFormat = kWord;
    a.elementSize = a.wordSize = 2;
    a.offsetRadix = 10;
    a.projectCode = 1;
    return areas;
}();

// No field reads or writes the placeholder area.
constexpr std::array<BYTE, 2> kAccess = {0, 0};
constexpr std::array<AreaPrefix, 1> kPrefixes = {{{"**", kArea, 0, 0}}};

ModelEntry model() {
    ModelEntry m;
    m.plcString = "NET CLIENT.";
    m.defaultArea = m.rdaArea = kArea;
    // No reserved blocks.
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}

// The member: node 0, format 1, area 3, a 16-bit offset at 5, a 32-bit bit
// index at 7 and the byte position at 11.
constexpr AddressLayout clientMember() {
    AddressLayout l;
    l.fields = AddressPlaces({{AddressField::Node, 0, 1},
                              {AddressField::Format, 1, 2},
                              {AddressField::Area, 3, 2},
                              {AddressField::Offset, 5, 2},
                              {AddressField::Bit, 7, 4},
                              {AddressField::ByteIndex, 11, 1}});
    l.size = 12;
    return l;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        static const std::array<ModelEntry, 2> models = {ModelEntry{}, model()};
        DriverDescription d;
        d.protocol = 2;
        d.modelCount = 1;
        d.areaCount = 1;
        d.formatCount = kFormatCount;
        d.models = models;
        d.areas = kAreas;
        d.formats = kFormats;
        d.formatAreas = kFormatAreas;
        d.areaAccess = kAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = clientMember();
        d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
        // A new field's address names the whole element.
        d.hooks.fieldAddressDefaults = [](tagFIELDREC& field, const uPLCSETUP*) { SetAddressByteIndex(field.address, 0); };
        return d;
    }();
    return description;
}

}  // namespace plc

using namespace plc;

DWORD ExpGetGALength() { return kPanelAddressLength; }

// The framework's form of node, area code and offset, cut to the four bytes
// of this panel address.
DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    BYTE full[8] = {};
    ConvertAddressToPanel(full, *address, setup, bit, raw, length);
    std::memcpy(panel, full, kPanelAddressLength);
    return 1;
}

DWORD ExpGetSlaveIDFromGA(BYTE* panel, uPLCSETUP*, WORD* id) {
    if (panel == nullptr) return 0;
    if (id) *id = panel[0];
    return panel[0];
}
