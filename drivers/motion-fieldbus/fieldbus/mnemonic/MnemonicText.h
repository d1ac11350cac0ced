// What the address readers of the mnemonic-addressed members (IFM ASI,
// Galil/Yaskawa, Yaskawa Indexer) share: numbers of at most six digits, a
// leading number (an axis index or a network) before the offset, the end
// of the numbers, and the bit named after them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plcframework/AddressLayout.h"
#include "plcframework/TypedAddress.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc::fieldbus {

// A number of `radix` at the start of `text` and its `digits`; none without
// a digit or with more digits than any number these texts hold.
std::optional<DWORD> ReadMnemonicNumber(std::string_view text, int radix, std::size_t& digits);

// The numbers behind a prefix, each where the area has it: the leading
// number (stored as read; the page brings it into range) with the character
// behind it, then the offset (at most 65535). `rest` moves past them; false
// when a number is missing or the offset too large.
bool ReadLeadAndOffset(std::string_view& rest, int radix, bool hasLead, bool hasOffset, BYTE& lead, DWORD& offset);

// After the numbers: a format that neither numeric nor ASCII fields of the
// area show becomes the area's default, and only blanks or the separator
// may follow. False when something else follows.
bool EndOfNumbers(std::string_view rest, WORD model, WORD area, char separator, WORD& format);

// Whether the offset is a start the area's fields of the format may use
// (`checked`: the field's format, or ASCII for a restricted block field).
bool OffsetFits(WORD model, WORD area, WORD checked, DWORD offset, int width, bool restricted);

// The hexadecimal number behind the blanks and separators after the offset.
std::optional<DWORD> SuffixNumber(std::string_view rest, char separator);

// The 1-based bit among 1..bits whose bit text reads as the same
// hexadecimal number; none when no bit text does.
std::optional<WORD> BitOfNumber(DWORD number, int bits);

// What a reader of a mnemonic text takes: the format, the offset, the bit
// and the leading number (a network or an axis index).
struct MnemonicParse {
    WORD format = 0;
    DWORD offset = 0;
    WORD bit = 0;
    BYTE lead = 0;
};

// How an area's text reads behind the member's mnemonic: the radix of its
// numbers, whether a leading number and an offset stand there, and the
// offset where none does.
struct MnemonicArea {
    std::string prefix;
    int radix = 10;
    bool hasLead = false;
    bool hasOffset = false;
    DWORD firstOffset = 0;
};

// The numbers behind the area's prefix in `work`, up to the bit (the
// address's format and bit, or the area's default format in a restricted
// block field): none when the prefix does not begin the text, a number is
// missing, something but the separator follows them or the offset does not
// fit. `rest` is left behind the numbers.
std::optional<MnemonicParse> ReadMnemonicNumbers(std::string_view work, const MnemonicArea& syntax, WORD model,
                                                 WORD area, const uPLCADR& address, int width, bool restricted,
                                                 std::string_view& rest);

// Where a member keeps the leading number, and whether a parse clears the
// address's byte index.
struct MnemonicStore {
    std::size_t leadByte;
    bool clearsByteIndex;
};

// Reads a typed mnemonic text in the first area whose reader (the shape of
// ParseAddressText's) takes it, and stores it.
template <class Read>
BOOL ParseMnemonicAddress(const MnemonicStore& where, const char* text, const uPLCSETUP* setup, uPLCADR* address,
                          int width, int blockForm, Read read) {
    return ParseAddressText(text, setup, address, width, blockForm, read, [&](const MnemonicParse& parsed) {
        if (where.clearsByteIndex) SetAddressByteIndex(*address, 0);
        address->bytes[where.leadByte] = parsed.lead;
    });
}

}  // namespace plc::fieldbus
