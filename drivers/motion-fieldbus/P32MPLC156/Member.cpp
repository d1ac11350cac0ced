// P32MPLC156 "Yaskawa Indexer": NS600 indexer units on SGDH servo
// amplifiers, one or several axes on a serial line. Instead of memory areas
// the plug-in offers the indexer's serial commands: each "area" is a command
// record (ALM3., PRM1A0, MON4, IN1.5, SVON); command fields send the
// command-only records, and a write goes to one axis or to all of them.
#include <array>

#include "Indexer.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/FormatTests.h"

namespace plc {
namespace indexer {
namespace {

constexpr WORD kModels = 1;
constexpr BYTE kNumeric = 0x01, kOtherTypes = 0x7A, kAsciiField = 0x04, kBars = 0x18, kTags = kAttributeFieldBit;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08, kEveryBase = 0x0F;

constexpr FormatEntry format(BYTE size, BYTE formClass, bool bcd = false, bool isFloat = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd ? 1 : 0;
    f.isFloat = isFloat ? 1 : 0;
    f.projectCode = formClass;
    f.fixedPointBases = isFloat ? kEveryBase : size ? kDecimal : 0;
    f.scalingDisplayTypes = size ? kNumeric | kBars : 0;
    f.displayForms = CommonDisplayForms(isFloat ? 4 : 0);
    return f;
}

// BCD is marked for the byte and word BCD formats only; 10 to 14 are placeholders.
constexpr std::array<FormatEntry, kFormatCount + 1> kFormatTable = {{
    {},
    format(0, 0), format(1, 1), format(1, 1, true), format(2, 2), format(2, 2, true), format(4, 3), format(4, 3),
    format(0, 4), format(4, 3, false, true),
    [] { FormatEntry f = format(4, 3); f.fixedPointBases = 0; f.scalingDisplayTypes = 0; return f; }(),
    format(0, 0), format(0, 0), format(0, 0), format(0, 0),
}};

using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kRecordCount + 1)>;

// The formats follow the record's value type.
FormatAreas makeFormatAreas() {
    FormatAreas t{{}, kRecordCount};
    for (WORD id = 1; id <= kRecordCount; ++id) {
        const std::initializer_list<WORD> record = {id};
        switch (RecordOf(id)->type) {
        case BIT_VALUE: t.types({BIT}, record, kNumeric | kOtherTypes | kTags); break;
        case BYTE_VALUE:
            t.types({BIT}, record, kNumeric | kOtherTypes | kTags);
            t.types({BYTE_BIN}, record, kOtherTypes | kTags);
            break;
        case WORD_VALUE:
        case SIGNED_WORD:
            t.types({BIT}, record, kNumeric | kOtherTypes | kTags);
            t.types({BYTE_BIN, WORD_BIN}, record, kOtherTypes | kTags);
            break;
        case DWORD_VALUE:
            t.types({DWORD_BIN}, record, kNumeric | kOtherTypes | kTags);
            t.types({BIT, BYTE_BIN, WORD_BIN}, record, kTags);
            break;
        case SIGNED_DWORD:
            t.types({BIT, DWORD_BIN}, record, kNumeric | kOtherTypes | kTags);
            t.types({BYTE_BIN, WORD_BIN}, record, kOtherTypes | kTags);
            break;
        case TEXT: t.types({ASCII}, record, kAsciiField); break;
        }
        for (WORD f = 1; f <= kFormatCount; ++f) t.at(f, id).numericBases = kDecimal;
        for (const WORD f : {BYTE_BIN, WORD_BIN, DWORD_BIN}) t.at(f, id).numericBases |= kHexadecimal;
    }
    return t;
}

constexpr WORD kDefaultFormats[] = {BIT, BYTE_BIN, WORD_BIN, WORD_BIN, DWORD_BIN, DWORD_BIN, ASCII};

AreaEntry area(const Record& r) {
    AreaEntry a;
    a.available = 1;
    a.availableSpecial = (r.flags & RESTRICTED) ? 1 : 0;
    a.defaultFormat = kDefaultFormats[r.type];
    a.minOffset = a.validMinOffset = r.firstOffset;
    a.maxOffset = a.validMaxOffset = r.lastOffset;
    a.minBlock = r.firstIndex;
    a.maxBlock = r.lastIndex;
    a.blockRadix = r.radix;
    a.elementSize = a.wordSize = ElementSizeOf(r.type);
    a.offsetRadix = r.radix;
    return a;
}

std::array<AreaEntry, (kModels + 1) * (kRecordCount + 1)> makeAreas() {
    std::array<AreaEntry, (kModels + 1) * (kRecordCount + 1)> table{};
    for (WORD id = 1; id <= kRecordCount; ++id) {
        AreaEntry& a = table[kRecordCount + 1 + id] = area(*RecordOf(id));
        a.projectCode = static_cast<WORD>(id - 1);
    }
    return table;
}

std::array<AreaPrefix, kRecordCount> makePrefixes() {
    std::array<AreaPrefix, kRecordCount> prefixes{};
    for (WORD id = 1; id <= kRecordCount; ++id) prefixes[id - 1u] = {RecordOf(id)->mnemonic, id, 0, 0};
    return prefixes;
}

std::array<BYTE, kRecordCount + 1> makeAccess() {
    std::array<BYTE, kRecordCount + 1> access{};
    for (WORD id = 1; id <= kRecordCount; ++id)
        if (RecordOf(id)->flags & WRITABLE) access[id] = kNumeric | 0x02 | kAsciiField;
    return access;
}

constexpr ModelEntry makeModel() {
    ModelEntry m;
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 0;
    m.stopBits = 0;
    m.maxNode = 15;
    m.rdaArea = kParameterRecord;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}
constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{{}, makeModel()}};

// Unless the field-kind flags hold bit 2: records that cannot be read only
// for fields with bit 28, command records only for fields with bit 29.
bool recordTest(WORD, WORD id, int mask) {
    const Record* r = RecordOf(id);
    if (r == nullptr) return false;
    if (mask & kMaskSkipSpecialTest) return true;
    if (!(r->flags & READABLE) && !(mask & kMaskFurtherClass)) return false;
    return !(r->flags & COMMAND) || (mask & kMaskSpecialArea) != 0;
}


}  // namespace
}  // namespace indexer

const DriverDescription& driverDescription() {
    static const auto formatAreas = indexer::makeFormatAreas();
    static const auto areas = indexer::makeAreas();
    static const auto prefixes = indexer::makePrefixes();
    static const auto access = indexer::makeAccess();
    static const DriverDescription description = [] {
        using namespace indexer;
        DriverDescription d;
        d.protocol = 174;
        d.modelCount = kModels;
        d.areaCount = kRecordCount;
        d.formatCount = kFormatCount;
        d.familyText = "Yaskawa Indexer ";
        d.models = kModelTable;
        d.areas = areas;
        d.formats = kFormatTable;
        d.formatAreas = formatAreas.table;
        d.areaAccess = access;
        d.prefixes = prefixes;
        d.addressLayout = TenByteMember();
        d.addressLayout.set(AddressField::Block, kIndexByte, 1);
        d.addressLayout.size = 13;
        d.variants.address.maskBitZero = true;
        d.hooks.parseAddress = ParseIndexerAddress;
        d.hooks.formatAddress = FormatIndexerAddress;
        d.hooks.checkTagArea = recordTest;
        d.hooks.checkFieldArea = recordTest;
        SetIndexerPage(d);
        SetIndexerSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
