#include "glyphs/RectangleCharacters.h"

#include <algorithm>

#include "IniRangeNumbers.h"
#include "win32/ini.h"

namespace glyphs {

namespace {

constexpr const char* kKey = "BoxChars";
std::string fontSection(const std::string& faceName) { return faceName + " Font"; }

// Stored 0 and 255 read as the blank.
int readCode(LONG number) { return number == 0 || number == 255 ? 32 : static_cast<int>(number); }

}  // namespace

void RectangleCharacters::read(const std::string& iniPath, const std::string& faceName) {
    raw_.fill(0);
    readOk_ = GetIniRangeNumbers(iniPath.c_str(), fontSection(faceName).c_str(), kKey, "", raw_.data(),
                                 kRawNumbers) == 0;
    if (!readOk_) raw_.fill(0);
    rebuild();
}

void RectangleCharacters::rebuild() {
    for (auto& style : codes_) style.fill(kNoRectangleCode);
    // A last group of fewer than 8 numbers holds no table.
    if (!readOk_ || raw_[1] < kRectangleEntries) return;
    const int groups = raw_[0] >= 2 ? 2 : 1;
    for (int style = 0; style < groups; ++style)
        for (int entry = 0; entry < kRectangleEntries; ++entry)
            codes_[style][entry] = readCode(raw_[groupStart(style) + entry]);
}

bool RectangleCharacters::styleEmpty(int style) const {
    return std::all_of(codes_[style].begin(), codes_[style].end(), [](int c) { return c == kNoRectangleCode; });
}

void RectangleCharacters::placeStyle(int style, int group) {
    for (int entry = 0; entry < kRectangleEntries; ++entry) {
        const int code = codes_[style][entry];
        raw_[groupStart(group) + entry] = code == 48 ? 32 : code;
    }
}

bool RectangleCharacters::store(const std::string& iniPath, const std::string& faceName) {
    const bool first = !styleEmpty(0);
    const bool second = !styleEmpty(1);
    if (!first && !second) return true;
    if (first) placeStyle(0, 0);
    if (second) placeStyle(1, first ? 1 : 0);
    raw_[0] = first && second ? 2 : 1;
    raw_[1] = kGroupNumbers;
    readOk_ = true;  // the buffer now holds what was written
    return WritePrivateProfileString(fontSection(faceName).c_str(), kKey, value().c_str(), iniPath.c_str());
}

std::string RectangleCharacters::value() const {
    std::string text;
    const int groups = raw_[0] >= 2 ? 2 : 1;
    for (int group = 0; group < groups; ++group) {
        if (group > 0) text += ";";
        for (int i = 0; i < kGroupNumbers; ++i)
            text += (i > 0 ? "," : "") + std::to_string(raw_[groupStart(group) + i]);
    }
    return text;
}

}  // namespace glyphs
