// The trend window's Y axis page: curves added for a chosen buffer, their
// type and style, deleted again, the window's curve maximum, and a window
// without curves refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"

#include "CLightMLStringBasic.h"
#include "controls/CDelayEdit.h"
#include "controls/CXFontDialog.h"
#include "ModelTestSupport.h"
#include "win32/memory.h"
#include "afxui/CMaskEdit.h"
#include "afxui/CPropertySheet.h"
#include "model/pages/PageVector.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "testsupport/DialogPictures.h"
#include "trends/TrendIds.h"
#include "trends/TrendWindowPages.h"
#include "win32ui/fontdialog.h"
#include "win32ui/testing.h"

namespace {

// Owns the variables, buffers and pages by value and hands out their addresses, so a test and the
// page it drives work on the same objects. The pointers are good only while the fixture lives.
class TrendHost : public model::TouchHost {
public:
    CInternalVarList* GetInternalVarList() override { return &variables; }
    CTrendBufferVector* GetTrendBuffers() override { return &buffers; }
    const CPageVector* GetPages() override { return &pages; }
    CInternalVarList variables;
    CTrendBufferVector buffers;
    CPageVector pages;
};

// Type 0 is the one type that splits by style: style 0 is stored as 0, while styles 1 to 4 become
// 3 to 6, because 1 and 2 are taken by the other two types. Each stored value must also lead back
// to its entries.
TEST(TrendCurveEntries, TypeAndStyleMapToTheStoredCurveTypeAndBack) {
    const struct {
        // The last row passes style 3 with type 2 and still expects 2, so a style left over from
        // another type must not change the stored value.
        int type, style, stored;
    } cases[] = {{0, 0, 0}, {0, 1, 3}, {0, 2, 4}, {0, 3, 5}, {0, 4, 6}, {1, 0, 1}, {2, 3, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(trends::CurveTypeOf(c.type, c.style), c.stored) << c.type << "/" << c.style;
        const auto [type, style] = trends::EntriesOfCurveType(c.stored);
        EXPECT_EQ(type, c.type);
        if (c.type == 0) EXPECT_EQ(style, c.style);
        else EXPECT_FALSE(style.has_value()) << "steps and bars have no style";
    }
}

// The expected numbers fit the lower of the window's limit and the room left on the page, where
// the window's own curves count as room. With 8 allowed, 6 used and 2 of them its own, 8 - 6 + 2 =
// 4. With 8 used it is 8 - 8 + 2 = 2, which is below the window's 4.
TEST(TrendCurveEntries, TheCurveMaximumKeepsToTheWindowAndThePageLimits) {
    EXPECT_EQ(trends::MaxCurvesOfWindow(4, 8, 6, 2), 4);
    EXPECT_EQ(trends::MaxCurvesOfWindow(4, 8, 8, 2), 2);
    EXPECT_EQ(trends::MaxCurvesOfWindow(std::nullopt, 8, 8, 2), 2);
    EXPECT_EQ(trends::MaxCurvesOfWindow(std::nullopt, std::nullopt, 30, 0), INT_MAX) << "a missing key sets no limit";
}

// Sets up three named buffers and a default window, and makes the host current for the pages under
// test.
class TrendWindowYPage : public ::testing::Test {
protected:
    TrendWindowYPage() {
        model::SetCurrentTouchHost(&host);
        const char* const names[] = {"Pressure", "Flow", "Level"};
        // Ids start at 1, so the name is taken at id - 1. The buffers are allocated here and
        // released by DeleteAll in the destructor.
        for (LONG id = 1; id <= 3; ++id) {
            auto* buffer = new CTrendBufferData;
            buffer->SetId(id);
            buffer->SetName(names[id - 1]);
            host.buffers.Append(buffer);
        }
        window.SetDefaults();
    }
    // The body runs before the members are destroyed, so the global host pointer is cleared while
    // the host still exists. Clearing the scripts keeps one that was not used from answering a
    // dialog of the next test.
    ~TrendWindowYPage() override {
        host.buffers.DeleteAll();
        model::SetCurrentTouchHost(nullptr);
        win32::clearDialogScripts();
    }
    // Runs the page in a sheet; the script ends it.
    INT_PTR Run(const std::function<void(win32::DialogPilot& sheet, win32::DialogPilot& page)>& script) {
        CTrendWindowYPpg page(&window);
        CPropertySheet sheet("Trend Window");
        sheet.AddPage(&page);
        // The script has to be registered before DoModal, which blocks until the sheet ends.
        // Capturing the locals by reference works because the script runs inside that call.
        // IDCANCEL covers a script that leaves the sheet open, as the refusal test does.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            // The page's window handle is read inside the script because the window exists only
            // once the sheet is shown.
            win32::DialogPilot shown(page.GetSafeHwnd());
            script(pilot, shown);
        }, IDCANCEL);
        return sheet.DoModal();
    }
    // Answers one dialog, so it must be called again before each press that opens the buffer
    // choice. OK is pressed without selecting anything, which accepts the entry the dialog offers.
    static void ChooseFirstBuffer() {
        win32::scriptNextDialog([](win32::DialogPilot& choice) { choice.press(IDOK); });
    }

    // Declared first, so it is built before the host and the window and destroyed after them.
    ModelEnvironment environment;
    TrendHost host;
    CTrendWndData window;
    win32::MessageBoxSink boxes;
};

TEST_F(TrendWindowYPage, AddedCurvesTakeTheirBufferAndTheirTypeAndDeletingTheLastSelectsTheNewLast) {
    std::vector<std::string> curves;
    // Neither an index nor the usual -1 for no selection, so the check fails if the script never
    // gets this far.
    int selectedAfterDelete = -2;
    bool styleEnabledForSteps = true;
    const INT_PTR result = Run([&](win32::DialogPilot& sheet, win32::DialogPilot& page) {
        ChooseFirstBuffer();
        page.press(IDC_TWY_ADD);
        ChooseFirstBuffer();
        page.press(IDC_TWY_ADD);
        // Taken before the third curve is added, so the list holds exactly the first two names.
        curves = page.items(IDC_TWY_CURVES);
        // Acts on the curve added last without selecting it first; the check on curve 1 below
        // relies on that.
        page.choose(IDC_TWY_TYPE, 1);
        styleEnabledForSteps = page.isEnabled(IDC_TWY_STYLE);
        EXPECT_TRUE(win32::renderWindowToPng(sheet.dialog(),
                                             (testsupport::dialogPictureFolder() / "TrendWindowYAxis407.png").string()));
        ChooseFirstBuffer();
        // The third curve exists only to be deleted. Two curves remain, so the selection must move
        // from index 2 to 1.
        page.press(IDC_TWY_ADD);
        page.press(IDC_TWY_DELETE);
        selectedAfterDelete = page.selection(IDC_TWY_CURVES);
        sheet.press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(curves, (std::vector<std::string>{"Pressure", "Flow"}));
    EXPECT_FALSE(styleEnabledForSteps);
    // An assertion that stops the test, since the lines below index curves 0 and 1.
    ASSERT_EQ(window.GetCurveCount(), 2);
    EXPECT_EQ(window.GetCurve(1)->GetDrawStyle(), 1) << "Step";
    const LONG yMin = window.GetCurve(0)->GetCurveRecord().yMin, yMax = window.GetCurve(0)->GetCurveRecord().yMax;
    EXPECT_EQ(yMin, 0);
    EXPECT_EQ(yMax, 50) << "an integer buffer's range 0 to 50";
    EXPECT_EQ(selectedAfterDelete, 1);
}

TEST_F(TrendWindowYPage, AWindowWithoutCurvesIsRefused) {
    // Starts as true so that a script that never runs fails the test.
    bool ended = true;
    Run([&](win32::DialogPilot& sheet, win32::DialogPilot&) {
        sheet.press(IDOK);
        // Read straight after the press, while the script still runs, because the sheet has ended
        // in any case once Run returns.
        ended = sheet.ended();
    });
    EXPECT_FALSE(ended);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "You must specify at least one curve.");
}

// Each # takes the next digit from the left, and the colons come from the mask. "12" fills the
// first two places of ##:##:## and the prompt 0 fills the other four. From "1:2x3" the digits 1, 2
// and 3 remain, which gives 12:30.
TEST(MaskEdit, DataFillsTheDigitPositionsAndThePromptTheRest) {
    EXPECT_EQ(CMaskEdit::Merge("##:##:##", '0', "000010"), "00:00:10");
    EXPECT_EQ(CMaskEdit::Merge("##:##:##:##", '0', "31235959"), "31:23:59:59");
    EXPECT_EQ(CMaskEdit::Merge("##:##:##", '0', "12"), "12:00:00");
    EXPECT_EQ(CMaskEdit::Merge("##:##", '0', "1:2x3"), "12:30") << "only digits are data";
}

TEST(TrendXRange, ASampleCountIsStoredAsADurationAndReadBack) {
    BYTE range[4] = {};
    // 90061 is 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second.
    trends::SamplesToRange(90061, range);
    EXPECT_EQ(std::vector<int>(range, range + 4), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(trends::RangeToSamples(range), 90061);
    // This case shows the byte order, which four equal bytes can't. The text reads days, hours,
    // minutes, seconds, while the bytes run from seconds up to days. Hours 25 become 23, and
    // minutes 61 and seconds 75 become 59.
    trends::TimeTextToRange("31:25:61:75", range);
    EXPECT_EQ(std::vector<int>(range, range + 4), (std::vector<int>{59, 59, 23, 31}));
}

// Reuses the buffers, window and clean-up of the Y page's fixture.
class TrendWindowXPage : public TrendWindowYPage {
protected:
    INT_PTR RunX(const std::function<void(win32::DialogPilot& sheet, win32::DialogPilot& page)>& script) {
        CTrendWindowXPpg page(&window);
        CPropertySheet sheet("Trend Window");
        sheet.AddPage(&page);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            win32::DialogPilot shown(page.GetSafeHwnd());
            script(pilot, shown);
        }, IDCANCEL);
        return sheet.DoModal();
    }
    // Sets the sampling mode on buffers 1 and 2 and gives the window one curve for each. The axis
    // kind is selected last, because it is worked out from the buffers and needs the curves and
    // modes in place. Call it before RunX.
    void AddCurves(int mode) {
        for (LONG id = 1; id <= 2; ++id) {
            host.buffers.FindById(id)->SetSamplingMode(mode);
            auto curve = std::make_unique<CTrendCurveData>();
            curve->SetBuffer(static_cast<WORD>(id), "C");
            window.AddCurve(std::move(curve));
        }
        window.SelectAxisKind(host.buffers);
    }
};

TEST_F(TrendWindowXPage, EventBuffersGiveASampleRangeAndTheDirectionGoesToEveryCurve) {
    AddCurves(TRENDBUF_MODE_EVENT);
    std::string shownBack;
    // Both start as the opposite of what is expected, so the script must have set them.
    bool samplesEnabled = false, timeEnabled = true;
    RunX([&](win32::DialogPilot& sheet, win32::DialogPilot& page) {
        samplesEnabled = page.isEnabled(IDC_TWX_SAMPLES);
        timeEnabled = page.isEnabled(IDC_TWX_TIME);
        page.setText(IDC_TWX_RANGE, "90061");
        page.choose(IDC_TWX_DIRECTION, 2);
        // The sheet is cancelled, yet the range and direction are expected in the window: this
        // page writes its entries as they are made, not on OK.
        sheet.press(IDCANCEL);
    });
    EXPECT_TRUE(samplesEnabled);
    EXPECT_FALSE(timeEnabled);
    const BYTE* range = window.GetWindowRecord().xRangeTime;
    EXPECT_EQ(std::vector<int>(range, range + 4), (std::vector<int>{1, 1, 1, 1}));
    for (int i = 0; i < window.GetCurveCount(); ++i) EXPECT_EQ(window.GetCurve(i)->GetDirection(), 2) << "Up";
}

TEST_F(TrendWindowXPage, ATimeRangeIsClampedAndAutoScrollSetsTenSeconds) {
    AddCurves(0);
    std::string range, scroll;
    RunX([&](win32::DialogPilot& sheet, win32::DialogPilot& page) {
        page.setText(IDC_TWX_RANGE_TIME, "31:25:61:75");
        // The same field is read back, so the clamped value must appear in the control itself.
        range = page.text(IDC_TWX_RANGE_TIME);
        page.check(IDC_TWX_AUTO_SCROLL, true);
        scroll = page.text(IDC_TWX_SCROLL_TIME);
        EXPECT_TRUE(win32::renderWindowToPng(sheet.dialog(),
                                             (testsupport::dialogPictureFolder() / "TrendWindowXAxis408.png").string()));
        sheet.press(IDCANCEL);
    });
    EXPECT_EQ(range, "31:23:59:59");
    EXPECT_EQ(scroll, "00:00:10");
    const BYTE* step = window.GetWindowRecord().xStepTime;
    // Seconds come first here too, so 00:00:10 is stored as 10, 0, 0.
    EXPECT_EQ(std::vector<int>(step, step + 3), (std::vector<int>{10, 0, 0}));
}

// Two bounds apply separately: 101 is refused although the window is 400 high, and 60 is refused
// because the window is only 50 high. A negative height is not refused but taken as 0, which
// leaves the plot 100.
TEST(TrendTitleHeight, TheTitleBandTakesItsPercentagesUnlessItIsTooHigh) {
    EXPECT_EQ(trends::TitleHeightPercentages(20, 100), (std::pair<LONG, LONG>{20, 80}));
    EXPECT_EQ(trends::TitleHeightPercentages(-5, 100), (std::pair<LONG, LONG>{0, 100}));
    EXPECT_FALSE(trends::TitleHeightPercentages(101, 400).has_value()) << "the plot's height would be negative";
    EXPECT_FALSE(trends::TitleHeightPercentages(60, 50).has_value()) << "above the window's height";
}

TEST_F(TrendWindowYPage, TheLayoutPageSetsTheTitleBandAndItsApplyGivesEveryCurveTheValueGrid) {
    // With a height of 100, a title height of 20 gives the percentages 20 and 80 directly.
    window.SetRectExact({0, 0, 200, 100});
    for (LONG id = 1; id <= 2; ++id) {
        auto curve = std::make_unique<CTrendCurveData>();
        curve->SetBuffer(static_cast<WORD>(id), "C");
        window.AddCurve(std::move(curve));
    }
    std::string refused;
    std::string offeredFace;
    const LONG heightBefore = window.GetWindowRecord().plot[1];
    LONG heightWhileTyping = -1;
    UINT offeredTemplate = 0;
    int editFontHeight = 0;
    CTrendWindowLayPpg page(&window);
    CPropertySheet sheet("Trend Window");
    sheet.AddPage(&page);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot layout(page.GetSafeHwnd());
        // The height is taken once the typing stopped.
        const auto typeAndWait = [&](int id, const char* text) {
            layout.setText(id, text);
            ::SendMessage(layout.control(id), WM_TIMER, CDelayEdit::kDelayTimer, 0);
            win32::DialogPilot::settle();
        };
        // Written out without the helper, because the stored height has to be read between the
        // typing and the timer.
        layout.setText(IDC_TWL_TITLE_HEIGHT, "20");
        heightWhileTyping = window.GetWindowRecord().plot[1];
        ::SendMessage(layout.control(IDC_TWL_TITLE_HEIGHT), WM_TIMER, CDelayEdit::kDelayTimer, 0);
        win32::DialogPilot::settle();
        typeAndWait(IDC_TWL_TITLE_HEIGHT, "150");
        refused = layout.text(IDC_TWL_TITLE_HEIGHT);
        layout.setText(IDC_TWL_TITLE, "Level");
        layout.pressToolbarButton(131, ID_TWL_ALIGN_LEFT);
        // The title's font dialog is the editor's own font dialog.
        win32::scriptNextDialog([&](win32::DialogPilot& font) {
            offeredFace = font.text(IDC_XFONT_FACE);
            offeredTemplate = CXFontDialog::Shown() ? CXFontDialog::Shown()->GetTemplate() : 0;
            font.setText(IDC_XFONT_FACE, "Courier New");
            font.press(IDOK);
        });
        layout.press(IDC_TWL_FONT);
        layout.check(IDC_TWL_MULTILANGUAGE, true);
        layout.check(IDC_TWL_Y_GRID, true);
        // Zeroed first, so a page without a title font leaves the height at 0 and fails the check
        // for 16.
        LOGFONT editFont{};
        if (page.GetTitleEditFont()) ::GetObject(reinterpret_cast<HGDIOBJ>(page.GetTitleEditFont()), sizeof editFont, &editFont);
        editFontHeight = editFont.lfHeight;
        layout.setText(IDC_TWL_Y_MARKS, "4");
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                             (testsupport::dialogPictureFolder() / "TrendWindowLayout543.png").string()));
        EXPECT_TRUE(win32::findLayoutProblems(layout.dialog()).empty())
            << ::testing::PrintToString(win32::findLayoutProblems(layout.dialog()));
        pilot.press(IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(offeredFace, "Arial") << "a title without a face starts from Arial";
    EXPECT_EQ(offeredTemplate, UINT{IDD_XFONT_DIALOG_SHORT});
    EXPECT_EQ(editFontHeight, 16) << "the title edit shows the title's font";
    LOGFONT stored{};
    // The record keeps the font as raw bytes, so it is copied into a LOGFONT before its fields are
    // read.
    std::memcpy(&stored, window.GetWindowRecord().titleFont, sizeof stored);
    EXPECT_STREQ(stored.lfFaceName, "Courier New");
    EXPECT_TRUE(window.UsesFontTable()) << "Multilanguage";
    EXPECT_EQ(window.GetWindowRecord().titleAlign, 1) << "the tool bar's left alignment";
    const auto title = win32::resolve(window.GetWindowRecord().title, 1);
    ASSERT_FALSE(title.empty());
    CLightMLStringBasic text;
    text.PutNormalized(CString(reinterpret_cast<const char*>(title.data())));
    EXPECT_STREQ(text.GetLanguage(0).GetString(), "Level");
    // Masking with both flags and comparing with both demands that each is set, and ignores the
    // other bits.
    EXPECT_EQ(window.GetWindowRecord().touch.head.flags & (TOUCHREC_FLAG_FONT_TABLE | TOUCHREC_FLAG_CODE_PAGES),
              TOUCHREC_FLAG_FONT_TABLE | TOUCHREC_FLAG_CODE_PAGES);
    const LONG y = window.GetWindowRecord().plot[1], h = window.GetWindowRecord().plot[3];
    EXPECT_EQ(y, 20);
    EXPECT_EQ(h, 80);
    EXPECT_EQ(refused, "20") << "a height above 100 keeps the stored one";
    EXPECT_EQ(heightWhileTyping, heightBefore) << "nothing is taken while the user types";
    // The grid was entered once on the page, and OK must have copied it to both curves.
    for (int i = 0; i < 2; ++i) {
        const LONG on = window.GetCurve(i)->GetCurveRecord().yGrid;
        EXPECT_EQ(on, 1);
        EXPECT_EQ(window.GetCurve(i)->GetCurveRecord().yGridMarks, 4);
    }
}

}  // namespace
