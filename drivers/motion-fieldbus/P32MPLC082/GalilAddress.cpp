// The address texts: the mnemonic; where the area has an axis index, the
// index in decimal and a blank; where it has offsets, the offset in
// decimal; for a BIT address "." and the bit ("00" to "15"). V123,
// MIRAK[I] I=42, TPX, "AC3 ", "TI5 .03", "TB1 ".
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Galil.h"
#include "MnemonicText.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"

namespace plc::galil {
namespace {

// A bit text goes up to 15 at most, even in a 4-byte element with its 32 bits.
constexpr int kBitTexts = 16;
constexpr char kIndexSeparator = ' ';

// Equal bounds mean a single cell, whose text has no offset. Parser and formatter both ask here,
// so they agree on when one is expected.
bool hasOffsetRange(WORD model, WORD area) { return GetAreaMaxOffset(model, area) > GetAreaMinOffset(model, area); }

// Any size other than 4 or 2 counts as a byte.
WORD wholeElementFormat(int elementSize) {
    return elementSize == 4 ? DWORD_BIN : elementSize == 2 ? WORD_BIN : BYTE_BIN;
}

using Parsed = fieldbus::MnemonicParse;

// Every prefix is the area's own: a number after the separator is a bit.
void applyBit(std::string_view rest, WORD model, WORD area, Parsed& parsed) {
    // Where numeric fields cannot use BIT, the parse result stays as it is and the rest of the
    // text is not looked at.
    if (!IsAreaFormatSupported(model, kDisplayNumeric, BIT, area, kFieldClassOrdinary)) return;
    const int element = GetAreaElementSize(model, area);
    const auto number = fieldbus::SuffixNumber(rest, GetBitSeparatorChar(model));
    // Without a bit number a BIT address turns into one for the whole element, for example
    // DWORD_BIN for 4 bytes. Other formats are kept.
    if (!number) {
        if (parsed.format == BIT) parsed.format = wholeElementFormat(element);
        return;
    }
    // The limit follows the element: 8 bits for one byte, 16 for two or four. A number that is
    // turned down changes neither format nor bit.
    if (const auto bit = fieldbus::BitOfNumber(*number, std::min(8 * element, kBitTexts))) {
        parsed.format = BIT;
        parsed.bit = *bit;
    }
}

// Tries the text against one area; an empty result means that it does not belong there.
// ParseGalilAddress passes this function on as a callback.
std::optional<Parsed> parseInArea(std::string_view work, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool restricted) {
    if (!(restricted ? IsAreaAvailableSpecial(model, area) : IsAreaAvailable(model, area))) return std::nullopt;
    // The prefix depends on the format, so it has to be settled first. A restricted parse takes
    // the area's default instead of the format in the address.
    const WORD format = restricted ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    const fieldbus::MnemonicArea syntax{GetAreaPrefixText(model, area, format, false), 10, HasIndex(model, area),
                                        hasOffsetRange(model, area), GetAreaMinOffset(model, area)};
    // An empty prefix would fit the start of any text, so such an area is refused.
    if (syntax.prefix.empty()) return std::nullopt;
    std::string_view rest;
    auto parsed = fieldbus::ReadMnemonicNumbers(work, syntax, model, area, address, width, restricted, rest);
    if (parsed) applyBit(rest, model, area, *parsed);
    return parsed;
}

}  // namespace

// The index goes to kIndexByte, the byte from which FormatGalilAddress reads it back.
BOOL ParseGalilAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    return fieldbus::ParseMnemonicAddress({kIndexByte, false}, text, setup, address, width, blockForm, parseInArea);
}

BOOL FormatGalilAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                        int blockForm) {
    const auto begun = BeginAddressText(text, size, setup, address, blockForm);
    if (!begun) return FALSE;
    const auto [model, area, format] = *begun;
    std::string out = GetAreaPrefixText(model, area, format, false);
    if (out.empty()) return FALSE;
    // The blank is written even when no offset follows, which is why "AC3 " ends in one.
    if (HasIndex(model, area)) out += std::to_string(address->bytes[kIndexByte]) + kIndexSeparator;
    if (hasOffsetRange(model, area)) out += std::to_string(AddressOffset(*address));
    const WORD bit = AddressBitField(*address);
    // The bit field counts from 1, so 4 gives ".03". A value of 0 or beyond the element is left
    // out of the text and does not make the call fail.
    if (format == BIT && bit >= 1 && bit <= std::min(kBitTexts, 8 * GetAreaElementSize(model, area)))
        out += GetBitSeparatorChar(model) + BitText(bit);
    return HandOutAddressText(std::move(out), text, size);
}

}  // namespace plc::galil
