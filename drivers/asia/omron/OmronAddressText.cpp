// Omron address texts: the area's prefix, for an EM area with banks the bank
// and '.', the decimal word number, and for a bit a blank and its two digits
// ("D100", "CIO10 03", "E2.100", "T5").
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Omron.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "TextNumbers.h"

namespace plc::omron {
namespace {

using namespace textnumbers;

constexpr std::size_t kMaxInputText = 255;

// The parser and the formatter both ask here, so a bank is read exactly where one is written. An
// area whose lowest and highest bank are equal has none in its text.
bool hasBanks(WORD model, WORD area) { return GetAreaMaxBlockNumber(model, area) > GetAreaMinBlockNumber(model, area); }
bool hasOffsets(WORD model, WORD area) { return GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area); }

// An empty result stands for a bad model or area, no prefix, or one longer than seven characters;
// both callers take it as failure.
std::string prefixOf(WORD model, WORD area) {
    char text[8] = {};
    return GetAreaPrefixText(model, area, text, sizeof text) ? std::string(text) : std::string();
}

struct Parsed {
    WORD area, offset, format, bit, bank;
};

// Reads the text as an address in one given area; nullopt sends the caller on to the next. In an
// area with banks and decimal numbers, "E2.100" gives bank 2, drops the '.', then gives offset
// 100.
std::optional<Parsed> parseInArea(std::string_view work, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool block) {
    const std::string prefix = prefixOf(model, area);
    if (prefix.empty() || !work.starts_with(prefix)) return std::nullopt;
    std::string_view rest = work.substr(prefix.size());
    const bool banks = hasBanks(model, area), offsets = hasOffsets(model, area);
    // "C" must not take "CIO10", nor "T" "TPV3": a prefix needs its digits.
    if ((banks || offsets) && (rest.empty() || DigitOf(rest.front(), 10) < 0)) return std::nullopt;
    // What the text leaves open stays as set here: the lowest offset, bank 0, and the format and
    // bit the address already has. The block form starts from the area's default format instead.
    Parsed p{area, static_cast<WORD>(GetAreaMinOffset(model, area)), block ? GetAreaDefaultFormat(model, area)
                                                                           : AddressFormat(address),
             AddressBitField(address), 0};
    if (banks) {
        const auto bank = ReadNumber(rest, GetAreaBlockRadix(model, area));
        // A bank the model does not have would address memory it lacks.
        if (!bank || *bank < GetAreaMinBlockNumber(model, area) || *bank > GetAreaMaxBlockNumber(model, area))
            return std::nullopt;
        p.bank = static_cast<WORD>(*bank);
        if (!rest.empty()) rest.remove_prefix(1);
    }
    if (offsets) {
        const auto offset = ReadNumber(rest, GetAreaOffsetRadix(model, area));
        if (!offset) return std::nullopt;
        p.offset = static_cast<WORD>(*offset);
    }
    // The address may bring a format from another area, such as a double word into the timer
    // flags, which the family's table does not allow; the area's default replaces it.
    if (!IsAreaFormatSupported(model, kDisplayNumeric, p.format, area, kFieldClassOrdinary) &&
        !IsAreaFormatSupported(model, kDisplayAscii, p.format, area, kFieldClassOrdinary))
        p.format = GetAreaDefaultFormat(model, area);
    const char separator = GetBitSeparatorChar(model);
    const std::size_t afterBlanks = rest.find_first_not_of(' ');
    // What follows the number must be nothing, blanks or the separator. With a blank as separator
    // "D100 03" passes and "D100X" is refused.
    const bool separated = afterBlanks == std::string_view::npos || rest[afterBlanks] == separator ||
                           (separator == ' ' && afterBlanks > 0);
    if (!separated) return std::nullopt;
    if (block && !IsAreaAvailableSpecial(model, area)) return std::nullopt;
    const WORD spinFormat = block ? FormatAscii() : p.format;
    const int mask = block ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    // An offset that SpinAreaOffset would change for this format and width is refused, not
    // corrected.
    if (SpinAreaOffset(model, p.offset, spinFormat, area, width, mask, 2) != p.offset) return std::nullopt;
    const int bits = 8 * GetAreaElementSize(model, area);
    // Timer and counter flags have element size 0 in the family's table, so no bit number is
    // looked for there.
    if (bits == 0 || !IsAreaFormatSupported(model, kDisplayNumeric, kBit, area, kFieldClassOrdinary)) return p;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == separator)) rest.remove_prefix(1);
    const auto number = ReadNumber(rest, 16);
    if (!number) {
        // A bit format cannot stand without a bit number, so it widens to the whole element:
        // "D100" typed over a bit address becomes a word, as DM has 2 bytes and thus 16 bits.
        if (p.format == kBit) p.format = bits == 8 ? kByte : bits == 16 ? kWord : kDword;
        return p;
    }
    for (int n = 1; n <= bits && n <= 16; ++n) {
        // The bit field counts from 1 and is found by comparing the typed number with each bit's
        // value. In a 4 byte area only the first 16 bits are tried.
        if (BitTextValue(static_cast<UINT>(n)) != number) continue;
        p.format = kBit;
        p.bit = static_cast<WORD>(n);
        break;
    }
    return p;
}

}  // namespace

bool GetAreaPrefixText(WORD model, WORD area, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return false;
    text[0] = '\0';
    if (!IsValidModel(model) || !IsValidArea(area)) return false;
    // The CV series name the I/O area and the timer flags alike in every member.
    const char* found = nullptr;
    if (IsCvSeries(model) && area == kCio) found = "CIO";
    if (IsCvSeries(model) && area == kTimer) found = "T";
    for (const AreaPrefix& entry : ThisMember().prefixes)
        if (found == nullptr && entry.area == area && entry.kind == 0 && entry.text != nullptr) found = entry.text;
    // A prefix that does not fit fails whole: "CIO" cut to "C" could name another area.
    if (found == nullptr || std::strlen(found) >= size) return false;
    std::strcpy(text, found);
    return true;
}

// The address is written only once an area has accepted the text, so on FALSE it is unchanged.
BOOL ParseOmronAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    std::string work(text, strnlen(text, kMaxInputText));
    // For a text of blanks the search gives npos; min turns that into the length, and the text
    // becomes empty.
    work.erase(0, std::min(work.find_first_not_of(' '), work.size()));
    if (work.empty()) return FALSE;
    // Prefixes are compared by case, so "d100" must become "D100" first.
    std::transform(work.begin(), work.end(), work.begin(), [](unsigned char c) { return std::toupper(c); });
    const WORD model = ModelOf(setup), areaCount = ThisMember().areaCount;
    const WORD current = AddressArea(*address);
    const WORD first = current >= 1 && current <= areaCount ? current : WORD{1};
    for (WORD step = 0; step <= areaCount; ++step) {
        // The address's present area goes first, so it wins when several areas would accept the
        // text.
        const WORD area = step == 0 ? first : step;
        const auto p = parseInArea(work, model, *address, area, width, blockForm != 0);
        if (!p) continue;
        SetAddressArea(*address, p->area);
        SetAddressOffset(*address, p->offset);
        SetAddressFormat(*address, p->format);
        SetAddressBitField(*address, p->bit);
        SetAddressBlock(*address, p->bank);
        return TRUE;
    }
    return FALSE;
}

BOOL FormatOmronAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int, int) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    text[0] = '\0';
    const WORD model = ModelOf(setup), area = AddressArea(*address), format = AddressFormat(*address);
    std::string out = prefixOf(model, area);
    if (out.empty()) return FALSE;
    if (hasBanks(model, area)) out += std::to_string(AddressBlock(*address)) + ".";
    if (hasOffsets(model, area)) out += std::to_string(AddressOffset(*address));
    const int bits = 8 * GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(*address);
    if (format == kBit && bits > 0 && bit >= 1 && bit <= bits) out += " " + LoadDriverString(kBitTextBase + bit);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    // The terminator needs room too: "CIO10 03" takes 9 bytes.
    if (out.size() >= size) return FALSE;
    std::memcpy(text, out.c_str(), out.size() + 1);
    return TRUE;
}

}  // namespace plc::omron
