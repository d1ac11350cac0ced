// P32MPLC191 "SMS GSM": a GSM modem on the panel's serial port. The areas
// are the command headers, registers and status words of the panel's SMS
// driver, the same for every modem; the modems come from the INI file.
#include <array>
#include <cstring>

#include "Sms.h"
#include "_tagDEFIELD.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/FormatTests.h"

namespace plc {
DriverDescription& SmsDescription();
}

namespace plc::sms {
namespace {

constexpr WORD kFormats = 14;
constexpr BYTE kNumeric = 1, kMessage = 2, kAscii = 4, kOthers = 0x78;  // display types 3 to 6
constexpr BYTE kDecimal = 1 << 2, kHexadecimal = 1 << 3;
constexpr WORD kSetupModeByte = 4;
constexpr WORD kManualHeader = 1;

struct AreaRow {
    const char* prefix;
    DWORD minOffset, maxOffset;
    BYTE size;
    WORD defaultFormat, secondFormat;
};
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {"", 0, 0, 0, 0, 0},
    {"CHM ", 0, 32767, 2, WORD_BIN, WORD_BIN},
    {"CH1 ", 0, 32767, 2, WORD_BIN, WORD_BIN}, {"CH2 ", 0, 32767, 2, WORD_BIN, WORD_BIN}, {"CH3 ", 0, 32767, 2, WORD_BIN, WORD_BIN},
    {"CH4 ", 0, 32767, 2, WORD_BIN, WORD_BIN}, {"CH5 ", 0, 32767, 2, WORD_BIN, WORD_BIN}, {"CH6 ", 0, 32767, 2, WORD_BIN, WORD_BIN},
    {"CH7 ", 0, 32767, 2, WORD_BIN, WORD_BIN}, {"CH8 ", 0, 32767, 2, WORD_BIN, WORD_BIN}, {"CH9 ", 0, 32767, 2, WORD_BIN, WORD_BIN},
    {"CH10 ", 0, 32767, 2, WORD_BIN, WORD_BIN},
    {"INTR ", 0, 127, 2, WORD_BIN, WORD_INV},
    {"SMSD ", 0, 0, 1, BYTE_BIN, BYTE_BIN},
    {"WPP", 0, 0, 1, ASCII, BYTE_BIN},
    {"D", 0, 0, 2, WORD_BIN, WORD_BIN},
    {"ERSQ", 0, 0, 2, WORD_BIN, WORD_BIN},
    {"NETR", 1, 1, 1, BYTE_BIN, BYTE_BIN},
    {"SIGQ", 0, 0, 1, BYTE_BIN, BYTE_BIN},
    {"MEC", 0, 0, 2, WORD_BIN, WORD_BIN},
}};

// Areas a field of the special usage (block addresses) may not use.
constexpr bool specialRefused(WORD area) { return area == 14 || area == 15 || (area >= 17 && area <= 19); }

constexpr std::array<const char*, kCommandFields> kCommandNames = {
    "Service Center: Inter. Country Code", "Service Center: GSM network number", "Service Center Number",
    "Telephone Target: Inter. Country Code", "Telephone Target: GSM network", "Telephone Target Number",
    "START Command", "FUNCTION word", "Message Body"};

std::array<FormatEntry, kFormats + 1> makeFormats() {
    constexpr BYTE kScaled = 1 | 8 | 16;  // NUMERIC and the two bargraphs
    std::array<FormatEntry, kFormats + 1> f{};
    f[BIT] = FormatRow(0, 0);
    f[BYTE_BIN] = FormatRow(1, 1, false, kDecimal, kScaled);
    f[BYTE_BCD] = FormatRow(1, 1, true, kDecimal, kScaled);
    f[WORD_BIN] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[WORD_BCD] = FormatRow(2, 2, true, kDecimal, kScaled);
    f[DWORD_BIN] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[DWORD_BCD] = FormatRow(4, 3, true, kDecimal, kScaled);
    f[ASCII] = FormatRow(0, 4);
    f[WORD_INV] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[DWORD_INV] = FormatRow(4, 3, false, kDecimal, kScaled);
    for (WORD id = 11; id <= kFormats; ++id) f[id] = FormatRow(0, 0, false, kDecimal, kScaled);
    f[WORD_BIN].swapped = f[DWORD_BIN].swapped = 1;
    return f;
}

constexpr std::size_t cell(WORD format, WORD area) { return format * (kAreaCount + 1u) + area; }

std::array<FormatAreaEntry, (kFormats + 1) * (kAreaCount + 1)> makeFormatAreas() {
    std::array<FormatAreaEntry, (kFormats + 1) * (kAreaCount + 1)> t{};
    const auto allow = [&](WORD format, std::initializer_list<WORD> areas, BYTE types) {
        for (const WORD area : areas) t[cell(format, area)].displayTypes |= types;
    };
    const auto range = [&](WORD format, WORD first, WORD last, BYTE types) {
        for (WORD area = first; area <= last; ++area) t[cell(format, area)].displayTypes |= types;
    };
    constexpr BYTE kTag = kAttributeFieldBit;
    allow(BIT, {12}, kNumeric | kMessage);
    range(BIT, 1, 12, kTag);
    allow(BYTE_BIN, {12, 13, 17, 18}, kNumeric | kMessage);
    allow(BYTE_BIN, {12, 17, 18}, kOthers);
    range(BYTE_BIN, 1, 13, kTag);
    allow(BYTE_BIN, {17, 18}, kTag);
    range(WORD_BIN, 1, 12, kNumeric | kMessage | kTag);
    allow(WORD_BIN, {15, 16, 19}, kNumeric | kMessage | kTag);
    allow(WORD_BIN, {12, 16, 19}, kOthers);
    for (const WORD format : {DWORD_BIN, DWORD_INV}) {
        range(format, 1, 11, kNumeric);
        range(format, 1, 12, kMessage | kTag);
        allow(format, {12}, kOthers);
    }
    range(ASCII, 1, 11, kAscii);
    allow(ASCII, {14}, kAscii);
    range(WORD_INV, 1, 12, kNumeric | kMessage | kTag);
    allow(WORD_INV, {12}, kOthers);
    for (WORD format = 1; format <= kFormats; ++format)
        for (WORD area = 1; area <= kAreaCount; ++area) {
            const bool hexFormat = format == BYTE_BIN || format == WORD_BIN || format == DWORD_BIN ||
                                   format == WORD_INV || format == DWORD_INV;
            const bool hexArea = area == kRegisterArea || area >= kEraseQueueArea;
            t[cell(format, area)].numericBases = kDecimal | (hexFormat && hexArea ? kHexadecimal : 0);
        }
    return t;
}

std::array<BYTE, kAreaCount + 1> makeAccess() {
    std::array<BYTE, kAreaCount + 1> access{};
    for (WORD area = 1; area <= 16; ++area) access[area] = kNumeric | kMessage | kAscii;
    access[19] = kNumeric | kMessage;
    return access;
}

std::array<AreaEntry, kMaxModelSlots * (kAreaCount + 1)> makeAreas() {
    std::array<AreaEntry, kMaxModelSlots * (kAreaCount + 1)> table{};
    for (WORD model = 1; model < kMaxModelSlots; ++model)
        for (WORD area = 1; area <= kAreaCount; ++area) {
            const AreaRow& row = kAreas[area];
            AreaEntry& a = table[model * (kAreaCount + 1u) + area];
            a.available = 1;
            a.availableSpecial = specialRefused(area) ? 0 : 1;
            a.defaultFormat = row.defaultFormat;
            a.secondFormat = row.secondFormat;
            a.minOffset = a.validMinOffset = row.minOffset;
            a.maxOffset = a.validMaxOffset = row.maxOffset;
            a.elementSize = a.wordSize = row.size;
            a.projectCode = static_cast<WORD>(area - 1);
        }
    return table;
}

std::array<AreaPrefix, kAreaCount> makePrefixes() {
    std::array<AreaPrefix, kAreaCount> prefixes{};
    for (WORD area = 1; area <= kAreaCount; ++area) prefixes[area - 1] = {kAreas[area].prefix, area, 0, 0};
    return prefixes;
}

ModelEntry modem(const char* name) {
    ModelEntry m;
    m.plcString = name;
    m.baudRate = 6;
    m.parity = 0;
    m.stopBits = 1;
    m.dataBits = 0;
    m.minNode = m.defaultNode = 0;
    m.maxNode = 1;
    m.defaultArea = kRegisterArea;
    m.rdaArea = kRegisterArea;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.bitSeparator = '.';
    return m;
}

// Area 16 is reserved: only fields that may use reserved areas get it.
bool reservedAreaTest(WORD, WORD area, int mask) { return area != kEraseQueueArea || (mask & kMaskFurtherClass); }

// In Alarm mode the manual command header is left to the panel's alarms.
bool offersArea(const _tagDEFIELD& context, WORD area) {
    if (area != kManualHeader) return true;
    return context.nodeSetup.bytes[kSetupModeByte] != 1;
}

}  // namespace

BYTE AreaElementSize(WORD area) { return area >= 1 && area <= kAreaCount ? kAreas[area].size : 0; }

BYTE GetAreaByteOrderUnit(WORD model, WORD area) {
    if (model < 1 || model >= state().modelCount || area < 1 || area > kAreaCount) return 0;
    return kAreas[area].size;
}

bool CommandOffsetAllowed(WORD displayType, DWORD offset) {
    if (offset >= kCommandFields) return false;
    const bool textField = offset <= 5 || offset == 8;
    return displayType == kDisplayAscii ? textField : !textField;
}

bool CommandFormatAllowed(WORD displayType, WORD format) {
    return displayType == kDisplayAscii ? format == ASCII : format == WORD_BIN || format == WORD_INV;
}

const char* CommandFieldName(DWORD offset) { return offset < kCommandFields ? kCommandNames[offset] : nullptr; }

}  // namespace plc::sms

namespace plc {

void SetSmsHooks(DriverDescription& d);

DriverDescription& SmsDescription() {
    using namespace sms;
    static const auto formats = makeFormats();
    static const auto formatAreas = makeFormatAreas();
    static const auto access = makeAccess();
    static const auto areas = makeAreas();
    static const auto prefixes = makePrefixes();
    static std::array<ModelEntry, kMaxModelSlots> models{};
    static DriverDescription d = [] {
        DriverDescription desc;
        desc.protocol = 209;
        desc.areaCount = kAreaCount;
        desc.formatCount = kFormats;
        desc.familyText = "SMS GSM";
        desc.models = models;
        desc.areas = areas;
        desc.formats = formats;
        desc.formatAreas = formatAreas;
        desc.areaAccess = access;
        desc.prefixes = prefixes;
        desc.addressLayout = TenByteMember();
        desc.hooks.checkTagArea = reservedAreaTest;
        desc.hooks.checkFieldArea = reservedAreaTest;
        desc.pageHooks.offersArea = offersArea;
        SetSmsHooks(desc);
        return desc;
    }();
    // The modem list follows the INI file, which ExpDoSpecialInit may read again.
    for (WORD id = 1; id < kMaxModelSlots; ++id) models[id] = modem(state().names[id].data());
    d.modelCount = static_cast<WORD>(state().modelCount - 1);
    d.defaultModel = state().defaultModel;
    return d;
}

const DriverDescription& driverDescription() {
    sms::EnsureIniRead();
    return SmsDescription();
}

}  // namespace plc
