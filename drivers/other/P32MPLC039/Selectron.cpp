// The Selectron PMC member's address: prefix, base area number (two digits
// at least), ".", offset (two digits at least) and, after a blank, the bit of
// a BIT field in a word or the first bit of a byte inside a wider element.
// Examples: I00.05, O01.15, M16.03, D12.40, R03.06 04.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Selectron.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/TypedAddress.h"

namespace plc::saia {
namespace {

// The base area numbers by area and model (index 0 unused).
struct BaseAreas {
    LONG lowest;
    std::array<LONG, 4> highest;
    LONG step;
};
constexpr BaseAreas kBaseAreas[] = {
    {0, {0, 0, 0, 0}, 1},
    {0, {0, 8, 10, 10}, 2},    // inputs: even numbers
    {1, {0, 9, 11, 11}, 2},    // outputs: odd numbers
    {16, {0, 23, 30, 30}, 1},  // markers
    {40, {0, 40, 40, 40}, 1},  // special markers
    {0, {0, 23, 23, 23}, 1},   // step counters
    {0, {0, 15, 15, 15}, 1},   // data registers
    {0, {0, 6, 6, 6}, 1},      // real registers
};
constexpr WORD kInputs = 1, kOutputs = 2;
constexpr std::size_t kMaxInputText = 64;

std::optional<DWORD> readNumber(std::string_view text, std::size_t& at) {
    std::size_t end = at;
    DWORD value = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) && end - at < 5)
        value = value * 10 + static_cast<DWORD>(text[end++] - '0');
    if (end == at || (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))) return std::nullopt;
    at = end;
    return value;
}

WORD wholeElementFormat(int elementSize) { return elementSize == 1 ? WORD{kByte} : elementSize == 2 ? WORD{kWord} : WORD{kDword}; }

struct Parsed {
    WORD format;
    DWORD offset;
    WORD bit;
    BYTE position;
    WORD base;
};

// After the blank: a BIT field's bit in a wider element, or the first bit of
// the byte a narrower format takes (0, 8, ...). Out of range: as it was.
void readSuffix(std::string_view rest, WORD model, WORD area, const uPLCADR& address, Parsed& p) {
    const int elementSize = GetAreaElementSize(model, area);
    p.bit = p.format == kBit ? AddressBitField(address) : 0;
    p.position = AddressByteIndex(address);
    if (elementSize == 0) {
        p.bit = 0;
        p.position = 0;
        return;
    }
    std::size_t at = rest.find_first_not_of(' ');
    const auto number = at == std::string_view::npos ? std::nullopt : readNumber(rest, at);
    const DWORD bits = 8u * static_cast<DWORD>(elementSize);
    if (!number) {
        if (p.format == kBit) p.format = wholeElementFormat(elementSize);
        p.bit = 0;
        p.position = 0;
        return;
    }
    if (p.format == kBit) {
        if (*number < bits) p.bit = static_cast<WORD>(*number + 1);
        p.position = 0;
        return;
    }
    p.bit = 0;
    if (GetFormatByteSize(p.format) < elementSize && *number % 8 == 0 && *number < bits)
        p.position = static_cast<BYTE>(*number / 8);
    else if (GetFormatByteSize(p.format) >= elementSize)
        p.position = 0;
}

std::optional<Parsed> parseInArea(std::string_view text, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool special) {
    const AreaRow* row = RowOf(area);
    if (row == nullptr || !(special ? IsAreaAvailableSpecial(model, area) : IsAreaAvailable(model, area))) return std::nullopt;
    const std::string_view prefix(row->prefix);
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::size_t at = prefix.size();
    const auto base = readNumber(text, at);
    if (!base || at >= text.size() || text[at] != '.') return std::nullopt;
    if (SpinBaseArea(model, static_cast<LONG>(*base), area, 2) != static_cast<LONG>(*base)) return std::nullopt;
    ++at;
    const auto offset = readNumber(text, at);
    if (!offset) return std::nullopt;
    Parsed p{special ? GetAreaDefaultFormat(model, area) : AddressFormat(address), *offset, 0, 0, static_cast<WORD>(*base)};
    bool allowed = false;
    for (const WORD type : {WORD{0}, WORD{1}, WORD{2}})
        allowed = allowed || IsAreaFormatSupported(model, type, p.format, area, kFieldClassOrdinary);
    if (!allowed) p.format = GetAreaDefaultFormat(model, area);
    const std::string_view rest = text.substr(at);
    if (!rest.empty() && rest[0] != ' ') return std::nullopt;
    const LONG value = static_cast<LONG>(p.offset);
    const int mask = kMaskFitValue | (special ? kMaskReadWrite : 0);
    if (SpinAreaOffset(model, value, p.format, area, width, mask, 2) != value) return std::nullopt;
    readSuffix(rest, model, area, address, p);
    return p;
}

// The base area on the page: edit 406, label 413, status 425, spin 419.
void baseText(const _tagDEFIELD&, const uPLCADR& a, char* text, std::size_t size) {
    std::snprintf(text, size, "%02u", unsigned{AddressBlock(a)});
}
WORD pageModel(const _tagDEFIELD& context) {
    const WORD model = context.nodeSetup.common.model;
    return IsValidModel(model) ? model : WORD{1};
}
void enterBase(const _tagDEFIELD& context, uPLCADR& a, const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text ? text : "", &end, 10);
    if (end == text) return;
    SetAddressBlock(a, static_cast<WORD>(SpinBaseArea(pageModel(context), value, AddressArea(a), 2)));
}
void stepBase(const _tagDEFIELD& context, uPLCADR& a, int direction) {
    SetAddressBlock(a, static_cast<WORD>(SpinBaseArea(pageModel(context), AddressBlock(a), AddressArea(a), direction)));
}
void keepBase(const _tagDEFIELD& context, uPLCADR& a, bool) {
    SetAddressBlock(a, static_cast<WORD>(SpinBaseArea(pageModel(context), AddressBlock(a), AddressArea(a), 2)));
}
constexpr PageNumberEdit kBaseArea[] = {
    {.edit = 406, .spin = 419, .labels = {413, 425}, .text = baseText, .enter = enterBase, .step = stepBase,
     .keep = keepBase},
};

}  // namespace

LONG SpinBaseArea(WORD model, LONG value, WORD area, int direction) {
    if (!IsValidModel(model) || area < 1 || area >= std::size(kBaseAreas)) return 0;
    const BaseAreas& b = kBaseAreas[area];
    const LONG step = b.step, lowest = b.lowest, highest = b.highest[model];
    if (area == kInputs && value % 2 != 0) --value;
    if (area == kOutputs && value % 2 == 0) ++value;
    if (direction == 0) value += step;
    else if (direction == 1) value -= step;
    if (value > highest) return lowest;
    if (value < lowest) return highest;
    return value;
}

BOOL ParseSelectronAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special) {
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const auto read = [&](std::string_view work, WORD area) {
        return parseInArea(work, model, *address, area, width, special != 0);
    };
    const auto store = [&](const auto& p, WORD area) {
        SetAddressFormat(*address, p.format);
        SetAddressArea(*address, area);
        SetAddressOffset(*address, p.offset);
        SetAddressBitField(*address, p.bit);
        SetAddressByteIndex(*address, p.position);
        SetAddressBlock(*address, p.base);
    };
    return ParseInAreas(text, AddressArea(*address), driverDescription().areaCount, read, store, kMaxInputText);
}

BOOL FormatSelectronAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                            int special) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    const AreaRow* row = RowOf(area);
    if (row == nullptr || !IsValidModel(model)) return FALSE;
    const WORD format = special ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    char out[40] = {};
    int length = std::snprintf(out, sizeof out, "%s%02u.%02lu", row->prefix, unsigned{AddressBlock(*address)},
                               static_cast<unsigned long>(AddressOffset(*address)));
    const int elementSize = GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(*address);
    const BYTE position = AddressByteIndex(*address);
    if (format == kBit && elementSize > 0 && bit >= 1 && bit <= 8 * elementSize)
        std::snprintf(out + length, sizeof out - length, " %02u", bit - 1u);
    else if (format != kBit && format != kAscii && GetFormatByteSize(format) < elementSize && position < elementSize)
        std::snprintf(out + length, sizeof out - length, " %02u", 8u * position);
    std::snprintf(text, size, "%s", out);
    return TRUE;
}

void SelectronSetup(DriverDescription& d) {
    d.hooks.parseAddress = ParseSelectronAddress;
    d.hooks.formatAddress = FormatSelectronAddress;
    d.variants.page.dataBlockArea = 0;
    d.variants.page.keptAddressBytes = 12;  // the base area is the page's to keep
    d.pageHooks.numberEdits = kBaseArea;
}

}  // namespace plc::saia
