// Panel text in the editor's drawing, cell by cell: an object drawn into a
// picture of its own, and each character cell of it compared with the glyph
// that FreeType reads from the shipped panel font of the display type.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "afxui/Gdi.h"
#include "kernel/objects/PanelWindow.h"
#include "testsupport/FreeTypeReader.h"
#include "win32/ini.h"
#include "win32/path.h"
#include "win32ui/gdi_dib.h"

namespace shelltest {

// The first code the FreeType reader gives a glyph for.
inline constexpr int kFirstGlyphCode = 32;

// A picture that an object is drawn into, of one colour at first: white,
// or another where the object may draw white on a background it leaves
// transparent.
class Canvas {
public:
    Canvas(int width, int height, COLORREF paper = RGB(255, 255, 255)) {
        memory = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(memory, width, height);
        old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
        const HBRUSH brush = CreateSolidBrush(paper);
        const RECT all{0, 0, width, height};
        FillRect(memory, &all, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
        dc.Attach(memory);
    }
    ~Canvas() {
        dc.Detach();
        SelectObject(memory, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(memory);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(memory, x, y); }

    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    CDC dc;
};

// The shipped font file of the current display type, as FreeType reads it.
inline glyphs::testing::FreeTypeFont ShippedPanelFont(std::string& file) {
    const std::string section = PanelWindow().display.sectionName;
    const std::string ini = (std::filesystem::path(win32::programFolder()) / "DISPLAYS32.INI").string();
    char name[64] = "";
    GetPrivateProfileString(section.c_str(), "Font", "", name, sizeof name, ini.c_str());
    char fileName[64] = "";
    GetPrivateProfileString((section + " Fonts").c_str(), name, "", fileName, sizeof fileName, ini.c_str());
    file = (std::filesystem::path(win32::programFolder()) / fileName).string();
    return glyphs::testing::readWithFreeType(file, 256 - kFirstGlyphCode);
}

// Fails when the cell at (left, top) of the canvas is not the glyph of the
// code: every ink pixel of the glyph has one colour and every other pixel
// another.
inline void ExpectCellShowsGlyph(const Canvas& canvas, int left, int top, int width, int height,
                                 const glyphs::testing::FreeTypeFont& font, int code) {
    SCOPED_TRACE("code " + std::to_string(code));
    ASSERT_GE(code, kFirstGlyphCode);
    const auto& rows = font.glyphs[static_cast<std::size_t>(code - kFirstGlyphCode)];
    ASSERT_EQ(static_cast<int>(rows.size()), height);
    const auto ink = [&](int x, int y) {
        return (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
    };
    COLORREF inkColour = CLR_INVALID, paperColour = CLR_INVALID;
    std::string drawn, expected;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF pixel = canvas.At(left + x, top + y);
            COLORREF& colour = ink(x, y) ? inkColour : paperColour;
            if (colour == CLR_INVALID) colour = pixel;
            expected += ink(x, y) ? '#' : '.';
            drawn += pixel == inkColour && inkColour != CLR_INVALID ? '#' : (pixel == paperColour ? '.' : '?');
        }
        expected += '\n';
        drawn += '\n';
    }
    EXPECT_NE(inkColour, paperColour);
    EXPECT_EQ(drawn, expected);
}

}  // namespace shelltest
