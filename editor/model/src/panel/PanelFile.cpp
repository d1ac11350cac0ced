#include "model/panel/PanelFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "win32/ini.h"

namespace model {

namespace {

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

// Profile reads of the model files take an empty text as missing.
std::optional<std::string> ReadFilled(const std::string& section, const char* key, const std::string& file) {
    auto value = ReadValue(section, key, file);
    if (value && value->empty()) return std::nullopt;
    return value;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

}  // namespace

const std::string& DisplaysFileName() { return DisplaysName(); }
void SetDisplaysFileName(std::string name) { DisplaysName() = std::move(name); }
const std::string& MainIniFileName() { return MainIniName(); }
void SetMainIniFileName(std::string name) { MainIniName() = std::move(name); }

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
        list.numbers.push_back(ParseNumber(semicolon == std::string::npos ? item : item.substr(semicolon + 1)));
    }
    return list;
}

int NumberList::PositionOf(LONG value) const {
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] && *numbers[i] == value) return static_cast<int>(i);
    return -1;
}

std::optional<LONG> NumberList::Default() const {
    return At(defaultIndex.value_or(0));
}

std::optional<LONG> NumberList::At(int index) const {
    if (index < 0 || index >= static_cast<int>(numbers.size())) return std::nullopt;
    return numbers[index];
}

bool ParseRangeNumbers(const char* text, LONG* out, int capacity, int* count) {
    if (capacity < 3 || out == nullptr || text == nullptr) return false;
    constexpr std::size_t kMaxToken = 31;
    out[0] = 1;
    out[1] = 1;
    int next = 2;
    std::string token;
    const auto store = [&] {
        out[next++] = static_cast<LONG>(std::clamp<long>(std::strtol(token.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
        token.clear();
    };
    for (const char* c = text; *c; ++c) {
        if (*c == ',' || *c == '.' || *c == ';') {
            store();
            if (next >= capacity) return false;
            if (*c == ';') {
                ++out[0];
                out[1] = 1;
            } else {
                ++out[1];
            }
        } else {
            if (token.size() >= kMaxToken) return false;
            token += *c;
        }
    }
    store();
    if (count != nullptr) *count = next - 2;
    return true;
}

bool GetListItemFlag(const char* text, int index) {
    if (text == nullptr || index < 0) return false;
    const auto items = Split(text, ',');
    if (index >= static_cast<int>(items.size())) return false;
    return std::strtol(items[index].c_str(), nullptr, 10) != 0;
}

std::array<LONG, 3> ParseColorTriple(const char* text) {
    std::array<LONG, 3> colour{};
    if (text == nullptr) return colour;
    const auto items = Split(text, ',');
    for (std::size_t i = 0; i < colour.size() && i < items.size(); ++i)
        colour[i] = static_cast<LONG>(std::strtol(items[i].c_str(), nullptr, 10));
    return colour;
}

std::vector<std::string> ProfileKeyNames(const char* section, const std::string& file, DWORD size) {
    std::vector<char> buffer(size);
    const DWORD length = GetPrivateProfileString(section, nullptr, "", buffer.data(), size, file.c_str());
    std::vector<std::string> keys;
    for (DWORD at = 0; at < length && buffer[at] != '\0';) {
        keys.emplace_back(buffer.data() + at);
        at += static_cast<DWORD>(keys.back().size()) + 1;
    }
    return keys;
}

std::string FormatDisplayTypeSection(int displayType) { return "DTYPE" + std::to_string(displayType); }
std::string FormatTouchScreenKey(int touchType) { return "TS" + std::to_string(touchType); }

// ---- DISPLAYS32.INI -----------------------------------------------------------

CDisplaysFile::CDisplaysFile(int displayType, LONG touchType)
    : section_(FormatDisplayTypeSection(displayType)), touchType_(touchType) {
    if (touchType_ == -1) touchType_ = GetInt("TSType").value_or(-1);
}

bool CDisplaysFile::HasSection() const {
    std::array<char, 4> buffer{};
    return GetPrivateProfileSection(section_.c_str(), buffer.data(), buffer.size(), DisplaysFileName().c_str()) > 0;
}

std::optional<std::string> CDisplaysFile::GetString(const char* key) const {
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
    if (touchType_ == -1) return std::nullopt;
    const auto text = ReadValue("Touchscreens", FormatTouchScreenKey(touchType_).c_str(), DisplaysFileName());
    if (!text) return std::nullopt;
    std::array<LONG, 7> numbers{};
    int count = 0;
    if (!ParseRangeNumbers(text->c_str(), numbers.data(), static_cast<int>(numbers.size()), &count) ||
        numbers[0] < 1 || count < 4)
        return std::nullopt;
    // The description answers only for the display's own touch screen.
    if (numbers[2] != touchType_) return std::nullopt;
    return TouchScreen{numbers[2], numbers[3], numbers[4], static_cast<WORD>(numbers[5] != 0 ? 1 : 0)};
}

std::optional<LONG> CDisplaysFile::GetTouchFlag() const {
    const auto touch = ReadTouchScreen();
    if (!touch) return std::nullopt;
    return (touch->flags & 1) ? 0 : 1;
}

bool CDisplaysFile::HasGridlessTouch() const {
    const auto touch = ReadTouchScreen();
    return touch && (touch->columns == 0 || touch->rows == 0);
}

bool CDisplaysFile::HasAttribute(const char* key, const char* word) const {
    const auto text = GetString(key);
    return text && text->find(word) != std::string::npos;
}

std::vector<std::string> CDisplaysFile::GetFontSectionKeys() const {
    return ProfileKeyNames((section_ + " Fonts").c_str(), DisplaysFileName(), 8192);
}

std::optional<std::string> CDisplaysFile::GetFontValue(const char* key) const {
    auto value = ReadValue(section_ + " Fonts", key, DisplaysFileName());
    if (!value || *value == "?") return std::nullopt;
    return value;
}

LONG CDisplaysFile::GetFontBigCharStart(const char* font, LONG fallback) const {
    const auto text = ReadFilled(std::string(font) + " Font", "BigCharStart", DisplaysFileName());
    const auto value = text ? LeadingNumber(*text) : std::nullopt;
    return value.value_or(fallback);
}

LONG CDisplaysFile::GetFontCharacterSet(const char* font) const {
    const auto text = ReadFilled(std::string(font) + " Font", "Character Set", DisplaysFileName());
    const auto value = text ? LeadingNumber(*text) : std::nullopt;
    return value.value_or(0);
}

std::optional<LONG> CDisplaysFile::GetTouchType() const {
    const auto touch = ReadTouchScreen();
    return touch ? std::optional<LONG>(touch->type) : std::nullopt;
}

std::optional<LONG> CDisplaysFile::GetTouchColumns() const {
    const auto touch = ReadTouchScreen();
    if (!touch) return std::nullopt;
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

CPanelFile::CPanelFile(std::string path, int displayCode) : path_(std::move(path)), displays_(0) {
    const auto mfg = ReadFilled("Model", "MfgCode", path_);
    const auto mfgCode = mfg ? ParseNumber(*mfg) : std::nullopt;
    generic_ = mfgCode == -1;
    const auto display = ReadFilled("Display", "DisplayCode", path_);
    const auto ownCode = display ? ParseNumber(*display) : std::nullopt;
    int code = displayCode;
    if (code < 0 || (mfgCode && !generic_ && ownCode)) code = ownCode.value_or(0);
    const auto touch = ReadFilled("Display", "TouchScreenType", path_);
    const auto touchType = touch ? ParseNumber(*touch) : std::nullopt;
    displays_ = CDisplaysFile(code, touchType.value_or(-1));
}

std::string CPanelFile::SectionName(int selector) {
    switch (selector) {
        case kModel: return "Model";
        case kDisplay: return "Display";
        case kFirmware: return "Firmware";
        default: break;
    }
    if (selector <= 0) return "Attributes";
    char name[32];
    std::snprintf(name, sizeof name, "Attributes.v%04d", selector);
    return name;
}

std::vector<WORD> CPanelFile::ParseVersionList(const std::string& text) {
    std::vector<WORD> versions{0};
    for (const std::string& item : Split(text, ',')) {
        const int version = ParseVersion(item.c_str());
        // Equal values go before the ones already listed.
        versions.insert(std::lower_bound(versions.begin() + 1, versions.end(), static_cast<WORD>(version)),
                        static_cast<WORD>(version));
    }
    return versions;
}

const std::vector<WORD>& CPanelFile::Versions() const {
    if (!versions_) versions_ = ParseVersionList(ReadFilled("Attributes", "Versions", path_).value_or(""));
    return *versions_;
}

std::vector<WORD> CPanelFile::ShowOnlyVersions() const {
    return ParseVersionList(ReadFilled("Attributes", "ShowOnlyVersions", path_).value_or(""));
}

bool CPanelFile::IsVersionListed(int version) const {
    const auto& versions = Versions();
    return std::find(versions.begin(), versions.end(), version) != versions.end();
}

std::optional<int> CPanelFile::PreviousVersion(int version) const {
    std::optional<int> previous;
    for (const WORD listed : Versions())
        if (listed < version) previous = listed;
    return previous;
}

std::optional<int> CPanelFile::NextVersion(int version) const {
    for (const WORD listed : Versions())
        if (listed > version) return listed;
    return std::nullopt;
}

int CPanelFile::LatestVersion() const { return Versions().back(); }

int CPanelFile::ParseVersion(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    if (*text == 'v' || *text == 'V') ++text;
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

std::string CPanelFile::FormatVersion(int version) {
    char text[32];
    // Two digits after the point: "%d.%d" would write 405 as 4.5, which
    // reads back as 4.50.
    std::snprintf(text, sizeof text, "%d.%02d", version / 100, version % 100);
    return text;
}

std::vector<std::string> CPanelFile::SectionsFor(int version) const {
    if (version == kModel || version == kDisplay || version == kFirmware) return {SectionName(version)};
    if (version < 0) return {"Attributes"};
    // The version's own section, then the listed versions below it down to
    // "Attributes" (listed as 0).
    std::vector<std::string> sections{SectionName(version)};
    const auto& versions = Versions();
    for (auto listed = versions.rbegin(); listed != versions.rend(); ++listed)
        if (*listed < version) sections.push_back(SectionName(*listed));
    return sections;
}

std::optional<std::string> CPanelFile::GetString(const char* key, int version) const {
    for (const std::string& section : SectionsFor(version))
        if (auto value = ReadFilled(section, key, path_)) return value;
    return std::nullopt;
}

std::optional<LONG> CPanelFile::GetInt(const char* key, int version) const {
    // The profile reads tell a missing integer by -777, so that value falls
    // back like a missing key.
    constexpr LONG kMissingInt = -777;
    for (const std::string& section : SectionsFor(version)) {
        const auto text = ReadFilled(section, key, path_);
        const auto value = text ? LeadingNumber(*text) : std::nullopt;
        if (value && *value != kMissingInt) return value;
    }
    return std::nullopt;
}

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
    return Lower(*text).find("kbyte") != std::string::npos ? *value * 1024 : *value;
}

NumberList CPanelFile::GetList(const char* key, int version) const {
    const auto text = GetString(key, version);
    return text ? ParseNumberList(*text) : NumberList{};
}

LONG CPanelFile::InternalProjectMemory(LONG memory, int version) const {
    const int position = GetList("PanelMemory", version).PositionOf(memory);
    if (position < 0) return kDefaultInternalMemory;
    return GetList("InternalProjectMemory", version).At(position).value_or(kDefaultInternalMemory);
}

std::optional<std::pair<int, int>> CPanelFile::GetVideoChannels(int version) const {
    const auto text = GetString("VideoChannels", version);
    if (!text) return std::nullopt;
    const auto items = Split(*text, ',');
    const auto number = [&](std::size_t i) { return i < items.size() ? std::strtol(items[i].c_str(), nullptr, 10) : 0L; };
    const long channels = number(0);
    const long second = number(1);
    return std::pair<int, int>{channels > 0 ? static_cast<int>(std::min(channels, 3L)) : 3,
                               second > 0 ? static_cast<int>(std::min(second, 2L)) : 1};
}

LONG CPanelFile::GetDownloadableDefault() const {
    const auto text = ReadFilled("Firmware", "Downloadable", path_);
    if (!text) return 0;
    const std::size_t colon = text->find(':');
    return static_cast<LONG>(std::strtol(colon == std::string::npos ? text->c_str() : text->c_str() + colon + 1,
                                         nullptr, 10));
}

bool CPanelFile::IsDownloadableSelectable() const {
    const auto text = ReadFilled("Firmware", "Downloadable", path_);
    return text && text->find(':') != std::string::npos;
}

std::vector<WORD> CPanelFile::FirmwareTypes() const {
    std::vector<WORD> types;
    const auto text = ReadFilled("Firmware", "Types", path_);
    if (text)
        for (const std::string& item : Split(*text, ',')) types.push_back(static_cast<WORD>(ParseVersion(item.c_str())));
    return types;
}

std::vector<WORD> CPanelFile::BootList(int firmwareType) const {
    char key[16];
    std::snprintf(key, sizeof key, "Boot%03d", firmwareType);
    const auto text = ReadFilled("Firmware", key, path_);
    if (!text) return {};
    std::vector<WORD> list{static_cast<WORD>(firmwareType)};
    for (const std::string& item : Split(*text, ',')) list.push_back(static_cast<WORD>(ParseVersion(item.c_str())));
    return list;
}

bool CPanelFile::GetBootListValue(int index, int firmwareType, WORD& value) const {
    const std::vector<WORD> list = BootList(firmwareType);
    if (list.empty()) {
        value = 0;
        return false;
    }
    value = index >= 0 && index < static_cast<int>(list.size()) ? list[index] : list[0];
    return true;
}

bool CPanelFile::UsesMemoryCard() const {
    const auto type = ReadValue("Attributes", "MemoryType", path_);
    return type && *type == "SSFDC;1";
}

}  // namespace model
