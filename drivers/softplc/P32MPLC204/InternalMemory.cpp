// The address text, the panel's form of an address and the tag exports of
// the internal memory. The panel addresses its memory by byte: word offset
// × 2, plus the byte inside the word for a one-byte value or a bit.
#include "InternalMemory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Tokens.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"
#include "plcframework/RecordValues.h"

using namespace plc;
using namespace plc::internalmemory;

namespace {

constexpr WORD kModel = 1;
constexpr WORD kNumericField = 0;
constexpr int kWordBytes = 2;
constexpr int kBitsPerWord = 16;
// The format's suffix in the address text, by format id (empty: the format
// cannot be written so that it reads back).
constexpr const char* kSuffixes[kFormatCount + 1] = {"", "X", "B", "", "W", "", "DW", "", "A", "WI", "DWI", "", "", "F",
                                                     "FI"};
constexpr std::size_t kTokenLength = 63;
constexpr BYTE kBitDataForm = 0, kDataFormCodeMask = 0x3F;

bool sameText(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::toupper(static_cast<unsigned char>(x)) ==
                                                                          std::toupper(static_cast<unsigned char>(y)); });
}

// The text split at blanks and dots; one separator ends each token, so two
// in a row give an empty token. A token may stand in double quotes.
std::vector<std::string> tokensOf(const char* text) {
    std::vector<std::string> tokens;
    std::string copy = text;
    LPSTR cursor = copy.data();
    char token[kTokenLength + 1];
    while (LPSTR t = GetNextToken(token, &cursor, " .", kTokenLength)) {
        std::string piece = t;
        if (piece.size() >= 2 && piece.front() == '"' && piece.back() == '"') piece = piece.substr(1, piece.size() - 2);
        tokens.push_back(piece);
    }
    return tokens;
}

// A decimal number; a token that reads as 0 must begin with "0".
bool readNumber(const std::string& token, DWORD& value) {
    std::size_t at = 0;
    std::uint64_t number = 0;
    while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at]))) {
        number = std::min<std::uint64_t>(number * 10 + (token[at] - '0'), 0x100000000ull);
        ++at;
    }
    if (number == 0 && (token.empty() || token[0] != '0')) return false;
    if (number > 0xFFFFFFFFull) return false;
    value = static_cast<DWORD>(number);
    return true;
}

WORD formatOfSuffix(const std::string& token) {
    for (WORD f = 1; f <= kFormatCount; ++f)
        if (sameText(token, kSuffixes[f])) return f;
    return 0;
}

int valueSize(WORD format, int width) { return format == kAscii || format == kAsciiInv ? width : GetFormatByteSize(format); }

}  // namespace

namespace plc::internalmemory {

BOOL FormatInternalAddress(char* text, std::size_t size, const uPLCSETUP*, const uPLCADR* address, int,
                           int useDefaultFormat) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    const WORD format = useDefaultFormat ? GetAreaDefaultFormat(kModel, kMemoryArea) : AddressFormat(*address);
    std::string out = "IM ";
    out += format >= 1 && format <= kFormatCount ? kSuffixes[format] : "";
    out += " " + std::to_string(AddressOffset(*address));
    const WORD bit = AddressBitField(*address);
    if (format == kBit && bit >= 1) {
        char bitText[8];
        std::snprintf(bitText, sizeof bitText, ".%02u", static_cast<unsigned>(bit - 1));
        out += bitText;
    } else if (format == kByte) {
        out += " " + std::to_string(AddressByteIndex(*address));
    }
    std::snprintf(text, size, "%s", out.c_str());
    return TRUE;
}

BOOL ParseInternalAddress(const char* text, const uPLCSETUP*, uPLCADR* address, int, int) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::vector<std::string> tokens = tokensOf(text);
    if (tokens.size() < 3 || !sameText(tokens[0], "IM")) return FALSE;
    const WORD format = formatOfSuffix(tokens[1]);
    if (format == 0 || !IsAreaFormatSupported(kModel, kNumericField, format, kMemoryArea, kFieldClassOrdinary)) return FALSE;
    DWORD offset = 0;
    if (!readNumber(tokens[2], offset) || offset < GetAreaMinOffset(kModel, kMemoryArea) ||
        offset > GetAreaMaxOffset(kModel, kMemoryArea))
        return FALSE;
    DWORD position = 0;
    const bool needsPosition = format == kBit || format == kByte;
    if (needsPosition && (tokens.size() < 4 || !readNumber(tokens[3], position))) return FALSE;
    if (format == kBit && position >= kBitsPerWord) return FALSE;
    if (format == kByte && position >= kWordBytes) return FALSE;
    SetAddressFormat(*address, format);
    SetAddressArea(*address, kMemoryArea);
    SetAddressOffset(*address, offset);
    SetAddressBitField(*address, format == kBit ? static_cast<WORD>(position + 1) : 0);
    SetAddressByteIndex(*address, format == kByte ? static_cast<BYTE>(position) : 0);
    return TRUE;
}

}  // namespace plc::internalmemory

DWORD ExpSetPanelInternalMemorySize(DWORD size) {
    SetMaxOffset(MaxOffsetForSize(size));
    return size;
}

DWORD ExpGetGALength() { return 4; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP*, BYTE* bit, int raw, int length) {
    if (address == nullptr) return 0;
    DWORD byteOffset = AddressOffset(*address) * kWordBytes;
    const WORD format = AddressFormat(*address), bitField = AddressBitField(*address);
    BYTE bitNumber = 0;
    if (!raw && format == kBit && bitField >= 1) {
        byteOffset += (bitField - 1) / 8;
        bitNumber = static_cast<BYTE>((bitField - 1) % 8);
    } else if (!raw && valueSize(format, length) == 1) {
        byteOffset += AddressByteIndex(*address);
    }
    if (bit) *bit = bitNumber;
    if (panel) std::memcpy(panel, &byteOffset, sizeof byteOffset);
    return byteOffset;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP*, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    DWORD byteOffset;
    std::memcpy(&byteOffset, panel, sizeof byteOffset);
    const DWORD remainder = byteOffset % kWordBytes;
    WORD bitField = 0;
    BYTE position = 0;
    if (dataForm != nullptr && (dataForm[0] & kDataFormCodeMask) == kBitDataForm)
        bitField = static_cast<WORD>(8 * remainder + dataForm[1] + 1);
    else if (dataForm != nullptr)
        position = static_cast<BYTE>(remainder);
    // An offset past the memory falls back to the first word.
    const LONG offset = static_cast<LONG>(std::min<DWORD>(byteOffset / kWordBytes, 0x7FFFFFFF));
    const LONG kept = SpinAreaOffset(kModel, offset, AddressFormat(*address), kMemoryArea, 0, 0, 2);
    SetAddressArea(*address, kMemoryArea);
    SetAddressOffset(*address, static_cast<DWORD>(kept == offset ? offset : GetAreaMinOffset(kModel, kMemoryArea)));
    SetAddressBitField(*address, bitField);
    SetAddressByteIndex(*address, position);
    return 1;
}

// The panel reads its own memory: there is no node and no area to keep apart.
DWORD ExpMemoryAreasCompatible(BYTE*, BYTE*) { return 1; }

DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    if (panel == nullptr) return 0;
    DWORD byteOffset;
    std::memcpy(&byteOffset, panel, sizeof byteOffset);
    return byteOffset;
}

namespace {

bool parseTag(const char* text, const uPLCADR& field, uPLCADR& tag) {
    tag = field;
    return text != nullptr && ParseInternalAddress(text, nullptr, &tag, 1, 0);
}

}  // namespace

BOOL ExpIsCompatibleTag(char* text, WORD format, uPLCSETUP*, uPLCADR* address) {
    uPLCADR tag{};
    if (address == nullptr || !parseTag(text, *address, tag)) return FALSE;
    if (AddressArea(tag) != AddressArea(*address) || AddressOffset(tag) != AddressOffset(*address)) return FALSE;
    if (format == kBit && AddressBitField(tag) != AddressBitField(*address)) return FALSE;
    const WORD fieldFormat = AddressFormat(*address);
    if (format == kAscii || fieldFormat == kAscii) return TRUE;
    return GetFormatProjectCode(format) >= GetFormatProjectCode(fieldFormat) ? TRUE : FALSE;
}

DWORD ExpUpdateFieldFromTagDb(char* text, WORD format, uPLCSETUP*, uPLCADR* address) {
    if (address == nullptr) return 0;
    const WORD fieldFormat = AddressFormat(*address);
    const DWORD before = GetFormatProjectCode(fieldFormat);
    uPLCADR tag{};
    if (!parseTag(text, *address, tag)) return before;
    SetAddressOffset(*address, AddressOffset(tag));
    if (format == kBit) SetAddressBitField(*address, AddressBitField(tag));
    if (GetFormatProjectCode(format) < GetFormatProjectCode(fieldFormat)) SetAddressFormat(*address, format);
    return before;
}
