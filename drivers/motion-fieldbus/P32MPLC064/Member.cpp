// P32MPLC064 "IFM ASI-Controller": IFM AS-interface controllers on a serial
// line, one or several. The slave inputs and outputs of one or two AS-i
// networks, the controller's serial data, internal memory, status and
// master flags, and the START, STOP and CYCLE commands, in IEC-style texts
// with the network before the offset (%IX1.5.3, %QB2.7, %MD2, MFX1..2).
#include <array>

#include "Asi.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/FormatTests.h"

namespace plc {
namespace asi {
namespace {

constexpr WORD kModels = 1;
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60,
               kTags = kAttributeFieldBit;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;

constexpr FormatEntry format(BYTE size, BYTE formClass, bool bcd = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd ? 1 : 0;
    f.projectCode = formClass;
    // The panel keeps words and double words in the other byte order.
    f.swapped = size >= 2 ? 1 : 0;
    f.fixedPointBases = size ? kDecimal : 0;
    f.scalingDisplayTypes = size ? kNumeric | kBars : 0;
    f.displayForms = CommonDisplayForms();
    return f;
}

// Formats 9 to 14 are placeholders no field may use.
constexpr std::array<FormatEntry, kFormatCount + 1> kFormatTable = {{
    {},
    format(0, 0), format(1, 1), format(1, 1, true), format(2, 2), format(2, 2, true), format(4, 3), format(4, 3, true),
    format(0, 4),
    format(0, 0), format(0, 0), format(0, 0), format(0, 0), format(0, 0), format(0, 0),
}};

using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)>;

FormatAreas makeFormatAreas() {
    FormatAreas t{{}, kAreaCount};
    const std::initializer_list<WORD> data = {INPUT, OUTPUT, SERIAL_INPUT, SERIAL_OUTPUT, MEMORY};
    constexpr BYTE kEveryOther = kNumeric | kMessage | kBars | kGraphics | kTags;
    t.types({BIT, BYTE_BIN, WORD_BIN, DWORD_BIN}, data, kEveryOther);
    t.types({ASCII}, data, kAsciiField);
    t.types({BIT, BYTE_BIN}, {STATUS_FLAG, MASTER_FLAG}, kEveryOther);
    t.types({ASCII}, {START, STOP, CYCLE}, kAsciiField);
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, all, kDecimal);
    t.bases({BYTE_BIN, WORD_BIN, DWORD_BIN}, all, kHexadecimal);
    return t;
}

struct Row {
    DWORD minOffset, maxOffset;
    bool networks, restricted;
    BYTE readSpan;
};

constexpr AreaEntry area(const Row& row, WORD code) {
    AreaEntry a;
    a.available = 1;
    a.availableSpecial = row.restricted ? 1 : 0;
    a.defaultFormat = BYTE_BIN;
    a.minOffset = a.validMinOffset = row.minOffset;
    a.maxOffset = a.validMaxOffset = row.maxOffset;
    a.minBlock = row.networks ? 1 : 0;
    a.maxBlock = row.networks ? 2 : 0;
    a.blockRadix = 10;
    a.elementSize = a.wordSize = 1;
    a.projectCode = code;
    a.readSpan = a.maxReadSpan = row.readSpan;
    a.optimizableFormats = row.readSpan ? 0x7FFE : 0;
    a.reportedOnLeave = code >= 7 ? 1 : 0;
    return a;
}

constexpr Row kRows[kAreaCount + 1] = {
    {},
    {1, 31, true, true, 58},  {1, 31, true, true, 58},   {0, 63, false, true, 58}, {0, 31, false, true, 58},
    {0, 255, false, true, 58}, {0, 0, false, false, 1},  {0, 0, true, false, 1},   {0, 0, false, false, 0},
    {0, 0, false, false, 0},  {0, 0, false, false, 0},
};

constexpr auto makeAreas() {
    std::array<AreaEntry, (kModels + 1) * (kAreaCount + 1)> table{};
    for (WORD a = 1; a <= kAreaCount; ++a) table[kAreaCount + 1 + a] = area(kRows[a], static_cast<WORD>(a - 1));
    return table;
}
constexpr auto kAreaTable = makeAreas();

constexpr ModelEntry makeModel() {
    ModelEntry m;
    m.baudRate = 7;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 0;
    m.maxNode = 126;
    m.defaultNode = 1;
    m.defaultArea = MEMORY;
    m.rdaArea = MEMORY;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}
constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{{}, makeModel()}};

// The serial data first: their texts begin as those of network 0.
constexpr AreaPrefix kPrefixes[] = {
    {"%IX0.", SERIAL_INPUT, 1, BIT},   {"%IB0.", SERIAL_INPUT, 1, BYTE_BIN},   {"%IW0.", SERIAL_INPUT, 1, WORD_BIN},
    {"%ID0.", SERIAL_INPUT, 1, DWORD_BIN}, {"%I0.", SERIAL_INPUT, 0, 0},
    {"%QX0.", SERIAL_OUTPUT, 1, BIT},  {"%QB0.", SERIAL_OUTPUT, 1, BYTE_BIN},  {"%QW0.", SERIAL_OUTPUT, 1, WORD_BIN},
    {"%QD0.", SERIAL_OUTPUT, 1, DWORD_BIN}, {"%Q0.", SERIAL_OUTPUT, 0, 0},
    {"%IX", INPUT, 1, BIT},   {"%IB", INPUT, 1, BYTE_BIN},   {"%IW", INPUT, 1, WORD_BIN},   {"%ID", INPUT, 1, DWORD_BIN},
    {"%I", INPUT, 0, 0},
    {"%QX", OUTPUT, 1, BIT},  {"%QB", OUTPUT, 1, BYTE_BIN},  {"%QW", OUTPUT, 1, WORD_BIN},  {"%QD", OUTPUT, 1, DWORD_BIN},
    {"%Q", OUTPUT, 0, 0},
    {"%MX", MEMORY, 1, BIT},  {"%MB", MEMORY, 1, BYTE_BIN},  {"%MW", MEMORY, 1, WORD_BIN},  {"%MD", MEMORY, 1, DWORD_BIN},
    {"%M", MEMORY, 0, 0},
    {"SFX", STATUS_FLAG, 1, BIT}, {"SF", STATUS_FLAG, 0, 0}, {"MFX", MASTER_FLAG, 1, BIT}, {"MF", MASTER_FLAG, 0, 0},
    {"START", START, 0, 0},   {"STOP", STOP, 0, 0},   {"CYCLE", CYCLE, 0, 0},
};
static_assert(std::size(kPrefixes) == 32);

constexpr BYTE kWriting = kNumeric | kMessage | kAsciiField;
constexpr std::array<BYTE, kAreaCount + 1> kAreaAccess = {0, kWriting, kWriting, kWriting, kWriting, kWriting, 0, 0,
                                                          kWriting, kWriting, kWriting};

// The command areas serve command fields (field-kind bit 29) and only them.
bool commandAreaTest(WORD, WORD area, int mask) {
    return SpecialTagAreaAccepted(area >= START && area <= CYCLE, mask, false);
}

// The controller id of a new setup is 1, not the lowest id 0.
void defaults(uPLCSETUP& setup) { setup.common.nodeId = GetDefaultPlcNode(1); }

}  // namespace
}  // namespace asi

const DriverDescription& driverDescription() {
    static const auto formatAreas = asi::makeFormatAreas();
    static const DriverDescription description = [] {
        using namespace asi;
        DriverDescription d;
        d.protocol = 82;
        d.modelCount = kModels;
        d.areaCount = kAreaCount;
        d.formatCount = kFormatCount;
        d.familyText = "IFM ASI-Controller";
        d.models = kModelTable;
        d.areas = kAreaTable;
        d.formats = kFormatTable;
        d.formatAreas = formatAreas.table;
        d.areaAccess = kAreaAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = TenByteMember();
        d.addressLayout.set(AddressField::Block, kNetworkByte, 1);
        d.addressLayout.size = 11;
        // The neutral address keeps the network at 2, the byte address at 4.
        d.addressLayout.neutralPosition = {4, 2};
        d.hooks.parseAddress = ParseAsiAddress;
        d.hooks.formatAddress = FormatAsiAddress;
        d.hooks.checkTagArea = commandAreaTest;
        d.hooks.checkFieldArea = commandAreaTest;
        d.hooks.modelDefaults = defaults;
        d.datagrams = AsiDatagrams();
        SetAsiPage(d);
        return d;
    }();
    return description;
}

}  // namespace plc
