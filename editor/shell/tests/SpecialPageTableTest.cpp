// The special page table of the image: numbering both ways, records created
// with their reserved rows and freed with their planes, the page area of
// the edited special page, and the fit zoom.
#include <gtest/gtest.h>

#include "model/pages/CellLayerCodec.h"
#include "model/chunks/ProjectImage.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/document/SpecialPageTable.h"
#include "win32/memory.h"

namespace {

// Checks how special pages are numbered, created, freed and measured. Records live in a table
// inside a project image that each fixture test allocates and locks anew, while the page being
// edited and the system pages' reserved rows are state outside the image. The numbering and zoom
// tests need neither and run without the fixture.
class SpecialPageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = model::AllocProjectImage();
        project = static_cast<sPROJECT*>(GlobalLock(image));
        saved = PanelWindow().editOptions;
        savedPage = PanelWindow().specialPage;
    }
    // The edit options, the edited page and the reserved row count outlive the image, so they are
    // put back here; otherwise the 10 rows set in one test would reach the next.
    void TearDown() override {
        PanelWindow().editOptions = saved;
        PanelWindow().specialPage = savedPage;
        SetSystemPageReservedRows(7);
        GlobalUnlock(image);
        model::ReleaseProjectImage(image);
    }
    HGLOBAL image = 0;
    sPROJECT* project = nullptr;
    WORD saved = 0, savedPage = 0;
};

TEST(SpecialPageNumberingTest, CommandsAndCodesMapBothWays) {
    struct Case {
        int command, code, index;
    };
    // Codes 1 to 9 follow the commands at a distance of 32811, and the index is the code less one.
    // Code 10 stands apart: it has a command, 128, but no index.
    const Case cases[] = {{32812, 1, 0}, {32814, 3, 2}, {32820, 9, 8}, {128, 10, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpecialPageCodeFromCommand(c.command), c.code) << c.command;
        EXPECT_EQ(CommandFromSpecialPageCode(c.code), c.command) << c.code;
        EXPECT_EQ(SpecialPageIndexFromCommand(c.command), c.index) << c.command;
    }
    EXPECT_EQ(SpecialPageCodeFromCommand(32821), 100);
    EXPECT_EQ(SpecialPageCodeFromCommand(0), 100);
    // This direction does not round-trip: 11 gives 32821, yet 32821 above gives 100, the answer
    // for a command without a page.
    EXPECT_EQ(CommandFromSpecialPageCode(11), 32821);
    EXPECT_EQ(SpecialPageIndexFromCode(10), -1);
    EXPECT_EQ(SpecialPageIndexFromCode(0), -1);
}

TEST_F(SpecialPageTableTest, RecordsTakeTheirReservedRows) {
    EXPECT_EQ(GetSpecialPage(*project, 9), nullptr);
    sOVLREC* event = CreateSpecialPage(*project, 9);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(DWORD{event->firstRow}, 3u);
    EXPECT_EQ(DWORD{project->overlayTablePresent}, 1u);
    // The third argument is the table index, so code 9 is freed at 8. The record must go before
    // the flag changes, so that the next one is created with the new row count.
    ASSERT_TRUE(FreeSpecialPage(*project, event, 8, FALSE));
    project->alarmFlags = 0x01;
    EXPECT_EQ(DWORD{CreateSpecialPage(*project, 9)->firstRow}, 2u);
    EXPECT_EQ(DWORD{CreateSpecialPage(*project, 1)->firstRow}, 0u);
    EXPECT_EQ(DWORD{CreateSpecialPage(*project, 8)->firstRow}, 2u);
    SetSystemPageReservedRows(10);
    EXPECT_EQ(DWORD{CreateSpecialPage(*project, 3)->firstRow}, 10u);
    EXPECT_EQ(CreateSpecialPage(*project, 10), nullptr);
    // Codes 9, 1, 8 and 3 remain; the freed first record and the refused code 10 do not count.
    EXPECT_EQ(win32::resolveAs<sOVLTABLE>(project->overlayTable)->count, 4);
    EXPECT_EQ(GetSpecialPage(*project, 8)->typeCode, 8);
}

TEST_F(SpecialPageTableTest, FreeingReleasesRecordsPlanesAndTheTable) {
    EXPECT_TRUE(FreeSpecialPageTable(*project, FALSE));  // never created: nothing happens
    EXPECT_EQ(VADDR{project->overlayTable}, 0u);
    // Taken before the first record exists, so the final comparison covers the table, both records
    // and the two encoded planes.
    const std::size_t before = win32::liveBlockCount();
    sOVLREC* alarm = CreateSpecialPage(*project, 8);
    std::vector<model::EditCell> cells(40, model::EditCell{1, 'a', 0, 0, 0, 0, 0});
    alarm->charLayer = model::EncodeRleCells(cells, model::CellByte::Character);
    alarm->colourLayer = model::EncodeRleCells(cells, model::CellByte::Colour);
    CreateSpecialPage(*project, 2);
    EXPECT_FALSE(FreeSpecialPage(*project, nullptr, 0, FALSE));
    EXPECT_TRUE(FreeSpecialPageTable(*project, FALSE));
    EXPECT_EQ(DWORD{project->overlayTablePresent}, 0u);
    EXPECT_EQ(win32::liveBlockCount(), before);
}

TEST_F(SpecialPageTableTest, ThePageAreaStartsBelowTheReservedRows) {
    sPANELWINDOW& panel = PanelWindow();
    panel.display.charWidth = 6;
    panel.display.charHeight = 8;
    panel.display.columns = 40;
    CurrentPageRowCount() = 16;
    panel.editOptions = 0;
    EXPECT_EQ(GetSpecialPageReservedRows(project), 0);
    panel.editOptions = EDIT_SPECIAL_PAGE;
    panel.specialPage = 1;
    PageArea area = GetPageRect(project);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 240);
    EXPECT_EQ(area.bottom, 128);
    panel.specialPage = 8;
    // Page 8 reserves 2 rows of 8 pixels, hence 16.
    EXPECT_EQ(GetPageRect(project).top, 16);
    panel.specialPage = 9;
    EXPECT_EQ(GetSpecialPageReservedRows(nullptr), 3);
}

TEST(FitZoomTest, StaysBetween50And800) {
    EXPECT_EQ(FitZoom(100, 100, 640, 480), 50);
    EXPECT_EQ(FitZoom(100000, 100000, 64, 48), 800);
    // Each window dimension loses 20 before the division: 640 / 320 and 480 / 240 both give 200
    // percent. One pixel less in width gives 639 / 320, cut down to 199, and the smaller of the
    // two ratios decides.
    EXPECT_EQ(FitZoom(660, 500, 320, 240), 200);  // 640 x 480 fits exactly
    EXPECT_EQ(FitZoom(659, 500, 320, 240), 199);
}

}  // namespace
