// Reading the plug-in's INI file into the model and entry tables: one group
// of sections per model (ProtocolParameters<n>, CommandInfo<n>,
// ParameterInfo<n>), every key of the last two one entry.
#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "IniRangeNumbers.h"
#include "InverterFamily.h"
#include "plcframework/IniModels.h"
#include "win32/ini.h"

namespace plc::inverter {
namespace {

constexpr std::size_t kKeyListSize = 30000;
constexpr std::size_t kModelStringSize = 50;    // 49 characters and the terminator
constexpr std::size_t kParameterValueSize = 2048;
// Longer lists are refused whole, not cut.
constexpr std::size_t kMaxListItems = 38;
constexpr WORD kDefaultParameterBase = 20480;
constexpr BYTE kTypeOfZero = 6;
constexpr BYTE kAnyFormatType = 255;
constexpr BYTE kAnyFormatTypeStored = 2;

// For example "CommandInfo" and 2 give "CommandInfo2".
std::string sectionName(const char* word, int model) { return std::string(word) + std::to_string(model); }

// The key names of a section in file order.
std::vector<std::string> keysOf(const std::string& section, const char* path) {
    std::vector<char> list(kKeyListSize, '\0');
    // A null key asks Windows for the section's key names, each ended by a zero byte and the list
    // by a further one. A section that is absent gives an empty list.
    GetPrivateProfileString(section.c_str(), nullptr, "", list.data(), static_cast<DWORD>(list.size()), path);
    std::vector<std::string> keys;
    // Each step passes the name just stored and its terminator.
    for (const char* key = list.data(); *key != '\0' && key < list.data() + list.size(); key += keys.back().size() + 1)
        keys.emplace_back(key);
    return keys;
}

// Access code and type code of an INI line into the entry's flags.
void setAccessAndType(Entry& entry, LONG access, LONG type) {
    // Flag bits 0 and 1 hold the marks, bits 2 and 3 the access code, bits 4 to 7 the type. Access
    // 1 with type 3 adds 0x04 and 0x30.
    BYTE stored = static_cast<BYTE>(type & 0x0F);
    // The two special codes are tested on the full number, since the mask has already turned 255
    // into 15. Type 0 is stored as 6, and 255 as 2 with the any-format mark.
    if (type == 0) stored = kTypeOfZero;
    if (type == kAnyFormatType) {
        stored = kAnyFormatTypeStored;
        entry.flags |= kAnyFormat;
    }
    entry.flags = static_cast<BYTE>((entry.flags & 0x03) | ((access & 3) << 2) | (stored << 4));
}

// The numbers of a CommandInfo value, read by the utility library; false
// when the list cannot be read.
bool commandNumbers(const std::string& section, const std::string& key, const char* path, std::vector<LONG>& items) {
    // Zero-filled, so numbers left out of a line read as 0. The first two elements are not list
    // items and are dropped below.
    std::array<LONG, kMaxListItems + 2> record{};
    if (GetIniRangeNumbers(path, section.c_str(), key.c_str(), "", record.data(), record.size()) != 0) return false;
    items.assign(record.begin() + 2, record.end());
    return true;
}

bool parameterNumbers(const std::string& section, const std::string& key, const char* path, std::vector<LONG>& items) {
    std::array<char, kParameterValueSize> value{};
    GetPrivateProfileString(section.c_str(), key.c_str(), "", value.data(), value.size(), path);
    if (!ParseIniNumberList(value.data(), items, kMaxListItems, ThisMember().parameterHex)) return false;
    // Padded to the full length, so callers may index the later numbers even when the line is
    // short.
    items.resize(kMaxListItems, 0);
    return true;
}

// One count serves all models: the highest index used by any of them, plus 1.
void raiseCount(Tables& tables, std::size_t index) { tables.entryCount = std::max(tables.entryCount, index + 1); }

void readCommands(const std::string& section, const char* path, const Member& member, ModelTable& model,
                  Tables& tables) {
    // A full list has one more number ahead of the access code: "3,0,1,0" and "3,1,6" both give
    // command 3 with access 1, and type 0 is stored as 6 as well.
    const bool full = member.values == ValueLists::Full;
    std::vector<LONG> n;
    for (const std::string& key : keysOf(section, path)) {
        if (!commandNumbers(section, key, path, n)) continue;
        const LONG command = n[0];
        // A bad number costs only its own line. Without this check -1 would index before the
        // table, and a large number would land among the other kinds of entry.
        if (command < 0 || command >= static_cast<LONG>(kCommandEnd)) continue;
        Entry& entry = model.entries[static_cast<std::size_t>(command)];
        raiseCount(tables, static_cast<std::size_t>(command));
        entry.flags |= kPresent;
        setAccessAndType(entry, full ? n[2] : n[1], full ? n[3] : n[2]);
        // When two keys give the same command, the later one's name, access and type stand.
        entry.name = key;
    }
}

void readParameters(const std::string& section, const char* path, const Member& member, ModelTable& model,
                    Tables& tables) {
    std::vector<LONG> n;
    for (const std::string& key : keysOf(section, path)) {
        if (!parameterNumbers(section, key, path, n)) continue;
        // Numbers are shifted by 100, so negative ones reach the freeform range: -20 gives entry
        // 80, while -101 gives -1 and is skipped. The wide type keeps the addition from
        // overflowing.
        const long long index = static_cast<long long>(n[0]) + static_cast<long long>(kFirstParameter);
        if (index < 0 || index >= static_cast<long long>(member.maxEntries)) continue;
        Entry& entry = model.entries[static_cast<std::size_t>(index)];
        raiseCount(tables, static_cast<std::size_t>(index));
        entry.flags |= kPresent;
        entry.name = key;
        // Full lists run number, register, access, type, key, bit code: "5,5,1,3,0x1234,0" is
        // entry 105 with register 5, access 1, type 3 and key 0x1234.
        if (member.values == ValueLists::Full) {
            entry.reg = n[1];
            setAccessAndType(entry, n[2], n[3]);
            entry.key = static_cast<DWORD>(n[4]);
            entry.bitCode = static_cast<BYTE>(n[5]);
            continue;
        }
        setAccessAndType(entry, n[1], n[2]);
        // Here the type is followed by decimals, lowest and highest: "11,1,4,2,-30000,30000" has
        // two decimals and a range of 30000 either way.
        if (member.values == ValueLists::Ranged) {
            entry.decimals = static_cast<BYTE>(n[3]);
            entry.lowest = n[4];
            entry.highest = n[5];
        }
    }
}

void makeInternalEntries(const Member& member, const std::string& panelMemoryName,
                         const std::string& keyInformationName, ModelTable& model) {
    Entry& memory = model.entries[kPanelMemory];
    // Assigned, not added, so flags must be set before setAccessAndType, which keeps the present
    // mark.
    memory.flags = kPresent;
    setAccessAndType(memory, 1, 5);
    memory.name = panelMemoryName;
    if (!member.keyInformationEntry) return;
    Entry& keys = model.entries[kKeyInformation];
    // Named and typed but not marked present, so EntryOfArea does not find it unless a line of the
    // file fills the same index.
    keys.flags = 0;
    setAccessAndType(keys, 1, 5);
    keys.name = keyInformationName;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// One item: decimal, or hexadecimal after "0x"; blanks are passed over, a
// leading '-' makes it negative, any other character counts as a digit 0.
LONG itemValue(const std::string& item) {
    std::size_t at = 0;
    while (at < item.size() && std::isspace(static_cast<unsigned char>(item[at]))) ++at;
    const bool negative = at < item.size() && item[at] == '-';
    if (negative) ++at;
    // Only a small x marks hexadecimal. "0X10" is read as decimal, its X counting as 0, and gives
    // 10.
    const bool hex = item.compare(at, 2, "0x") == 0;
    if (hex) at += 2;
    const unsigned radix = hex ? 16 : 10;
    unsigned long long value = 0;
    for (; at < item.size(); ++at) {
        const char c = item[at];
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        const int digit = hex ? hexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : 0);
        // "2z" gives 2, then 2 * 10 + 0 = 20. Capping after each digit keeps a long run of digits
        // from overflowing.
        value = std::min<unsigned long long>(value * radix + static_cast<unsigned>(digit), 0xFFFFFFFFull);
    }
    const long long signedValue = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    // Positive hexadecimal keeps its bit pattern, so 0xFFFFFFFF becomes -1; decimal 4294967295 is
    // clamped to 2147483647 instead.
    return hex && !negative ? static_cast<LONG>(static_cast<DWORD>(value))
                            : static_cast<LONG>(std::clamp<long long>(signedValue, INT_MIN, INT_MAX));
}

// One item as a signed decimal number: leading blanks and a sign, then the
// digits up to the first other character ("0x10" reads as 0).
LONG decimalValue(const std::string& item) {
    const long long value = std::strtoll(item.c_str(), nullptr, 10);
    return static_cast<LONG>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

// Splits at comma, full stop and semicolon. An empty item counts as 0, so "1,,2" gives 1, 0, 2.
// Returns false for empty text or too many items; the items collected by then remain, so callers
// must heed the result.
bool ParseIniNumberList(const char* text, std::vector<LONG>& items, std::size_t capacity, bool hex) {
    items.clear();
    if (text == nullptr || *text == '\0') return false;
    std::string item;
    for (const char* c = text;; ++c) {
        if (*c == ',' || *c == '.' || *c == ';' || *c == '\0') {
            if (items.size() >= capacity) return false;
            items.push_back(hex ? itemValue(item) : decimalValue(item));
            item.clear();
            if (*c == '\0') return true;
        } else {
            item += *c;
        }
    }
}

bool ReadParameterFile(const char* path, const Member& member, const std::string& panelMemoryName,
                       const std::string& keyInformationName, Tables& tables) {
    tables = Tables{};
    // Slot 0 is a placeholder that lets model numbers index the list directly.
    tables.models.resize(1);
    const auto read = [&](int n, const std::string& parameters, const std::string& name) {
        ModelTable model;
        model.named = !name.empty();
        model.name = name;
        model.parameterBase = static_cast<WORD>(
            GetPrivateProfileInt(parameters.c_str(), "ParameterBase", kDefaultParameterBase, path));
        // Full size while reading, so the readers can store at any index they have accepted; cut
        // to the used count afterwards.
        model.entries.resize(member.maxEntries);
        makeInternalEntries(member, panelMemoryName, keyInformationName, model);
        tables.entryCount = std::max(tables.entryCount, member.minEntryCount);
        readCommands(sectionName("CommandInfo", n), path, member, model, tables);
        readParameters(sectionName("ParameterInfo", n), path, member, model, tables);
        model.entries.resize(tables.entryCount);
        tables.models.push_back(std::move(model));
    };
    ReadModelSections(path, "ProtocolParameters", "ModelString", kMaxModels, kModelStringSize, read);
    // A later model may have raised the count after an earlier one was cut, so all are brought to
    // the same length at the end.
    for (ModelTable& model : tables.models) model.entries.resize(tables.entryCount);
    tables.loaded = true;
    return true;
}

}  // namespace plc::inverter
