// The address texts: the record's mnemonic; where the record has an index,
// the index and "."; where it has offsets, the offset (both in the record's
// radix); for a BIT address "." and the bit ("0" to "31"), for a value
// narrower than the record's element "." and the first bit of its byte.
// ALM3., PRM1A0, MON4, IN1.5, NFB.8, SVON.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Indexer.h"
#include "MnemonicText.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"

namespace plc::indexer {
namespace {

std::string numberText(DWORD value, int radix) {
    char text[16] = {};
    std::snprintf(text, sizeof text, radix == 16 ? "%X" : "%u", static_cast<unsigned>(value));
    return text;
}

using Parsed = fieldbus::MnemonicParse;

// Every match counts as one with a size letter: a number after the
// separator selects a bit of a BIT field only.
void applyBit(std::string_view rest, WORD model, WORD id, Parsed& parsed) {
    const int bits = 8 * ElementSizeOf(RecordOf(id)->type);
    const auto number = fieldbus::SuffixNumber(rest, GetBitSeparatorChar(model));
    if (parsed.format != BIT) return;
    if (!number) {
        parsed.format = GetAreaDefaultFormat(model, id);
        return;
    }
    if (const auto bit = fieldbus::BitOfNumber(*number, bits)) parsed.bit = *bit;
}

std::optional<Parsed> parseInRecord(std::string_view work, WORD model, const uPLCADR& address, WORD id, int width,
                                    bool restricted) {
    const Record* r = RecordOf(id);
    if (r == nullptr || !IsAreaAvailable(model, id)) return std::nullopt;
    const fieldbus::MnemonicArea syntax{r->mnemonic, r->radix, r->indexed, HasOffsetRange(*r), r->firstOffset};
    std::string_view rest;
    auto parsed = fieldbus::ReadMnemonicNumbers(work, syntax, model, id, address, width, restricted, rest);
    if (parsed) applyBit(rest, model, id, *parsed);
    return parsed;
}

}  // namespace

BOOL ParseIndexerAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    return fieldbus::ParseMnemonicAddress({kIndexByte, true}, text, setup, address, width, blockForm, parseInRecord);
}

BOOL FormatIndexerAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                          int blockForm) {
    const auto begun = BeginAddressText(text, size, setup, address, blockForm);
    if (!begun) return FALSE;
    const auto [model, id, format] = *begun;
    const Record* r = RecordOf(id);
    if (r == nullptr || !IsAreaAvailable(model, id)) return FALSE;
    const char separator = GetBitSeparatorChar(model);
    std::string out = r->mnemonic;
    if (r->indexed) out += numberText(address->bytes[kIndexByte], r->radix) + separator;
    if (HasOffsetRange(*r)) out += numberText(AddressOffset(*address), r->radix);
    const int element = ElementSizeOf(r->type);
    const int valueSize = GetFormatByteSize(format);
    const WORD bit = AddressBitField(*address);
    const BYTE position = AddressByteIndex(*address);
    if (format == BIT && bit >= 1 && bit <= 8 * element) out += separator + BitText(bit);
    else if (format != BIT && format != ASCII && valueSize > 0 && valueSize < element && position < element)
        out += separator + BitText(1u + 8u * position);
    return HandOutAddressText(std::move(out), text, size);
}

}  // namespace plc::indexer
