// P32MPLC065 "Philips PPCCOM": P8 controllers and the PC20 / MC31 on a serial
// line. Address texts in the style of direct variables ("%MW100",
// "%MX100.15", "%MB20.1"); the PC20 / MC31 numbers its memory by nibbles
// ("NIBBLE1002"); bits are named from the high bit down.
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "SerialAddressText.h"
#include "SerialFamily.h"
#include "win32/resources.h"

namespace plc {
namespace {

using namespace serialtext;

// Reads and writes the driver's address texts and describes its models and areas to the framework.
// Parsing goes from parseAddress, which offers the text to the areas, to parseInArea, which tries
// the prefixes of one area; formatAddress takes its prefix from the same prefixesOf list, so both
// directions agree on the names. offsetOf and dataNumberOf convert between the number shown and
// the stored offset, for address texts and the page's edit alike. Model kNibbleModel differs in
// prefix, numbering and element size.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
constexpr WORD kProtocol = 83;
constexpr WORD kModelCount = 6, kAreaCount = 4, kFormatCount = serialfamily::kFormatCount;
constexpr WORD kMemory = 3;  // new fields, reserved data, block addresses
constexpr WORD kNibbleModel = 4;  // the PC20 / MC31
constexpr const char* kNibblePrefix = "NIBBLE";

struct AreaRow {
    std::array<DWORD, kModelCount + 1> max;  // by model, index 0 unused; 0 with `missing`
    BYTE missing;                            // bit m: model m lacks the area
    WORD code;
    LONG bias;
};
// A set bit m in the second column takes the area away from model m: 1 << 4 removes Input from
// model 4, and Special is left to models 1 to 3. The zeros in the first column at those places are
// fillers, not limits.
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {{0, 127, 561, 383, 0, 1023, 1023}, 1 << 4, 2, 14336},                  // 1 Input
    {{0, 127, 561, 383, 0, 1023, 1023}, 1 << 4, 3, 15360},                  // 2 Output
    {{0, 3311, 2443, 10239, 1023, 28159, 14335}, 0, 1, 0},                  // 3 Memory
    {{0, 63, 63, 63, 0, 0, 0}, 1 << 4 | 1 << 5 | 1 << 6, 1, 0},             // 4 Special
}};

// Kind 1 prefixes fix the format and kind 0 ones leave it open. Special has no prefix, so
// prefixesOf returns an empty list for it and formatAddress returns FALSE.
constexpr AreaPrefix kPrefixes[] = {
    {"%IX", 1, 1, kBit}, {"%IB", 1, 1, kByte}, {"%IW", 1, 1, kWord}, {"%ID", 1, 1, kDword}, {"%I", 1, 0, 0},
    {"%QX", 2, 1, kBit}, {"%QB", 2, 1, kByte}, {"%QW", 2, 1, kWord}, {"%QD", 2, 1, kDword}, {"%Q", 2, 0, 0},
    {"%MX", 3, 1, kBit}, {"%MB", 3, 1, kByte}, {"%MW", 3, 1, kWord}, {"%MD", 3, 1, kDword}, {"%M", 3, 0, 0},
};

// Display types: 0 numeric, 1 message, 2 ASCII, 3 and 4 bargraphs, 5 graphics, 6 touch graphics.
constexpr BYTE kNumeric = 0x01, kOthers = 0x02 | 0x18 | 0x60, kAsciiField = 0x04;

void fillFormatAreas(serialfamily::FormatAreas& t) {
    const std::initializer_list<WORD> all = {1, 2, 3, 4};
    t.types({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd}, all, kNumeric);
    t.types({kBit, kByte, kWord, kDword}, all, kOthers | kAttributeFieldBit);
    t.types({kAscii}, {kMemory}, kAsciiField);
    t.bases({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd}, all, 0x04);
    t.bases({kByte, kWord, kDword}, all, 0x08);
}

FormatEntry formatEntry(WORD id) {
    static constexpr BYTE kSizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 0, 0, 0, 0, 0, 0, 0};
    static constexpr BYTE kClasses[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 0, 0, 0, 0, 0, 0};
    const bool bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd;
    const bool scaled = id >= kByte && id <= kDwordBcd;
    return FormatRow(kSizes[id], kClasses[id], bcd, scaled ? 0x04 : 0, scaled ? 0x19 : 0);
}

ModelEntry modelEntry(WORD model) {
    static constexpr const char* kPlcStrings[] = {"", "MMS102.", "CPU201.", "CPU202.", "PC20.", "CPU210.", "MMS104."};
    ModelEntry m;
    m.plcString = kPlcStrings[model];
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 1;
    m.minNode = 0;
    m.maxNode = 15;
    m.defaultArea = m.rdaArea = kMemory;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    // The shift binds tighter than &, so this picks bit number model: for model 4, 1 << 4 shifted
    // right by 4 leaves 1, and the area is unavailable.
    a.available = (row.missing >> model & 1) ? 0 : 1;
    a.availableSpecial = area == kMemory ? 1 : 0;
    // The byte default of Memory covers models 4 to 6, not just the nibble model; models 1 to 3
    // start with words.
    a.defaultFormat = area == 1 || area == 2 ? kBit : area == kMemory && model >= kNibbleModel ? kByte : kWord;
    a.maxOffset = a.validMaxOffset = row.max[model];
    a.elementSize = a.wordSize = model == kNibbleModel ? 1 : 2;
    a.projectCode = row.code;
    a.offsetBias = row.bias;
    a.readSpan = a.maxReadSpan = 58;
    a.optimizableFormats = 0x1FEu;  // formats 1 to 8
    return a;
}

bool nibbles(WORD model) { return model == kNibbleModel; }

// The number an address text shows for an offset, and back.
DWORD dataNumberOf(WORD model, DWORD offset) { return nibbles(model) ? offset / 256 * 1000 + offset % 256 * 2 : offset; }
// Each 1000 of the number covers 256 bytes, or 512 nibbles. NIBBLE1002 gives (2 + 512) / 2 = 257,
// and dataNumberOf turns 257 into 1000 + 1 * 2 = 1002. An odd number lands on the byte of the even
// one before it, so 1003 is shown again as 1002.
std::int64_t offsetOf(WORD model, std::int64_t number) {
    return nibbles(model) ? (number % 1000 + number / 1000 * 512) / 2 : number;
}

struct Prefix {
    std::string text;
    WORD format = 0;  // 0: the area's general prefix
};

// The model's prefixes of the area, format-specific ones first.
std::vector<Prefix> prefixesOf(WORD model, WORD area) {
    std::vector<Prefix> out;
    if (nibbles(model)) {
        if (area == kMemory) out.push_back({kNibblePrefix, 0});
        return out;
    }
    for (const AreaPrefix& p : kPrefixes)
        if (p.area == area && p.kind == 1) out.push_back({p.text, p.format});
    for (const AreaPrefix& p : kPrefixes)
        if (p.area == area && p.kind == 0) out.push_back({p.text, 0});
    return out;
}

// The prefix a format is written with: the one of its byte size, else the general one.
Prefix prefixFor(WORD model, WORD area, WORD format) {
    // ASCII has no prefix of its own and borrows that of the area's default format: %MW on models
    // 1 to 3, %MB on 5 and 6. Left as it is, its size 0 would match the bit prefix %MX.
    if (format == kAscii) format = GetAreaDefaultFormat(model, area);
    const auto all = prefixesOf(model, area);
    for (const Prefix& p : all)
        if (p.format != 0 && GetFormatByteSize(p.format) == GetFormatByteSize(format)) return p;
    for (const Prefix& p : all)
        if (p.format == 0) return p;
    return {};
}

BOOL formatAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int, int) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    // Emptied first, so the refusals just below leave an empty string and not old text.
    text[0] = '\0';
    const WORD model = ModelOf(setup), area = AddressArea(*address), format = AddressFormat(*address);
    const Prefix prefix = prefixFor(model, area, format);
    if (prefix.text.empty() || !IsAreaAvailable(model, area)) return FALSE;
    std::string out = prefix.text;
    if (GetAreaMaxOffset(model, area) > GetAreaMinOffset(model, area))
        out += std::to_string(dataNumberOf(model, AddressOffset(*address)));
    const int elementBits = 8 * GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(*address);
    const BYTE byteIndex = AddressByteIndex(*address);
    // A stored bit counts from 1; 0 or a bit past the element adds no suffix. A byte index is
    // written just where the prefix fixed a format smaller than the element: byte 1 of word 20
    // becomes %MB20.1.
    if (format == kBit && bit >= 1 && bit <= elementBits)
        out += "." + BitText(bit);
    else if (prefix.format != 0 && format != kBit && GetFormatByteSize(format) < GetAreaElementSize(model, area) &&
             byteIndex < GetAreaElementSize(model, area))
        out += "." + std::to_string(byteIndex);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return CopyOut(out, text, size) ? TRUE : FALSE;
}

struct Parsed {
    WORD format = 0;
    DWORD offset = 0;
    WORD bit = 0;
    BYTE byteIndex = 0;
    bool bitSet = false, byteSet = false;
};

// A prefix that does not match, or has no number after it, lets the loop go on to the next one;
// once a number is read, the result for this area is final. out is written on success alone, so a
// failed try leaves it as it was.
bool parseInArea(const std::string& text, WORD model, WORD area, WORD format, int width, int blockForm, Parsed& out) {
    if (!IsAreaAvailable(model, area)) return false;
    for (const Prefix& prefix : prefixesOf(model, area)) {
        if (text.compare(0, prefix.text.size(), prefix.text) != 0) continue;
        std::size_t at = prefix.text.size();
        std::int64_t number = 0;
        if (!ReadDecimal(text, at, number)) continue;
        WORD f = prefix.format != 0 ? prefix.format : format;
        if (!AllowedForValues(area, f)) f = GetAreaDefaultFormat(model, area);
        if (blockForm && area != kMemory) return false;
        // Converted before the range check, because the limits are offsets and not the numbers of
        // the text.
        const std::int64_t offset = offsetOf(model, number);
        const std::int64_t element = GetAreaElementSize(model, area);
        if (!OffsetInRange(model, area, offset, width, blockForm != 0)) return false;
        Parsed parsed{f, static_cast<DWORD>(offset)};
        while (at < text.size() && text[at] == ' ') ++at;
        if (at < text.size() && text[at] == '.') {
            char* end = nullptr;
            const std::string suffix = text.substr(at + 1);
            const unsigned long value = std::strtoul(suffix.c_str(), &end, 16);
            if (end == suffix.c_str()) return false;
            // A suffix means a byte if the prefix names a format smaller than the element and the
            // value fits: %MB20.1 gives byte index 1, while %MB20.5 and %MW100.1 go on as bits.
            // kBit has to be excluded by name, because its size 0 is also below the element's.
            if (prefix.format != 0 && f != kBit && value < static_cast<unsigned long>(element) &&
                GetFormatByteSize(f) < element) {
                parsed.byteIndex = static_cast<BYTE>(value);
                parsed.byteSet = true;
            } else {
                const int position = BitPositionOfSuffix(suffix, static_cast<int>(8 * element));
                if (position == 0) return false;
                parsed.format = kBit;
                parsed.bit = static_cast<WORD>(position);
                parsed.bitSet = true;
            }
        } else if (parsed.format == kBit) {
            // Without a suffix there is no bit to point at, so for %MX100 the bit format gives way
            // to the one of the element.
            parsed.format = ElementFormat(model, area);
        }
        out = parsed;
        return true;
    }
    return false;
}

BOOL parseAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string upper = Normalised(text);
    const WORD model = ModelOf(setup), current = AddressArea(*address), format = AddressFormat(*address);
    Parsed parsed;
    const WORD found = AreaTakingText(current, kAreaCount, [&](WORD area) {
        return parseInArea(upper, model, area, format, width, blockForm, parsed);
    });
    if (found == 0) return FALSE;
    // Nothing is stored before an area has taken the text, so a refused text leaves the address
    // unchanged. Bit and byte index are reset when the text names none; otherwise those of the
    // previous address would stay.
    SetAddressArea(*address, found);
    SetAddressFormat(*address, parsed.format);
    SetAddressOffset(*address, parsed.offset);
    SetAddressBitField(*address, parsed.bitSet ? parsed.bit : 0);
    SetAddressByteIndex(*address, parsed.byteSet ? parsed.byteIndex : 0);
    return TRUE;
}

// Record byte 0 tells the panel a PC20 / MC31 answers.
void packProtocolParams(const uPLCSETUP& setup, BYTE* record) { record[0] = nibbles(setup.common.model) ? 1 : 0; }

// The page's offset edit shows the data number.
void offsetText(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) {
    std::snprintf(text, size, "%lu", static_cast<unsigned long>(dataNumberOf(ModelOf(&context.nodeSetup), AddressOffset(address))));
}
bool readOffset(const _tagDEFIELD& context, const uPLCADR&, const char* text, std::int64_t& offset) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // Refuses a text that does not start with a number, and negative ones; the range of the offset
    // is not tested here.
    if (end == text || number < 0) return false;
    offset = offsetOf(ModelOf(&context.nodeSetup), number);
    return true;
}

}  // namespace

const DriverDescription& driverDescription() {
    // Designated initialisers have to keep the order in which the members are declared, so a new
    // entry goes in at its member's place.
    static const DriverDescription description = serialfamily::Describe({
        .protocol = kProtocol,
        .modelCount = kModelCount,
        .areaCount = kAreaCount,
        .defaultModel = 1,
        .familyText = "Philips PPCCOM",
        .defaultPlcString = "MMS102.",
        .model = modelEntry,
        .area = areaEntry,
        .format = formatEntry,
        .formatAreas = fillFormatAreas,
        .prefixes = kPrefixes,
        .fallbackRdaArea = kMemory,
        .hooks =
            [](DriverDescription& d) {
                d.hooks.parseAddress = parseAddress;
                d.hooks.formatAddress = formatAddress;
                d.hooks.packProtocolParams = packProtocolParams;
                d.pageHooks.offsetText = offsetText;
                d.pageHooks.readOffset = readOffset;
            },
    });
    return description;
}

}  // namespace plc
