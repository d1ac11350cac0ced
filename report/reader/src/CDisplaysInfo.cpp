#include "rpproject/CDisplaysInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "rpproject/CIniFile.h"
#include "win32/file_stamp.h"
#include "win32/ini.h"
#include "win32/user_settings.h"

namespace {

constexpr DWORD kReadBufferSize = 8192;
const char kModelSection[] = "Panel Model";
// The display type of a project that was made for no panel in particular.
constexpr int kNoDisplayType = 0;

// The panel model file of the library, shared by every CDisplaysInfo.
CString& displaysIniPath() {
    static CString path;
    return path;
}

std::string profileText(const char* section, const char* key, DWORD size) {
    std::string buffer(size, '\0');
    const DWORD length = GetPrivateProfileString(section, key, "", buffer.data(), size, displaysIniPath());
    buffer.resize(length);
    return buffer;
}

int profileInt(const char* section, const char* key, int defaultValue) {
    return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, displaysIniPath()));
}

// One decimal number from the start of text; false when there is none.
bool takeNumber(const std::string& text, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str();
}

// Every model of the panel model file, read key by key.
std::vector<CDisplayParam> readModels() {
    std::vector<CDisplayParam> models;
    std::string names(kReadBufferSize, '\0');
    const DWORD length = GetPrivateProfileString(kModelSection, nullptr, "", names.data(), kReadBufferSize,
                                                 displaysIniPath());
    names.resize(length);
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = std::min(names.find('\0', at), names.size());
        if (end > at) {
            CDisplayParam& model = models.emplace_back();
            model.modelName = names.substr(at, end - at).c_str();
            model.coloured = std::strstr(model.modelName, "Color") ? 1 : 0;
        }
        at = end + 1;
    }
    for (CDisplayParam& model : models) {
        const std::string section = profileText(kModelSection, model.modelName, 256);
        model.modelSection = section.c_str();
        if (std::sscanf(section.c_str(), "DTYPE%d", &model.displayType) != 1) model.displayType = 0;
        const char* s = section.c_str();
        model.charHeight = profileInt(s, "CharHeight", 16);
        model.charWidth = profileInt(s, "CharWidth", 8);
        model.columns = profileInt(s, "Columns", 80);
        model.rows = profileInt(s, "Rows", 32);
        model.touchScreenType = profileInt(s, "TSType", 0);
        const int semi = profileInt(s, "ExtSemiGraphics", 0);
        model.semiGraphics = (semi != 0 || (model.columns >= 40 && model.rows >= 16)) ? 1 : 0;
        model.fontFile = (profileText(s, "Font", 256) + ".FON").c_str();
        model.screenTextColor = parseIniColor(profileText(s, "ScreenTextColor", 256).c_str(), 0xFF0000);
        model.gridColor = parseIniColor(profileText(s, "GridColor", 256).c_str(), 0x00FF00);
        model.screenDataColor = parseIniColor(profileText(s, "ScreenDataColor", 256).c_str(), 0);
        model.screenBgrColor = parseIniColor(profileText(s, "ScreenBgrColor", 256).c_str(), 0xFFFFFF);
        model.attributeColor = parseIniColor(profileText(s, "AttributeColor", 256).c_str(), 0x0000FF);
    }
    return models;
}

// The models of a panel model file as last read, kept while neither the file
// nor its user copy changes: every project object reads them, and reading
// them key by key costs a look at both files per key.
struct KeptModels {
    std::optional<win32::FileStamp> shipped;
    std::optional<win32::FileStamp> user;
    std::vector<CDisplayParam> models;
};

std::vector<CDisplayParam> currentModels() {
    static std::mutex guard;
    static std::map<std::string, KeptModels> kept;
    const std::string path = win32::iniFilePath(displaysIniPath());
    const std::optional<win32::FileStamp> shipped = win32::fileStampOf(path);
    const std::optional<win32::FileStamp> user = win32::fileStampOf(win32::userCopyOf(path));
    const std::lock_guard lock(guard);
    const auto found = kept.find(path);
    if (found != kept.end() && found->second.shipped == shipped && found->second.user == user)
        return found->second.models;
    KeptModels read{shipped, user, readModels()};
    // A file that changed while it was read is read again next time.
    if (win32::fileStampOf(path) != shipped || win32::fileStampOf(win32::userCopyOf(path)) != user)
        return read.models;
    return kept.insert_or_assign(path, std::move(read)).first->second.models;
}

// A font's translation: the codes and their replacements.
struct Translation {
    std::vector<UINT> codes;
    std::vector<UINT> replacements;
};

// A font's translation as the panel model file gives it.
Translation readTranslation(const std::string& section) {
    Translation translation;
    const std::string value = profileText(section.c_str(), "KbdXlat", 256);
    for (std::size_t at = 0; at <= value.size();) {
        const std::size_t end = std::min(value.find(';', at), value.size());
        const std::string entry = value.substr(at, end - at);
        const std::size_t comma = entry.find(',');
        long code = 0;
        long replacement = 0;
        if (comma == std::string::npos || !takeNumber(entry.substr(0, comma), code) ||
            !takeNumber(entry.substr(comma + 1), replacement))
            break;
        translation.codes.push_back(static_cast<UINT>(code));
        translation.replacements.push_back(static_cast<UINT>(replacement));
        at = end + 1;
    }
    return translation;
}

// The translations as last read, per file and font, kept while neither the
// file nor its user copy changes: every project object's pictures ask for
// their font's, and the stamps the caller took are all that is looked at.
Translation keptTranslation(const std::string& shipped, const std::string& user,
                            const std::optional<win32::FileStamp>& shippedStamp,
                            const std::optional<win32::FileStamp>& userStamp, const std::string& section) {
    struct Kept {
        std::optional<win32::FileStamp> shipped;
        std::optional<win32::FileStamp> user;
        Translation translation;
    };
    static std::mutex guard;
    static std::map<std::tuple<std::string, std::string, std::string>, Kept> kept;
    const auto key = std::make_tuple(shipped, user, section);
    {
        const std::lock_guard lock(guard);
        const auto found = kept.find(key);
        if (found != kept.end() && found->second.shipped == shippedStamp && found->second.user == userStamp)
            return found->second.translation;
    }
    Translation read = readTranslation(section);
    // A file that changed while it was read is read again next time.
    if (win32::fileStampOf(shipped) != shippedStamp || win32::fileStampOf(user) != userStamp) return read;
    const std::lock_guard lock(guard);
    return kept.insert_or_assign(key, Kept{shippedStamp, userStamp, read}).first->second.translation;
}

}  // namespace

DWORD parseIniColor(const char* text, DWORD defaultColor) {
    if (!text || !*text) return defaultColor;
    long parts[3] = {0, 0, 0};
    const char* at = text;
    for (int i = 0; i < 3 && at; ++i) {
        parts[i] = std::strtol(at, nullptr, 10);
        at = std::strchr(at, ',');
        if (at) ++at;
    }
    return (static_cast<DWORD>(parts[0]) & 0xFF) | (static_cast<DWORD>(parts[1]) & 0xFF) << 8 |
           (static_cast<DWORD>(parts[2]) & 0xFF) << 16;
}

DWORD CDisplayParam::color(int kind, bool* known) const {
    if (known) *known = true;
    switch (kind) {
        case ScreenTextColor: return screenTextColor;
        case ScreenDataColor: return screenDataColor;
        case ScreenBgrColor: return screenBgrColor;
        case GridColor: return gridColor;
        case AttributeColor: return attributeColor;
        default:
            if (known) *known = false;
            return 0;
    }
}

CDisplaysInfo::CDisplaysInfo() { displaysIniPath() = CIniFile::getDisplaysIni(); }

CDisplaysInfo::~CDisplaysInfo() = default;

void CDisplaysInfo::SetDisplaysIniPath(const char* path) { displaysIniPath() = path ? path : ""; }

CString CDisplaysInfo::GetDisplaysIniPath() { return displaysIniPath(); }

int CDisplaysInfo::LoadModels() {
    models_.clear();
    for (const CDisplayParam& model : currentModels()) models_.push_back(std::make_unique<CDisplayParam>(model));
    return static_cast<int>(models_.size());
}

CDisplayParam* CDisplaysInfo::FindModel(int displayType) const {
    for (const auto& model : models_)
        if (model->displayType == displayType) return model.get();
    return nullptr;
}

CDisplayParam* CDisplaysInfo::FindProjectModel(int displayType) const {
    if (CDisplayParam* model = FindModel(displayType)) return model;
    return displayType == kNoDisplayType && !models_.empty() ? models_.front().get() : nullptr;
}

void CDisplaysInfo::LoadKbdXlat(const char* fontFileName) {
    std::string section = fontFileName ? fontFileName : "";
    if (const auto dot = section.rfind('.'); dot != std::string::npos) section.resize(dot);
    if (section.size() > 255) section.resize(255);
    section += " Font";
    // Every picture asks for its font's translation; resolving the file's
    // name looks through folders, so that is done once per file setting and
    // only the two files' stamps are looked at each time.
    XlatSource& source = xlatSource_;
    if (!source.read || source.setting != displaysIniPath()) {
        source = XlatSource{};
        source.setting = displaysIniPath();
        source.shipped = win32::iniFilePath(source.setting);
        source.user = win32::userCopyOf(source.shipped);
    }
    // Taken before the file is read: a change while it is read is seen next time.
    const std::optional<win32::FileStamp> shippedStamp = win32::fileStampOf(source.shipped);
    const std::optional<win32::FileStamp> userStamp = win32::fileStampOf(source.user);
    if (source.read && source.section == section && source.shippedStamp == shippedStamp &&
        source.userStamp == userStamp)
        return;
    source.section = section;
    source.shippedStamp = shippedStamp;
    source.userStamp = userStamp;
    source.read = true;
    const Translation translation = keptTranslation(source.shipped, source.user, shippedStamp, userStamp, section);
    xlatCodes_ = translation.codes;
    xlatReplacements_ = translation.replacements;
}

char CDisplaysInfo::XlatChar(char character) const {
    const auto code = static_cast<unsigned char>(character);
    for (std::size_t i = 0; i < xlatCodes_.size(); ++i)
        if ((xlatCodes_[i] & 0xFF) == code) return static_cast<char>(xlatReplacements_[i] & 0xFF);
    return character;
}
