/*
 * Tests the panel colour popup as a grid built from the panel's palette, and the colour well
 * button that reports a choice to its parent window. The first test varies the shared TestPanel
 * and rebuilds the colour tables before each popup. The second sends a choice through real
 * windows, where RecordingHost stores the message parameters in reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../core/tests/TestPanel.h"
#include "draw/ColourWell.h"
#include "drawcore/PanelColours.h"
#include "win32ui/application.h"
#include "win32ui/window.h"

namespace {

struct Report {
    WPARAM id;
    LPARAM colour;
};
std::vector<Report> reports;

LRESULT CALLBACK RecordingHost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kColourWellChosen) reports.push_back({wParam, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

class ColourWellTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        draw::SetDisplayColours({0, 0, 0, 0, 0xFFFFFF, 0, 0});
        // The vector is global, so reports from an earlier test would otherwise spoil the count.
        reports.clear();
    }
    drawtest::TestPanel panel;
};

TEST_F(ColourWellTest, PanelPopupsShowThePanelsColours) {
    struct Case {
        bool colour;
        int bits;
        int columns;
        int rows;
        int cells;
        COLORREF cell7;
    };
    const Case cases[] = {
        {true, 4, 8, 2, 16, RGB(0x80, 0x80, 0x80)},  // panel order: grey at 7
        {true, 3, 8, 1, 8, RGB(0xFF, 0xFF, 0xFF)},
        {false, 1, 2, 1, 2, CLR_NONE},
    };
    for (const Case& c : cases) {
        panel.colour = c.colour;
        panel.bits = c.bits;
        // The popup takes its cells from these tables, so they are refreshed after the panel
        // fields change and before BuildCells.
        draw::UpdatePanelColorTables();
        CPanelColorPopup popup;
        popup.BuildCells();
        EXPECT_TRUE(popup.IsPaletteBuilt());
        EXPECT_EQ(popup.GetColumns(), c.columns) << c.bits;
        EXPECT_EQ(popup.GetRows(), c.rows) << c.bits;
        EXPECT_EQ(popup.GetCellCount(), c.cells) << c.bits;
        EXPECT_EQ(popup.GetCellColour(7), c.cell7) << c.bits;
    }
    // Relies on the monochrome panel left by the last case.
    CPanelColorPopup mono;
    mono.BuildCells();
    EXPECT_EQ(mono.GetCellColour(1), RGB(255, 255, 255)) << "the monochrome pair";
}

TEST_F(ColourWellTest, AChosenCellReportsTheButtonsIdAndColour) {
    WNDCLASS hostClass{};
    hostClass.lpfnWndProc = &RecordingHost;
    hostClass.lpszClassName = "ColourWellHost";
    RegisterClass(&hostClass);
    const HWND host = CreateWindowEx(0, "ColourWellHost", "host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    const HWND buttonWindow = CreateWindowEx(0, "BUTTON", "", WS_CHILD, 0, 0, 20, 20, host,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(1042)), nullptr, nullptr);
    ASSERT_TRUE(host && buttonWindow);
    SECColorWellButton button;
    button.Attach(buttonWindow);
    button.SetPopup(std::make_unique<CPanelColorPopup>());
    SECPopupColorWell* popup = button.PreparePopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->ChooseCell(12));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, 1042u);
    EXPECT_EQ(static_cast<COLORREF>(reports[0].colour), RGB(0, 0, 255));
    EXPECT_EQ(button.GetColour(), RGB(0, 0, 255));
    EXPECT_EQ(draw::GetPaletteIndex(button.GetColour(), draw::kMode16Colours), 12) << "the page turns it back";
    // Sixteen cells end at index 15, so 16 is refused and the report count stays at one.
    EXPECT_FALSE(popup->ChooseCell(16));
    EXPECT_EQ(reports.size(), 1u);
    // The button lets go of its window before DestroyWindow takes the host and its child down.
    button.Detach();
    DestroyWindow(host);
}

}  // namespace
