// The controller's tag files read into the project's tag table
// (GetProjectElement, element type 2): five groups, then one tag for each
// line of seven fields whose register names an M or I register.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TagFolder.h"
#include "YaskawaMp.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/PlcExports.h"
#include "sELEMENTREQUEST.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace plc::yaskawa_mp {
namespace {

constexpr WORD kTagElement = 2;
constexpr DWORD kNoText = 0xFFFFFFFF;
constexpr std::size_t kLongestLine = 1023;
constexpr std::size_t kFields = 7;
constexpr std::array<const char*, 5> kGroups = {"Network", "Table", "Variable", "I/O", "System"};

DWORD compareWithTagCheck(const uPLCADR* wanted, const uPLCADR* candidate, const BYTE*) {
    return TagCheckFunction(const_cast<uPLCADR*>(wanted), const_cast<uPLCADR*>(candidate), 0) ? 1 : 0;
}

// The next line of the text: up to CR LF (a lone LF ends one too), and never
// longer than 1023 characters; the rest of a longer one is the next line.
std::string_view nextLine(std::string_view& text) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kLongestLine) {
        line = line.substr(0, kLongestLine);
        text.remove_prefix(kLongestLine);
        return line;
    }
    text.remove_prefix(std::min(end + 1, text.size()));
    return line;
}

// The seven fields of a line with exactly six commas, or, with fewer commas,
// exactly six semicolons.
std::optional<std::array<std::string_view, kFields>> fieldsOf(std::string_view line) {
    const auto commas = std::count(line.begin(), line.end(), ',');
    const auto semicolons = std::count(line.begin(), line.end(), ';');
    char separator = 0;
    if (commas == kFields - 1) separator = ',';
    else if (commas < static_cast<long>(kFields - 1) && semicolons == kFields - 1) separator = ';';
    else return std::nullopt;
    std::array<std::string_view, kFields> fields;
    for (std::size_t i = 0; i < kFields; ++i) {
        const std::size_t at = line.find(separator);
        fields[i] = line.substr(0, at);
        line = at == std::string_view::npos ? std::string_view() : line.substr(at + 1);
    }
    return fields;
}

std::optional<DWORD> numberOf(std::string_view digits, int radix) {
    DWORD value = 0;
    if (digits.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, radix);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

bool allOfRadix(std::string_view digits, int radix) {
    return std::all_of(digits.begin(), digits.end(), [radix](char c) {
        return radix == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                           : std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// "MW00120", "IB0011A": register kind, width letter, number (decimal for M,
// hexadecimal for I) and for B a last hexadecimal digit that is the bit.
std::optional<uPLCADR> registerAddress(std::string_view text, BYTE node) {
    if (text.size() < 3 || (text[0] != 'M' && text[0] != 'I')) return std::nullopt;
    const WORD area = text[0] == 'M' ? M : I;
    const int radix = area == M ? 10 : 16;
    WORD format = 0;
    switch (text[1]) {
        case 'B': format = BIT; break;
        case 'W': format = WORD_BIN; break;
        case 'L': format = DWORD_BIN; break;
        case 'F': format = FLOAT; break;
        default: return std::nullopt;
    }
    std::string_view digits = text.substr(2);
    WORD bitField = 0;
    if (format == BIT) {
        const auto bit = numberOf(digits.substr(digits.size() - 1), 16);
        if (!bit) return std::nullopt;
        bitField = static_cast<WORD>(*bit + 1);
        digits.remove_suffix(1);
    }
    const auto number = allOfRadix(digits, radix) ? numberOf(digits, radix) : std::nullopt;
    if (!number || *number > (area == M ? 65534u : 65535u)) return std::nullopt;
    uPLCADR address{};
    SetAddressNode(address, node);
    address.record.nodeKey = node;
    SetAddressFormat(address, format);
    SetAddressArea(address, area);
    SetAddressOffset(address, *number);
    SetAddressBitField(address, bitField);
    address.record.linkFlags |= kPlcAdrFromTag;
    return address;
}

void importTags(std::string_view text, sTAGFOLDER& table, sPROJECT& names) {
    std::array<WORD, kGroups.size()> groups{};
    for (std::size_t i = 0; i < kGroups.size(); ++i) {
        const uPLCADR none{};
        groups[i] = AddTagElement(&table, &names, kGroups[i], &none, 0, 1, compareWithTagCheck);
    }
    while (!text.empty()) {
        const std::string_view line = nextLine(text);
        if (line.empty()) break;
        const auto fields = fieldsOf(line);
        if (!fields) continue;
        const auto node = numberOf((*fields)[5], 10);
        if (!node || *node > 0xFF) continue;
        const auto address = registerAddress((*fields)[2], static_cast<BYTE>(*node));
        if (!address) continue;
        const std::string_view group = (*fields)[0];
        const char code = group.empty() ? '\0' : group.front();
        const SHORT parent = code >= '2' && code <= '6' ? static_cast<SHORT>(groups[code - '2']) : SHORT{0};
        const std::string name((*fields)[1]);
        AddTagElement(&table, &names, name.c_str(), &*address, parent, 0, compareWithTagCheck);
    }
}

}  // namespace
}  // namespace plc::yaskawa_mp

DWORD GetProjectElement(DWORD data, WORD isPointer, WORD type, DWORD request) {
    using namespace plc::yaskawa_mp;
    if (type != kTagElement) return 0;
    if (isPointer && data == kNoText) return 1;
    const auto* element = win32::resolveAs<sELEMENTREQUEST>(request);
    const auto* tags = element ? win32::resolveAs<sTAGELEMENT>(element->element) : nullptr;
    auto* table = tags ? win32::resolveAs<sTAGFOLDER>(tags->tagTable) : nullptr;
    auto* names = tags ? win32::resolveAs<sPROJECT>(tags->project) : nullptr;
    if (table == nullptr || names == nullptr) return 0;
    // The text: an address, or a global block locked for the import; it
    // ends at its zero or at the end of its block.
    const HGLOBAL handle = isPointer ? HGLOBAL{0} : static_cast<HGLOBAL>(data);
    std::span<const BYTE> bytes;
    if (isPointer) {
        bytes = win32::resolve(data);
    } else if (const auto* locked = static_cast<const BYTE*>(GlobalLock(handle))) {
        bytes = {locked, GlobalSize(handle)};
    }
    if (bytes.data() == nullptr) return 0;
    const char* text = reinterpret_cast<const char*>(bytes.data());
    importTags(std::string_view(text, strnlen(text, bytes.size())), *table, *names);
    if (!isPointer) GlobalUnlock(handle);
    return 0;
}
