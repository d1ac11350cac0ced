// The line item's sheet through the tree's command: the pen, the extent
// bounded by the page, and the position, on A4 with the line at x1 = 20.
#include "EditorFixture.h"
#include "reportitemdialogs/LineItemSheet.h"
#include "reporteditor/resource.h"

namespace {

// Each test gets a fresh line on the page and works in two stages. A script drives the sheet while
// it is open, and once run returns the test reads the item to see what was really written. That
// order tells changes written when a page or edit is left apart from those that wait for OK.
class LineItemSheetTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        item = place(new CLineItem);
        // Two end points, not a corner and a size: x runs from 20 to 70, so the size page should
        // show 50.0 mm, and equal y values make the line horizontal.
        item->SetPosition(20, 40, 70, 40);  // 50 wide, flat
        item->SetFit(0, 0);
    }
    INT_PTR runSheet(const std::function<void(CLineBoxProperty&, win32::DialogPilot&)>& script) {
        return run(ID_LINE_PROPERTIES, item, [&](win32::DialogPilot& pilot) {
            // FromHandlePermanent gives back only the object already attached to the window, not a
            // temporary wrapper, so the cast reaches the real CLineBoxProperty or gives null.
            // ASSERT_NE returns from this lambda alone, not from the test.
            auto* sheet = dynamic_cast<CLineBoxProperty*>(CWnd::FromHandlePermanent(pilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            script(*sheet, pilot);
        });
    }
    // A property page gets its window when it is first activated, so the page is made active and
    // messages are settled before a pilot is taken for it. Activating it also leaves the page
    // shown before, which is what makes that page write its values.
    static win32::DialogPilot show(CLineBoxProperty& sheet, CPropertyPage& page) {
        sheet.SetActivePage(&page);
        win32::DialogPilot::settle();
        return pageOf(page);
    }
    // Setting the text alone does not bound it. The value is read and corrected when the focus
    // moves from the edit to next, so tests look at the corrected text after this call.
    static void typeAndLeave(win32::DialogPilot& page, int edit, const std::string& text, int next) {
        page.setText(edit, text);
        moveFocus(page.dialog(), edit, next);
    }
    // Packs both ends as x1, y1, x2, y2, so a single comparison checks the line and a failure
    // prints the four values together.
    std::vector<float> ends() const {
        float x1, y1, x2, y2;
        item->GetPosition(x1, y1, x2, y2);
        return {x1, y1, x2, y2};
    }

    CLineItem* item = nullptr;
};

TEST_F(LineItemSheetTest, ThicknessIsTypedAndSpunWithinItsRange) {
    const struct {
        const char* text;
        bool read;
        int thickness;
    } cases[] = {{"25", true, 10}, {"0", true, 0}, {"-4", true, 0}, {"7 pt", true, 7}, {"123", true, 10}, {"x", false, 3}};
    for (const auto& c : cases) {
        // Starts from 3 in each round, so the "x" case shows that text without a number leaves the
        // caller's value alone, while 25 becomes 10 and -4 becomes 0.
        int thickness = 3;
        EXPECT_EQ(ReadLineThickness(c.text, thickness), c.read) << c.text;
        EXPECT_EQ(thickness, c.thickness) << c.text;
    }
    // The spin button moves between 1 and 10. A thickness of 0 can be typed but not reached by
    // stepping down.
    EXPECT_EQ(SpinLineThickness(2, false), 1);
    EXPECT_EQ(SpinLineThickness(1, false), 1);
    EXPECT_EQ(SpinLineThickness(9, true), 10);
    EXPECT_EQ(SpinLineThickness(10, true), 10);

    item->SetStyle(2, 0, RGB(0, 0, 255), 0);
    runSheet([&](CLineBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot style = pageOf(sheet.GetTypePage());
        EXPECT_EQ(style.text(IDC_LINE_THICKNESS), "2");
        EXPECT_EQ(style.items(IDC_LINE_PEN_STYLE).size(), 5u);
        EXPECT_EQ(style.items(IDC_LINE_END_CAP), (std::vector<std::string>{"Round end", "Square end", "Flat end"}));
        style.spin(IDC_LINE_THICKNESS_SPIN, false);
        EXPECT_EQ(style.text(IDC_LINE_THICKNESS), "1");
        typeAndLeave(style, IDC_LINE_THICKNESS, "25", IDC_LINE_PEN_STYLE);
        EXPECT_EQ(style.text(IDC_LINE_THICKNESS), "10");
        typeAndLeave(style, IDC_LINE_THICKNESS, "zz", IDC_LINE_PEN_STYLE);
        // Text that cannot be read brings the focus back to the edit instead of letting it go. The
        // next line then types a readable 0, which is accepted.
        EXPECT_EQ(::GetFocus(), style.control(IDC_LINE_THICKNESS));
        typeAndLeave(style, IDC_LINE_THICKNESS, "0", IDC_LINE_PEN_STYLE);
        EXPECT_EQ(style.text(IDC_LINE_THICKNESS), "0");
        style.choose(IDC_LINE_PEN_STYLE, 3);
        style.choose(IDC_LINE_END_CAP, 2);
        savePicture(style.dialog(), "report-line-style-page.png");
        savePicture(pilot.dialog(), "report-line-properties.png", false);
        pilot.press(IDOK);
    });
    // Values no style uses, so a field that GetStyle failed to fill would show up. The colour was
    // not touched in the sheet and must come back as the blue set before it opened.
    int width = -1, styleIndex = -1, cap = -1;
    COLORREF colour = 0;
    item->GetStyle(width, styleIndex, colour, cap);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(styleIndex, 3);
    EXPECT_EQ(cap, 2);
    EXPECT_EQ(colour, RGB(0, 0, 255));
    EXPECT_EQ(view.notices.front(), (NoticeWindow::Notice{WM_RELAYOUT_REPORT, 0}));
}

TEST_F(LineItemSheetTest, TheWidthStopsAtThePageAndLeavingThePageWritesIt) {
    runSheet([&](CLineBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot size = show(sheet, sheet.GetSizePage());
        EXPECT_EQ(size.text(IDC_SIZE_WIDTH), "50.0 mm");
        typeAndLeave(size, IDC_SIZE_WIDTH, "500", IDC_SIZE_HEIGHT);
        // The page is 210 wide and the line starts at 20, so 210 - 20 = 190 is the widest it can
        // be.
        EXPECT_EQ(size.text(IDC_SIZE_WIDTH), "190.0 mm");
        // Starts just below the bound, so that one step up would pass 190 and has to be cut short.
        typeAndLeave(size, IDC_SIZE_WIDTH, "189.95", IDC_SIZE_HEIGHT);
        size.spin(IDC_SIZE_WIDTH_SPIN, true);
        EXPECT_EQ(size.text(IDC_SIZE_WIDTH), "190.0 mm") << "a step past the bound stops at it";
        size.press(IDC_LINE_FIT_TOP_BOTTOM);
        EXPECT_FALSE(size.isEnabled(IDC_SIZE_HEIGHT));
        savePicture(size.dialog(), "report-line-size-page.png");
        // Changing pages is the step under test: the size page writes its width here, before any
        // button of the sheet is pressed. The right end becomes 20 + 190 = 210.
        win32::DialogPilot position = show(sheet, sheet.GetPositionPage());
        EXPECT_EQ(ends(), (std::vector<float>{20, 40, 210, 40})) << "leaving the size page wrote it";
        EXPECT_EQ(position.text(IDC_LINE_HORIZONTAL), "20.0 mm");
        pilot.press(IDCANCEL);
    });
    // Cancel does not take back what leaving the size page has already written, neither the width
    // nor the top and bottom fit.
    EXPECT_EQ(ends(), (std::vector<float>{20, 40, 210, 40}));
    EXPECT_EQ(item->GetFitTopBottom(), 1);
}

TEST_F(LineItemSheetTest, MovingTheLineKeepsItsWidth) {
    runSheet([&](CLineBoxProperty& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot position = show(sheet, sheet.GetPositionPage());
        EXPECT_TRUE(position.isChecked(IDC_LINE_VERT_ALIGN_1)) << "a new line is locked to the top";
        EXPECT_FALSE(position.isEnabled(IDC_LINE_VERTICAL));
        EXPECT_FALSE(position.isEnabled(IDC_LINE_HORZ_LOCK));
        typeAndLeave(position, IDC_LINE_HORIZONTAL, "100", IDC_LINE_VERTICAL);
        // The alignment buttons have consecutive ids, so + 1 is the second one. Choosing it fixes
        // the horizontal place: the edit is disabled and the lock box becomes checked.
        position.press(IDC_LINE_HORZ_ALIGN_1 + 1);
        EXPECT_FALSE(position.isEnabled(IDC_LINE_HORIZONTAL));
        EXPECT_TRUE(position.isChecked(IDC_LINE_HORZ_LOCK));
        savePicture(position.dialog(), "report-line-position-page.png");
        position.press(IDC_LINE_HORZ_LOCK);
        EXPECT_TRUE(position.isEnabled(IDC_LINE_HORIZONTAL));
        // The vertical edit starts disabled because of the top lock, so the lock has to be
        // released before a position can be typed.
        position.press(IDC_LINE_VERT_LOCK);
        typeAndLeave(position, IDC_LINE_VERTICAL, "500", IDC_LINE_HORIZONTAL);
        // The vertical position is bounded by the page height of 297.
        EXPECT_EQ(position.text(IDC_LINE_VERTICAL), "297.0 mm");
        pilot.press(IDOK);
    });
    // The start moved from 20 to 100 and the end from 70 to 150, so the width is still 50. Both y
    // values moved together to 297 and the line stays horizontal.
    EXPECT_EQ(ends(), (std::vector<float>{100, 297, 150, 297}));
    EXPECT_EQ(item->GetHorizontalAlignment(), 0) << "the lock box set it back to 0";
    EXPECT_EQ(item->GetVerticalAlignment(), 0);
}

TEST_F(LineItemSheetTest, ASheetGivenNoItemSaysSo) {
    win32::MessageBoxSink boxes;
    // A text item under the line command leaves the sheet without a line to edit. The sink, set up
    // before the command, catches the message box so that the test does not wait for a user.
    auto* text = place(new CTextItem);
    EXPECT_EQ(RunPropertiesCommand(ID_LINE_PROPERTIES, host.tree, nodeOf(text)), IDCANCEL);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "NULL pointer");
}

}  // namespace
