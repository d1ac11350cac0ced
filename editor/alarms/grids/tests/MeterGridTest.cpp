// The meter's arc grid: the rows it shows, the values it holds inside the
// scale, the colour a well reports, and what the Delete key leaves.
#include <gtest/gtest.h>

#include "alarmgrids/ColourCells.h"
#include "alarmgrids/MeterGridWnd.h"
#include "drawcore/PanelColours.h"
#include "model/touch/MeterInstrumentData.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Drives the arc grid through a popup window without a parent and checks what arrives in the meter
// record. Tests call open first, which fills the record, creates the window and builds the rows,
// and then type, select or send messages. Grid row r stands for array index r - 1, as row 0 holds
// the headers. The scale is 0 to 100, which sets the limits for typed values.
struct ArcGrid : ::testing::Test {
    ArcGrid() {
        win32::ensureGuiApplication();
        GXInit();
        sMETERREC& record = meter.GetMeterRecord();
        record.displayMin = 0;
        record.displayMax = 100;
    }
    ~ArcGrid() override {
        // The handle is null when a test never opened the grid or destroyed it last, so only a
        // live window is destroyed.
        if (grid.m_hWnd != nullptr) grid.DestroyWindow();
    }
    void open(int ranges) {
        sMETERREC& record = meter.GetMeterRecord();
        record.arcCount = static_cast<BYTE>(ranges);
        // All ten slots are filled whatever the count, with range i running from 10 * i to 10 * i
        // + 5. The stored count alone decides how many of them are in use.
        for (int i = 0; i < 10; ++i) {
            record.arcStarts[i] = i * 10;
            record.arcEnds[i] = i * 10 + 5;
        }
        ASSERT_TRUE(grid.CreateEx(0, GX_GRID_CLASS, "", WS_POPUP, CRect(0, 0, 300, 240), nullptr, 6068));
        grid.SetChangeNotifier([this] { ++changes; });
        grid.InitArcGrid();
    }
    // Types a value into a cell and leaves it; the value the cell shows.
    std::string type(ROWCOL row, ROWCOL col, const char* text) {
        grid.SetCurrentCell(row, col);
        EXPECT_TRUE(grid.SetCurrentCellText(text));
        // Storing is what leaves the cell, so the value read afterwards is the corrected one and
        // not the typed text.
        EXPECT_TRUE(grid.StoreCurrentCell());
        return grid.GetValueRowCol(row, col).str();
    }

    // Declared before the grid, which holds a pointer to it, so it is destroyed after the grid.
    CMeterInstrumentData meter;
    CMeterGridWnd grid{&meter};
    int changes = 0;
};

TEST_F(ArcGrid, RangesShowAsRowsWithAnEmptyRowWhileThereIsRoom) {
    struct Case {
        int stored;
        ROWCOL rows;
    } cases[] = {{0, 1}, {3, 4}, {9, 10}, {10, 10}, {12, 10}};
    // The rows are the stored ranges plus one empty row, at most 10: 3 gives 4, 9 gives 10, and 12
    // still gives 10.
    for (const Case& c : cases) {
        open(c.stored);
        EXPECT_EQ(grid.GetRowCount(), c.rows) << c.stored << " ranges";
        // The same grid object is opened again for the next case, so its window has to go first.
        grid.DestroyWindow();
    }
    open(2);
    EXPECT_EQ(grid.GetValueRowCol(0, 1), CString("Begin"));
    EXPECT_EQ(grid.GetValueRowCol(0, 2), CString("End"));
    EXPECT_EQ(grid.GetValueRowCol(0, 3), CString("Color"));
    EXPECT_EQ(grid.GetValueRowCol(2, 1), CString("10"));
    EXPECT_EQ(grid.GetValueRowCol(2, 2), CString("15"));
    EXPECT_EQ(grid.GetValueRowCol(3, 1), CString());
}

TEST_F(ArcGrid, TypedValuesAreHeldInsideTheScaleAndAfterTheValueBefore) {
    open(1);
    sMETERREC& record = meter.GetMeterRecord();
    EXPECT_EQ(type(1, kArcColEnd, "150"), "100");
    EXPECT_EQ(LONG{record.arcEnds[0]}, 100);
    EXPECT_EQ(type(1, kArcColBegin, "-5"), "0");
    EXPECT_EQ(LONG{record.arcStarts[0]}, 0);
    // Lowering the end to 40 sets the floor for row 2: a begin of 30 is then raised to 40.
    EXPECT_EQ(type(1, kArcColEnd, "40"), "40");
    EXPECT_EQ(type(2, kArcColBegin, "30"), "40") << "after the end of range 1";
    EXPECT_EQ(LONG{record.arcStarts[1]}, 40);
    EXPECT_EQ(type(2, kArcColEnd, "x"), "40") << "no number counts as 0, raised to the begin";
    // Row 2 was the empty row; typing into it made it a stored range.
    EXPECT_EQ(LONG{record.arcCount}, 2);
    EXPECT_GT(changes, 0);
}

// Eight ranges show as nine rows. Filling row 9 makes nine ranges and adds row 10; filling row 10
// adds nothing, as ten is the limit.
TEST_F(ArcGrid, EditingTheLastRowAppendsAnEmptyRowUpToTen) {
    open(8);
    ASSERT_EQ(grid.GetRowCount(), 9u);
    type(9, kArcColEnd, "95");
    EXPECT_EQ(grid.GetRowCount(), 10u);
    EXPECT_EQ(LONG{meter.GetMeterRecord().arcCount}, 9);
    type(10, kArcColEnd, "99");
    EXPECT_EQ(grid.GetRowCount(), 10u) << "no eleventh row";
}

TEST_F(ArcGrid, DeleteTakesTheSelectedRowsAndKeepsRowOne) {
    open(4);
    grid.SelectRange(CGXRange(2, 1, 3, 3), FALSE);
    grid.ClearCells();
    sMETERREC& record = meter.GetMeterRecord();
    EXPECT_EQ(LONG{record.arcCount}, 2) << "the filled rows";
    // Rows 2 and 3 are gone, so the former row 4, which began at 30, has moved up to index 1.
    EXPECT_EQ(LONG{record.arcStarts[1]}, 30);
    EXPECT_EQ(grid.GetRowCount(), 3u);

    // With every row selected, the grid still keeps row 1, but emptied, so no range is stored.
    grid.SelectRange(CGXRange(1, 1, grid.GetRowCount(), 3), FALSE);
    grid.ClearCells();
    EXPECT_EQ(grid.GetRowCount(), 1u);
    EXPECT_EQ(LONG{record.arcCount}, 0);
}

TEST_F(ArcGrid, AChosenColourBecomesThePanelIndexOfItsRange) {
    open(2);
    auto* well = dynamic_cast<CGXWellButtonCtrl*>(grid.GetRegisteredControl(kColourWellControlId));
    ASSERT_NE(well, nullptr);
    grid.SetCurrentCell(2, kArcColColour);
    // The message is sent straight to the grid with a colour taken from the palette, so the lookup
    // below finds an index for it without a picker being opened.
    const DWORD red = draw::GetPaletteColor(4, 0);
    ::SendMessage(grid.m_hWnd, kColourChosenMessage, kWellWindowId, static_cast<LPARAM>(red));
    EXPECT_EQ(LONG{meter.GetMeterRecord().arcColours[1]}, draw::GetPaletteIndex(red, 0));
    EXPECT_TRUE(well->IsModified());
    EXPECT_GT(changes, 0);
    ::ShowWindow(grid.m_hWnd, SW_SHOWNOACTIVATE);
    win32::renderWindowToPng(grid.m_hWnd, (testsupport::dialogPictureFolder() / "alarmgrids-meter-arcs.png").string());
}

TEST(ColourRounding, SixteenBitPanelsKeepFiveSixFiveBits) {
    EXPECT_EQ(RoundColorTo16Bit(RGB(255, 255, 255)), RGB(255, 255, 255));
    EXPECT_EQ(RoundColorTo16Bit(RGB(0, 0, 0)), RGB(0, 0, 0));
    // Red 13 keeps step 1 of 31, about 8; green 6 keeps step 1 of 63, about 4; blue 200 keeps step
    // 25 of 31, about 206. The steps spread over 0 to 255, which is why white stays 255.
    EXPECT_EQ(RoundColorTo16Bit(RGB(13, 6, 200)), RGB(8, 4, 206));
}

}  // namespace
