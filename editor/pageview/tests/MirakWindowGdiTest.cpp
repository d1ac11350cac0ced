// The drawing objects of the panel display model: brushes, pens and palette
// from the panel's colours, the line buffers of bitmap-font panels, and the
// panel and touch fonts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawcore/PanelColours.h"
#include "model/panel/PanelDisplayData.h"
#include "PanelSettingsFolder.h"
#include "model/panel/PanelFile.h"
#include "pageview/views/MirakWindow.h"
#include "pageview/views/PanelDisplayGdi.h"
#include "testsupport/TempFolder.h"
#include "win32ui/testing.h"

namespace {

// Each test starts from the same state: a display file whose DTYPE12 section names only the two
// grid colours, an empty main INI file, and a record of 30 rows by 40 columns with cells of 8 x
// 16. The record and the drawing objects are reached through PanelWindow() and PanelGdi(), not
// through the window, so a test changes the record first and then calls the window to rebuild the
// objects from it.
class MirakWindowGdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.displays("[DTYPE12]\nGridColor=10,20,30\nTouchGridColor=40,50,60\n");
        settings.main("");
        window = std::make_unique<CMirakWindow>();
        // The reset puts the default record back, so it has to come before the fields below are
        // filled in; done afterwards it would wipe them.
        window->ResetPanelWindow();
        sDISPLAYREC& d = PanelWindow().display;
        d.displayType = 12;
        d.rows = 30;
        d.columns = 40;
        d.charWidth = 8;
        d.charHeight = 16;
    }
    // The palette flag lives outside the fixture. Without this line the palette-device case would
    // leave its setting to whichever test runs next.
    void TearDown() override {
        window.reset();
        PaletteDeviceFlag() = FALSE;
    }
    // A handle that GetObject can't read gives 0xFFFFFFFF. RGB() fills only the low 24 bits, so
    // that value equals no real colour and a missing brush fails the comparison.
    static COLORREF brushColour(HBRUSH brush) {
        LOGBRUSH logBrush{};
        return GetObject(reinterpret_cast<HGDIOBJ>(brush), sizeof logBrush, &logBrush) ? logBrush.lbColor : 0xFFFFFFFF;
    }
    static COLORREF penColour(HPEN pen) {
        LOGPEN logPen{};
        return GetObject(reinterpret_cast<HGDIOBJ>(pen), sizeof logPen, &logPen) ? logPen.lopnColor : 0xFFFFFFFF;
    }
    // With no buffer to fill, GetPaletteEntries returns the number of entries in the palette. A
    // null palette counts as 0, which is what a plain panel on a true-colour screen is expected to
    // have.
    static UINT paletteSize(HPALETTE palette) { return palette ? GetPaletteEntries(palette, 0, 0, nullptr) : 0; }

    PanelSettingsFolder settings;
    // This refers to a member of settings, so settings must stay declared before it.
    testsupport::TempFolder& folder = settings.folder;
    win32::MessageBoxSink boxes;
    std::unique_ptr<CMirakWindow> window;
};

TEST_F(MirakWindowGdiTest, BrushesPensAndPaletteComeFromThePanelsColours) {
    const struct {
        const char* what;
        WORD displayFlags;
        BOOL paletteDevice;
        UINT paletteEntries;
    } cases[] = {{"a plain panel on a true-colour screen", 0, FALSE, 0},
                 {"a plain panel on a palette device", 0, TRUE, kPaletteDeviceEntries},
                 {"a 256-colour panel", SETUP_256_COLOURS, FALSE, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PanelWindow().display.displayFlags = c.displayFlags;
        // The colour code is 256 in all three cases, yet only the last expects 256 entries for it:
        // the display flag asks for the large palette, not the code.
        PanelWindow().display.colourCode = 256;
        PaletteDeviceFlag() = c.paletteDevice;
        window->ApplyDisplaySetup(false);
        const PanelDisplayGdi& gdi = PanelGdi();
        // The display file names no background or attribute colour, so these two come from the
        // record's defaults, while the pens below show the colours read from the file.
        EXPECT_EQ(brushColour(gdi.pageBackground), RGB(255, 255, 200));
        EXPECT_EQ(brushColour(gdi.attribute), RGB(0, 0, 255));
        EXPECT_EQ(penColour(gdi.gridPen), RGB(10, 20, 30));
        EXPECT_EQ(penColour(gdi.touchGridPen), RGB(40, 50, 60));
        EXPECT_EQ(paletteSize(gdi.palette), c.paletteEntries);
        if (c.paletteDevice) {
            PALETTEENTRY grid{};
            GetPaletteEntries(gdi.palette, PANEL_GRID, 1, &grid);
            EXPECT_EQ(RGB(grid.peRed, grid.peGreen, grid.peBlue), RGB(10, 20, 30)) << "the seven colours lead";
        }
    }
}

TEST_F(MirakWindowGdiTest, LightTextOnADarkPanelIsRecordedAndReachesThePageObjects) {
    window->ApplyDisplaySetup(false);
    EXPECT_TRUE(PanelGdi().foreColourDarker);
    EXPECT_EQ(draw::MonochromePair()[1], RGB(255, 255, 200)) << "dark text: the background is the second colour";

    // The user file repeats the section name of the display file. It takes effect only because the
    // next call passes true; the call above passed false and kept the default colours.
    folder.write("Panels/userset.dat", "[DTYPE12]\nScreenTextColor=250,250,250\nScreenBgrColor=0,0,40\n");
    window->ApplyDisplaySetup(true);
    EXPECT_FALSE(PanelGdi().foreColourDarker);
    EXPECT_EQ(brushColour(PanelGdi().pageBackground), RGB(0, 0, 40));
    EXPECT_EQ(draw::MonochromePair()[0], RGB(250, 250, 250));
}

TEST_F(MirakWindowGdiTest, BitmapFontPanelsGetLineBuffersOfThePanelsWidth) {
    PanelWindow().display.displayFlags = SETUP_BITMAP_FONT_DISPLAY;
    window->ApplyDisplaySetup(false);
    // The reference is taken once and read again after the second setup below, so the setup must
    // change this same object in place rather than replace it.
    const PanelDisplayGdi& gdi = PanelGdi();
    EXPECT_NE(gdi.lineDcs[0], nullptr);
    EXPECT_NE(gdi.lineDcs[1], nullptr);
    for (HBITMAP line : {gdi.colourLine, gdi.monochromeLine}) {
        BITMAP size{};
        ASSERT_TRUE(GetObject(reinterpret_cast<HGDIOBJ>(line), sizeof size, &size));
        // A line buffer holds one text row: 40 columns of 8 pixels make 320, and the height is
        // that of a single cell.
        EXPECT_EQ(size.bmWidth, 40 * 8);
        EXPECT_EQ(size.bmHeight, 16);
    }
    // The patterns' rows: a diagonal hatch and a checkerboard.
    const struct {
        int pattern;
        int row;
        BYTE bits;
    } rows[] = {{0, 0, 0x11}, {0, 1, 0x22}, {0, 3, 0x88}, {0, 4, 0x11}, {1, 0, 0xAA}, {1, 1, 0x55}, {1, 7, 0x55}};
    HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& r : rows) {
        ASSERT_NE(gdi.patternBrushes[static_cast<std::size_t>(r.pattern)], nullptr);
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(gdi.patternBitmaps[static_cast<std::size_t>(r.pattern)]));
        BYTE bits = 0;
        // The leftmost pixel is the highest bit. Row 0 of the hatch is white at x = 3 and x = 7,
        // which gives 0x10 | 0x01 = 0x11.
        for (int x = 0; x < 8; ++x)
            if (GetPixel(dc, x, r.row) == RGB(255, 255, 255)) bits |= static_cast<BYTE>(0x80 >> x);
        EXPECT_EQ(bits, r.bits) << "pattern " << r.pattern << " row " << r.row;
        // A bitmap can be selected into only one device context at a time, so each one is taken
        // out again before the next pattern and before the context is deleted.
        SelectObject(dc, previous);
    }
    DeleteDC(dc);

    PanelWindow().display.displayFlags = 0;
    window->ApplyDisplaySetup(false);
    EXPECT_EQ(gdi.lineDcs[0], nullptr) << "other panels keep none";
    EXPECT_EQ(gdi.colourLine, nullptr);
    EXPECT_EQ(gdi.patternBrushes[1], nullptr);
}

TEST_F(MirakWindowGdiTest, ThePanelFontHasTheCellSizeAndScaledFontsOnlyWithTrueTypeTexts) {
    const struct {
        WORD capabilities;
        bool scaled;
    } cases[] = {{0, false}, {SETUP_TRUETYPE_SUPPORTED, false}, {SETUP_TRUETYPE_SUPPORTED | SETUP_TRUETYPE_LOADED, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capabilities);
        PanelWindow().display.capabilities = c.capabilities;
        // No font of this name is listed, but the load still has to leave a usable font in slot 0,
        // made from the cell size in the record.
        window->LoadPanelFont("Missing");
        const PanelDisplayGdi& gdi = PanelGdi();
        ASSERT_NE(gdi.fonts[0], nullptr);
        EXPECT_EQ(window->GetCurrentPanelFont(), gdi.fonts[0]);
        LOGFONT font{};
        ASSERT_TRUE(GetObject(reinterpret_cast<HGDIOBJ>(gdi.fonts[0]), sizeof font, &font));
        // A positive lfHeight asks GDI for a cell height, so 16 matches the panel's cell; a
        // negative one would mean the character height.
        EXPECT_EQ(font.lfHeight, 16);
        EXPECT_EQ(font.lfWidth, 8);
        EXPECT_EQ(gdi.scaledFontsMade[0], c.scaled ? TRUE : FALSE);
        for (HFONT scaled : gdi.scaledFonts[0]) {
            EXPECT_NE(scaled, nullptr);
            // Without loaded TrueType files every scaled slot holds the same handle as the base
            // font. scaledFontsMade tells borrowed handles from fonts made for the slot, which
            // matters when they are deleted.
            EXPECT_EQ(scaled == gdi.fonts[0], !c.scaled);
        }
    }
}

TEST_F(MirakWindowGdiTest, TheTouchFontIsMadeFromItsSettingsAndEverythingGoesWithAReset) {
    // The thirteen numbers follow the order of the LOGFONT fields, so the fifth, 700, is the
    // weight checked below.
    folder.write("Pavimo32.ini", "[Touch Font]\nFaceName=Arial\nLFData=-12,0,0,0,700,0,0,0,0,2,1,1,1\n");
    window->LoadSettings();
    PanelWindow().display.displayFlags = SETUP_BITMAP_FONT_DISPLAY | SETUP_256_COLOURS;
    window->ApplyDisplaySetup(false);
    window->LoadPanelFont("Missing");
    const PanelDisplayGdi& gdi = PanelGdi();
    ASSERT_NE(gdi.touchFont, nullptr);
    EXPECT_TRUE(PanelWindow().touchFontValid);
    LOGFONT font{};
    ASSERT_TRUE(GetObject(reinterpret_cast<HGDIOBJ>(gdi.touchFont), sizeof font, &font));
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_STREQ(font.lfFaceName, "Arial");

    // The reset clears the handles inside the object that gdi already refers to, so the same
    // reference must now read null for each kind of object made above.
    window->ResetPanelWindow();
    EXPECT_EQ(gdi.touchFont, nullptr);
    EXPECT_EQ(gdi.fonts[0], nullptr);
    EXPECT_EQ(gdi.scaledFonts[0][0], nullptr);
    EXPECT_EQ(gdi.palette, nullptr);
    EXPECT_EQ(gdi.pageBackground, nullptr);
    EXPECT_EQ(gdi.gridPen, nullptr);
    EXPECT_EQ(gdi.lineDcs[1], nullptr);
    EXPECT_EQ(window->GetCurrentPanelFont(), nullptr);
}

}  // namespace
