// The trend window's Y axis page: curves added for a chosen buffer, their
// type and style, deleted again, the window's curve maximum, and a window
// without curves refused.
#include <gtest/gtest.h>

#include <memory>

#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"

#include "ModelTestSupport.h"
#include "afxui/CPropertySheet.h"
#include "model/PageVector.h"
#include "model/services/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "testsupport/DialogPictures.h"
#include "trends/TrendIds.h"
#include "trends/TrendWindowPages.h"
#include "win32ui/testing.h"

namespace {

class TrendHost : public model::TouchHost {
public:
    CInternalVarList* GetInternalVarList() override { return &variables; }
    CTrendBufferVector* GetTrendBuffers() override { return &buffers; }
    const CPageVector* GetPages() override { return &pages; }
    CInternalVarList variables;
    CTrendBufferVector buffers;
    CPageVector pages;
};

TEST(TrendCurveEntries, TypeAndStyleMapToTheStoredCurveTypeAndBack) {
    const struct {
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

TEST(TrendCurveEntries, TheCurveMaximumKeepsToTheWindowAndThePageLimits) {
    EXPECT_EQ(trends::MaxCurvesOfWindow(4, 8, 6, 2), 4);
    EXPECT_EQ(trends::MaxCurvesOfWindow(4, 8, 8, 2), 2);
    EXPECT_EQ(trends::MaxCurvesOfWindow(std::nullopt, 8, 8, 2), 2);
    EXPECT_EQ(trends::MaxCurvesOfWindow(std::nullopt, std::nullopt, 30, 0), INT_MAX) << "a missing key sets no limit";
}

class TrendWindowYPage : public ::testing::Test {
protected:
    TrendWindowYPage() {
        model::SetCurrentTouchHost(&host);
        const char* const names[] = {"Pressure", "Flow", "Level"};
        for (LONG id = 1; id <= 3; ++id) {
            auto* buffer = new CTrendBufferData;
            buffer->SetId(id);
            buffer->SetName(names[id - 1]);
            host.buffers.Append(buffer);
        }
        window.SetDefaults();
    }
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
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            win32::DialogPilot shown(page.GetSafeHwnd());
            script(pilot, shown);
        }, IDCANCEL);
        return sheet.DoModal();
    }
    static void ChooseFirstBuffer() {
        win32::scriptNextDialog([](win32::DialogPilot& choice) { choice.press(IDOK); });
    }

    ModelEnvironment environment;
    TrendHost host;
    CTrendWndData window;
    win32::MessageBoxSink boxes;
};

TEST_F(TrendWindowYPage, AddedCurvesTakeTheirBufferAndTheirTypeAndDeletingTheLastSelectsTheNewLast) {
    std::vector<std::string> curves;
    int selectedAfterDelete = -2;
    bool styleEnabledForSteps = true;
    const INT_PTR result = Run([&](win32::DialogPilot& sheet, win32::DialogPilot& page) {
        ChooseFirstBuffer();
        page.press(IDC_TWY_ADD);
        ChooseFirstBuffer();
        page.press(IDC_TWY_ADD);
        curves = page.items(IDC_TWY_CURVES);
        page.choose(IDC_TWY_TYPE, 1);
        styleEnabledForSteps = page.isEnabled(IDC_TWY_STYLE);
        EXPECT_TRUE(win32::renderWindowToPng(sheet.dialog(),
                                             (testsupport::dialogPictureFolder() / "TrendWindowYAxis407.png").string()));
        ChooseFirstBuffer();
        page.press(IDC_TWY_ADD);
        page.press(IDC_TWY_DELETE);
        selectedAfterDelete = page.selection(IDC_TWY_CURVES);
        sheet.press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(curves, (std::vector<std::string>{"Pressure", "Flow"}));
    EXPECT_FALSE(styleEnabledForSteps);
    ASSERT_EQ(window.GetCurveCount(), 2);
    EXPECT_EQ(window.GetCurve(1)->GetDrawStyle(), 1) << "Step";
    const LONG yMin = window.GetCurve(0)->GetCurveRecord().yMin, yMax = window.GetCurve(0)->GetCurveRecord().yMax;
    EXPECT_EQ(yMin, 0);
    EXPECT_EQ(yMax, 50) << "an integer buffer's range 0 to 50";
    EXPECT_EQ(selectedAfterDelete, 1);
}

TEST_F(TrendWindowYPage, AWindowWithoutCurvesIsRefused) {
    bool ended = true;
    Run([&](win32::DialogPilot& sheet, win32::DialogPilot&) {
        sheet.press(IDOK);
        ended = sheet.ended();
    });
    EXPECT_FALSE(ended);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "You must specify at least one curve.");
}

}  // namespace
