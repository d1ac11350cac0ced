// A test family of data-table controllers: its addresses name a file type, a
// file number, an element, for timers and counters a sub-element and for bit
// access a bit ("N7:0", "B3:12\5", "T4:2.PRE"). It only declares the file
// member as its address layout and reads and writes every address field
// through the framework's accessors; nothing in the framework knows it.
//   file types (areas): 4 "B" bit, 5 "T" timer, 6 "C" counter, 8 "N" integer,
//   9 "F" float; 1-3 and 7 are not offered.
#include <array>
#include <charconv>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "plcframework/DriverDescription.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

constexpr WORD kModels = 1;
constexpr WORD kAreas = 9;
constexpr WORD kFormats = 10;
enum Format : WORD { BIT = 1, WORD_BIN = 4, FLOAT_IEEE = 10 };
enum FileType : WORD { kBitFile = 4, kTimer, kCounter, kInteger = 8, kFloat };

// The family's own part of a file type's row: the file numbers it accepts
// (its default file and the user files) and the names of its sub-elements.
struct FileTypeRow {
    WORD defaultFile = 0;
    WORD lowestUserFile = 0;
    WORD highestFile = 0;
    WORD subElements = 0;  // highest sub-element; 0: the file type has none
    std::array<const char*, 3> subElementNames{};
};

constexpr std::array<FileTypeRow, kAreas + 1> kFileTypes = {{
    {}, {}, {}, {},
    {3, 9, 255, 0, {}},                        // B
    {4, 4, 255, 2, {nullptr, "PRE", "ACC"}},   // T
    {5, 5, 255, 2, {nullptr, "PRE", "ACC"}},   // C
    {},
    {7, 9, 255, 0, {}},                        // N
    {8, 8, 255, 0, {}},                        // F
}};

constexpr AreaEntry fileType(WORD preferredFormat, BYTE elementSize) {
    AreaEntry a;
    a.available = 1;
    a.defaultFormat = preferredFormat;
    a.maxOffset = a.validMaxOffset = 999;
    a.elementSize = a.wordSize = elementSize;
    return a;
}

constexpr std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> kAreaTable = {{
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {}, {}, {}, {}, fileType(BIT, 2), fileType(WORD_BIN, 2), fileType(WORD_BIN, 2), {},
    fileType(WORD_BIN, 2), fileType(FLOAT_IEEE, 4),
}};

constexpr std::array<FormatEntry, kFormats + 1> kFormatTable = {{
    {}, {0}, {}, {}, {2}, {}, {}, {}, {}, {}, {4, 0, 1},
}};

constexpr std::array<AreaPrefix, 5> kPrefixes = {{
    {"B", kBitFile, 0, 0},
    {"T", kTimer, 0, 0},
    {"C", kCounter, 0, 0},
    {"N", kInteger, 0, 0},
    {"F", kFloat, 0, 0},
}};

constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{{}, {"FILE-CPU"}}};

const FileTypeRow& row(WORD area) { return kFileTypes[area <= kAreas ? area : 0]; }

// Every offered file type takes its preferred format in numeric fields.
constexpr auto kFormatAreas = [] {
    std::array<FormatAreaEntry, (kFormats + 1) * (kAreas + 1)> table{};
    for (WORD area = 1; area <= kAreas; ++area) {
        const WORD format = kAreaTable[kAreas + 1 + area].defaultFormat;
        if (format != 0) table[format * (kAreas + 1) + area] = {0x01, 0x04};
    }
    return table;
}();

const char* prefixOf(WORD area) {
    for (const AreaPrefix& p : kPrefixes)
        if (p.area == area) return p.text;
    return nullptr;
}

bool fileAccepted(const FileTypeRow& r, DWORD file) {
    return file == r.defaultFile || (file >= r.lowestUserFile && file <= r.highestFile);
}

// Digits in the radix from `at` into `value`; without digits `value` keeps
// its default and the answer is false.
bool readNumber(std::string_view text, std::size_t& at, int radix, DWORD& value) {
    const std::size_t start = at;
    DWORD number = 0;
    while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) {
        const char c = text[at];
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'A' + 10;
        if (digit >= radix || number > 0xFFFF) break;
        number = number * radix + static_cast<DWORD>(digit);
        ++at;
    }
    if (at != start) value = number;
    return at != start;
}

BOOL parseFileAddress(const char* input, const uPLCSETUP* setup, uPLCADR* address, int, int) {
    if (input == nullptr || address == nullptr) return FALSE;
    std::string text;
    for (const char* c = input; *c; ++c)
        if (*c != ' ') text += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    const WORD model = ModelOf(setup);

    WORD area = 0;
    for (const AreaPrefix& p : kPrefixes) {
        if (text.starts_with(p.text) && IsAreaAvailable(model, p.area)) {
            area = p.area;
            break;
        }
    }
    if (area == 0) return FALSE;
    const FileTypeRow& r = row(area);
    std::string_view rest(text);
    std::size_t at = std::strlen(prefixOf(area));

    DWORD file = r.defaultFile;
    if (at < rest.size() && (rest[at] == '-' || rest[at] == '+')) ++at;
    readNumber(rest, at, 10, file);
    if (at >= rest.size() || rest[at] != ':' || !fileAccepted(r, file)) return FALSE;
    ++at;

    const int radix = GetAreaOffsetRadix(model, area);
    DWORD element = GetAreaMinOffset(model, area);
    if (at < rest.size() && (rest[at] == '-' || rest[at] == '+')) ++at;
    readNumber(rest, at, radix, element);
    if (element < GetAreaMinOffset(model, area) || element > GetAreaMaxOffset(model, area)) return FALSE;

    DWORD subElement = 0;
    if (at < rest.size() && rest[at] == '.') {
        ++at;
        bool named = false;
        for (WORD s = 0; s <= r.subElements && !named; ++s) {
            const char* name = r.subElementNames[s];
            if (name != nullptr && rest.substr(at).starts_with(name)) {
                subElement = s;
                at += std::strlen(name);
                named = true;
            }
        }
        if (!named) readNumber(rest, at, radix, subElement);
        if (subElement > r.subElements) return FALSE;
    }

    WORD bitField = 0;
    if (at < rest.size() && rest[at] == '\\') {
        ++at;
        // Only a bit address reads its bit; any other format ignores the rest.
        if (AddressFormat(*address) == FormatBit()) {
            DWORD bit = 0;
            readNumber(rest, at, radix, bit);
            if (at != rest.size() || bit >= GetAreaElementSize(model, area) * 8u) return FALSE;
            bitField = static_cast<WORD>(bit + 1);
        } else {
            at = rest.size();
        }
    }
    if (at != rest.size()) return FALSE;

    SetAddressArea(*address, area);
    SetAddressFileNumber(*address, static_cast<WORD>(file));
    SetAddressElement(*address, static_cast<WORD>(element));
    SetAddressSubElement(*address, static_cast<WORD>(subElement));
    SetAddressBitField(*address, bitField);
    return TRUE;
}

// The page's number edit of the file number (405 with spin 418 and label
// 412): a typed file outside the file type's files takes its default file,
// stepping runs over the accepted files, and a new file type starts in its
// default file. The offset label names the element (string 805).
bool userFiles(const _tagDEFIELD&, const uPLCADR& address) {
    return row(AddressArea(address)).highestFile > row(AddressArea(address)).defaultFile;
}
void fileText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    std::snprintf(text, size, "%u", unsigned{AddressFileNumber(address)});
}
void enterFile(const _tagDEFIELD&, uPLCADR& address, const char* text) {
    const FileTypeRow& r = row(AddressArea(address));
    const DWORD file = static_cast<DWORD>(std::strtoul(text, nullptr, 10));
    SetAddressFileNumber(address, static_cast<WORD>(fileAccepted(r, file) ? file : r.defaultFile));
}
void stepFile(const _tagDEFIELD&, uPLCADR& address, int direction) {
    const FileTypeRow& r = row(AddressArea(address));
    DWORD file = AddressFileNumber(address);
    for (DWORD tries = 0; tries <= r.highestFile; ++tries) {
        file = direction == 0 ? (file >= r.highestFile ? 0 : file + 1) : (file == 0 ? r.highestFile : file - 1);
        if (fileAccepted(r, file)) break;
    }
    SetAddressFileNumber(address, static_cast<WORD>(file));
}
void keepFile(const _tagDEFIELD&, uPLCADR& address, bool areaChanged) {
    const FileTypeRow& r = row(AddressArea(address));
    if (areaChanged || !fileAccepted(r, AddressFileNumber(address))) SetAddressFileNumber(address, r.defaultFile);
}
constexpr PageNumberEdit kNumberEdits[] = {
    {405, 418, {412, 0}, nullptr, userFiles, fileText, enterFile, stepFile, keepFile},
};
UINT elementLabel(WORD, WORD) { return 805; }

std::string inRadix(DWORD value, int radix) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, radix).ptr;
    std::string text(digits, end);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

BOOL formatFileAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int, int) {
    const WORD area = AddressArea(*address);
    const char* prefix = area <= kAreas ? prefixOf(area) : nullptr;
    if (prefix == nullptr) return FALSE;
    const FileTypeRow& r = row(area);
    const int radix = GetAreaOffsetRadix(ModelOf(setup), area);
    std::string out = prefix + std::to_string(AddressFileNumber(*address)) + ":" + inRadix(AddressElement(*address), radix);
    if (r.subElements != 0) {
        const WORD sub = AddressSubElement(*address);
        const char* name = sub <= r.subElements ? r.subElementNames[sub] : nullptr;
        out += "." + (name ? std::string(name) : inRadix(sub, radix));
    }
    if (const WORD bitField = AddressBitField(*address); AddressFormat(*address) == FormatBit() && bitField != 0)
        out += "\\" + inRadix(bitField - 1u, radix);
    std::snprintf(text, size, "%s", out.c_str());
    return TRUE;
}

DriverDescription makeDescription() {
    DriverDescription d;
    d.protocol = 239;
    d.modelCount = kModels;
    d.areaCount = kAreas;
    d.formatCount = kFormats;
    d.familyText = "Test File Family";
    d.models = kModelTable;
    d.areas = kAreaTable;
    d.formats = kFormatTable;
    d.prefixes = kPrefixes;
    d.addressLayout = FileMember();
    d.hooks.parseAddress = parseFileAddress;
    d.hooks.formatAddress = formatFileAddress;
    d.formatAreas = kFormatAreas;
    d.pageHooks.numberEdits = kNumberEdits;
    d.pageHooks.offsetLabel = elementLabel;
    return d;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = makeDescription();
    return description;
}

}  // namespace plc
