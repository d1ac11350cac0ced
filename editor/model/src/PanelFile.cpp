/*
 * Reads panel and display descriptions from INI files through the Windows profile calls.
 * CPanelFile looks keys up in one panel model file, trying the attribute sections from the newest
 * allowed version down to the plain one, and holds a CDisplaysFile for the display type that the
 * file names. CDisplaysFile reads that type's section in the shared displays file. Both fetch text
 * with ReadValue and turn it into numbers, lists or colours with the parsers at the top; an absent
 * or unreadable value mostly comes back as an empty optional.
 */
#include "model/PanelFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "win32/ini.h"

namespace model {

namespace {

// Longer values are cut to 1023 characters, as the buffer also holds the closing zero.
constexpr DWORD kValueSize = 1024;
constexpr LONG kDefaultInternalMemory = 22;

std::string& DisplaysName() {
    static std::string name = "DISPLAYS32.INI";
    return name;
}

std::string& MainIniName() {
    static std::string name = "Pavimo32.ini";
    return name;
}

std::optional<std::string> ReadValue(const std::string& section, const char* key, const std::string& file) {
    // A default that no file can hold tells a missing key from an empty one.
    static const char kMissing[] = "\x01missing\x01";
    std::array<char, kValueSize> buffer{};
    GetPrivateProfileString(section.c_str(), key, kMissing, buffer.data(), buffer.size(), file.c_str());
    if (std::strcmp(buffer.data(), kMissing) == 0) return std::nullopt;
    return std::string(buffer.data());
}

// A whole decimal number (blanks around it allowed); absent otherwise.
std::optional<LONG> ParseNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    char* end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    // Text left after the number rejects it: "12 x" gives nothing, where LeadingNumber gives 12.
    if (*end != '\0') return std::nullopt;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<LONG>(value);
}

// The leading number of a text ("512 kbyte" gives 512).
std::optional<LONG> LeadingNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<LONG>(value);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) parts.push_back(part);
    // getline gives no empty part after a closing separator; adding it makes "a|b|" three parts,
    // so positions hold.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

}  // namespace

const std::string& DisplaysFileName() { return DisplaysName(); }
void SetDisplaysFileName(std::string name) { DisplaysName() = std::move(name); }
const std::string& MainIniFileName() { return MainIniName(); }
void SetMainIniFileName(std::string name) { MainIniName() = std::move(name); }

// Reads items split by '|' with an optional default index after the last ':'. "128;1|256;2:1"
// gives numbers 1 and 2 and default index 1, since an item's number is what follows its last ';'.
NumberList ParseNumberList(const std::string& text) {
    NumberList list;
    std::string items = text;
    const std::size_t colon = items.rfind(':');
    if (colon != std::string::npos) {
        list.defaultIndex = ParseNumber(items.substr(colon + 1));
        items.erase(colon);
    }
    if (items.empty()) return list;
    for (const std::string& item : Split(items, '|')) {
        const std::size_t semicolon = item.rfind(';');
        // An item that is no number stays as an empty entry, so that later items keep their
        // positions.
        list.numbers.push_back(ParseNumber(semicolon == std::string::npos ? item : item.substr(semicolon + 1)));
    }
    return list;
}

int NumberList::PositionOf(LONG value) const {
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] && *numbers[i] == value) return static_cast<int>(i);
    return -1;
}

std::optional<LONG> NumberList::At(int index) const {
    if (index < 0 || index >= static_cast<int>(numbers.size())) return std::nullopt;
    return numbers[index];
}

// ---- DISPLAYS32.INI -----------------------------------------------------------

CDisplaysFile::CDisplaysFile(int displayType) {
    char name[16];
    std::snprintf(name, sizeof name, "DTYPE%d", displayType);
    section_ = name;
}

bool CDisplaysFile::HasSection() const {
    // Four characters are enough, because only a length above 0 matters; a section with no entries
    // counts as absent.
    std::array<char, 4> buffer{};
    return GetPrivateProfileSection(section_.c_str(), buffer.data(), buffer.size(), DisplaysFileName().c_str()) > 0;
}

std::optional<std::string> CDisplaysFile::GetString(const char* key) const {
    // The file name is asked for on each read, so SetDisplaysFileName also affects objects made
    // before it.
    return ReadValue(section_, key, DisplaysFileName());
}

std::optional<LONG> CDisplaysFile::GetInt(const char* key) const {
    const auto text = GetString(key);
    return text ? LeadingNumber(*text) : std::nullopt;
}

bool CDisplaysFile::IsListItemSet(const char* key, int index) const {
    const auto text = GetString(key);
    if (!text) return false;
    const auto items = Split(*text, ',');
    if (index >= static_cast<int>(items.size())) return false;
    const auto value = LeadingNumber(items[index]);
    return value && *value != 0;
}

std::optional<CDisplaysFile::TouchScreen> CDisplaysFile::ReadTouchScreen() const {
    const LONG type = GetInt("TSType").value_or(-1);
    if (type == -1) return std::nullopt;
    // The type picks the key: TSType 3 reads TS3 in the shared Touchscreens section.
    const auto text = ReadValue("Touchscreens", ("TS" + std::to_string(type)).c_str(), DisplaysFileName());
    if (!text) return std::nullopt;
    const auto items = Split(*text, ',');
    if (items.size() < 4) return std::nullopt;
    std::array<LONG, 3> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto number = LeadingNumber(items[i]);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    // The entry must repeat its own type number first, or it is rejected.
    if (numbers[0] != type) return std::nullopt;
    return TouchScreen{numbers[0], numbers[1], numbers[2]};
}

std::optional<LONG> CDisplaysFile::GetTouchType() const {
    const auto touch = ReadTouchScreen();
    return touch ? std::optional<LONG>(touch->type) : std::nullopt;
}

std::optional<LONG> CDisplaysFile::GetTouchColumns() const {
    const auto touch = ReadTouchScreen();
    if (!touch) return std::nullopt;
    // 0 columns in the touch entry means taking the display's own Columns, or 0 if that is absent
    // too.
    return touch->columns ? touch->columns : GetInt("Columns").value_or(0);
}

std::optional<LONG> CDisplaysFile::GetTouchRows() const {
    const auto touch = ReadTouchScreen();
    if (!touch) return std::nullopt;
    return touch->rows ? touch->rows : GetInt("Rows").value_or(0);
}

std::optional<std::array<LONG, 3>> CDisplaysFile::GetColour(const char* key) const {
    const auto text = GetString(key);
    if (!text) return std::nullopt;
    const auto items = Split(*text, ',');
    if (items.size() < 3) return std::nullopt;
    std::array<LONG, 3> colour{};
    for (int i = 0; i < 3; ++i) {
        const auto value = ParseNumber(items[i]);
        if (!value) return std::nullopt;
        colour[i] = *value;
    }
    return colour;
}

// ---- panel model files ----------------------------------------------------

CPanelFile::CPanelFile(std::string path) : path_(std::move(path)), displays_(0) {
    const auto mfg = ReadValue("Model", "MfgCode", path_);
    generic_ = mfg && ParseNumber(*mfg) == -1;
    const auto display = ReadValue("Display", "DisplayCode", path_);
    const auto code = display ? ParseNumber(*display) : std::nullopt;
    displays_ = CDisplaysFile(code.value_or(0));
}

// Names the sections to search, in order. With v3, v5 and v7 in the file, version 5 gives
// Attributes.v5, Attributes.v3, then Attributes; version 0 finds no versioned section and falls to
// Attributes alone, unless it is one of the three constants.
std::vector<std::string> CPanelFile::SectionsFor(int version) const {
    switch (version) {
        case kModel: return {"Model"};
        case kDisplay: return {"Display"};
        case kFirmware: return {"Firmware"};
        default: break;
    }
    std::vector<std::pair<int, std::string>> versions;
    if (version > 0) {
        std::vector<char> names(16384);
        const DWORD length = GetPrivateProfileSectionNames(names.data(), names.size(), path_.c_str());
        for (const char* name = names.data(); name < names.data() + length && *name; name += std::strlen(name) + 1) {
            int listed = 0;
            char tail = 0;
            // A result of 1 means that nothing follows the number; "Attributes.v3b" fills tail as
            // well, gives 2 and is left out.
            if (std::sscanf(name, "Attributes.v%d%c", &listed, &tail) == 1 && listed > 0 && listed <= version)
                versions.emplace_back(listed, name);
        }
        std::sort(versions.begin(), versions.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    std::vector<std::string> sections;
    for (auto& [number, name] : versions) sections.push_back(std::move(name));
    sections.emplace_back("Attributes");
    return sections;
}

std::optional<std::string> CPanelFile::GetString(const char* key, int version) const {
    for (const std::string& section : SectionsFor(version))
        if (auto value = ReadValue(section, key, path_)) return value;
    return std::nullopt;
}

std::optional<LONG> CPanelFile::GetInt(const char* key, int version) const {
    const auto text = GetString(key, version);
    return text ? LeadingNumber(*text) : std::nullopt;
}

// A ':' marks a choice list, which returns true and sets out only if takeListDefault is set:
// "1|2:1" gives 1, and an unreadable default gives 0. Other text must be a whole number, and out
// is untouched on false.
bool CPanelFile::GetSupport(const char* key, int version, LONG& out, bool takeListDefault) const {
    const auto text = GetString(key, version);
    if (!text) return false;
    const std::size_t colon = text->rfind(':');
    if (colon != std::string::npos) {
        if (takeListDefault) out = ParseNumber(text->substr(colon + 1)).value_or(0);
        return true;
    }
    const auto value = ParseNumber(*text);
    if (!value) return false;
    out = *value;
    return true;
}

bool CPanelFile::IsChoiceList(const char* key, int version) const {
    const auto text = GetString(key, version);
    return text && text->find(':') != std::string::npos;
}

std::optional<LONG> CPanelFile::GetSize(const char* key, int version) const {
    const auto text = GetString(key, version);
    if (!text) return std::nullopt;
    const auto value = LeadingNumber(*text);
    if (!value) return std::nullopt;
    // "512 kbyte" gives 524288; the match is case-sensitive, so "512 KByte" gives 512.
    return text->find("kbyte") != std::string::npos ? *value * 1024 : *value;
}

NumberList CPanelFile::GetList(const char* key, int version) const {
    const auto text = GetString(key, version);
    return text ? ParseNumberList(*text) : NumberList{};
}

// The two lists run in parallel. With PanelMemory "256|512" and InternalProjectMemory "22|50", a
// memory of 512 is at position 1 and gives 50; a value not listed, or with no partner, gives the
// default.
LONG CPanelFile::InternalProjectMemory(LONG memory, int version) const {
    const int position = GetList("PanelMemory", version).PositionOf(memory);
    if (position < 0) return kDefaultInternalMemory;
    return GetList("InternalProjectMemory", version).At(position).value_or(kDefaultInternalMemory);
}

bool CPanelFile::UsesMemoryCard() const {
    // Only the plain Attributes section is read, not the versioned ones.
    const auto type = ReadValue("Attributes", "MemoryType", path_);
    return type && *type == "SSFDC;1";
}

}  // namespace model
