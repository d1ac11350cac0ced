// The framework description of a member of the table-driven Asian family,
// built from the member's areas, formats and settings.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "AsiaFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FixedTables.h"
#include "plcframework/FormatTests.h"

namespace plc::asia {
namespace {

// The one copy of the running member, filled by AsiaDescription and read through ThisMember. Its
// spans and pointers still lead to the tables the member named, so those tables must outlive it.
Member g_member{};

// Bit m stands for model m, so a mask of 0x06 holds models 1 and 2.
bool inModel(WORD bits, WORD model) { return ((bits >> model) & 1u) != 0; }

ModelEntry modelEntry(const Member& member, WORD model) {
    ModelEntry m;
    m.plcString = member.plcStrings[model];
    m.baudRate = member.baudRate;
    m.parity = member.parity;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = member.minNode;
    m.maxNode = member.maxNode;
    m.defaultNode = member.defaultNode;
    m.defaultArea = member.defaultArea;
    m.rdaArea = member.defaultArea;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = member.bitSeparator;
    // Runs last, so a member can override any common value above. The reserved data area was
    // already copied from the default area, so a function that changes defaultArea must set
    // rdaArea too if both are to move.
    if (member.modelValues) member.modelValues(model, m);
    return m;
}

AreaEntry areaEntry(const Member& member, WORD area, WORD model) {
    const AreaRow& row = member.areas[area];
    AreaEntry a;
    a.available = inModel(row.models, model);
    a.availableSpecial = a.available && inModel(row.specialModels, model);
    a.defaultFormat = row.defaultFormat;
    a.minOffset = a.validMinOffset = row.minOffset;
    a.maxOffset = row.maxOffset[model];
    // Zero in the row means no separate writing limit: with a highest offset of 999, fields may
    // write up to 999.
    a.validMaxOffset = row.validMaxOffset != 0 ? row.validMaxOffset : a.maxOffset;
    a.elementSize = row.elementSize;
    a.wordSize = row.wordSize;
    a.offsetRadix = row.radix;
    a.projectCode = row.projectCode;
    a.offsetBias = row.bias;
    a.byteSwapped = row.byteSwapped;
    a.readSpan = row.readSpan;
    // The member's cap replaces the row's span rather than being compared with it: a span of 58
    // and a cap of 20 give 20, and no cap gives 58. An area whose span is 0 stays at 0 whatever
    // the cap.
    a.maxReadSpan = row.readSpan == 0 ? 0 : member.setLengthCap != 0 ? member.setLengthCap : row.readSpan;
    // Bit 0 stays clear because format ids start at 1.
    a.optimizableFormats = row.readSpan != 0 ? 0xFFFEu : 0;
    a.writeBlockSize = row.writeBlockSize;
    a.reportedOnLeave = row.command;
    a.markedOnLeave = row.use == AreaUse::ClockRom;
    // A range table replaces all four offsets taken from the row, including its validMaxOffset. A
    // ReadOnly range arrives with a writable part of 1 to 0, which contains no offset. Areas past
    // the end of the table keep the row's values.
    if (area < member.ranges.size()) {
        const AreaRange& r = member.ranges[area][model];
        a.minOffset = r.min;
        a.maxOffset = r.max;
        a.validMinOffset = r.rwMin;
        a.validMaxOffset = r.rwMax;
    }
    // Called after the ranges, so the member's own function has the last word on every value of
    // the entry.
    if (member.areaValues) member.areaValues(model, area, a);
    return a;
}

// Areas of the clock-and-ROM kind need usage bit 28 (mask 0x80), command
// areas bit 29 (mask 0x100): nothing else may address them.
bool acceptsArea(WORD, WORD area, int mask) {
    // Area 0 and numbers beyond the member's table have no row and are refused whatever the mask.
    const AreaRow* row = RowOf(area);
    if (row == nullptr) return false;
    switch (row->use) {
    case AreaUse::ClockRom: return (mask & kMaskFurtherClass) != 0;
    case AreaUse::Command: return (mask & kMaskSpecialArea) != 0;
    case AreaUse::Any: return true;
    }
    return true;
}

// The reserved data area ends with the last element a writing field may use.
std::int64_t rdaStart(WORD model, WORD area, std::int64_t total, std::int64_t, WORD) {
    // With a last writable offset of 99 and 10 elements the start is 90, so 90 to 99 are used.
    // With 200 elements the sum is -100 and the first writable offset is taken instead. The 64-bit
    // arithmetic lets the sum go below zero rather than wrap to a huge offset.
    return std::max<std::int64_t>(std::int64_t{GetAreaValidMaxOffset(model, area)} - total + 1,
                                  GetAreaValidMinOffset(model, area));
}

using Forms = std::array<std::array<WORD, kNumericBaseCount>, kDisplayTypeCount>;

}  // namespace

FormatEntry MakeFormat(BYTE size, BYTE projectClass, bool bcd, bool isFloat, bool swapped, BYTE fixedPoint,
                       BYTE scaling, std::array<WORD, 4> numericForms) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.isFloat = isFloat;
    f.swapped = swapped;
    f.projectCode = projectClass;
    f.fixedPointBases = fixedPoint;
    f.scalingDisplayTypes = scaling;
    // Display codes by display type. The leading 0 is only a placeholder, since type 0 takes its
    // codes from numericForms.
    constexpr WORD other[kDisplayTypeCount] = {0, 16, 64, 48, 49, 80, 81};
    for (WORD base = 0; base < kNumericBaseCount; ++base) {
        f.displayForms[0][base] = numericForms[base];
        // Types other than numeric show the same code in every numeric base.
        for (int type = 1; type < kDisplayTypeCount; ++type) f.displayForms[type][base] = other[type];
    }
    return f;
}

Formats QFormats() {
    const BYTE fp = kBase2, sc = kScalingTypes;
    // The position in the list is the format id, so the order must follow the Format enum, with an
    // empty entry for id 0. FLOAT allows fixed point in all four bases (0x0F) and uses display
    // code 4 in each, while the integer formats allow it in one base only.
    return {{
        {},
        MakeFormat(0, 0),                                                 // BIT
        MakeFormat(1, 1, false, false, false, fp, sc),                    // BYTE(Bin)
        MakeFormat(1, 1, true, false, false, fp, sc),                     // BYTE(BCD)
        MakeFormat(2, 2, false, false, false, fp, sc),                    // WORD(Bin)
        MakeFormat(2, 2, true, false, false, fp, sc),                     // WORD(BCD)
        MakeFormat(4, 3, false, false, false, fp, sc),                    // DBLE WORD(Bin)
        MakeFormat(4, 3, true, false, false, fp, sc),                     // DBLE WORD(BCD)
        MakeFormat(0, 4),                                                 // ASCII
        MakeFormat(4, 3, false, true, false, 0x0F, sc, {4, 4, 4, 4}),     // FLOAT
        MakeFormat(4, 3),                                                 // SPC FORM 2
        MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0),
    }};
}

Formats SerialFormats() {
    Formats f = QFormats();
    for (const WORD id : {kByte, kByteBcd}) {
        f[id].fixedPointBases = 0;
        f[id].scalingDisplayTypes = 0;
    }
    // Leaves id 10 with the same blank entry as the ids 11 to 14.
    f[kSpecial2] = MakeFormat(0, 0);
    return f;
}

FormatAreas QFormatAreas(std::span<const AreaRow> areas, std::initializer_list<WORD> asciiAreas) {
    TableBuilder t{{}, static_cast<WORD>(areas.size() - 1)};
    for (WORD area = 1; area < areas.size(); ++area) {
        const bool bits = areas[area].elementSize == 0;
        // BIT is entered for word areas too, where a bit is addressed inside the word. The two
        // masks together are 0xFB, every column except ASCII.
        t.types({kBit}, {area}, kNumeric | kAsTags);
        if (!bits) {
            // BCD and float formats are given the numeric column alone; the binary ones are also
            // named in the next call, for messages, bars, graphics and tags.
            t.types({kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kFloat}, {area}, kNumeric);
            t.types({kByte, kWord, kDword}, {area}, kAsTags);
        }
        // Every format gets base 2 in every area, but base 3 goes only to the binary byte, word
        // and double word.
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, kBase2);
        t.bases({kByte, kWord, kDword}, {area}, kBase3);
    }
    // ASCII enters the table only through this list, so an area left out of it takes no ASCII
    // field.
    for (const WORD area : asciiAreas) t.types({kAscii}, {area}, kAsciiField);
    return t.table;
}

const Member& ThisMember() {
    // g_member is blank until AsiaDescription has run, so the description is asked for before the
    // member is handed out.
    driverDescription();
    return g_member;
}

const AreaRow* RowOf(WORD area) {
    const Member& member = ThisMember();
    return area >= 1 && area < member.areas.size() ? &member.areas[area] : nullptr;
}

DriverDescription AsiaDescription(const Member& member) {
    // Stored before the tables are built and the member's setup function is called.
    g_member = member;
    const WORD areaCount = static_cast<WORD>(member.areas.size() - 1);
    // A member without areas or without a PLC string per model is a build fault.
    if (member.areas.empty() || member.plcStrings.size() <= member.modelCount) std::abort();
    // Static, so the tables outlive this call; a second call would refill the same ones.
    static MemberTables<kMaxModels, kMaxAreas, kFormatCount> tables;
    tables.fill(
        member.modelCount, areaCount, [&](WORD model) { return modelEntry(member, model); },
        [&](WORD model, WORD area) { return areaEntry(member, area, model); },
        [&](WORD area) { return member.areas[area].access; });
    // A member without a format function gets blank formats, and likewise a blank format-area
    // table.
    tables.formats = member.formats ? member.formats() : Formats{};
    tables.formatAreas = member.formatAreas ? member.formatAreas(areaCount) : FormatAreas{};

    DriverDescription d;
    tables.describe(d, member.modelCount, areaCount);
    d.protocol = member.protocol;
    d.defaultModel = 1;
    d.capability = member.capability;
    d.defaultPlcString = member.plcStrings[1];
    d.familyText = member.familyText;
    d.variants.setup.controllerStringLength = member.controllerStringLength;
    d.prefixes = member.prefixes;
    if (member.member == AddressMember::Long12) {
        d.addressLayout = TwelveByteMember();
    } else if (member.member == AddressMember::Long10Cpu) {
        d.addressLayout = TenByteMemberWithCpuByte();
    } else {
        d.addressLayout = TenByteMember();
        // Only the CPU form carries a block, so the plain ten-byte layout has that field zeroed.
        d.addressLayout.set(AddressField::Block, 0, 0);
    }
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = member.defaultArea;
    d.hooks.parseAddress = ParseAsiaAddress;
    // A member's own formatter replaces only the writing side; its texts are still read by
    // ParseAsiaAddress.
    d.hooks.formatAddress = member.formatAddress ? member.formatAddress : FormatAsiaAddress;
    d.hooks.refusesFormat = member.refusesFormat;
    d.hooks.checkTagArea = acceptsArea;
    d.hooks.checkFieldArea = acceptsArea;
    d.hooks.rdaStart = rdaStart;
    SetAsiaPage(d, member);
    // Comes last so that the member's settings win over the family's: EthernetSetup, for one,
    // installs its hooks and page start on the finished description.
    if (member.setup) member.setup(d);
    return d;
}

}  // namespace plc::asia
