// The colour list of the property pages: its items follow the palette, the
// nearest colour is selected, and each item is drawn as a panel swatch.
#include <gtest/gtest.h>

#include <set>

#include "afxui/afxwin.h"
#include "keypad/BrushCombo.h"
#include "win32ui/application.h"

namespace keypad {
namespace {

// Red goes in the lowest byte, so rgb(250, 5, 5) is 0x0505FA. The arguments are not masked, so
// each must stay within 0 to 255 or it spills into the next colour.
constexpr COLORREF rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

class BrushComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        handle = CreateWindowEx(0, WC_COMBOBOX, "", WS_POPUP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 0, 0, 120, 200,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(combo.SubclassWindow(handle));
    }
    void TearDown() override {
        // The combo lets go of the handle while the window still exists; destroying comes second.
        combo.UnsubclassWindow();
        DestroyWindow(handle);
    }
    HWND handle = nullptr;
    CBrushCombo combo;
};

TEST_F(BrushComboTest, ItemsAreTheChoosableColoursInIndexOrder) {
    CPanelPalette palette;  // 2 colours still offer the 16 of the table
    EXPECT_EQ(combo.FillColors(&palette), 16);
    ASSERT_EQ(combo.GetCount(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(combo.GetItemData(i), palette.GetEntry(i)) << i;

    palette.SetColorCount(256);
    EXPECT_EQ(combo.FillColors(&palette), 256);
    EXPECT_EQ(combo.GetCount(), 256);
    EXPECT_EQ(combo.GetItemData(224), palette.GetEntry(224));
}

TEST_F(BrushComboTest, SelectingPicksTheNearestAndNothingSelectedIsBlack) {
    CPanelPalette palette;
    palette.SetColorCount(16);
    combo.FillColors(&palette);
    // Filling the list leaves it without a selection, and that state reads back as 0.
    EXPECT_EQ(combo.GetSelectedColor(), 0u);
    combo.SelectColor(rgb(250, 5, 5));
    EXPECT_EQ(combo.GetCurSel(), 9);
    // The result is the stored palette entry, not the (250, 5, 5) that was asked for.
    EXPECT_EQ(combo.GetSelectedColor(), palette.GetEntry(9));
    combo.SelectColor(rgb(100, 100, 100));
    EXPECT_EQ(combo.GetCurSel(), 7);
}

TEST_F(BrushComboTest, AnItemIsASwatchInsideItsSelectionFrame) {
    CPanelPalette palette;
    palette.SetColorCount(16);
    combo.FillColors(&palette);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateBitmap(20, 10, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(surface));
    struct Case {
        UINT action, state;
        COLORREF frame;
    };
    // All cases draw on the same bitmap, so the unselected case must paint white over the dark red
    // frame left by the first. Focus on top of selection also gives a white frame.
    for (const Case c : {Case{ODA_SELECT, ODS_SELECTED, rgb(100, 0, 0)}, Case{ODA_SELECT, 0, rgb(255, 255, 255)},
                         Case{ODA_SELECT, ODS_SELECTED | ODS_FOCUS, rgb(255, 255, 255)}}) {
        SCOPED_TRACE(c.state);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.itemID = 12;
        item.itemAction = c.action;
        item.itemState = c.state;
        item.hDC = dc;
        item.rcItem = RECT{0, 0, 20, 10};
        item.itemData = palette.GetEntry(12);
        combo.DrawItem(&item);
        // In the 20 x 10 item, (1, 5) and (10, 0) lie on the left and top frame edges, while (2,
        // 1) and (17, 8) are opposite corners of the swatch. The frame is thus two pixels wide at
        // the sides and one high at top and bottom. The mask drops the top byte, which is not part
        // of the colour.
        EXPECT_EQ(GetPixel(dc, 1, 5) & 0xFFFFFF, c.frame);
        EXPECT_EQ(GetPixel(dc, 10, 0) & 0xFFFFFF, c.frame);
        EXPECT_EQ(GetPixel(dc, 2, 1) & 0xFFFFFF, rgb(0, 0, 255));
        EXPECT_EQ(GetPixel(dc, 17, 8) & 0xFFFFFF, rgb(0, 0, 255));
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the previous one
    // goes back first.
    SelectObject(dc, previous);
    DeleteObject(reinterpret_cast<HGDIOBJ>(surface));
    DeleteDC(dc);

    MEASUREITEMSTRUCT measure{};
    combo.MeasureItem(&measure);
    EXPECT_EQ(measure.itemWidth, 100u);
    EXPECT_EQ(measure.itemHeight, 8u);
}

}  // namespace
}  // namespace keypad
