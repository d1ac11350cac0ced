/*
 * Reads and writes the font entries of the panel model description file, going to the file on each
 * call and caching nothing. The model section leads from a model name to its display type, the
 * display type to its list of fonts, and a face name to that font's special codes;
 * findInstallation follows the first two steps to find where a font file is installed. Two free
 * functions check a font's size against a display and a code typed as text.
 */
#include "glyphs/FontSettings.h"

#include <cctype>
#include <strings.h>

#include "IniRangeNumbers.h"
#include "win32/ini.h"

namespace glyphs {

namespace {

constexpr const char* kModelSection = "Panel Model";
// These two section names differ by one letter: "Fonts" lists the files installed for a display
// type, "Font" holds the codes of a single face.
std::string fontsSection(const std::string& displayType) { return displayType + " Fonts"; }
std::string fontSection(const std::string& faceName) { return faceName + " Font"; }

// size includes the terminator, so a value longer than size - 1 characters is cut; size 20 keeps
// 19.
std::string readString(const std::string& ini, const std::string& section, const std::string& key, DWORD size) {
    std::string buffer(size, '\0');
    const DWORD got = GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer.data(), size, ini.c_str());
    buffer.resize(got);
    return buffer;
}

}  // namespace

bool DownloadRanges::contains(int code) const {
    // Both limits are needed, as count may exceed the array; the ends of a range belong to it.
    for (int i = 0; i < count && i < static_cast<int>(ranges.size()); ++i)
        if (ranges[i].first <= code && code <= ranges[i].second) return true;
    return false;
}

std::vector<std::string> FontSettings::keysOf(const std::string& section) const {
    std::string buffer(65536, '\0');
    // A null key asks for all key names of the section, each ending in a zero byte. For "AB" and
    // "C" the loop below starts at 0, then at 3, and stops at 5.
    const DWORD got = GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(),
                                              static_cast<DWORD>(buffer.size()), ini_.c_str());
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < got;) {
        const std::string key(buffer.c_str() + at);
        if (key.empty()) break;
        keys.push_back(key);
        at += key.size() + 1;
    }
    return keys;
}

std::vector<PanelModel> FontSettings::models() const {
    std::vector<PanelModel> out;
    for (const auto& name : keysOf(kModelSection)) out.push_back({name, readString(ini_, kModelSection, name, 20)});
    return out;
}

DownloadRanges FontSettings::findInstallation(const std::string& fileTitle) const {
    DownloadRanges result;
    for (const auto& model : models())
        for (const auto& font : keysOf(fontsSection(model.displayType))) {
            // 13 bytes hold an 8.3 file name, 12 characters at most, and its terminator.
            const std::string file = readString(ini_, fontsSection(model.displayType), font, 13);
            if (strcasecmp(file.c_str(), fileTitle.c_str()) != 0) continue;
            LONG numbers[10] = {};
            // The first font entry with this file title decides: if its ranges cannot be read, the
            // result stays empty and no other model is tried.
            if (GetIniRangeNumbers(ini_.c_str(), model.displayType.c_str(), "DownloadChar", "", numbers, 10) != 0)
                return result;
            // Four pairs are all that numbers can hold: they start at index 2, so the fourth lies
            // at 8 and 9, the last of the 10 elements. A negative count copies none.
            result.count = std::min<int>(numbers[0], 4);
            for (int i = 0; i < result.count; ++i) result.ranges[i] = {numbers[2 + 2 * i], numbers[3 + 2 * i]};
            return result;
        }
    return result;
}

FontCodes FontSettings::readCodes(const std::string& faceName) const {
    const std::string section = fontSection(faceName);
    auto read = [&](const char* key, int fallback) {
        return static_cast<int>(GetPrivateProfileInt(section.c_str(), key, fallback, ini_.c_str()));
    };
    return {read("BargraphStart", kNoCode), read("LineFeed", kNoCode), read("BlankChar", kNoCode),
            read("BigCharStart", kNoBigChars)};
}

bool FontSettings::writeCode(const std::string& faceName, const char* key, int value) const {
    return WritePrivateProfileString(fontSection(faceName).c_str(), key, std::to_string(value).c_str(), ini_.c_str());
}

void FontSettings::carryCodesOver(const std::string& faceName, const FontCodes& codes) const {
    writeCode(faceName, "BargraphStart", codes.bargraph);
    writeCode(faceName, "LineFeed", codes.lineFeed);
    writeCode(faceName, "BlankChar", codes.blank);
    // Unlike the three codes above, which are written whatever their value, an unusable start is
    // not stored, and an entry already there stays as it was.
    if (isBigCharStart(codes.bigChars)) writeCode(faceName, "BigCharStart", codes.bigChars);
}

int FontSettings::charWidth(const std::string& displayType) const {
    return static_cast<int>(GetPrivateProfileInt(displayType.c_str(), "CharWidth", 6, ini_.c_str()));
}

int FontSettings::charHeight(const std::string& displayType) const {
    return static_cast<int>(GetPrivateProfileInt(displayType.c_str(), "CharHeight", 8, ini_.c_str()));
}

std::vector<std::string> FontSettings::installedFonts(const std::string& displayType) const {
    return keysOf(fontsSection(displayType));
}

bool FontSettings::install(const std::string& displayType, const std::string& faceName,
                           const std::string& fileTitle) const {
    return WritePrivateProfileString(fontsSection(displayType).c_str(), faceName.c_str(), fileTitle.c_str(),
                                     ini_.c_str());
}

bool FontSettings::remove(const std::string& displayType, const std::string& faceName,
                          const std::string& nextFont) const {
    // The null value deletes the font's key. Only after that succeeds is the display type switched
    // to nextFont, so a failed removal leaves its current font alone.
    if (!WritePrivateProfileString(fontsSection(displayType).c_str(), faceName.c_str(), nullptr, ini_.c_str()))
        return false;
    return WritePrivateProfileString(displayType.c_str(), "Font", nextFont.c_str(), ini_.c_str());
}

bool fontFitsDisplay(int width, int height, int displayWidth, int displayHeight, const std::string& displayType) {
    // The width must always match; for DTYPE11 the height is not compared.
    return width == displayWidth && (strcasecmp(displayType.c_str(), "DTYPE11") == 0 || height == displayHeight);
}

TypedCode checkTypedCode(const std::string& text, int highest) {
    // An unsigned decimal number, blanks around it allowed; anything else is none.
    std::size_t begin = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    bool number = begin != std::string::npos;
    long value = 0;
    // The limit is tested before each digit is added, so value stays at or below 1000000009 and
    // fits an int. A sign or an inner blank ends the number as invalid.
    for (std::size_t i = begin; number && i <= end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])) || value > 100000000) number = false;
        else value = value * 10 + (text[i] - '0');
    }
    if (!number) return {0, true};
    // A number above highest is returned along with the flag: with highest 254, " 42 " gives 42
    // and false, "300" gives 300 and true.
    return {static_cast<int>(value), value > highest};
}

}  // namespace glyphs
