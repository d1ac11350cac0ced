// Video input windows on a page: their sheet's General and Layout pages,
// and the tool that places them after the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DrawCanvas.h"
#include "GraphicsPageFixture.h"
#include "afxui/CPropertySheet.h"
#include "graphics/SVGOb.h"
#include "graphics/VideoInputOb.h"
#include "model/panel/PanelDisplayData.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/project/VideoInputData.h"
#include "modelservices/TouchHost.h"
#include "model/touch/InternalVarList.h"
#include "pageview/views/PageView.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

// Drives the sheet of the video input window page by page through scripted dialogs, and the tool
// that opens this sheet before it places a window. A chunk is attached to an object, the script is
// set, and EditProperties then runs the modal sheet, so that the record can be compared with what
// was typed. The panel model in the fixture decides which inputs and options the sheet offers, and
// tests change it before the sheet opens.
constexpr UINT kVideoTool = 33185;

// Makes its own panel model the current one, with three video inputs and two video windows. The
// destructor body withdraws it before the member is destroyed, so the current model never points
// to a dead object.
class VideoInputObTest : public GraphicsPageTest {
protected:
    VideoInputObTest() {
        panel.videoChannels = 3;
        panel.videoWindows = 2;
        model::SetCurrentPanelModel(&panel);
    }
    ~VideoInputObTest() override { model::SetCurrentPanelModel(nullptr); }

    // The sheet's page that holds the control.
    static HWND PageWith(win32::DialogPilot& sheet, int control) {
        // Finds the page by asking each child of the sheet for the control, as GetDlgItem does not
        // look deeper than one level. A page that has not been activated yet may have no window,
        // and the result is then null.
        for (HWND child = ::GetWindow(sheet.dialog(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgItem(child, control)) return child;
        return nullptr;
    }

    CPanelDisplayData panel;
};

TEST_F(VideoInputObTest, TheGeneralPageListsTheInputsAndTheDisplayMode) {
    CVideoInputData video;
    // Channels count from 0 and the video inputs come first: with three of them, 0 to 2 are Video
    // Input1 to 3, and 3 is VGA1.
    video.GetVideoRecord().attributes = 4;
    video.GetVideoRecord().channel = 3;
    std::vector<std::string> channels;
    std::string mode, channel, flag;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        win32::DialogPilot page(PageWith(sheet, IDC_VIDEO_CHANNEL));
        channels = page.items(IDC_VIDEO_CHANNEL);
        mode = page.text(IDC_VIDEO_DISPLAY_MODE);
        channel = page.text(IDC_VIDEO_CHANNEL);
        flag = page.text(IDC_VIDEO_FLAG_NAME);
        win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / "ObjectPage518.png").string());
        // The controls are read before this point, so the values seen are those loaded from the
        // record and not the choices made here.
        page.choose(IDC_VIDEO_DISPLAY_MODE, 0);
        page.check(IDC_VIDEO_NO_RELOAD, true);
        sheet.press(IDOK);
    });
    CVideoInputOb object;
    object.AttachData(&video);
    EXPECT_EQ(object.EditProperties(nullptr, &video), IDOK);
    EXPECT_EQ(channels, (std::vector<std::string>{"Video Input1", "Video Input2", "Video Input3", "VGA1", "VGA2"}));
    EXPECT_EQ(mode, "Off") << "display mode 4";
    EXPECT_EQ(channel, "VGA1");
    EXPECT_EQ(flag, "VDO1.VdoFlag");
    // Choosing the first mode clears the 4 stored before, which leaves the no-reload bit alone.
    // The plus turns the value into an int, so a failure prints a number and not a character.
    EXPECT_EQ(+video.GetVideoRecord().attributes, VIDEO_ATTR_NO_RELOAD) << "On, and no reload";
}

// Typed numbers are held to their range; the scale options and a VGA
// channel disable what they leave the panel to decide.
TEST_F(VideoInputObTest, TheLayoutPageClampsAndDisables) {
    // A channel past the panel's video inputs is a VGA input, however many
    // video inputs the panel has.
    const struct {
        WORD inputs;
        BYTE channel;
        bool fixed, fit;
        bool brightness, xScale, yScale;
    } cases[] = {
        {3, 2, false, false, true, true, true},
        {3, 3, false, false, false, true, true},
        {2, 2, false, false, false, true, true},
        {3, 0, true, false, true, true, false},
        {3, 0, false, true, true, false, false},
    };
    // The second and third cases reach a VGA input in two ways: channel 3 with three inputs,
    // channel 2 with two. Either one takes away brightness and contrast. A fixed aspect disables
    // the y scale only, fitting to scale disables both scales.
    for (const auto& c : cases) {
        // The model is changed before the sheet opens, as the number of inputs decides what the
        // channel means.
        panel.videoChannels = c.inputs;
        CVideoInputData video;
        video.GetVideoRecord().channel = c.channel;
        struct {
            std::string brightness, xScale;
            bool brightnessOn = false, xScaleOn = false, yScaleOn = false;
        } seen;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            auto* pps = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
            ASSERT_NE(pps, nullptr);
            // The Layout page is activated first, because its window has to exist before PageWith
            // can find it.
            ASSERT_TRUE(pps->SetActivePage(1));
            win32::DialogPilot page(PageWith(sheet, IDC_VIDEO_BRIGHTNESS_EDIT));
            // Brightness is held to at most 127 and the x scale to at least 1. The numbers are
            // typed before the options are checked, since fitting to scale disables the x scale
            // edit.
            page.setText(IDC_VIDEO_BRIGHTNESS_EDIT, "200");
            page.setText(IDC_VIDEO_X_SCALE_EDIT, "0");
            seen.brightness = page.text(IDC_VIDEO_BRIGHTNESS_EDIT);
            seen.xScale = page.text(IDC_VIDEO_X_SCALE_EDIT);
            page.check(IDC_VIDEO_FIXED_ASPECT, c.fixed);
            page.check(IDC_VIDEO_FIT_TO_SCALE, c.fit);
            // Each flag is true only if both controls of the pair are enabled.
            seen.brightnessOn = page.isEnabled(IDC_VIDEO_BRIGHTNESS_EDIT) && page.isEnabled(IDC_VIDEO_CONTRAST);
            seen.xScaleOn = page.isEnabled(IDC_VIDEO_X_SCALE_EDIT) && page.isEnabled(IDC_VIDEO_X_SCALE);
            seen.yScaleOn = page.isEnabled(IDC_VIDEO_Y_SCALE_EDIT) && page.isEnabled(IDC_VIDEO_Y_SCALE);
            if (c.channel == 3 && c.inputs == 3)
                win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / "ObjectPage519.png").string());
            sheet.press(IDOK);
        });
        CVideoInputOb object;
        object.AttachData(&video);
        EXPECT_EQ(object.EditProperties(nullptr, &video), IDOK);
        EXPECT_EQ(seen.brightness, "127");
        EXPECT_EQ(seen.xScale, "1");
        // The record is compared as well, so the limits are shown to hold for what is stored and
        // not just for the text in the edits.
        EXPECT_EQ(+video.GetVideoRecord().brightness, 127);
        EXPECT_EQ(+video.GetVideoRecord().xScale, 1);
        EXPECT_EQ(seen.brightnessOn, c.brightness) << c.inputs << " inputs, channel " << int(c.channel);
        EXPECT_EQ(seen.xScaleOn, c.xScale) << c.fixed << c.fit;
        EXPECT_EQ(seen.yScaleOn, c.yScale) << c.fixed << c.fit;
        EXPECT_EQ((video.GetVideoRecord().attributes & VIDEO_ATTR_FIXED_ASPECT) != 0, c.fixed);
        EXPECT_EQ((video.GetVideoRecord().attributes & VIDEO_ATTR_FIT_TO_SCALE) != 0, c.fit);
    }
}

// The tool's window is placed only after its sheet's OK, at least 64 x 64,
// drawn as its border around its fill with the camera picture on top.
TEST_F(VideoInputObTest, TheToolPlacesAWindowAfterItsSheet) {
    CPageView& page = Open();
    // The script is set before the drag because the tool opens the sheet itself. The drag covers
    // only 20 x 30 pixels, so a window of 64 x 64 shows that the minimum size was applied.
    const auto draw = [&](int button) {
        win32::scriptNextDialog([button](win32::DialogPilot& sheet) { sheet.press(button); });
        DrawWithTool(kVideoTool, {60, 40}, {80, 70});
    };
    // Cancel is tried first: no command may run, and so no window is placed.
    draw(IDCANCEL);
    EXPECT_TRUE(host.ran.empty());
    draw(IDOK);
    ASSERT_EQ(host.ran.size(), 1u);
    // The view is given the command as its update hint, after which the new window is the selected
    // object.
    view->OnUpdate(nullptr, host.ran.back().get());
    auto* placed = dynamic_cast<CVideoInputOb*>(page.GetFirstSelectedOb());
    ASSERT_NE(placed, nullptr);
    EXPECT_GE(placed->GetRect().Width(), 64);
    EXPECT_GE(placed->GetRect().Height(), 64);

    sOBHDR& head = *placed->GetData()->GetRecord();
    head.paletteKind = 0;
    head.colour1 = 9;   // red fill
    head.colour2 = 12;  // blue border
    DrawCanvas canvas(80, 80);
    // The window is drawn into a target of 64 x 64 on a canvas of 80 x 80. Pixel 3, 3 falls on the
    // border, 12, 12 on the fill, and 70, 70 lies beyond the target and has to stay white.
    const model::Rect target{0, 0, 64, 64};
    placed->Draw(&canvas.dc, &target, 1);
    EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(12, 12), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(27, 35), RGB(170, 200, 230)) << "the camera's lens";
    EXPECT_EQ(canvas.At(70, 70), RGB(255, 255, 255));
}

// The Attributes page names the window and its layer, and offers dynamic
// visibility only where the panel shows and hides objects: from an address
// or from a panel variable, never one of the panel's own window variables.
TEST_F(VideoInputObTest, TheAttributesPageOffersDynamicVisibility) {
    // Supplies the variable list for this test only.
    class Variables : public model::TouchHost {
    public:
        CInternalVarList* GetInternalVarList() override { return &list; }
        CInternalVarList list;
    } touch;
    for (const char* name : {"VDO1.VdoFlag", "Speed", "TW1.XMin", "Level"}) touch.list.AddReference(name);
    // Set before a sheet opens and withdrawn at the end of the test, because the host is a local.
    model::SetCurrentTouchHost(&touch);
    Open();
    // The first round has the option off and ends after checking that no reference flags were
    // written; the second works through the controls.
    for (const bool offered : {false, true}) {
        panel.showHideObjects = offered ? 1 : 0;
        CVideoInputData video;
        struct {
            std::string name, layer;
            bool dynamicOn = false, addressShown = false, listShown = false;
            std::vector<std::string> variables;
        } seen;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            auto* pps = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
            ASSERT_NE(pps, nullptr);
            ASSERT_TRUE(pps->SetActivePage(2));
            win32::DialogPilot page(pps->GetActivePage()->GetSafeHwnd());
            seen.name = page.text(IDC_VIDEO_OBJECT_NAME);
            seen.layer = page.text(IDC_VIDEO_LAYER_NAME);
            seen.dynamicOn = page.isEnabled(IDC_VIDEO_DYNAMIC);
            if (offered) {
                // Turning the option on shows the address controls first. Choosing the variable as
                // source then swaps them for the list, so the two are checked one after the other.
                page.check(IDC_VIDEO_DYNAMIC, true);
                seen.addressShown = page.isVisible(IDC_VIDEO_ADDRESS) && page.isEnabled(IDC_VIDEO_CHOOSE_ADDRESS) &&
                                    !page.isVisible(IDC_VIDEO_VARIABLES);
                page.check(IDC_VIDEO_FROM_VARIABLE, true);
                seen.listShown = page.isVisible(IDC_VIDEO_VARIABLES) && !page.isVisible(IDC_VIDEO_ADDRESS);
                seen.variables = page.items(IDC_VIDEO_VARIABLES);
                // The variable is chosen by its text, as the order of the list is not relied on;
                // the names are also sorted before they are compared.
                page.chooseText(IDC_VIDEO_VARIABLES, "Speed");
                win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / "ObjectPage3443.png").string());
            }
            sheet.press(IDOK);
        });
        CVideoInputOb object;
        object.AttachData(&video);
        EXPECT_EQ(object.EditProperties(view, &video), IDOK);
        EXPECT_EQ(seen.name, video.GetDefaultName());
        EXPECT_EQ(seen.layer, "Layer 1");
        EXPECT_EQ(seen.dynamicOn, offered);
        sOBHDR& head = *video.GetRecord();
        if (!offered) {
            EXPECT_EQ(+head.refFlags, 0);
            continue;
        }
        EXPECT_TRUE(seen.addressShown);
        EXPECT_TRUE(seen.listShown);
        std::sort(seen.variables.begin(), seen.variables.end());
        EXPECT_EQ(seen.variables, (std::vector<std::string>{"Level", "Speed"}));
        EXPECT_EQ(head.refFlags & 3, 3) << "on, from a variable";
        EXPECT_EQ(model::RecordText(head.refName), "Speed");
        // The text of the reference name is released by the test, and the field is cleared so that
        // nothing uses the freed text when the chunk is destroyed.
        win32::heapFree(head.refName);
        head.refName = 0;
    }
    model::SetCurrentTouchHost(nullptr);
}

}  // namespace
