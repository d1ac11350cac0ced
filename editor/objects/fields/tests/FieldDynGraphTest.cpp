// The dynamic graphic field: its frames in the preview and on the frames
// page, the range it keeps and the picture set it takes from the editor.
#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "graphlib/CDynGraphDlg.h"
#include "fields/FieldDynGraph.h"
#include "imaging/Dib.h"
#include "model/pages/BitmapData.h"
#include "objbase/ObAttribPpg.h"
#include "testsupport/DialogPictures.h"

namespace {

// Format_RGB32 carries no alpha, so the picture is opaque before it is packed as a 24-bit DIB in a
// global memory handle.
HGLOBAL Picture(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return imaging::toDibHandle({image, 24});
}

// Returns a bare pointer that nothing here deletes; Graphic stores it straight in the field's
// image list.
CBitmapData* NewPicture(const std::string& name, QRgb colour) {
    auto* picture = new CBitmapData;
    picture->SetDibHandle(Picture(16, 16, colour));
    picture->SetBitmapName(name);
    return picture;
}

class DynGraphTest : public fieldtest::FieldTest {
protected:
    // Drops scripts that no dialog took up, so that they can't answer a dialog of a later test.
    ~DynGraphTest() override { win32::clearDialogScripts(); }

    // A graphic field of the range with a picture per frame (null where
    // `blank` says so).
    std::unique_ptr<CDynGraphicField> Graphic(LONG minimum, LONG maximum, std::vector<bool> blank = {}) {
        // The four columns only serve NewField's own rectangle, which SetRectExact below replaces
        // with 32 x 32.
        auto field = NewField<CDynGraphicField>(4, model::kDisplayGraphics);
        field->GetFieldRecord()->display.minimum = static_cast<DWORD>(minimum);
        field->GetFieldRecord()->display.maximum = static_cast<DWORD>(maximum);
        field->SetRectExact({0, 0, 32, 32});
        // Both ends of the range count: 5 to 7 gives 7 - 5 + 1 = 3 frames.
        const int frames = static_cast<int>(maximum - minimum + 1);
        // Must come before the loop, which fills places that already exist and stops at the end of
        // the list if that is shorter than the range.
        field->SetImageCount(frames);
        // Pictures are named by frame index, not by value, so the range 5 to 7 gets P0, P1 and P2.
        // A `blank` shorter than the range leaves the remaining frames with pictures.
        for (int i = 0; i < frames && i < static_cast<int>(field->GetImageList()->size()); ++i)
            if (i >= static_cast<int>(blank.size()) || !blank[static_cast<std::size_t>(i)])
                (*field->GetImageList())[static_cast<std::size_t>(i)] =
                    NewPicture("P" + std::to_string(i), qRgb(40 * i, 0, 0));
        return field;
    }
    using FramesScript = std::function<void(win32::DialogPilot& page, CFieldAnimatePpg2& frames, CFieldPps& pps)>;
    // Opens the field's property sheet, runs the script on its frames page and closes the sheet
    // with the given button. With the default IDOK the edits reach the field, so a test can check
    // the record and image list after the return.
    int OnFrames(CDynGraphicField& field, const FramesScript& script, int closeWith = IDOK) {
        CFieldDynGraphOb object;
        object.AttachData(&field);
        // Queued before EditProperties, because the sheet opens and closes within that call. The
        // captured references stay valid for the same reason.
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            // FromHandlePermanent gives the wrapper that is already attached to the window, not a
            // temporary CWnd, so the cast can find the sheet's real class.
            auto* pps = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
            ASSERT_NE(pps, nullptr);
            // Drawn before the page is switched, so the picture shows the sheet as it opens.
            win32::renderWindowToPng(sheet.dialog(),
                                     (testsupport::dialogPictureFolder() / "ObjectPage425.png").string());
            // Pages count from zero: general 0, attributes 1, frames 2. The page has to be active
            // before GetActivePage can return it with a window.
            pps->SetActivePage(2);
            auto* frames = dynamic_cast<CFieldAnimatePpg2*>(pps->GetActivePage());
            ASSERT_NE(frames, nullptr);
            // The frame controls are children of the page's window while the closing buttons
            // belong to the sheet, hence one pilot for each.
            win32::DialogPilot page(frames->GetSafeHwnd());
            script(page, *frames, *pps);
            sheet.press(closeWith);
        });
        return object.EditProperties(nullptr, &field);
    }
};

// The Attributes page stands between the general and the frames page.
TEST_F(DynGraphTest, TheAttributesPageStandsBeforeTheFrames) {
    auto field = Graphic(0, 2);
    CFieldDynGraphOb object;
    object.AttachData(field.get());
    bool attributesSecond = false;
    int pages = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        auto* pps = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(pps, nullptr);
        pages = pps->GetPageCount();
        pps->SetActivePage(1);
        win32::DialogPilot attributes(pps->GetActivePage()->GetSafeHwnd());
        // The page is recognised by a control that it holds, so the check doesn't depend on its
        // title.
        attributesSecond = attributes.control(IDC_ATTR_DYNAMIC) != nullptr;
        // Ticked here and confirmed by OK, this must arrive as OB_FLAG_DISABLED in the field's
        // record.
        attributes.check(IDC_ATTR_DISABLED, true);
        sheet.press(IDOK);
    });
    EXPECT_EQ(object.EditProperties(nullptr, field.get()), IDOK);
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(attributesSecond);
    EXPECT_TRUE(field->HasRecordFlag(OB_FLAG_DISABLED));
}

TEST_F(DynGraphTest, AClickInThePreviewStepsThroughTheFrames) {
    auto field = Graphic(0, 2);
    CFieldDynGraphOb object;
    object.AttachData(field.get());
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(object.OnLButtonDown(0, 1, 1));
        shown.push_back(object.GetState());
    }
    // Three frames, starting at 0: the clicks lead to 1 and 2, wrap to 0 and go on to 1.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_TRUE(object.CanResize()) << "unlike other fields";
    EXPECT_FALSE(object.CanApplyCommand(ID_OB_FILL_COLOUR));
}

TEST_F(DynGraphTest, TheFramesPageKeepsARangeOfAtMost1024Values) {
    auto field = Graphic(0, 3);
    std::string count;
    OnFrames(*field, [&](win32::DialogPilot& page, CFieldAnimatePpg2&, CFieldPps&) {
        page.setText(IDC_FRAMES_COUNT, "2000");
        // Read back while the sheet is still open, so the limit has to act on the typed text and
        // not just on OK.
        count = page.text(IDC_FRAMES_COUNT);
    });
    EXPECT_EQ(count, "1024");
    // The unary plus hands EXPECT_EQ a plain value instead of a reference to the record's member.
    EXPECT_EQ(+field->GetFieldRecord()->display.minimum, 0u);
    // The minimum stays and the maximum follows from the count: 0 + 1024 - 1 = 1023.
    EXPECT_EQ(+field->GetFieldRecord()->display.maximum, 1023u);
    EXPECT_EQ(field->GetImageList()->size(), 1024u) << "a picture place per frame";
}

TEST_F(DynGraphTest, SteppingShowsEachValueAndWrapsAround) {
    auto field = Graphic(5, 7, {false, true, false});
    std::vector<std::string> values, names;
    std::string size;
    OnFrames(*field, [&](win32::DialogPilot& page, CFieldAnimatePpg2&, CFieldPps&) {
        for (int i = 0; i < 4; ++i) {
            // The first round reads the page as it opened; the later three step first. Four
            // readings of three frames thus include one wrap, from 7 to 5.
            if (i > 0) page.pressToolbarButton(CDlgToolBar::kStandardId, ID_FRAMES_NEXT);
            values.push_back(page.text(IDC_FRAMES_VALUE));
            names.push_back(page.text(IDC_FRAMES_NAME));
            // Taken on the first frame, which has a 16 x 16 picture; the second one is blank.
            if (i == 0) size = page.text(IDC_FRAMES_SIZE);
        }
        // The loop ended on value 5, the first frame, so one step back must wrap to 7.
        page.pressToolbarButton(CDlgToolBar::kStandardId, ID_FRAMES_PREVIOUS);
        values.push_back(page.text(IDC_FRAMES_VALUE));
        // The page is a child of the sheet, so its parent is drawn to get the whole dialog.
        win32::renderWindowToPng(::GetParent(page.dialog()),
                                 (testsupport::dialogPictureFolder() / "ObjectPage426.png").string());
    });
    EXPECT_EQ(values, (std::vector<std::string>{"5", "6", "7", "5", "7"})) << "the last frame wraps to the first and back";
    EXPECT_EQ(names, (std::vector<std::string>{"P0", "Blank", "P2", "P0"}));
    // Each number is padded to three characters, which gives the leading and the double space.
    EXPECT_EQ(size, " 16 x  16");
}

// The animation commands are a tool bar over the placeholder: it opens
// stopped with the loop on, and "Play" and "Stop" release each other.
TEST_F(DynGraphTest, TheFramesToolBarPlaysAndStopsTheAnimation) {
    EXPECT_EQ(CFieldAnimatePpg2::ToolBarResourceFor(640), 293u);
    EXPECT_EQ(CFieldAnimatePpg2::ToolBarResourceFor(1024), 198u);
    auto field = Graphic(0, 2);
    OnFrames(*field, [&](win32::DialogPilot& page, CFieldAnimatePpg2& frames, CFieldPps&) {
        CDlgToolBar& bar = frames.GetToolBar();
        ASSERT_NE(bar.GetSafeHwnd(), nullptr);
        EXPECT_FALSE(::IsWindowVisible(page.control(IDC_FRAMES_TOOLBAR))) << "the placeholder makes way";
        std::vector<int> commands;
        for (int i = 0; i < bar.GetButtonCount(); ++i) commands.push_back(bar.GetButtonCommand(i));
        EXPECT_EQ(commands, (std::vector<int>{ID_FRAMES_PLAY, ID_FRAMES_STOP, ID_FRAMES_PREVIOUS, ID_FRAMES_NEXT,
                                              ID_FRAMES_REPEAT}));
        EXPECT_TRUE(bar.IsButtonChecked(ID_FRAMES_STOP));
        EXPECT_TRUE(bar.IsButtonChecked(ID_FRAMES_REPEAT));
        // The button's check and the animation's own repeat setting are separate states that must
        // agree, so both are tested here and after the toggle below.
        EXPECT_TRUE(frames.GetAnimation()->GetRepeat()) << "the loop that the bar shows";
        EXPECT_NE(::SendMessage(page.control(IDC_FRAMES_EDIT), BM_GETIMAGE, IMAGE_BITMAP, 0), 0)
            << "the Edit button has its picture";

        page.pressToolbarButton(CDlgToolBar::kStandardId, ID_FRAMES_PLAY);
        EXPECT_TRUE(bar.IsButtonChecked(ID_FRAMES_PLAY));
        EXPECT_FALSE(bar.IsButtonChecked(ID_FRAMES_STOP));
        EXPECT_TRUE(frames.GetAnimation()->IsRunning());
        EXPECT_FALSE(page.isEnabled(IDC_FRAMES_SPEED)) << "the speed is set while stopped";

        page.pressToolbarButton(CDlgToolBar::kStandardId, ID_FRAMES_STOP);
        EXPECT_FALSE(bar.IsButtonChecked(ID_FRAMES_PLAY));
        EXPECT_TRUE(bar.IsButtonChecked(ID_FRAMES_STOP));
        EXPECT_FALSE(frames.GetAnimation()->IsRunning());
        EXPECT_TRUE(page.isEnabled(IDC_FRAMES_SPEED));

        // Repeat is a toggle on its own: one press releases it, with no partner button to take
        // over.
        page.pressToolbarButton(CDlgToolBar::kStandardId, ID_FRAMES_REPEAT);
        EXPECT_FALSE(bar.IsButtonChecked(ID_FRAMES_REPEAT));
        EXPECT_FALSE(frames.GetAnimation()->GetRepeat());
    });
}

// The animation steps on its timer 1; played once it wraps to the first
// frame and stops there, and the page's idle update then shows it stopped.
TEST_F(DynGraphTest, AnAnimationPlayedOnceStopsBackOnItsFirstFrame) {
    auto field = Graphic(0, 2);
    OnFrames(*field, [&](win32::DialogPilot& page, CFieldAnimatePpg2& frames, CFieldPps&) {
        CDibAnimation& animation = *frames.GetAnimation();
        EXPECT_EQ(animation.GetDelay(), 250u);
        // The loop is on when the page opens, so this press turns it off.
        page.pressToolbarButton(CDlgToolBar::kStandardId, ID_FRAMES_REPEAT);  // once only
        page.pressToolbarButton(CDlgToolBar::kStandardId, ID_FRAMES_PLAY);
        std::vector<int> shown;
        // The timer messages are sent by hand, so the steps don't depend on the clock. Ticks one
        // and two show frames 1 and 2, the third wraps to 0 and stops, and the fourth finds the
        // animation stopped and changes nothing.
        for (int tick = 0; tick < 4; ++tick) {
            ::SendMessage(animation.GetSafeHwnd(), WM_TIMER, CDibAnimation::kTimerId, 0);
            shown.push_back(animation.GetCurrentFrame());
        }
        EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 0}));
        EXPECT_FALSE(animation.IsRunning());
        // The animation stopped by itself, without a tool bar command. The page's controls catch
        // up in its idle update, which the test sends next.
        EXPECT_FALSE(page.isEnabled(IDC_FRAMES_SPEED)) << "until the page sees it";
        ::SendMessage(page.dialog(), 0x0363, 0, 0);
        EXPECT_TRUE(frames.GetToolBar().IsButtonChecked(ID_FRAMES_STOP));
        EXPECT_TRUE(page.isEnabled(IDC_FRAMES_SPEED));
        EXPECT_EQ(page.text(IDC_FRAMES_VALUE), "0");
    });
}

// A range from a damaged image spans billions of values: the sheet keeps
// the field to 1024 frames and its pictures, whether the frames page was
// shown or not.
TEST_F(DynGraphTest, AHugeRangeFromADamagedImageIsKeptTo1024Frames) {
    for (const bool visit : {false, true}) {
        auto field = Graphic(0, 2);
        // Set after Graphic has built three pictures, so the range claims 2147483648 values while
        // the list still holds three.
        field->GetFieldRecord()->display.minimum = 0;
        field->GetFieldRecord()->display.maximum = 0x7FFFFFFF;
        CFieldDynGraphOb object;
        object.AttachData(field.get());
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            auto* pps = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
            ASSERT_NE(pps, nullptr);
            // In the first pass the frames page is not activated, so the limit can't depend on
            // that page having been shown.
            if (visit) pps->SetActivePage(2);
            sheet.press(IDOK);
        });
        EXPECT_EQ(object.EditProperties(nullptr, field.get()), IDOK);
        const auto* list = field->GetImageList();
        ASSERT_NE(list, nullptr);
        EXPECT_LE(list->size(), 1024u) << (visit ? "shown" : "not shown");
        // Stops the test before the list is indexed, and shows that the three original places
        // outlast the cut.
        ASSERT_GE(list->size(), 3u);
        EXPECT_NE((*list)[0], nullptr) << "the pictures stay";
    }
}

TEST_F(DynGraphTest, TheSpeedSliderGivesWholeTenMillisecondSteps) {
    // Rounded down, not to the nearest step: 237 becomes 230.
    EXPECT_EQ(CFieldAnimatePpg2::SpeedOfSlider(237), 230);
    auto field = Graphic(0, 1);
    std::string speed;
    UINT delay = 0;
    OnFrames(*field, [&](win32::DialogPilot& page, CFieldAnimatePpg2& frames, CFieldPps&) {
        // TBM_SETPOS moves the thumb without notifying the parent, so the WM_HSCROLL that a user's
        // drag would cause is sent separately, with the slider's handle as its source.
        const HWND slider = page.control(IDC_FRAMES_SPEED_SLIDER);
        ::SendMessage(slider, TBM_SETPOS, TRUE, 237);
        ::SendMessage(page.dialog(), WM_HSCROLL, 0, reinterpret_cast<LPARAM>(slider));
        // Text and delay are read before the next entry is typed, so the expectations below
        // concern the slider alone.
        speed = page.text(IDC_FRAMES_SPEED);
        delay = frames.GetAnimation()->GetDelay();
        page.setText(IDC_FRAMES_SPEED, "9");  // outside 10 to 5000: ignored
    });
    EXPECT_EQ(speed, "230");
    EXPECT_EQ(delay, 230u);
}

TEST_F(DynGraphTest, ThePictureEditorsTransparentColourSetsTheFillMode) {
    // Colours made by RGB are not negative, which leaves -1 free to mean that there is no
    // transparent colour. The fill mode expected in drawMode is 1 with a colour and 2 without.
    const struct {
        const char* name;
        LONG transparent;
        BYTE fill;
    } cases[] = {{"a transparent colour", RGB(0, 255, 0), 1}, {"none", -1, 2}};
    for (const auto& c : cases) {
        auto field = Graphic(0, 1);
        // Two dialogs are nested: the editor's script is queued while the sheet's script runs, and
        // must be in place before the Edit button opens the editor. The press returns once the
        // editor has closed, and OnFrames then confirms the sheet.
        OnFrames(*field, [&](win32::DialogPilot& page, CFieldAnimatePpg2&, CFieldPps&) {
            // The picture-set editor: the first frame replaced, its
            // transparent colour chosen, OK.
            win32::scriptNextDialog([&](win32::DialogPilot& editor) {
                auto* dialog = dynamic_cast<CDynGraphDlg*>(CWnd::FromHandle(editor.dialog()));
                ASSERT_NE(dialog, nullptr);
                // Just frame 0 is replaced, so frame 1 can show below whether untouched pictures
                // survive the round trip.
                ASSERT_TRUE(dialog->GetFrameList().SetFrameImage(0, "added", Picture(16, 16, qRgb(0, 0, 255))));
                dialog->SetTransparentColour(c.transparent);
                ::SendMessage(editor.dialog(), 0x0363, FALSE, 0);  // the idle update enables OK
                editor.press(IDOK);
            });
            page.press(IDC_FRAMES_EDIT);
        });
        // Checked after both dialogs were confirmed, so the choice has passed from the editor
        // through the page to the field.
        EXPECT_EQ(field->GetRecord()->drawMode, c.fill) << c.name;
        EXPECT_EQ(field->GetColour5(), c.transparent) << c.name;
        ASSERT_GE(field->GetImageList()->size(), 2u);
        // Index 1 is the second frame, which must still carry the name that Graphic gave it.
        EXPECT_EQ((*field->GetImageList())[2 - 1]->GetBitmapName(), "P1") << "the editor's copies came back";
    }
}

}  // namespace
