// The tag lists of the controller's programming software: one symbol a line
// (the first line is a heading), columns separated by "," or ";": name, type
// letter, address in decimal, and the comment as the rest of the line. Each
// symbol becomes one zero-filled record of the member's tag record form,
// appended to a heap block the host frees.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "SaiaFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/TagImport.h"
#include "sP32TAG.h"

namespace plc::saia {
namespace {

// The short record: five texts of 40 bytes and the address record.
#pragma pack(push, 1)
struct ShortTagRecord {
    char group[40];
    char name[40];
    char address[40];
    char formatName[40];
    char comment[40];
    uPLCADR plcAddress;
};
#pragma pack(pop)
static_assert(sizeof(ShortTagRecord) == 232);
static_assert(offsetof(ShortTagRecord, plcAddress) == 200);

constexpr WORD kTagFormatModel = 1;
constexpr std::size_t kLongestLine = 4096;

struct Symbol {
    std::string name;
    char type = 0;
    std::string address;
    std::string comment;
};

WORD areaOfLetter(char letter) {
    switch (letter) {
    case 'R': return 1;
    case 'C': return 2;
    case 'T': return 3;
    case 'F': return 4;
    case 'I': return 5;
    case 'O': return 6;
    case 'D': return 8;
    default: return ThisMember().otherLetterArea;
    }
}

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The next column up to a separator; a closing quote before it is dropped.
std::string takeColumn(std::string_view& line) {
    const std::size_t end = line.find_first_of(",;");
    std::string_view column = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end + 1);
    if (!column.empty() && column.back() == '"') column.remove_suffix(1);
    return trimmed(column);
}

// A column of the quoted form: an opening quote skipped, a closing one
// removed, cut to `longest` characters.
std::string takeQuoted(std::string_view& line, std::size_t longest) {
    std::string column = takeColumn(line);
    if (!column.empty() && column.front() == '"') column.erase(0, 1);
    if (column.size() > longest) column.resize(longest);
    return column;
}

std::optional<Symbol> readQuotedSymbol(std::string_view line) {
    Symbol s;
    s.name = takeQuoted(line, 64);
    const std::string type = takeQuoted(line, 64);
    s.type = type.empty() ? 0 : type[0];
    s.address = takeQuoted(line, 32);
    s.comment = takeQuoted(line, 255);
    if (s.name.empty()) return std::nullopt;
    return s;
}

std::optional<Symbol> readSymbol(std::string line) {
    std::replace(line.begin(), line.end(), '\t', ' ');
    if (ThisMember().quotedColumns) return readQuotedSymbol(line);
    std::string_view rest(line);
    Symbol s;
    s.name = takeColumn(rest);
    const std::string type = takeColumn(rest);
    s.type = type.empty() ? 0 : type[0];
    s.address = takeColumn(rest);
    // The comment is the rest of the line, its quotes dropped.
    std::string_view comment = rest.substr(std::min(rest.size(), rest.find_first_not_of(' ')));
    if (!comment.empty() && comment.front() == '"') comment.remove_prefix(1);
    if (!comment.empty() && comment.back() == '"') comment.remove_suffix(1);
    s.comment = std::string(comment);
    if (s.name.empty() || s.address.empty()) return std::nullopt;
    return s;
}

// The quoted form's offset: a number (its leading digits), valid when it is
// not 0 or its text opens with "0". A sign or a number beyond 16 bits names
// no register: the tag is refused, as a typed address would be, rather than
// wrapped or cut onto another register.
std::optional<WORD> quotedOffsetOf(const std::string& text) {
    DWORD value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<DWORD>(c - '0');
        if (value > 0xFFFF) return std::nullopt;
    }
    if (value == 0 && (text.empty() || text[0] != '0')) return std::nullopt;
    return static_cast<WORD>(value);
}

std::optional<WORD> offsetOf(const std::string& text) {
    if (ThisMember().quotedColumns) return quotedOffsetOf(text);
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
    if (value > 0xFFFF) return std::nullopt;
    return static_cast<WORD>(value);
}

void copyCut(char* destination, std::size_t size, const std::string& text) {
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

// Texts of the tag: its address in this driver's syntax and its format's name.
struct TagTexts {
    char address[256] = {};
    char format[128] = {};
};
// Without a setup the texts are the first model's.
TagTexts textsOf(const uPLCADR& address, const uPLCSETUP* setup) {
    TagTexts t;
    uPLCADR work = address;
    uPLCSETUP model{};
    model.common.model = kTagFormatModel;
    ExpGetLogicalTag(t.address, const_cast<uPLCSETUP*>(setup ? setup : &model), &work);
    ExpGetDataFormatStringFromId(AddressFormat(address), t.format, sizeof t.format);
    return t;
}

void writeShort(void* at, const Symbol& symbol, const uPLCADR& address, const TagTexts& texts) {
    auto& r = *static_cast<ShortTagRecord*>(at);
    copyCut(r.name, sizeof r.name, symbol.name);
    copyCut(r.address, sizeof r.address, texts.address);
    copyCut(r.formatName, sizeof r.formatName, texts.format);
    copyCut(r.comment, sizeof r.comment, symbol.comment);
    r.plcAddress = address;
}

void writeLong(void* at, const Symbol& symbol, const uPLCADR& address, const TagTexts& texts) {
    auto& r = *static_cast<sP32TAG*>(at);
    copyCut(r.name, sizeof r.name, symbol.name);
    copyCut(r.address, sizeof r.address, texts.address);
    copyCut(r.formatName, sizeof r.formatName, texts.format);
    copyCut(r.text, sizeof r.text, symbol.comment);
    r.plcAddress = address;
}

}  // namespace

void* ParseSaiaTagList(const char* text, std::size_t length, const uPLCSETUP* setup, void* block, LONG& count) {
    count = 0;
    if (text == nullptr) return block;
    const std::size_t recordSize = ThisMember().tagRecordSize == sizeof(ShortTagRecord) ? sizeof(ShortTagRecord)
                                                                                       : sizeof(sP32TAG);
    std::string_view rest(text, strnlen(text, length));
    // The quoted lists have no heading line.
    bool heading = !ThisMember().quotedColumns;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string_view line = rest.substr(0, std::min(end, kLongestLine));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (heading) {
            heading = false;
            continue;
        }
        const auto symbol = readSymbol(std::string(line));
        if (!symbol) continue;
        const WORD area = areaOfLetter(symbol->type);
        const auto offset = offsetOf(symbol->address);
        if (area == 0 || !offset) continue;
        uPLCADR address{};
        SetAddressArea(address, area);
        SetAddressFormat(address, GetAreaDefaultFormat(kTagFormatModel, area));
        SetAddressOffset(address, *offset);
        const std::size_t records = static_cast<std::size_t>(count) + 1;
        void* grown = std::realloc(block, records * recordSize);
        // A block that cannot grow ends the import with no block.
        if (grown == nullptr) return nullptr;
        block = grown;
        BYTE* at = static_cast<BYTE*>(block) + (records - 1) * recordSize;
        std::memset(at, 0, recordSize);
        const TagTexts texts = textsOf(address, setup);
        if (recordSize == sizeof(ShortTagRecord)) writeShort(at, *symbol, address, texts);
        else writeLong(at, *symbol, address, texts);
        ++count;
    }
    return block;
}

}  // namespace plc::saia

// The tag import entry points: the records are the member's own form.
// A member's own tag file reads the option the count held on entry.
void* ExpParseCustomTagFileExt(char* contents, uPLCSETUP* setup, void* block, LONG length, LONG* count, BYTE) {
    const LONG option = count != nullptr ? *count : 0;
    LONG found = 0;
    void* result = block;
    if (contents != nullptr && length > 0) {
        // Hosts hand the file's bytes unterminated: the parser reads a
        // terminated copy of exactly that length.
        const std::string text(contents, static_cast<std::size_t>(length));
        const auto own = plc::saia::ThisMember().parseTagFile;
        result = own ? own(text.c_str(), text.size(), setup, block, found, option)
                     : plc::saia::ParseSaiaTagList(text.c_str(), text.size(), setup, block, found);
    }
    if (count != nullptr) *count = found;
    return result;
}

void* ExpParseCustomTagFile(char* contents, uPLCSETUP* setup, void* block, LONG length, LONG* count) {
    return ExpParseCustomTagFileExt(contents, setup, block, length, count, 0);
}

WORD ExpGetSizeofP32Tag() { return plc::saia::ThisMember().tagRecordSize; }
