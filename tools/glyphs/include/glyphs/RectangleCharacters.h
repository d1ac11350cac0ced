// The eight rectangle characters of a font (corners and edges) in two styles,
// with which the panel draws frames. Stored as "BoxChars" in the font's
// section of the panel model description file: a group of 11 numbers for the
// first style and optionally ";" and a group for the second; in each group the
// first 8 numbers are the entries and the last 3 belong to the panel, so they
// are written back as they were read.
#pragma once

#include <array>
#include <string>

#include "win32/types.h"

namespace glyphs {

constexpr int kRectangleEntries = 8;
constexpr int kRectangleStyles = 2;
constexpr int kNoRectangleCode = 0;

// Entry order: the corners top-left, top-right, bottom-left, bottom-right, then
// the bottom, left, top and right edges.
enum RectangleEntry { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kBottomEdge, kLeftEdge, kTopEdge, kRightEdge };

// The entry each cell of the 3 x 3 picture shows, row by row; -1 for the centre.
constexpr std::array<int, 9> kRectanglePictureEntries = {kTopLeft,    kTopEdge,    kTopRight,
                                                         kLeftEdge,   -1,          kRightEdge,
                                                         kBottomLeft, kBottomEdge, kBottomRight};

class RectangleCharacters {
public:
    static constexpr int kRawNumbers = 46;
    static constexpr int kGroupNumbers = 11;

    // Reads "BoxChars" of face name + " Font" into the raw buffer and builds
    // the table from it.
    void read(const std::string& iniPath, const std::string& faceName);
    // The table as the raw buffer has it (what Cancel goes back to).
    void rebuild();
    // Puts the table into the raw buffer and writes it; nothing is written
    // when both styles are empty. False when the write failed.
    bool store(const std::string& iniPath, const std::string& faceName);
    // The value that store writes for the current raw buffer.
    std::string value() const;

    int code(int style, int entry) const { return codes_[style][entry]; }
    void setCode(int style, int entry, int code) { codes_[style][entry] = code; }
    void clearStyle(int style) { codes_[style].fill(kNoRectangleCode); }
    bool styleEmpty(int style) const;

private:
    // Where the numbers 1 to 11 of a group lie in the raw buffer.
    static constexpr int groupStart(int group) { return 2 + group * kGroupNumbers; }
    void placeStyle(int style, int group);

    std::array<LONG, kRawNumbers> raw_{};
    bool readOk_ = false;
    std::array<std::array<int, kRectangleEntries>, kRectangleStyles> codes_{};
};

}  // namespace glyphs
