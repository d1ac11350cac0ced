// The tables of the plug-in built only for the framework's tests: three
// models, four memory areas and the common fourteen data formats.
//   area 1 "D": word area, offsets 0-1023, bits and byte/word/double-word prefixes
//   area 2 "M": bit area, offsets 0-255, counted in 2-byte words
//   area 3 "S": one read-only status word at offset 5
//   area 4 "T": double-word area in hexadecimal offsets, models 2 and 3 only
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/dialog.h"

namespace plc {

// The test plug-in's tag file (TestPlcTagParser.cpp).
sP32TAG* ParseTestTagFile(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                          BYTE option);

namespace {

constexpr WORD kModels = 3;
constexpr WORD kAreas = 4;
constexpr WORD kFormats = 14;

enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII, FLOAT, SPECIAL };

constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiDisplay = 0x04, kBars = 0x18, kAttribute = 0x80;
constexpr BYTE kAllBases = 0x0F, kDecimal = 0x04, kDecimalHex = 0x0C;

constexpr std::array<std::array<WORD, 4>, 7> standardForms(WORD numeric) {
    std::array<std::array<WORD, 4>, 7> forms{};
    for (WORD base = 0; base < 4; ++base) {
        forms[0][base] = numeric == 0xFFFF ? base : numeric;
        forms[1][base] = 16;
        forms[2][base] = 64;
        forms[3][base] = 48;
        forms[4][base] = 49;
        forms[5][base] = 80;
        forms[6][base] = 81;
    }
    return forms;
}

constexpr WORD kByBase = 0xFFFF;

constexpr std::array<FormatEntry, kFormats + 1> kFormatTable = {{
    {},
    {0, 0, 0, 0, 0, 0, 0, standardForms(kByBase)},            // BIT
    {1, 0, 0, 0, 1, kDecimal, 0x19, standardForms(kByBase)},  // BYTE(Bin)
    {1, 1, 0, 0, 1, kDecimal, 0x19, standardForms(kByBase)},  // BYTE(BCD)
    {2, 0, 0, 0, 2, kDecimal, 0x19, standardForms(kByBase)},  // WORD(Bin)
    {2, 1, 0, 0, 2, kDecimal, 0x19, standardForms(kByBase)},  // WORD(BCD)
    {4, 0, 0, 0, 3, kDecimal, 0x19, standardForms(kByBase)},  // DBLE WORD(Bin)
    {4, 1, 0, 0, 3, kDecimal, 0x19, standardForms(kByBase)},  // DBLE WORD(BCD)
    {0, 0, 0, 0, 4, 0, 0, standardForms(kByBase)},            // ASCII
    {4, 0, 1, 0, 3, 0, 0x01, standardForms(4)},               // FLOAT
    {4, 0, 0, 0, 3, 0, 0, standardForms(129)},                // SPC FORM: a special form no area allows
#ifdef PLC_TEST_VARIANTS
    {4, 0, 1, 0, 3, 0, 0x01, standardForms(4)},               // a second float format, past format 9
#else
    {},
#endif
    {}, {}, {},
}};

constexpr std::size_t cell(WORD format, WORD area) { return format * (kAreas + 1u) + area; }

constexpr std::array<FormatAreaEntry, (kFormats + 1) * (kAreas + 1)> makeFormatAreas() {
    std::array<FormatAreaEntry, (kFormats + 1) * (kAreas + 1)> table{};
    table[cell(BIT, 1)] = {kNumeric | kAttribute, kDecimal};
    for (WORD f : {BYTE_BIN, WORD_BIN, DWORD_BIN}) table[cell(f, 1)] = {kNumeric | kMessage | kBars, kAllBases};
    for (WORD f : {BYTE_BCD, WORD_BCD, DWORD_BCD}) table[cell(f, 1)] = {kNumeric, kDecimalHex};
    table[cell(ASCII, 1)] = {kAsciiDisplay, 0};
    table[cell(BIT, 2)] = {kNumeric | kAttribute, kDecimal};
    table[cell(WORD_BIN, 3)] = {kNumeric, kAllBases};
    table[cell(DWORD_BIN, 4)] = {kNumeric, kAllBases};
    table[cell(FLOAT, 4)] = {kNumeric, kDecimal};
#ifdef PLC_TEST_VARIANTS
    table[cell(BIT, 4)] = {kNumeric, kDecimal};  // bits of a 32-bit element
#endif
    return table;
}
constexpr auto kFormatAreas = makeFormatAreas();

constexpr AreaEntry dataArea() {
    AreaEntry a;
    a.available = a.availableSpecial = 1;
    a.defaultFormat = WORD_BIN;
    a.secondFormat = DWORD_BIN;  // block addresses take it too
    a.minOffset = a.validMinOffset = 0;
    a.maxOffset = a.validMaxOffset = 1023;
    a.elementSize = a.wordSize = 2;
    a.projectCode = 10;
    a.optimizableFormats = 0x7E;
    a.readSpan = 32;
    a.maxReadSpan = 64;
#if defined(PLC_TEST_VARIANTS) || defined(PLC_TEST_BLOCK)
    a.minBlock = 1;  // the second number of the reference page
    a.maxBlock = 99;
#endif
#ifdef PLC_TEST_SIXTEEN
    a.minBlock = 1;  // the CPU number
    a.maxBlock = 4;
#endif
#ifdef PLC_TEST_CHANNELS
    a.minBlock = 1;  // CPU ids 1 and 2, channels 1 to 4 and setpoint groups 0 to 8
    a.maxBlock = 2;
    a.minChannel = 1;
    a.maxChannel = 4;
    a.maxSetpointGroup = 8;
#endif
#ifdef PLC_TEST_SEGMENTS
    a.minSegment = 1;  // segments 1 to 3, a byte-boolean flag 0 or 1
    a.maxSegment = 3;
    a.maxByteBoolean = 1;
#endif
#ifdef PLC_TEST_CPU_BYTE
    a.minBlock = 0;  // the CPU id, in hexadecimal
    a.maxBlock = 255;
    a.blockRadix = 16;
#endif
    return a;
}
constexpr AreaEntry bitArea() {
    AreaEntry a;
    a.available = 1;
    a.defaultFormat = BIT;
    a.maxOffset = a.validMaxOffset = 255;
#ifdef PLC_TEST_WIDE
    a.maxOffset = a.validMaxOffset = 400000;  // bits beyond what 16 bits can number
#endif
    a.wordSize = 2;
    a.projectCode = 11;
#ifdef PLC_TEST_VARIANTS
    a.markedOnLeave = 1;
#endif
    return a;
}
constexpr AreaEntry statusArea() {
    AreaEntry a;
    a.available = 1;
    a.defaultFormat = WORD_BIN;
    a.minOffset = a.maxOffset = a.validMinOffset = a.validMaxOffset = 5;
    a.elementSize = a.wordSize = 2;
#ifdef PLC_TEST_VARIANTS
    a.reportedOnLeave = 1;
#endif
#ifdef PLC_TEST_SIXTEEN
    a.minBlock = 1;  // the CPU number
    a.maxBlock = 4;
#endif
#ifdef PLC_TEST_SEGMENTS
    a.minSegment = a.maxSegment = 2;  // one segment, no byte-boolean flag, never signed
    a.withoutSign = 1;
#endif
#ifdef PLC_TEST_CHANNELS
    a.minChannel = a.maxChannel = 5;  // one channel, in hexadecimal
    a.channelRadix = 16;
#endif
    return a;
}
constexpr AreaEntry timerArea(bool available) {
    AreaEntry a;
    a.available = available;
    a.defaultFormat = DWORD_BIN;
    a.maxOffset = a.validMaxOffset = 0x3FF;
    a.elementSize = a.wordSize = 4;
    a.offsetRadix = 16;
    return a;
}

constexpr std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> kAreaTable = {{
    {}, {}, {}, {}, {},
    {}, dataArea(), bitArea(), statusArea(), timerArea(false),
    {}, dataArea(), bitArea(), statusArea(), timerArea(true),
    {}, dataArea(), bitArea(), statusArea(), timerArea(true),
}};

constexpr ModelEntry model(const char* plcString, BYTE baud, BYTE node) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = baud;
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 1;
    m.maxNode = 31;
    m.defaultNode = node;
    m.defaultArea = 1;
    m.rdaArea = 1;
    m.rdaElements = {4, 8, 2, 2, 2, 4, 2, 0, 0};
    m.rdaParams = {1, 2, 3, 4, 5, 6, 7, 8};
    m.rdaDword = 0x11223344;
    m.rdaBlock = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    return m;
}

constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{
    {},
    model("", 6, 2),            // a model without a controller string
    model("CPU-B", 7, 3),
    model("CPU-B2", 8, 4),
}};

constexpr std::array<AreaPrefix, 7> kPrefixes = {{
    {"DB", 1, 1, BYTE_BIN},
    {"DW", 1, 1, WORD_BIN},
    {"DD", 1, 1, DWORD_BIN},
    {"D", 1, 0, 0},
    {"M", 2, 0, 0},
    {"S", 3, 0, 0},
    {"T", 4, 0, 0},
}};

// The bit-digit build: prefixes bound to one format each, two of them of
// the same size in "T", and a bit digit straight after the offset.
constexpr std::array<AreaPrefix, 8> kBoundPrefixes = {{
    {"DX", 1, 2, BIT},
    {"DW", 1, 2, WORD_BIN},
    {"D", 1, 0, 0},
    {"M", 2, 0, 0},
    {"S", 3, 0, 0},
    {"TD", 4, 2, DWORD_BIN},
    {"TF", 4, 2, FLOAT},
    {"T", 4, 0, 0},
}};

constexpr std::array<BYTE, kAreas + 1> kAreaAccess = {0, 0x7F, 0x01, 0x00, 0x01};

// The test family keeps an IP address in setup bytes 3-6, edited in 522.
constexpr int kIpAddressEdit = 522;

void showIpAddress(HWND dialog, PlcSetupDlgRecord& record) {
    const BYTE* ip = RecordSetup(record).bytes + 3;
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip[0], ip[1], ip[2], ip[3]);
    SetDlgItemText(dialog, kIpAddressEdit, text);
}

void readIpAddress(HWND dialog, PlcSetupDlgRecord& record) {
    char text[32] = {};
    GetDlgItemText(dialog, kIpAddressEdit, text, sizeof text);
    unsigned parts[4] = {};
    if (std::sscanf(text, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) != 4) return;
    for (int i = 0; i < 4; ++i) RecordSetup(record).bytes[3 + i] = static_cast<BYTE>(parts[i]);
}

// A control of the family's own among the ids the framework leaves alone
// (550), and one such id it does not claim (551): each marks a setup byte.
constexpr int kOwnCommand = 550, kUnclaimedCommand = 551;
bool ownCommand(HWND, PlcSetupDlgRecord& record, int id, int) {
    if (id != kOwnCommand && id != kUnclaimedCommand) return false;
    RecordSetup(record).bytes[id == kOwnCommand ? 50 : 51] = 0x5A;
    return true;
}

void ipNodeText(const uPLCSETUP& node, char* text, std::size_t size) {
    const BYTE* ip = node.bytes + 3;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u Slot %u", ip[0], ip[1], ip[2], ip[3], 0u);
}

#ifdef PLC_TEST_VARIANTS
// The variant build's node list: the node's IP address and its port.
void ipPageNodeText(const uPLCSETUP& node, char* text, std::size_t size) {
    const BYTE* ip = node.bytes + 3;
    const long port = node.bytes[7] | node.bytes[8] << 8;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u(%ld)", ip[0], ip[1], ip[2], ip[3], port);
}
#endif

#ifdef PLC_TEST_WORD_LIST
// A family that reads scattered words: an item names one word (area code,
// then the word number as 24 bits, high byte first) and the reply holds two
// bytes for it; bit-area fields are not read this way.
bool wordItem(const BYTE* address, DWORD, const uPLCSETUP*, DatagramItem& item) {
    if (address[1] == 11) return false;
    item.node = address[0];
    item.areaCode = address[1];
    item.start = static_cast<DWORD>(address[2] | address[3] << 8) & ~1u;
    item.length = 2;
    return true;
}
void writeWordItem(const DatagramItem& item, BYTE* out) {
    const DWORD word = item.start / 2;
    out[0] = item.areaCode;
    out[1] = static_cast<BYTE>(word >> 16);
    out[2] = static_cast<BYTE>(word >> 8);
    out[3] = static_cast<BYTE>(word);
}
bool readWordItem(const BYTE* in, const BYTE* address, const DatagramItem& wanted, DWORD& size, DWORD& within) {
    BYTE form[4];
    writeWordItem(wanted, form);
    size = 2;
    within = address[2] & 1;
    return std::memcmp(in, form, sizeof form) == 0;
}
#endif

#ifdef PLC_TEST_CPU_BYTE
// Model 2 reaches its controller through a link that names no CPU: every
// address carries the link's own id.
LONG forcedCpu(const _tagDEFIELD& context, LONG number) {
    return context.nodeSetup.common.model == 2 ? 255 : number;
}
#endif

#ifdef PLC_TEST_HOOKED
constexpr DWORD kHookedFocusFlag = 1u << 30;
constexpr std::size_t kLeftMark = 20;

bool hookedOffersArea(const _tagDEFIELD& context, WORD area) {
    return area != 2 || (context.nodeSetup.common.flags & kPlcSetupMultipleControllers) != 0;
}
std::int64_t hookedOffset(const _tagDEFIELD&, const tagFIELDREC& field, std::int64_t offset, int step) {
    const std::int64_t highest = field.address.reference.area == 1 ? 40 : 0;
    const std::int64_t stepped = (offset & ~std::int64_t{1}) + (step == 0 ? 2 : step == 1 ? -2 : 0);
    return stepped < 0 ? highest : stepped > highest ? 0 : stepped;
}
void hookedOffsetText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    std::snprintf(text, size, "E%u", address.reference.offset / 2u);
}
bool hookedReadOffset(const _tagDEFIELD&, const uPLCADR&, const char* text, std::int64_t& offset) {
    unsigned number = 0;
    if (std::sscanf(text, "E%u", &number) != 1) return false;
    offset = std::int64_t{number} * 2;
    return true;
}
bool hookedCommand(HWND page, _tagDEFIELD& context, int id, int, bool) {
    tagFIELDREC* field = FieldOf(context);
    if (id != 411 || field == nullptr) return false;
    field->address.reference.offset = 0;
    FillLocalDBControls(page, context, 0);
    return true;
}
void hookedStart(_tagDEFIELD& context) {
    if (tagFIELDREC* field = FieldOf(context); field != nullptr && context.newField != 0)
        field->address.reference.offset = 20;
}
void hookedLeft(HWND, _tagDEFIELD& context) {
    if (tagFIELDREC* field = FieldOf(context)) field->address.bytes[kLeftMark] = 1;
}
// The data words call their word format a register (string 809).
UINT hookedFormatText(const _tagDEFIELD&, WORD area, WORD format) { return area == 1 && format == 4 ? 809 : 0; }
#endif

DriverDescription makeDescription() {
    DriverDescription d;
    d.protocol = 238;
    d.modelCount = kModels;
    d.areaCount = kAreas;
    d.formatCount = kFormats;
    d.defaultModel = 2;
    d.capability = {0x1F20, 0, 0, 0, 0};
    d.familyText = "Test Family";
    d.models = kModelTable;
    d.areas = kAreaTable;
    d.formats = kFormatTable;
    d.formatAreas = kFormatAreas;
    d.areaAccess = kAreaAccess;
    d.prefixes = kPrefixes;
    d.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    d.variants.setup.rdaModeByte = 8;
    d.variants.setup.maxNodes = 2;
    d.setupDialog.show = showIpAddress;
    d.setupDialog.apply = readIpAddress;
    d.setupDialog.nodeText = ipNodeText;
    d.setupDialog.command = ownCommand;
    d.setupDialog.ownCommand = kOwnCommand;
    // An added node carries its key, marked, in setup byte 30.
    d.setupDialog.nodeAdded = [](const PlcSetupDlgRecord& nested, uPLCSETUP& node) {
        if (nested.flags & kSetupNewNode) node.bytes[30] = static_cast<BYTE>(0x80 | node.common.nodeKey);
    };
    d.hooks.parseTagFile = ParseTestTagFile;
#ifdef PLC_TEST_VARIANTS
    // The variant build: the other choice of every routine the plug-ins differ in.
    d.variants.conversions.signedUnsigned = SignedUnsignedRule::IgnoreFloatForm;
    d.variants.address.resetDataFormat = ResetFormatRule::AreaFormatOnly;
    d.variants.address.formatSearchSkipsPreferred = true;
    d.variants.address.formatNameSize = 16;
    d.variants.address.tagCopyLength = 12;
    d.variants.address.fallbackRdaArea = 3;
    d.variants.conversions.floatLimitText = FloatLimitRule::FormatNineUnscaled;
    d.addressLayout.widePanelAddress = true;
    d.variants.page.baseSign = BaseSignRule::OnChange;
    d.variants.page.maxBitItems = 32;
    d.variants.address.maskBitZero = true;
    d.variants.page.areaReport = AreaReport::OnLeaveOrDeactivation;
    d.pageHooks.nodeText = ipPageNodeText;
    d.variants.page.secondNumber = true;
    d.variants.page.bitFormatSpin = true;
    d.variants.page.checksVersion = true;
    // "T" is a special area (the skip bit read), "M" the further area class.
    d.hooks.checkTagArea = [](WORD, WORD area, int mask) {
        return SpecialTagAreaAccepted(area == 4, mask, true) && FurtherClassTagAreaAccepted(area == 2, mask);
    };
    // The further class is refused where a field's address is validated too;
    // leaving the page in it sets kind flag bit 0.
    d.hooks.checkFieldArea = [](WORD, WORD area, int mask) { return FurtherClassTagAreaAccepted(area == 2, mask); };
    d.variants.page.marksAreaOnLeave = true;
    // The reserved data area ends with the area's last element.
    d.hooks.rdaStart = [](WORD model, WORD area, std::int64_t total, std::int64_t, WORD) {
        return std::int64_t{GetAreaValidMaxOffset(model, area)} - total + 1;
    };
#endif
#ifdef PLC_TEST_WIDE
    // The build with the 12-byte member (a 32-bit offset, the bit field at 9 and
    // the byte index at 11), whose page leaves base and sign alone, has no node
    // list, no OK action and no format notification, and keeps 16 address bytes.
    d.addressLayout = TwelveByteMember();
    d.variants.page.baseSign = BaseSignRule::Untouched;
    d.variants.page.form = PageForm::Short;
    d.variants.page.keptAddressBytes = 16;
#endif
#ifdef PLC_TEST_ARRAY_ELEMENT
    // The build over the 12-byte member followed by an array element's flag,
    // index and bounds.
    d.addressLayout = TwelveByteMemberWithArrayElement();
#endif
#ifdef PLC_TEST_KEYED
    // The build over the keyed member, whose byte position shares a flags
    // byte with the array flag and the family's bits.
    d.addressLayout = KeyedArrayMember();
#endif
#ifdef PLC_TEST_SYMBOL
    // The build over the 17-byte symbol member, whose page (its own template)
    // hides the offset, which a bound tag gives, and locks the format of a
    // field bound to a BIT tag.
    d.addressLayout = SeventeenByteMember();
    d.variants.page.templateName = "FIELDREFPPG2";
    d.variants.page.offsetHidden = true;
    d.variants.page.nativeBitLocksFormat = true;
#endif
#ifdef PLC_TEST_SETUP_SIZED
    // Area "D" ends where setup byte 30 says: the tables follow the setup
    // that each export is handed.
    static auto sized = kAreaTable;
    d.areas = sized;
    d.hooks.takeSetup = [](const uPLCSETUP& setup) {
        for (WORD model = 1; model <= kModels; ++model) {
            AreaEntry& data = sized[model * (kAreas + 1) + 1];
            data.maxOffset = data.validMaxOffset = setup.bytes[30];
        }
    };
#endif
#ifdef PLC_TEST_BIT_DIGIT
    d.prefixes = kBoundPrefixes;
    d.variants.address.bitDigitAfterOffset = true;
#endif
#ifdef PLC_TEST_SIXTEEN
    // The build over the 16-byte member with its CPU word, edited as the
    // page's second number; blanks may follow a prefix, the separator is a
    // blank and byte formats carry their byte index in decimal.
    static const auto blankSeparated = [] {
        std::array<ModelEntry, kModels + 1> models = kModelTable;
        for (ModelEntry& m : models) m.bitSeparator = ' ';
        return models;
    }();
    d.models = blankSeparated;
    d.addressLayout = SixteenByteMemberWithCpuWord();
    d.variants.address.blanksBeforeOffset = true;
    d.variants.address.decimalByteSuffix = true;
    d.variants.page.secondNumber = true;
    d.variants.page.secondNumberKeptOnAreaChange = true;
    d.variants.page.form = PageForm::AddressOnly;
#endif
#ifdef PLC_TEST_CPU_BYTE
    // The build over the 10-byte member with a one-byte area and a CPU id
    // beside it, edited in hexadecimal as the page's second number and forced
    // for model 2.
    d.addressLayout = TenByteMemberWithCpuByte();
    d.variants.page.secondNumber = true;
    d.variants.page.secondNumberKeptOnAreaChange = true;
    d.variants.page.form = PageForm::AddressOnly;
    d.pageHooks.secondNumber = forcedCpu;
#endif
#ifdef PLC_TEST_CHANNELS
    // The build over the 10-byte member with a channel and a setpoint group
    // behind the CPU id, each edited in its own control within its area's range.
    d.addressLayout = TenByteMemberWithChannel();
    d.variants.page.secondNumber = true;
    d.variants.page.secondNumberKeptOnAreaChange = true;
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.templateName = "FIELDREFPPG3";
#endif
#ifdef PLC_TEST_SEGMENTS
    // The build over the segmented member: segment and byte-boolean flag in
    // the channel's and setpoint group's controls, the flag's edit hidden,
    // and no bit list for BIT fields of the data area.
    d.addressLayout = SegmentedMember();
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.templateName = "FIELDREFPPG3";
    d.variants.page.byteBooleanHidden = true;
    d.variants.page.noBitListArea = 1;
    d.variants.conversions.limitOrder = LimitOrderRule::ZeroMinimum;
    d.variants.conversions.floatPairSettled = true;
    // A field bound to a tag: address byte 14 holds the tag value's bytes
    // plus 1 (0: not bound), byte 15 is 1 for a text; the page keeps both.
    d.variants.page.keptAddressBytes = 16;
    d.variants.page.boundShowsBitList = true;
    d.variants.page.maxBitItems = 32;
    d.pageHooks.boundValue = [](const uPLCADR& address) {
        const BYTE code = address.bytes[14];
        return BoundValue{code != 0, static_cast<BYTE>(code ? code - 1 : 0), address.bytes[15] == 1};
    };
#endif
#ifdef PLC_TEST_BANKS
    // The CPU-id build whose second number is edited only in an area that
    // has a range of them (a bank number of the areas that have banks).
    d.variants.page.secondNumberOnlyWithBlocks = true;
#endif
#ifdef PLC_TEST_EVERY_AREA
    // Model 1's timers serve block addresses only, and an ordinary text is
    // read in them too.
    static auto blockTimers = kAreaTable;
    blockTimers[kAreas + 1 + 4].availableSpecial = 1;
    d.areas = blockTimers;
    d.variants.address.ordinaryTextsInEveryArea = true;
#endif
#ifdef PLC_TEST_BLOCK
    // The build over the 7-byte member (the data block in byte 0): the page
    // shows the data block of area "D", lists areas 1 to 3 only, shows its
    // labels with a controller address and has no node list.
    d.addressLayout = SevenByteMember();
    d.variants.page.dataBlockArea = 1;
    d.variants.page.labels = true;
    d.variants.page.lastArea = 3;
    d.variants.page.form = PageForm::AddressOnly;
#endif
#ifdef PLC_TEST_HOOKED
    // The page's family parts over the block build: offsets in 2-byte steps
    // shown halved, "Markers" only for a network, a click on the offset label
    // taking offset 0, a new field starting at offset 20, the leave marked in
    // address byte 20; BCD decimal, a data block out of range the first.
    d.variants.page.form = PageForm::NoOkAction;
    d.variants.page.baseSign = BaseSignRule::BcdDecimal;
    d.variants.page.secondNumberResets = true;
    d.variants.page.refreshesAtStart = true;
    d.variants.page.refreshesOnActivation = true;
    d.variants.page.keptAddressBytes = 22;
    d.variants.page.focusFlag = kHookedFocusFlag;
    d.variants.page.focusControl = 407;
    d.pageHooks.offersArea = hookedOffersArea;
    d.pageHooks.offset = hookedOffset;
    d.pageHooks.offsetText = hookedOffsetText;
    d.pageHooks.readOffset = hookedReadOffset;
    d.pageHooks.command = hookedCommand;
    d.pageHooks.start = hookedStart;
    d.pageHooks.left = hookedLeft;
    d.pageHooks.formatText = hookedFormatText;
#endif
#ifdef PLC_TEST_DATAGRAMS
    // Read datagrams with small limits, so that each one is reached by a few
    // items: the page and offset of a datagram in bytes 2-4 of its entry.
    d.datagrams.marker = 0x80;
    d.datagrams.positionAt = 2;
    d.datagrams.sizeWidth = 2;
    d.datagrams.maxItems = 8;
    d.datagrams.maxItemBytes = 20;
    d.datagrams.mergeSpan = 8;
#endif
#ifdef PLC_TEST_GROUPS
    // Read groups: the size field and the items, the item count only in the
    // entry's count byte; 128 data bytes while no message length was set, at
    // most 210 once one was; a reply estimate of 134 bytes plus 12 and the
    // value per item within 400.
    d.datagrams.marker = 0x11;
    d.datagrams.countInBlock = false;
    d.datagrams.lengthValue = DatagramLength::ItemCount;
    d.datagrams.maxItems = 10;
    d.datagrams.maxItemBytes = 82;
    d.datagrams.mergeSpan = 82;
    d.datagrams.unsetLength = 128;
    d.datagrams.shortLength = d.datagrams.longLength = 210;
    d.datagrams.answer = {.start = 134, .perItem = 12, .perValueByte = 1, .limit = 400, .perMerge = 6};
    // A request of 142 bytes before each new item plus 8 and the item's name
    // (its block word standing for the name's length) per item it follows.
    d.datagrams.request = {.start = 142, .limit = 500, .excludesNewest = true};
    // Model 2 frames carry a reply of up to 600 bytes; models 1 and 3 keep the above.
    static const DatagramFrame frames[] = {
        {d.datagrams.request, d.datagrams.answer},
        {d.datagrams.request, d.datagrams.answer},
        {d.datagrams.request, {.start = 134, .perItem = 12, .perValueByte = 1, .limit = 600, .perMerge = 6}},
    };
    d.datagrams.modelFrames = frames;
    d.datagrams.makeItem = [](const BYTE* address, DWORD valueBytes, const uPLCSETUP*, DatagramItem& item) {
        item.node = address[0];
        item.areaCode = address[1];
        item.start = static_cast<DWORD>(address[2] | address[3] << 8);
        item.length = valueBytes;
        item.requestCost = static_cast<WORD>(8 + address[4]);
        return true;
    };
    // Area code 9 merges only a field of the same range.
    d.datagrams.mergesWith = [](const DatagramItem& held, const DatagramItem& item) {
        return held.areaCode != 9 || (held.start == item.start && held.length == item.length);
    };
    // Its addresses name tags, which the page does not spell out.
    d.variants.page.noAddressText = true;
#endif
#ifdef PLC_TEST_WORD_LIST
    // One word list per key, for the first node the key met: two request
    // bytes per word within the message length, a size field that counts only
    // what follows it, and the reply length (two bytes per word) in a 16-bit
    // field.
    d.datagrams.marker = 0x80;
    d.datagrams.sizeCountsItself = false;
    d.datagrams.itemBytes = 4;
    d.datagrams.dataRule = false;
    d.datagrams.request = {.perItem = 2, .limit = DatagramBudget::kMessageLength};
    d.datagrams.onePerKey = true;
    d.datagrams.keyOwnsNode = true;
    d.datagrams.lengthValue = DatagramLength::TwoPerItem;
    d.datagrams.lengthWidth = 2;
    d.datagrams.makeItem = wordItem;
    d.datagrams.writeItem = writeWordItem;
    d.datagrams.readItem = readWordItem;
#endif
#ifdef PLC_TEST_NAMED_MODELS
    // Model names kept in the plug-in (as a family reading them from a file
    // would), not in strings 300 + id.
    d.hooks.modelName = [](WORD model, std::string& name) {
        if (model < 1 || model > 3) return false;
        name = "Named " + std::to_string(model);
        return true;
    };
#endif
    return d;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = makeDescription();
    return description;
}

}  // namespace plc
