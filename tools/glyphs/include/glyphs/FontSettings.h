// The font's settings in the panel model description file (DISPLAYS32.INI):
// on which display type the font is installed and which of its characters that
// display can take, its special codes, and the installation of fonts on
// display types.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace glyphs {

constexpr int kNoCode = 256;  // bar-graph, line-feed and blank: none
constexpr int kNoBigChars = 0;

struct DownloadRanges {
    int count = 0;  // 0: the font is installed on no display
    std::array<std::pair<int, int>, 4> ranges{};
    bool installed() const { return count > 0; }
    bool contains(int code) const;
};

struct FontCodes {
    int bargraph = kNoCode;
    int lineFeed = kNoCode;
    int blank = kNoCode;
    int bigChars = kNoBigChars;
};

struct PanelModel {
    std::string name;
    std::string displayType;
};

class FontSettings {
public:
    explicit FontSettings(std::string iniPath) : ini_(std::move(iniPath)) {}
    const std::string& iniPath() const { return ini_; }

    // The first display type whose fonts list the file (titles compared without
    // case), and its "DownloadChar" ranges.
    DownloadRanges findInstallation(const std::string& fileTitle) const;
    FontCodes readCodes(const std::string& faceName) const;
    bool writeCode(const std::string& faceName, const char* key, int value) const;
    // After Save as: the codes go to the new face name (large characters only
    // when they are 1 to 240).
    void carryCodesOver(const std::string& faceName, const FontCodes& codes) const;

    std::vector<PanelModel> models() const;
    int charWidth(const std::string& displayType) const;
    int charHeight(const std::string& displayType) const;
    std::vector<std::string> installedFonts(const std::string& displayType) const;
    bool install(const std::string& displayType, const std::string& faceName, const std::string& fileTitle) const;
    // Deletes the font of the display type and makes `nextFont` its "Font".
    bool remove(const std::string& displayType, const std::string& faceName, const std::string& nextFont) const;

private:
    std::vector<std::string> keysOf(const std::string& section) const;
    std::string ini_;
};

// Whether a font of W x H fits a display whose character matrix is shown as
// width x height: the width must agree, and the height too except on DTYPE11.
bool fontFitsDisplay(int width, int height, int displayWidth, int displayHeight, const std::string& displayType);

// A code typed into a code dialog: its number (0 when the text is none) and
// whether it lies outside 0 to `highest`, which asks before it is written.
struct TypedCode {
    int value = 0;
    bool needsQuestion = false;
};
TypedCode checkTypedCode(const std::string& text, int highest);
// The highest bar-graph start code of a W x H font.
inline int highestBargraphStart(int width, int height) { return 257 - width - height; }
inline bool isBigCharStart(int code) { return code >= 1 && code <= 240; }

}  // namespace glyphs
