// The palette view: cells in rows of 16 and the value under the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "paint/CPntPaletteViewDlg.h"
#include "paint/resource.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// A palette of `count` entries; entry i is (i, 2i, 255 - i).
void makePalette(CPalette& palette, int count) {
    // LOGPALETTE already contains one entry, so the buffer has room for one more than count. With
    // 64 entries that is 8 + 64 * 4 = 264 bytes.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(count));
    auto* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    // The BYTE casts wrap, so from entry 128 on the green value starts again at 0. Entry 17 is
    // (17, 34, 238).
    for (int i = 0; i < count; ++i)
        logical->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(2 * i), BYTE(255 - i), 0};
    ASSERT_TRUE(palette.CreatePalette(logical));
}

// The dialog client point in the middle of the grid cell at (column, row),
// measured from the area static as the user sees the grid.
LPARAM cellCentre(win32::DialogPilot& pilot, int column, int row) {
    // The static is hidden in the dialog but still has a rectangle. GetWindowRect reports it in
    // screen coordinates, whereas WM_MOUSEMOVE carries client coordinates, hence the conversion of
    // the corner.
    RECT area{};
    GetWindowRect(pilot.control(IDC_PNT_PALETTE_AREA), &area);
    POINT corner{area.left, area.top};
    ScreenToClient(pilot.dialog(), &corner);
    // The grid is 16 by 16 cells whatever the number of entries. In an area 160 wide a cell takes
    // 10, and the centre of column 1 lies 15 from the corner.
    const int width = (area.right - area.left) / 16, height = (area.bottom - area.top) / 16;
    return MAKELPARAM(corner.x + column * width + width / 2, corner.y + row * height + height / 2);
}

class PntPaletteViewDlgTest : public ::testing::Test {
protected:
    void SetUp() override { win32::ensureGuiApplication(); }
    void TearDown() override { win32::clearDialogScripts(); }
};

TEST_F(PntPaletteViewDlgTest, PointerOverACellShowsItsEntry) {
    CPalette palette;
    makePalette(palette, 64);
    CPntPaletteViewDlg dialog(nullptr, &palette);
    std::string count, before, over, beyond;
    bool areaVisible = true;
    // -2 is neither a cell nor the -1 that stands for no highlight, so it reveals a script that
    // did not run.
    int highlighted = -2;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        count = pilot.text(IDC_PNT_PALETTE_COUNT);
        before = pilot.text(IDC_PNT_PALETTE_RGB);
        areaVisible = pilot.isVisible(IDC_PNT_PALETTE_AREA);
        SendMessage(pilot.dialog(), WM_MOUSEMOVE, 0, cellCentre(pilot, 1, 1));
        over = pilot.text(IDC_PNT_PALETTE_RGB);
        highlighted = dialog.GetHighlightedCell();
        // Column 0 of row 4 is index 4 * 16 + 0 = 64, the first one past the last entry, 63.
        SendMessage(pilot.dialog(), WM_MOUSEMOVE, 0, cellCentre(pilot, 0, 4));
        beyond = pilot.text(IDC_PNT_PALETTE_RGB);
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(count, "64 colors");
    EXPECT_EQ(before, "");
    EXPECT_FALSE(areaVisible);
    // Column 1 of row 1 is cell 1 * 16 + 1 = 17, and its entry supplies the RGB text expected
    // below.
    EXPECT_EQ(highlighted, 17);
    EXPECT_EQ(over, "RGB: 17, 34, 238");
    EXPECT_EQ(beyond, "") << "row 4 lies beyond the 64 entries";
    EXPECT_EQ(dialog.GetHighlightedCell(), -1);
}

TEST_F(PntPaletteViewDlgTest, SixteenEntriesFillTheFirstRowOnly) {
    CPalette palette;
    makePalette(palette, 16);
    CPntPaletteViewDlg dialog;
    dialog.SetPalette(&palette);
    std::string lastOfRow, secondRow;
    BOOL drawn = FALSE;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Drawing is requested from inside the script because the dialog has its window only while
        // DoModal runs.
        drawn = dialog.DrawPalette();
        SendMessage(pilot.dialog(), WM_MOUSEMOVE, 0, cellCentre(pilot, 15, 0));
        lastOfRow = pilot.text(IDC_PNT_PALETTE_RGB);
        // This is index 16, one past the last entry, so the text of entry 15 has to disappear.
        SendMessage(pilot.dialog(), WM_MOUSEMOVE, 0, cellCentre(pilot, 0, 1));
        secondRow = pilot.text(IDC_PNT_PALETTE_RGB);
        pilot.press(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(lastOfRow, "RGB: 15, 30, 240");
    EXPECT_EQ(secondRow, "");
    // Without a palette there is nothing to draw.
    CPntPaletteViewDlg empty;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // drawn is still TRUE from the first dialog, so the FALSE expected below can only come
        // from this call.
        drawn = empty.DrawPalette();
        pilot.press(IDOK);
    });
    empty.DoModal();
    EXPECT_FALSE(drawn);
}

}  // namespace
