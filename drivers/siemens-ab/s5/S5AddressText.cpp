// The S5 address text: "DB10 DW5", "E4.7", "MW20", "T7", "CS12". Data words
// are written by word number while the address holds byte addresses (word
// number x 2, + 1 for the right-hand byte).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "S5Family.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"

namespace plc::s5 {
namespace {

constexpr UINT kBitTextBase = 1000;
constexpr std::size_t kMaxInputText = 255;

struct Mnemonic {
    const char* text;
    WORD area;
    WORD sizedFormat;  // 0 for the area's plain mnemonic
    BYTE right;        // 1 selects the right-hand byte of a data word
};

constexpr Mnemonic kMnemonics[] = {
    {"DL", kDataBlock, kByte, 0}, {"DR", kDataBlock, kByte, 1}, {"DW", kDataBlock, kWord, 0},
    {"DD", kDataBlock, kDword, 0}, {"D", kDataBlock, 0, 0},
    {"EB", kInput, kByte, 0},     {"EW", kInput, kWord, 0},     {"ED", kInput, kDword, 0},
    {"E", kInput, 0, 0},
    {"AB", kOutput, kByte, 0},    {"AW", kOutput, kWord, 0},    {"AD", kOutput, kDword, 0},
    {"A", kOutput, 0, 0},
    {"MB", kFlag, kByte, 0},      {"MW", kFlag, kWord, 0},      {"MD", kFlag, kDword, 0},
    {"M", kFlag, 0, 0},
    {"T", kTimer, 0, 0},          {"TS", kTimerStatus, 0, 0},   {"C", kCounter, 0, 0},
    {"CS", kCounterStatus, 0, 0},
};

WORD modelOf(const uPLCSETUP* setup) {
    const WORD model = ModelOf(setup);
    return IsValidModel(model) ? model : WORD{1};
}

const Mnemonic* sizedMnemonic(WORD area, WORD format, BYTE right) {
    const BYTE size = GetFormatByteSize(format);
    if (size == 0) return nullptr;
    for (const Mnemonic& m : kMnemonics)
        if (m.area == area && m.sizedFormat != 0 && m.right == right && GetFormatByteSize(m.sizedFormat) == size)
            return &m;
    return nullptr;
}

const Mnemonic* plainMnemonic(WORD area) {
    for (const Mnemonic& m : kMnemonics)
        if (m.area == area && m.sizedFormat == 0) return &m;
    return nullptr;
}

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitCount(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n])) ++n;
    return n;
}

// Reads a decimal number; nullopt without digits or above 65535.
std::optional<DWORD> readDecimal(std::string_view& text) {
    const std::size_t digits = digitCount(text);
    if (digits == 0) return std::nullopt;
    DWORD value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        value = value * 10 + static_cast<DWORD>(text[i] - '0');
        if (value > 0xFFFF) return std::nullopt;
    }
    text.remove_prefix(digits);
    return value;
}

std::optional<DWORD> readHex(std::string_view text) {
    std::size_t n = 0;
    DWORD value = 0;
    while (n < text.size() && std::isxdigit(static_cast<unsigned char>(text[n])) && n < 8) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[n])));
        value = value * 16 + static_cast<DWORD>(isDigit(c) ? c - '0' : c - 'A' + 10);
        ++n;
    }
    return n ? std::optional<DWORD>(value) : std::nullopt;
}

bool startsWithNumber(std::string_view text, const Mnemonic* m) {
    if (m == nullptr) return false;
    const std::size_t length = std::strlen(m->text);
    return text.starts_with(m->text) && length < text.size() && isDigit(text[length]);
}

bool allowedForField(WORD model, WORD format, WORD area) {
    const WORD displayType = format == kAscii ? kDisplayAscii : kDisplayNumeric;
    return IsAreaFormatSupported(model, displayType, format, area, kFieldClassOrdinary) != 0;
}

struct Parsed {
    WORD offset;
    WORD format;
    BYTE bit;
};

std::optional<Parsed> parseInArea(std::string_view work, WORD model, WORD area, const uPLCADR& address,
                                  int preferred) {
    const WORD preferredFormat = GetAreaDefaultFormat(model, area);
    WORD format = preferred ? preferredFormat : address.reference.format;
    BYTE right = 0;
    const Mnemonic* match = nullptr;
    bool sized = false;
    const auto trySized = [&](WORD candidate) {
        for (const BYTE side : {BYTE{0}, BYTE{1}}) {
            const Mnemonic* m = sizedMnemonic(area, candidate, side);
            if (startsWithNumber(work, m)) {
                match = m;
                right = side;
                format = candidate;
                return true;
            }
        }
        return false;
    };
    sized = trySized(format) || trySized(preferredFormat);
    if (!sized && !preferred)
        for (WORD candidate = 1; candidate <= driverDescription().formatCount && !sized; ++candidate)
            sized = trySized(candidate);
    if (!sized) {
        match = plainMnemonic(area);
        if (!startsWithNumber(work, match)) return std::nullopt;
        if (format == kAscii && area == kDataBlock) right = 1;
    }
    work.remove_prefix(std::strlen(match->text));
    const auto number = readDecimal(work);
    if (!number) return std::nullopt;
    // A format the area does not take gives way to the size the sized
    // mnemonic names ("MW4" stays a word whatever format the address held),
    // else to the area's preferred format.
    if (!allowedForField(model, format, area))
        format = sized && allowedForField(model, match->sizedFormat, area) ? match->sizedFormat : preferredFormat;
    const std::size_t afterBlanks = work.find_first_not_of(' ');
    if (afterBlanks != std::string_view::npos && work[afterBlanks] != '.') return std::nullopt;
    if (preferred && !IsAreaAvailable(model, area)) return std::nullopt;
    const LONG highest = preferred ? GetAreaMaxOffset(model, area) : HighestStart(model, area, format, 1);
    if (static_cast<LONG>(*number) < static_cast<LONG>(GetAreaMinOffset(model, area)) || static_cast<LONG>(*number) > highest)
        return std::nullopt;
    const int elementSize = GetAreaElementSize(model, area);
    DWORD offset = *number;
    if (elementSize == 2) offset = offset * 2 + right;
    BYTE bit = address.reference.bit;
    if (elementSize != 0 && allowedForField(model, kBit, area)) {
        std::string_view rest = work;
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '.')) rest.remove_prefix(1);
        const auto value = readHex(rest);
        if (!value && format == kBit) format = elementSize == 1 ? kByte : elementSize == 2 ? kWord : kDword;
        if (value) {
            for (int b = 0; b < 8 * elementSize; ++b) {
                if (readHex(LoadDriverString(kBitTextBase + b)) != *value) continue;
                if (sized && format != kBit) break;
                if (elementSize == 2) {
                    offset = b < 8 ? (offset | 1u) : (offset & ~1u);
                    bit = static_cast<BYTE>(b < 8 ? b : b - 8);
                } else {
                    bit = static_cast<BYTE>(b);
                }
                format = kBit;
                break;
            }
        }
    }
    return Parsed{static_cast<WORD>(offset), format, bit};
}

}  // namespace

LONG HighestStart(WORD model, WORD area, WORD format, int asciiLength) {
    const int elementSize = GetAreaElementSize(model, area);
    const LONG highest = GetAreaMaxOffset(model, area);
    const int size = format == kAscii ? asciiLength : GetFormatByteSize(format);
    if (format == kBit || size == 0) return highest;
    if (elementSize == 0) return highest + 1 - 8 * size;
    const int whole = size / elementSize;
    return size % elementSize ? highest - whole : highest + 1 - whole;
}

BOOL FormatS5Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                     int preferred) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = modelOf(setup);
    const WORD area = address->reference.area;
    if (!IsValidArea(area)) return FALSE;
    std::string out;
    if (area == kDataBlock) out = "DB" + std::to_string(address->reference.node) + " ";
    const WORD format = preferred ? GetAreaDefaultFormat(model, area) : address->reference.format;
    const bool usable = format != 0 && IsValidFormat(format) && format != kAscii;
    const WORD choice = usable ? format : GetAreaDefaultFormat(model, area);
    const int elementSize = GetAreaElementSize(model, area);
    const WORD offset = address->reference.offset;
    const BYTE right = elementSize == 2 ? offset & 1 : 0;
    const Mnemonic* m = sizedMnemonic(area, choice, right);
    if (m == nullptr) m = plainMnemonic(area);
    out += m->text;
    out += std::to_string(elementSize == 2 ? offset / 2 : offset);
    const BYTE bit = address->reference.bit;
    if (format == kBit && elementSize != 0 && bit < 8 * elementSize) {
        const UINT id = elementSize == 2 ? (right ? kBitTextBase + bit : kBitTextBase + 8 + bit) : kBitTextBase + bit;
        out += "." + LoadDriverString(id);
    }
    out = upper(out);
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
    return TRUE;
}

BOOL ParseS5Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int, int preferred) {
    if (text == nullptr || address == nullptr) return FALSE;
    std::string_view input(text, strnlen(text, kMaxInputText));
    const std::size_t first = input.find_first_not_of(' ');
    if (first == std::string_view::npos) return FALSE;
    const std::string work = upper(input.substr(first));
    std::string_view rest = work;
    WORD block = 0;
    if (rest.starts_with("DB")) {
        rest.remove_prefix(2);
        const auto number = readDecimal(rest);
        if (!number || *number < kMinDataBlock || *number > kMaxDataBlock) return FALSE;
        block = static_cast<WORD>(*number);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    const WORD model = modelOf(setup);
    for (WORD area = 1; area <= kAreaCount; ++area) {
        const auto parsed = parseInArea(rest, model, area, *address, preferred);
        if (!parsed) continue;
        address->reference.area = area;
        address->reference.offset = parsed->offset;
        address->reference.bit = parsed->bit;
        address->reference.format = static_cast<BYTE>(parsed->format);
        address->reference.node = static_cast<BYTE>(block);
        return TRUE;
    }
    return FALSE;
}

}  // namespace plc::s5
