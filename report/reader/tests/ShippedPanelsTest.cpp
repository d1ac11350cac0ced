// Page pictures with the program folder as it ships: its panel model file
// and the panel fonts made for its display types. A project of each shipped
// model draws its page text, not the notice that a model or font is missing,
// and names its model; each text cell is the glyph FreeType reads from the
// display type's shipped font file, pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "rpproject/CIniFile.h"
#include "rpproject/CProject.h"
#include "testsupport/FreeTypeReader.h"
#include "win32/ini.h"
#include "win32/path.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

using namespace projectrecord;

constexpr int kFirstGlyphCode = 32;

// The font file the display type names in the shipped display settings,
// as FreeType reads it.
glyphs::testing::FreeTypeFont shippedFont(int displayCode, std::string& file) {
    const std::string ini = CIniFile::getDisplaysIni().GetString();
    const std::string section = "DTYPE" + std::to_string(displayCode);
    char name[64] = "", fileName[64] = "";
    GetPrivateProfileString(section.c_str(), "Font", "", name, sizeof name, ini.c_str());
    GetPrivateProfileString((section + " Fonts").c_str(), name, "", fileName, sizeof fileName, ini.c_str());
    file = win32::programFolder() + "/" + fileName;
    return glyphs::testing::readWithFreeType(file, 256 - kFirstGlyphCode);
}

// The cell at (left, top) of the picture as '#' for ink and '.' for paper
// (the first pixel of each that the glyph says), '?' for any other colour;
// the glyph's own picture when `expected`.
std::string cellPicture(const QImage& picture, int left, int top, int width, int height,
                        const glyphs::testing::FreeTypeFont& font, int code, bool expected) {
    const auto& rows = font.glyphs[static_cast<std::size_t>(code - kFirstGlyphCode)];
    const auto ink = [&](int x, int y) {
        return (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
    };
    QRgb inkColour = 0, paperColour = 0;
    bool inkSeen = false, paperSeen = false;
    std::string out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inked = y < static_cast<int>(rows.size()) && ink(x, y);
            if (expected) {
                out += inked ? '#' : '.';
                continue;
            }
            const QRgb pixel = picture.pixel(left + x, top + y) & 0xFFFFFF;
            QRgb& colour = inked ? inkColour : paperColour;
            bool& seen = inked ? inkSeen : paperSeen;
            if (!seen) colour = pixel, seen = true;
            out += inkSeen && pixel == inkColour && (!paperSeen || inkColour != paperColour) ? '#'
                   : paperSeen && pixel == paperColour                                      ? '.'
                                                                                            : '?';
        }
        out += '\n';
    }
    return out;
}

// Dark pixels of the rectangle.
int ink(const QImage& picture, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom && y < picture.height(); ++y)
        for (int x = left; x < right && x < picture.width(); ++x) n += qGray(picture.pixel(x, y)) < 128;
    return n;
}

TEST(ShippedPanels, EveryShippedModelDrawsItsPageTextAndIsNamed) {
    win32::ensureGuiApplication();
    const CString savedIni = CDisplaysInfo::GetDisplaysIniPath();
    CDisplaysInfo::SetDisplaysIniPath(CIniFile::getDisplaysIni());
    // A project that names no display type (0) is drawn on the display the
    // file lists first, in that display's font.
    const struct {
        int code, shownCode;
        const char* model;
        int width, height, rows, columns;
    } models[] = {{1, 1, "MK40", 6, 8, 4, 40},
                  {12, 12, "MG320", 8, 8, 30, 40},
                  {14, 14, "MC640 Color", 8, 16, 30, 80},
                  {16, 16, "MC800 Color", 10, 15, 40, 80},
                  {0, 1, "MK40", 6, 8, 4, 40}};
    for (const auto& m : models) {
        SCOPED_TRACE(std::string(m.model) + " (display type " + std::to_string(m.code) + ")");
        win32::MessageBoxSink boxes;
        rptest::BareProject image;
        CProject project;
        project.GetDisplayInfo()->LoadModels();
        project.displayFontFolder = (win32::programFolder() + "/").c_str();
        image.setByte(kOptionByte7, BYTE(m.code));
        image.setByte(kTransferOptions, 0x40);  // touch cells: the model's rows count
        // A text with the frame characters from the first cell on, white on
        // black.
        const VADDR page = image.block(76);
        image.setWord(kPageCount, 1);
        image.setDword(kPages, page);
        const auto string = [&](std::size_t offset, std::vector<BYTE> coded) {
            const DWORD count = DWORD(coded.size());
            coded.insert(coded.begin(), reinterpret_cast<const BYTE*>(&count), reinterpret_cast<const BYTE*>(&count) + 4);
            const VADDR block = image.block(coded.size());
            std::memcpy(image.bytes(block), coded.data(), coded.size());
            std::memcpy(image.bytes(page) + offset, &block, 4);
        };
        const std::vector<BYTE> text{'P', 'u', 'm', 'p', 218, 196, 191, 179};
        string(45, text);
        string(62, {0xFF, 8, 0xF0});
        project.setProjectHandle(image.get());

        EXPECT_EQ(project.GPIDisplayModel(), m.model);
        EXPECT_EQ(project.GPIDisplayTypeName(), m.model);
        CBitmap target;
        ASSERT_EQ(project.CreatePage(0, &target, static_cast<HDC>(nullptr), 0, true), 1);
        const QImage* drawn = win32::imageOfBitmap(static_cast<HBITMAP>(target));
        ASSERT_NE(drawn, nullptr);
        const QImage picture = drawn->convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(picture.width(), m.columns * m.width + 31);
        EXPECT_EQ(picture.height(), m.rows * m.height + 31);
        // Eight characters of the panel font: strokes and their background.
        const int left = 27, top = 27, right = 27 + 8 * m.width, bottom = 27 + m.height;
        const int dark = ink(picture, left, top, right, bottom);
        EXPECT_GT(dark, 0) << "no character drawn";
        EXPECT_LT(dark, (right - left) * (bottom - top)) << "no character drawn";
        std::string file;
        const glyphs::testing::FreeTypeFont font = shippedFont(m.shownCode, file);
        ASSERT_TRUE(font.loaded) << file;
        for (std::size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(cellPicture(picture, left + int(i) * m.width, top, m.width, m.height, font, text[i], false),
                      cellPicture(picture, 0, 0, m.width, m.height, font, text[i], true))
                << "code " << int(text[i]) << " of " << file;
        // Beyond them the panel's background, without a notice's text.
        EXPECT_EQ(ink(picture, right, top + m.height, 27 + m.columns * m.width, 27 + m.rows * m.height), 0);
        // (The test's project names no controller driver, which is said.)
        for (const auto& box : boxes.shown()) EXPECT_NE(box.text.find("Controller driver"), std::string::npos) << box.text;
    }
    CDisplaysInfo::SetDisplaysIniPath(savedIni);
}

}  // namespace
