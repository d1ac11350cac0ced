// The pieces every address reader and writer of its own syntax shares: the
// typed text as it is read, the order of the areas it is tried in, the bit
// texts and the text handed out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/DriverTables.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc {

// An address text typed in is read up to this many characters.
inline constexpr std::size_t kMaxAddressInputText = 255;

// Address texts are compared and written in upper case.
std::string UpperCaseText(std::string text);

// The plug-in's text of a bit (or byte) number behind an address.
std::string BitText(UINT bit);

// A typed address text as the readers take it (its first `longest`
// characters): without its leading blanks, in upper case; none when it holds
// only blanks.
std::optional<std::string> TypedAddressText(const char* text, std::size_t longest = kMaxAddressInputText);

// The areas a typed text is tried in: the address's own area first when it
// is one, then the others by id.
std::vector<WORD> AreasCurrentFirst(WORD current, WORD areaCount);

// The first prefix the prefix table gives the area, in upper case; empty
// when it gives none.
std::string FirstAreaPrefix(WORD area);

// Reads a typed address text in the first area whose reader takes it, the
// address's own area first: `read(work, area)` answers the parse or none,
// `store(parsed, area)` writes a taken one into the address. FALSE, and the
// address untouched, when no area takes it.
template <class Read, class Store>
BOOL ParseInAreas(const char* text, WORD current, WORD areaCount, Read read, Store store,
                  std::size_t longest = kMaxAddressInputText) {
    if (text == nullptr) return FALSE;
    const std::optional<std::string> work = TypedAddressText(text, longest);
    if (!work) return FALSE;
    for (const WORD area : AreasCurrentFirst(current, areaCount)) {
        const auto parsed = read(std::string_view(*work), area);
        if (!parsed) continue;
        store(*parsed, area);
        return TRUE;
    }
    return FALSE;
}

// Stores what an address reader took (the `store` of `ParseInAreas`): its
// area, format, offset and bit field, and its byte index where the reader's
// parse has one. A family that parses further fields stores them after it.
template <class Parsed>
void StoreParsedAddress(uPLCADR& address, const Parsed& parsed) {
    SetAddressArea(address, parsed.area);
    SetAddressFormat(address, parsed.format);
    SetAddressOffset(address, parsed.offset);
    SetAddressBitField(address, parsed.bit);
    if constexpr (requires { parsed.byteIndex; }) SetAddressByteIndex(address, parsed.byteIndex);
}

// Reads a typed address text in the first area whose reader takes it, the
// address's own first (ParseInAreas over the description's areas):
// `read(work, model, address, area, width, block)` answers the parse or none;
// the parse's area, offset, format and bit (a BIT parse's only) are stored
// and `store(parsed)` writes what else the family keeps. FALSE, and the
// address untouched, when no area takes it.
template <class Read, class Store>
BOOL ParseAddressText(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm, Read read,
                      Store store, std::size_t longest = kMaxAddressInputText) {
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup);
    const auto readArea = [&](std::string_view work, WORD area) {
        return read(work, model, *address, area, width, blockForm != 0);
    };
    return ParseInAreas(
        text, AddressArea(*address), driverDescription().areaCount, readArea,
        [&](const auto& parsed, WORD area) {
            SetAddressArea(*address, area);
            SetAddressOffset(*address, parsed.offset);
            SetAddressFormat(*address, parsed.format);
            SetAddressBitField(*address, parsed.format == FormatBit() ? parsed.bit : WORD{0});
            store(parsed);
        },
        longest);
}

// What an address text is written for: the model, the area and the format
// (the area's default in a block field).
struct AddressToWrite {
    WORD model;
    WORD area;
    WORD format;
};

// Begins an address text of the hook's form: `text` emptied; none when it has
// no room or there is no address.
std::optional<AddressToWrite> BeginAddressText(char* text, std::size_t size, const uPLCSETUP* setup,
                                               const uPLCADR* address, int blockForm);

// A number of `radix` at `at` of an address text; `at` moves past it. Its
// value is held at 0xFFFFFF, beyond every range. False without a digit.
bool ReadAddressNumber(const std::string& text, std::size_t& at, unsigned radix, DWORD& value);

// The first bit among 1..bits whose bit text reads as the same hexadecimal
// number; none when no bit text does.
std::optional<WORD> BitOfHexText(DWORD number, unsigned bits);

// The bit part behind an address text's offset, for an area whose numeric
// fields take BIT: blanks and `separator` are skipped, then a hexadecimal
// number is compared with the element's bit texts and the first equal one
// makes `format` BIT with that bit. Without a number a BIT `format` becomes
// the element's whole value (BYTE, WORD or DWORD). An area without an
// element size leaves both alone.
void ReadElementBit(WORD model, WORD area, const std::string& text, std::size_t at, char separator, WORD& format,
                    WORD& bit);

// Hands out an address text in upper case, cut to the `size` bytes of `out`.
BOOL HandOutAddressText(std::string text, char* out, std::size_t size);

}  // namespace plc
