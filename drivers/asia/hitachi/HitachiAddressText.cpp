// Hitachi address texts: the area's prefix, its master, unit and slot digits,
// the offset in the area's radix padded to the width of the area's largest
// offset, and a BIT's bit number (a last digit, or "." and a digit in the WR,
// WN and WP areas). "DM0100.FL" is a FLOAT in a DWORD's place.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Hitachi.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::hitachi {
namespace {

// Turns address texts into addresses and back, using the tables of ThisMember for every choice
// that differs between members. Parsing normalises the text and offers it to the areas in
// ascending order; tryArea strips prefix, parts, bit and suffix from a copy until only the offset
// is left, and the first area that accepts it wins. Formatting builds the same pieces in text
// order, so a change to the syntax on one side needs its counterpart on the other. Both directions
// find prefixes through GetAreaPrefixText.
constexpr WORD kFirstDotArea = 30;  // areas 14, 28 and 29 give 30, 31 and 32

// The value width a prefix of one size stands for.
BYTE widthOf(WORD model, WORD area, WORD format) {
    // ASCII has no width of its own, so it borrows that of the area's default format: in a word
    // area such as 11 an ASCII value gets the WORD prefix, WM.
    if (format == kAscii || format == kAsciiInv || !IsValidFormat(format))
        return GetFormatByteSize(GetAreaDefaultFormat(model, area));
    return GetFormatByteSize(format);
}

// Expects upper case, which ParseHitachiAddress has already made of the text. Gives -1 for
// anything that is not a digit of the radix.
int digitValue(char c, int radix) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'Z') v = c - 'A' + 10;
    return v >= 0 && v < radix ? v : -1;
}

// The offset that sets how many digits a text is padded to. With `widthOfAllModels` it is the
// largest over all models, so an address keeps its length when the model changes.
DWORD widestOffset(WORD model, WORD area) {
    const Member& m = ThisMember();
    if (!m.widthOfAllModels) return GetAreaMaxOffset(model, area);
    DWORD widest = 0;
    for (WORD each = 1; each <= m.modelCount; ++each) widest = std::max(widest, GetAreaMaxOffset(each, area));
    return widest;
}

// What one area read from the text. tryArea fills it only on success, so a refused reading leaves
// it at zero.
struct Parsed {
    WORD format = 0, area = 0, bit = 0;
    DWORD offset = 0;
    BYTE parts[3] = {};
};

// One area's reading of the work text; false when the area does not take it.
// `fatal` is set where the text cannot be read by any area.
bool tryArea(std::string w, WORD model, WORD area, WORD startFormat, int width, bool special, Parsed& out,
             bool& fatal) {
    const Member& m = ThisMember();
    WORD f = startFormat;
    char prefix[32];
    bool matched = false;
    for (const bool byFormat : {true, false}) {
        // Once a prefix has matched, `prefix` must not be fetched again, since its length is what
        // gets cut off the text below.
        if (!matched && GetAreaPrefixText(model, area, f, byFormat, prefix, sizeof prefix) &&
            w.compare(0, std::strlen(prefix), prefix) == 0)
            matched = true;
    }
    // The text may name another width than the current format. With WORD as the start format,
    // "DM0100" fails on WM and is found here under DWORD, which then becomes the format. Special
    // addresses keep to their default format.
    if (!matched && !special) {
        for (WORD each = 1; each <= kFormatCount && !matched; ++each) {
            if (GetAreaPrefixText(model, area, each, true, prefix, sizeof prefix) &&
                w.compare(0, std::strlen(prefix), prefix) == 0) {
                matched = true;
                f = each;
            }
        }
    }
    if (!matched) return false;
    w.erase(0, std::strlen(prefix));

    BYTE parts[3] = {};
    for (const Part part : {Part::Master, Part::Unit, Part::Slot}) {
        if (AreaHasPart(area, part)) {
            const int v = w.empty() ? -1 : digitValue(w.front(), 16);
            if (v < 0) {
                fatal = true;
                return false;
            }
            // SpinAreaPart in mode 2 wraps a value outside the range, so a changed result means
            // the digit is not valid here. That refuses only this area: X with master 0 is no
            // address of area 5, yet another area may still take it.
            if (SpinAreaPart(model, area, part, v, 2) != v) return false;
            parts[static_cast<int>(part)] = static_cast<BYTE>(v);
            w.erase(0, 1);
        }
    }
    // Settles the format before the bit and suffix steps, which both depend on it.
    if (!IsAreaFormatSupported(model, 0, f, area, 2) && !IsAreaFormatSupported(model, 2, f, area, 2))
        f = GetAreaDefaultFormat(model, area);

    WORD bit = 0;
    const bool digitBit = InAreas(m.bitDigitAreas, area), dottedBit = InAreas(m.dottedBitAreas, area);
    // A BIT in these areas ends in its bit number, which must come off before the offset is read:
    // "L0105" in area 9 is offset 10 hex, bit 5. In a dotted area the separator goes with it.
    if (f == kBit && (digitBit || dottedBit)) {
        const int v = w.empty() ? -1 : digitValue(w.back(), GetAreaOffsetRadix(model, area));
        if (v < 0) {
            fatal = true;
            return false;
        }
        if (SpinBitIndex(model, v, f, area, 2) != v) return false;
        bit = static_cast<WORD>(v);
        w.pop_back();
        if (dottedBit && !w.empty()) w.pop_back();
    }
    // Runs before the offset is read and only for a DWORD, since FLOAT and DWORD share a prefix
    // and the suffix alone tells them apart.
    if (m.floatSuffix && f == kDword && w.size() >= 3 && w.compare(w.size() - 3, 3, ".FL") == 0) {
        w.resize(w.size() - 3);
        f = kFloat;
    }
    WORD target = area;
    // A dotted bit that was not read as a BIT above moves to the matching bit area. "WR0010.5"
    // read as a WORD of area 14 becomes area 30 with the text 00105, which is offset 261, or 16 *
    // 16 + 5.
    if (m.dotForms && w.size() >= 2 && w[w.size() - 2] == '.') {
        const std::size_t which = InAreas(m.bitOfWordAreas, area)
                                      ? static_cast<std::size_t>(std::find(m.bitOfWordAreas.begin(),
                                                                           m.bitOfWordAreas.end(), area) -
                                                                 m.bitOfWordAreas.begin())
                                      : 99;
        if (which < 3 && w.back() >= '0' && w.back() <= '9') {
            bit = static_cast<WORD>(w.back() - '0');
            w.erase(w.size() - 2, 1);
            target = static_cast<WORD>(kFirstDotArea + which);
            f = kBit;
        }
    }
    std::size_t at = 0;
    if (at < w.size() && (w[at] == '+' || w[at] == '-')) ++at;
    // Uses the radix of `target`, which the dotted form may just have changed.
    const int radix = GetAreaOffsetRadix(model, target);
    std::uint64_t number = 0;
    std::size_t digits = 0;
    for (; at < w.size(); ++at, ++digits) {
        const int v = digitValue(w[at], radix);
        if (v < 0) break;
        number = number * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(v);
        // Checked after every digit, so the 64-bit number cannot overflow however long the text
        // is.
        if (number > 0xFFFFFFFFu) return false;
    }
    if (digits == 0) {
        fatal = true;
        return false;
    }
    if (special && !IsAreaAvailableSpecial(model, target)) return false;
    const int flags = 2 | (special ? 4 : 0);
    const auto offset = static_cast<LONG>(number);
    // Anything above 0x7FFFFFFF would turn negative as a LONG, so it is refused before the spin. A
    // changed offset refuses this area without setting `fatal`, which lets areas share a prefix:
    // "WL1000" is offset 4096, beyond area 9's 1023 but the start of area 10.
    if (number > 0x7FFFFFFF ||
        SpinAreaOffset(model, offset, special ? WORD{kAscii} : f, target, width, flags, 2) != offset)
        return false;
    if (!m.offsetHighWord && number > 0xFFFF) return false;
    out = {f, target, bit, static_cast<DWORD>(number), {parts[0], parts[1], parts[2]}};
    return true;
}

}  // namespace

// Finds the first prefix of the area in table order. With `byFormat` it must be a kind 1 row whose
// format is as wide as the value, otherwise a kind 0 row. When nothing fits the result is false
// and the text empty.
bool GetAreaPrefixText(WORD model, WORD area, WORD format, bool byFormat, char* text, std::size_t size) {
    if (size) text[0] = '\0';
    if (!IsValidModel(model) || !IsValidArea(area) || size == 0) return false;
    for (const AreaPrefix& p : ThisMember().prefixes) {
        if (p.area != area) continue;
        const bool take = byFormat ? p.kind == 1 && GetFormatByteSize(p.format) == widthOf(model, area, format)
                                   : p.kind == 0;
        if (!take) continue;
        std::snprintf(text, size, "%s", p.text);
        return true;
    }
    return false;
}

// Writes the text form of an address. On failure the buffer, if there is one, holds an empty
// string.
BOOL FormatHitachiAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                          int special) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const Member& m = ThisMember();
    const WORD model = ModelOf(setup), area = AddressArea(*address);
    const WORD format = special ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    char prefix[32];
    // The prefix for the value's width comes first, the general one second, the same order in
    // which tryArea matches them.
    if (!GetAreaPrefixText(model, area, format, true, prefix, sizeof prefix) &&
        !GetAreaPrefixText(model, area, format, false, prefix, sizeof prefix))
        return FALSE;
    std::string out = prefix;
    for (const Part part : {Part::Master, Part::Unit, Part::Slot})
        if (AreaHasPart(area, part)) out += RadixText(AddressPart(*address, part), 16);
    const int radix = GetAreaOffsetRadix(model, area);
    const std::string offset = RadixText(AddressOffset(*address), radix);
    const std::size_t widthDigits = RadixText(widestOffset(model, area), radix).size();
    if (offset.size() < widthDigits) out.append(widthDigits - offset.size(), '0');
    out += offset;
    const WORD bit = static_cast<WORD>(AddressFieldValue(*address, AddressField::Bit));
    if (format == kBit) {
        // Three ways to write a bit. The first two append the address's bit number; the third
        // belongs to areas 30 to 32, whose offset already contains the bit, so only a "." goes in
        // before the last digit: WR00105 becomes WR0010.5.
        if (InAreas(m.bitDigitAreas, area)) out += RadixText(bit, radix);
        else if (InAreas(m.dottedBitAreas, area)) out += "." + RadixText(bit, radix);
        else if (m.dotForms && area >= kFirstDotArea && area < kFirstDotArea + 3) out.insert(out.size() - 1, ".");
    } else if (format == kFloat && m.floatSuffix) {
        out += ".FL";
    }
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    // Needs room for the terminator as well; a text that does not fit is refused rather than cut.
    if (out.size() >= size) return FALSE;
    std::memcpy(text, out.c_str(), out.size() + 1);
    return TRUE;
}

// The address is input as well as output: its format is the first one tried, so the caller has to
// set it beforehand. It stays unchanged when the text is refused.
BOOL ParseHitachiAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special) {
    if (text == nullptr || address == nullptr) return FALSE;
    std::string w;
    // Blanks are dropped wherever they stand, so "wm 0100" reads as "WM0100".
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) w += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (w.empty()) return FALSE;
    const WORD model = ModelOf(setup);
    const Member& m = ThisMember();
    // Ascending order matters where prefixes overlap: "X0" of area 1 is tried before "X" of area
    // 5.
    for (WORD area = 1; area <= m.areaCount; ++area) {
        const WORD start = special ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
        Parsed parsed;
        bool fatal = false;
        if (tryArea(w, model, area, start, width, special != 0, parsed, fatal)) {
            SetAddressFormat(*address, parsed.format);
            SetAddressArea(*address, parsed.area);
            SetAddressOffset(*address, parsed.offset);
            SetAddressFieldValue(*address, AddressField::Bit, parsed.bit);
            // Writes all three parts, so an area without them clears what an earlier address left
            // there.
            for (const Part part : {Part::Master, Part::Unit, Part::Slot})
                SetAddressPart(*address, part, parsed.parts[static_cast<int>(part)]);
            return TRUE;
        }
        if (fatal) return FALSE;
    }
    return FALSE;
}

}  // namespace plc::hitachi
