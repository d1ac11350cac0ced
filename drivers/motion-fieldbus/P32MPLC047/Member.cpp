// P32MPLC047 "Compumotor 6000": 6000-series motion controllers in eight
// models with ranges of their own. On the Compumotor 6K a block or axis
// number stands between the prefix and the offset (address byte 10); REAL
// limits are kept within +/-1e9 and REAL recipe values travel most
// significant byte first.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "PrefixTableFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/Limits.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"

namespace plc {
namespace {

using namespace prefixtable;

// Areas and models count from 1, so the tables below have one entry more than these counts and
// leave entry 0 unused. kSixK is the index of the last row of kModels.
constexpr WORD kAreaCount = 31, kModelCount = 8, kSixK = 8;
constexpr WORD kDefaultNameIndex = 6;
constexpr WORD kFloatForm = 129;  // REAL in the decimal base

// Models differ here only in their two texts. Both area members are 3, the VARB row of kAreas, so
// they must change if that area is renumbered.
constexpr ModelRow model(const char* list, const char* plc) {
    return {.listText = list, .plcString = plc, .maxNode = 0, .defaultArea = 3, .rdaArea = 3};
}
// The position of a row is the model number that indexes the columns of kOffsets, kEncoderReach
// and kOffered. Reordering the rows means reordering all of those.
constexpr ModelRow kModels[] = {
    {},
    model("1) AT6400-AUX1", "AT6400-1."),
    model("2) AT6400-AUX2", "AT6450-2."),
    model("3) AT6250", "AT6250."),
    model("4) AT6450", "AT6450."),
    model("5) 615n series", "615n."),
    model("6) OEM6200/620n series", "6200."),
    model("7) OEM6250/6270/625n series", "6250."),
    model("8) Compumotor 6K", "Compumotor6K"),
};

// Every area counts from 1 (the neutral offset is one less); the columns
// that differ by model are set by adjustArea.
constexpr AreaRow row(WORD format, BYTE elementSize, BYTE access = 0) {
    return {.defaultFormat = format, .maxOffset = 1, .minOffset = 1, .elementSize = elementSize,
            .unitSize = elementSize, .bias = -1, .access = access, .readSpan = 58};
}
constexpr BYTE kRw = kType0 | kType1 | kType2;
// The table is filled at compile time by a lambda called on the spot, which allows loops over the
// areas. Entry 0 stays zeroed.
constexpr auto kAreas = [] {
    std::array<AreaRow, kAreaCount + 1> a{};
    a[1] = row(kAscii, 4, kRw);   // CMND
    a[2] = row(kReal, 4, kRw);    // VAR
    a[3] = row(kDword, 4, kRw);   // VARB
    a[4] = row(kAscii, 4, kRw);   // VARS
    a[5] = row(kBit, 4);          // IN
    a[6] = row(kBit, 1);          // INO
    a[7] = row(kReal, 4);         // ANV
    a[8] = row(kReal, 4);         // ANI
    a[9] = row(kBit, 4, kRw);     // OUT
    a[10] = row(kDword, 4);       // TIM
    a[11] = row(kDword, 4);       // CNT
    a[12] = row(kBit, 4);         // AS
    a[13] = row(kBit, 4);         // ER
    a[14] = row(kBit, 4);         // SS
    // US has two bytes and INO one, where the other areas have four. formatAreas() follows this:
    // it offers no DWORD for US and neither WORD nor DWORD for INO.
    a[15] = row(kBit, 2);         // US
    for (WORD area = 16; area <= 21; ++area) a[area] = row(kReal, 4);  // PC, PM, VEL, VELA, PE, FB
    a[22] = row(kAscii, 4);
    a[23] = row(kAscii, 4);
    a[24] = row(kReal, 4);        // DAC
    a[25] = row(kAscii, 4);       // LIM
    a[26] = row(kDword, 4, kRw);  // VARI
    a[27] = row(kReal, 4, kRw);   // ANO
    a[28] = row(kBit, 4);         // ASX
    a[29] = row(kReal, 4);        // PER
    a[30] = row(kBit, 4);         // IN (expansion)
    a[31] = row(kBit, 4, kRw);    // OUT (expansion)
    for (WORD area = 1; area <= kAreaCount; ++area) {
        // The project code counts from 0, so VARB, area 3, gets code 2.
        a[area].projectCode = static_cast<WORD>(area - 1);
        a[area].special = area == 3;
    }
    // The mask has one bit for each format number. Only ASCII is set, and only for these three
    // areas, not for the ASCII areas 1 and 4.
    for (const WORD text : {22, 23, 25}) a[text].optimizableFormats = 1u << kAscii;
    return a;
}();

// Highest offsets by model (index 0 unused); areas not listed have the single offset 1.
struct ModelOffsets {
    WORD area;
    std::array<WORD, kModelCount + 1> highest;
};
// The column is the model number. VAR, area 2, reaches 100 on models 1 and 2, 150 on models 3 to 7
// and 225 on the 6K.
constexpr ModelOffsets kOffsets[] = {
    {2, {0, 100, 100, 150, 150, 150, 150, 150, 225}},
    {3, {0, 100, 100, 25, 25, 25, 25, 25, 125}},
    {4, {0, 100, 100, 25, 25, 25, 25, 25, 1}},
    {7, {0, 4, 1, 4, 4, 4, 3, 3, 1}},
    {8, {0, 1, 1, 4, 4, 4, 1, 2, 32}},
    {11, {0, 4, 1, 1, 1, 1, 2, 1, 1}},
    {12, {0, 4, 4, 2, 4, 1, 2, 2, 1}},
    {16, {0, 4, 4, 2, 4, 1, 2, 2, 4}},
    {17, {0, 4, 4, 2, 4, 1, 2, 2, 1}},
    {18, {0, 4, 4, 2, 4, 1, 2, 2, 4}},
    {19, {0, 4, 4, 2, 4, 1, 2, 2, 4}},
    {20, {0, 4, 4, 2, 4, 1, 2, 2, 4}},
    {21, {0, 4, 4, 2, 4, 1, 2, 2, 1}},
    {26, {0, 1, 1, 1, 1, 1, 1, 1, 225}},
    {27, {0, 1, 1, 1, 1, 1, 1, 1, 32}},
    {29, {0, 1, 1, 1, 1, 1, 1, 1, 4}},
};
// The read/write range of the single-offset master encoder, DAC and LIM areas.
constexpr std::array<WORD, kModelCount + 1> kEncoderReach = {0, 4, 4, 2, 4, 1, 2, 2, 1};

// Areas offered to ordinary fields, by model: bit a for area a.
constexpr DWORD areas(std::initializer_list<WORD> ids, std::initializer_list<std::pair<WORD, WORD>> spans) {
    // Both ends of a span are included. With 31 as the highest area the mask just fits a 32-bit
    // DWORD, so a further area would need a wider type here and in kOffered.
    DWORD bits = 0;
    for (const WORD id : ids) bits |= 1u << id;
    for (const auto& [first, last] : spans)
        for (WORD id = first; id <= last; ++id) bits |= 1u << id;
    return bits;
}
// Models 1 and 6 share this mask. It leaves out area 8, for example, so ANI is not offered there,
// though kOffsets still has a range for it.
constexpr DWORD kModelsOneSix = areas({17, 18, 20}, {{1, 7}, {9, 15}, {22, 25}});
constexpr DWORD kModelTwo = areas({9, 10, 17, 18}, {{1, 6}, {12, 15}, {22, 25}});
constexpr DWORD kModelThree = areas({}, {{1, 10}, {12, 16}, {18, 20}, {22, 25}});
constexpr DWORD kModelsFourFiveSeven = areas({}, {{1, 10}, {12, 16}, {18, 25}});
// The 6K is the only model that offers areas 26 to 31, and it does without 22 to 25, which the
// other models have.
constexpr DWORD kSixKAreas = areas({5, 8, 9, 12, 14, 16}, {{1, 3}, {18, 20}, {26, 31}});
constexpr std::array<DWORD, kModelCount + 1> kOffered = {
    0, kModelsOneSix, kModelTwo, kModelThree, kModelsFourFiveSeven, kModelsFourFiveSeven, kModelsOneSix,
    kModelsFourFiveSeven, kSixKAreas};

// Turns the table row of an area into the row for model m. The offsets come first, because the
// lines after them widen validMaxOffset alone. An area without an entry in kOffsets keeps the
// maxOffset of 1 from row().
void adjustArea(WORD m, WORD area, AreaEntry& entry) {
    for (const ModelOffsets& o : kOffsets)
        if (o.area == area) entry.maxOffset = entry.validMaxOffset = o.highest[m];
    // None of these four areas is in kOffsets, so maxOffset stays 1 while up to four offsets count
    // as valid, such as 2 on model 3.
    if (area >= 22 && area <= 25) entry.validMaxOffset = kEncoderReach[m];
    if (m == kSixK && (area == 5 || area == 9)) entry.validMaxOffset = 8;
    // Picks the bit of this area from the mask of the model. Area 8 on model 1 gives 0 and is not
    // offered, on model 3 it gives 1.
    entry.available = (kOffered[m] >> area) & 1u;
    // The 6K's blocks and axes.
    if (m == kSixK && (area == 8 || area == 27 || area == 30 || area == 31)) entry.minBlock = 1, entry.maxBlock = 8;
    // AS and ASX run over 1 to 4, while the areas above run over 1 to 8. A nonzero maxBlock is
    // what hasBlocks() tests, so it also switches on the extra number in the address text.
    if (m == kSixK && (area == 12 || area == 28)) entry.minBlock = 1, entry.maxBlock = 4;
}

constexpr AreaPrefix kPrefixes[] = {
    {"CMND", 1, 0, 0}, {"VAR", 2, 0, 0},  {"VARB", 3, 0, 0}, {"VARS", 4, 0, 0},  {"IN", 5, 0, 0},
    {"INO", 6, 0, 0},  {"ANV", 7, 0, 0},  {"ANI", 8, 0, 0},  {"OUT", 9, 0, 0},   {"TIM", 10, 0, 0},
    {"CNT", 11, 0, 0}, {"AS", 12, 0, 0},  {"ER", 13, 0, 0},  {"SS", 14, 0, 0},   {"US", 15, 0, 0},
    {"PC", 16, 0, 0},  {"PM", 17, 0, 0},  {"VEL", 18, 0, 0}, {"VELA", 19, 0, 0}, {"PE", 20, 0, 0},
    {"FB", 21, 0, 0},  {"PMAS", 24, 0, 0}, {"VMAS", 25, 0, 0}, {"DAC", 21, 0, 0}, {"LIM", 21, 0, 0},
    {"VARI", 26, 0, 0}, {"ANO", 27, 0, 0}, {"ASX", 28, 0, 0}, {"PER", 29, 0, 0},  {"IN", 30, 0, 0},
    {"OUT", 31, 0, 0},
};

// Starts from the common formats and replaces the rows of the byte, word, double word and REAL
// formats. BIT and ASCII stay as CommonFormats gives them.
Formats formats() {
    Formats f = CommonFormats();
    constexpr BYTE kDecimal = 0x04, kEveryBase = 0x0F;
    constexpr BYTE kScaled = kType0 | kType3 | kType4;
    f[kByte] = FormatRow(1, 1, false, kDecimal, kScaled);
    f[kByteBcd] = FormatRow(1, 1, false, kDecimal, kScaled);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, false, kDecimal, kScaled);
    // REAL gets the form number kFloatForm, which realRecipe() compares with to recognise a REAL
    // value. The two have to stay the same.
    f[kReal] = FormatRow(4, 3, false, kEveryBase, 0, kFloatForm);
    f[kReal].isFloat = 1;
    return f;
}

// The area lists follow the element sizes in kAreas, so a format wider than an element is not
// offered. A change of an element size has to be carried over to these lists.
void formatAreas(FormatAreas& t) {
    constexpr BYTE kNumericAndGraphs = kType0 | kType1 | kType3 | kType4 | kType5 | kType6;
    t.types({kBit, kByte}, {3, 5, 6, 9, 12, 13, 14, 15, 26, 28, 30, 31}, kNumericAndGraphs);
    t.types({kWord}, {3, 5, 9, 12, 13, 14, 15, 26, 28, 30, 31}, kNumericAndGraphs);
    t.types({kDword}, {3, 5, 9, 10, 11, 12, 13, 14, 26, 28, 30, 31}, kNumericAndGraphs);
    t.types({kReal}, {2, 7, 8, 16, 17, 18, 19, 20, 21, 24, 27, 29}, kType0);
    t.types({kReal}, {24}, kType1);
    t.types({kAscii}, {1, 3, 4, 22, 23, 25}, kType2);
    t.types({kReal}, {24, 26}, kType2);
    t.types({kBit, kByte}, {3, 5, 6, 9, 12, 13, 14, 15, 28, 30, 31}, kTag);
    t.types({kWord}, {3, 5, 9, 12, 13, 14, 15, 28, 30}, kTag);
    t.types({kDword}, {3, 5, 9, 10, 11, 12, 13, 14, 28, 30}, kTag);
    for (WORD area = 1; area <= kAreaCount; ++area) {
        // The 0x04 base is added with an OR to each pair of format and area, so bases already set
        // stay. The 0x08 base on the next line goes to three formats only and skips areas 22 to
        // 26.
        for (WORD format = 1; format <= kFormatCount; ++format) t.at(format, area).numericBases |= 0x04;
        if (area <= 21 || area >= 27) t.bases({kByte, kWord, kDword}, {area}, 0x08);
    }
}

// --- the address text: a block or axis number between prefix and offset --------------

bool hasBlocks(WORD model, WORD area) { return GetAreaMaxBlockNumber(model, area) != 0; }

std::string upper(std::string text) {
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char above 127 would give.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Builds the text in the order prefix, block and blank, offset, then a suffix for a bit, byte or
// word. ANI with block 2 and offset 5 on the 6K becomes "ANI2 5". parseInArea() relies on this
// order, so the two must change together.
BOOL formatAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int, int special) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    // The buffer is emptied before anything can fail, so a caller that ignores FALSE finds an
    // empty string. With a null pointer or size 0 nothing is written.
    text[0] = '\0';
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    const WORD format = special ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string written = GetAreaPrefixText(model, area, format, false);
    if (written.empty()) return FALSE;
    if (hasBlocks(model, area)) written += std::to_string(AddressBlock(*address)) + " ";
    // An area with a single offset is written without a number, since there is nothing to choose.
    if (GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area)) written += std::to_string(AddressOffset(*address));
    const int element = GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(*address);
    const BYTE position = AddressByteIndex(*address);
    const char separator = GetBitSeparatorChar(model);
    // Bits count from 1 and go up to 8 for each byte of the element, and their text is string 1000
    // plus the bit. A BIT address outside that range gets no suffix at all.
    if (format == kBit && bit >= 1 && bit <= 8 * element)
        written += separator + LoadDriverString(1000 + bit);
    else if ((format == kByte || format == kByteBcd) && element > 1)
        written += separator + std::to_string(position);
    else if ((format == kWord || format == kWordBcd) && element == 4)
        written += separator + std::to_string(position / 2);
    written = upper(std::move(written));
    // One place is kept for the terminator, which the copy below includes. A longer text is cut
    // and the function still returns TRUE.
    const std::size_t room = std::min(size, kAddressTextSize) - 1;
    if (written.size() > room) written.resize(room);
    std::memcpy(text, written.c_str(), written.size() + 1);
    return TRUE;
}

// The text read in one area: through the common parser, with a block
// area's number (decimal, then one character) taken out first.
bool parseInArea(std::string work, const uPLCSETUP* setup, uPLCADR& address, WORD area, int width, int special) {
    const WORD model = ModelOf(setup);
    DWORD block = 0;
    if (hasBlocks(model, area)) {
        // The prefix is looked up for the format that the address already has. It is compared in
        // upper case because parseAddress() has put the whole text in upper case.
        const std::string prefix = upper(GetAreaPrefixText(model, area, AddressFormat(address), false));
        if (prefix.empty() || !work.starts_with(prefix)) return false;
        std::size_t at = prefix.size(), digits = 0;
        while (at + digits < work.size() && std::isdigit(static_cast<unsigned char>(work[at + digits])) && digits < 5)
            block = block * 10 + (work[at + digits++] - '0');
        // The block is stored in a single byte of the address, so a number above 255 is refused,
        // as is a text with no number after the prefix.
        if (digits == 0 || block > 0xFF) return false;
        at += digits;
        // formatAddress() writes the blank even if no offset follows, so the character dropped
        // here is the blank and not a bit separator. "ANI2 5" gives block 2, and the common parser
        // then sees "ANI5".
        if (at < work.size()) ++at;  // the blank between the number and the offset
        work = prefix + work.substr(at);
    }
    // Work goes on in a copy, and the caller's address is replaced only at the end. A failed
    // attempt therefore leaves it as it was for the next area that parseAddress() tries.
    uPLCADR candidate = address;
    SetAddressArea(candidate, area);
    // The common parser may settle on another area than the one asked for. That counts as a
    // failure here, because the block was taken out by the rules of this area.
    if (!ParsePlcAddress(work.c_str(), setup, candidate, width, special) || AddressArea(candidate) != area) return false;
    // A WORD's number after the separator names the word of a four-byte element.
    const WORD format = AddressFormat(candidate);
    if ((format == kWord || format == kWordBcd) && GetAreaElementSize(model, area) == 4) {
        const BYTE word = AddressByteIndex(candidate);
        // The address keeps a byte index, so word 1 becomes byte 2, which formatAddress() halves
        // again. A number above 1 falls back to the first word.
        SetAddressByteIndex(candidate, static_cast<BYTE>(word <= 1 ? 2 * word : 0));
    }
    // This also writes 0 for an area without blocks, which clears a block left over from the
    // previous address.
    SetAddressBlock(candidate, block);
    address = candidate;
    return true;
}

// Tries the text in one area after another and stops at the first that takes it. If none does, the
// address is unchanged and the result is FALSE.
BOOL parseAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special) {
    if (text == nullptr || address == nullptr) return FALSE;
    const WORD current = AddressArea(*address);
    if (current > kAreaCount) return FALSE;
    std::string work(text, strnlen(text, 255));
    // For a text of blanks only, the search finds nothing and the length is used instead, so the
    // string becomes empty and is refused on the next line.
    work.erase(0, std::min(work.find_first_not_of(' '), work.size()));
    if (work.empty()) return FALSE;
    work = upper(std::move(work));
    std::array<WORD, kAreaCount + 1> order{};
    std::size_t count = 0;
    // The current area goes first because IN and OUT each stand for two areas, 5 and 30, and 9 and
    // 31. An address already in the expansion area can so stay there instead of moving to the
    // lower number.
    if (current != 0) order[count++] = current;
    for (WORD area = 1; area <= kAreaCount; ++area)
        if (area != current) order[count++] = area;
    for (std::size_t i = 0; i < count; ++i)
        if (parseInArea(work, setup, *address, order[i], width, special)) return TRUE;
    return FALSE;
}

// --- values -----------------------------------------------------------------------------

void packProtocol(const uPLCSETUP& setup, BYTE* record) { record[0] = setup.bytes[3]; }
void unpackProtocol(const BYTE* record, uPLCSETUP& setup) { setup.bytes[3] = record[0]; }

// REAL recipe values are stored most significant byte first.
bool realRecipe(BYTE* image, DWORD& value, const sDISPFORMAT&, const BYTE* pair, int code, bool toImage) {
    // Only the low six bits of the first byte count, the upper two are ignored. On false neither
    // the image nor the value has been touched.
    if ((pair[0] & 0x3F) != 3 || code != kFloatForm) return false;
    BYTE bytes[4];
    if (toImage) {
        std::memcpy(bytes, &value, 4);
        // The value holds the bits of a float, least significant byte first in memory. 1.0 is
        // 0x3F800000, so the image becomes 3F 80 00 00. The other branch reverses it again.
        std::reverse_copy(bytes, bytes + 4, image);
    } else {
        std::reverse_copy(image, image + 4, bytes);
        std::memcpy(&value, bytes, 4);
    }
    return true;
}

void finish(DriverDescription& d) {
    d.addressLayout.set(AddressField::Block, 10, 1);
    // Byte 10 is the last one in use, so the member is 11 bytes long. With a smaller size the
    // block number would fall outside the address.
    d.addressLayout.size = 11;
    d.hooks.parseAddress = parseAddress;
    d.hooks.formatAddress = formatAddress;
    d.hooks.packProtocolParams = packProtocol;
    d.hooks.unpackProtocolParams = unpackProtocol;
    d.hooks.specialRecipe = realRecipe;
    d.variants.address.decimalByteSuffix = true;
    d.variants.page.form = PageForm::Common;
    d.variants.page.secondNumber = true;
    // The second number on the page is meant for the block, so it is tied to areas that have
    // blocks.
    d.variants.page.secondNumberOnlyWithBlocks = true;
}

}  // namespace

const DriverDescription& driverDescription() {
    // Built once, on the first call, and shared by all later ones. The functions passed here work
    // on the tables above, so tables and functions have to agree on the area and model numbers.
    static const DriverDescription description = PrefixTableDescription({
        .protocol = 65,
        .defaultModel = kDefaultNameIndex,
        .familyText = "Compumotor 6000",
        .models = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .adjustArea = adjustArea,
        .outsideAreaStartsAtOne = false,
        .finish = finish,
    });
    return description;
}

}  // namespace plc

namespace {

// 1e9 can be held exactly in a float, so a value clamped as a double cannot land beyond the limit
// when it is narrowed.
constexpr float kRealLimit = 1e9f;

// A REAL limit text as a number, or 0 when it holds none.
double readReal(const char* text) {
    if (text == nullptr) return 0;
    // At most 49 characters are looked at, so a text without a terminator is not read further than
    // that.
    std::string_view input(text, strnlen(text, 49));
    input.remove_prefix(std::min(input.find_first_not_of(' '), input.size()));
    // from_chars accepts a minus sign but no plus sign, so a leading plus has to go first.
    if (input.starts_with('+')) input.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(input.data(), input.data() + input.size(), value);
    // Text after the number is ignored, so "12.5 mm" gives 12.5. A number too large for a double
    // is an error and gives 0, not the limit.
    return error == std::errc() ? value : 0;
}

}  // namespace

// REAL limits lie within +/-1e9; the special forms have none; every other
// format's limits are the framework's.
BOOL ExpConvertString2MaxMin(sDISPFORMAT* display, DWORD* value, char* text, uPLCADR* address, int action) {
    // The text may be null: for REAL it is read only when converting, and readReal() then gives 0.
    if (display == nullptr || value == nullptr || address == nullptr) return FALSE;
    const WORD format = plc::AddressFormat(*address);
    if (format >= plc::prefixtable::kSpecial2 && format <= plc::prefixtable::kFormatCount) {
        *value = 0;
        return TRUE;
    }
    if (format != plc::prefixtable::kReal) return plc::ParseMaxMinText(*display, *value, text, *address, action) ? TRUE : FALSE;
    double real = 0;
    // Asking for the maximum or minimum returns the fixed limit without looking at the text. A
    // converted text is clamped, so "5e9" becomes 1e9, and an unknown action fails with the value
    // unchanged.
    if (action == plc::kLimitMaximum) real = kRealLimit;
    else if (action == plc::kLimitMinimum) real = -kRealLimit;
    else if (action == plc::kLimitConvert) real = std::clamp(readReal(text), -double{kRealLimit}, double{kRealLimit});
    else return FALSE;
    const float stored = static_cast<float>(real);
    // The DWORD receives the bits of the float and not a rounded number: the maximum is stored as
    // 0x4E6E6B28. Whoever reads it has to treat it as a float again.
    std::memcpy(value, &stored, sizeof stored);
    return TRUE;
}
