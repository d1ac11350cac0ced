// The text tool's format bar with its canvas: stored settings, the style
// buttons, alignment, typing into the image, and closing.
#include <gtest/gtest.h>

#include <filesystem>

#include "paint/CPntCtrl.h"
#include "paint/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Exercises the text bar through the canvas that owns it: choosing modeAddText shows the bar, and
// the canvas then reports the font, format, text and pixels that result. Settings travel through
// the "Text Tool" profile section, which SetUp empties first. A test that needs a stored font must
// therefore write it before choosing the tool. Button presses and typing go through a DialogPilot
// on the bar's window.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Reads the attributes back from the GDI object behind the CFont. The structure is zeroed first,
// so a failed GetObject yields an empty face and height 0.
LOGFONT fontOf(CFont* font) {
    LOGFONT logFont{};
    GetObject(font->m_hObject, sizeof(logFont), &logFont);
    return logFont;
}

class PntTextFmtBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        app.SetRegistryKey("Quen\\");
        // Each test starts with no stored settings.
        app.WriteProfileString("Text Tool", "Font", nullptr);
        // Writing a null string deletes the value, so the bar falls back to its defaults instead
        // of parsing an empty setting.
        app.WriteProfileString("Text Tool", "Alignment", nullptr);
        owner = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(canvas.Create(CRect(0, 0, 300, 200), CWnd::FromHandle(owner), 100));
        ASSERT_TRUE(canvas.GetDIBsection().CreateBitmap(120, 60, 1, 24));
        canvas.GetDIBsection().Clear(kWhite);
        // Reset comes last, when the size and the white content of the image are in place.
        canvas.Reset();
    }
    void TearDown() override {
        // The canvas is a child of the owner, so it goes first; destroying the owner would take
        // its children along.
        canvas.DestroyWindow();
        DestroyWindow(owner);
    }
    // Wraps the bar's current handle on each call. A tool mode that shows the bar has to be chosen
    // first, and a pilot kept across DestroyWindow would hold a stale handle.
    win32::DialogPilot bar() { return win32::DialogPilot(canvas.GetTextBar().m_hWnd); }
    // Any pixel that is not exactly white counts as ink, which works because SetUp clears the
    // image to white. The scan stops at the first one.
    bool imageHasInk() {
        CDIBSection& image = canvas.GetDIBsection();
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetPixel(x, y) != kWhite) return true;
        return false;
    }

    CWinApp app{"PntTextFmtBarTest"};
    HWND owner = nullptr;
    CPntCtrl canvas;
};

TEST_F(PntTextFmtBarTest, StartsFromTheDefaultsAndStoresTheFont) {
    canvas.SetToolMode(CPntCtrl::modeAddText);
    ASSERT_TRUE(canvas.GetTextBar().IsVisible());
    win32::DialogPilot pilot = bar();
    EXPECT_STREQ(fontOf(canvas.GetTextFont()).lfFaceName, "System");
    EXPECT_EQ(pilot.caption(), "Text Tool [System, 0pt]");
    EXPECT_TRUE(pilot.isChecked(IDC_PNT_ALIGN_LEFT));
    EXPECT_TRUE(pilot.isVisible(IDC_PNT_EDIT_LEFT));
    EXPECT_FALSE(pilot.isVisible(IDC_PNT_EDIT_RIGHT));
    // The font is stored as thirteen numbers followed by the face name. It is written on opening,
    // without any change by the user.
    EXPECT_EQ(std::string(app.GetProfileString("Text Tool", "Font", "")), "0,0,0,0,0,0,0,0,0,0,0,0,0,System");

    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (folder / "MPNT-TextFmtBar.png").string()));
    EXPECT_TRUE(std::filesystem::exists(folder / "MPNT-TextFmtBar.png"));
}

TEST_F(PntTextFmtBarTest, StoredFontGivesTheCaptionInPoints) {
    app.WriteProfileString("Text Tool", "Font", "-13,0,0,0,400,0,0,0,0,0,0,0,0,Arial");
    canvas.SetToolMode(CPntCtrl::modeAddText);
    // At 96 dots per inch a height of -13 is 13 * 72 / 96 = 9.75 points, shown rounded as 10.
    EXPECT_EQ(bar().caption(), "Text Tool [Arial, 10pt]");
    EXPECT_EQ(fontOf(canvas.GetTextFont()).lfHeight, -13);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the stored string begins with "-13,".
    EXPECT_EQ(std::string(app.GetProfileString("Text Tool", "Font", "")).rfind("-13,", 0), 0u);
}

TEST_F(PntTextFmtBarTest, DamagedStoredFontsParseWhatTheyCan) {
    const std::pair<const char*, const char*> cases[] = {
        {"x,12,0,0,700,1,0,0,0,0,0,0,0,Courier New", "Courier New"},
        {"nocomma", ""},
    };
    for (const auto& [stored, face] : cases) {
        app.WriteProfileString("Text Tool", "Font", stored);
        canvas.SetToolMode(CPntCtrl::modeAddText);
        // Destroying the bar and choosing the tool again sends the font through a newly opened
        // bar, not one left from the previous case.
        canvas.GetTextBar().DestroyWindow();
        canvas.SetToolMode(CPntCtrl::modeAddText);
        const LOGFONT font = fontOf(canvas.GetTextFont());
        EXPECT_STREQ(font.lfFaceName, face) << stored;
        // An unreadable first number counts as height 0 and does not stop the face name from being
        // read.
        EXPECT_EQ(font.lfHeight, 0) << stored;
    }
}

TEST_F(PntTextFmtBarTest, BoldItalicAndUnderlineToggle) {
    // Weight 600 already counts as bold. Toggling does not return to it: the first press gives 400
    // and the second 700.
    app.WriteProfileString("Text Tool", "Font", "-13,0,0,0,600,0,0,0,0,0,0,0,0,Arial");
    canvas.SetToolMode(CPntCtrl::modeAddText);
    win32::DialogPilot pilot = bar();
    EXPECT_TRUE(pilot.isChecked(IDC_PNT_BOLD));
    pilot.press(IDC_PNT_BOLD);
    EXPECT_EQ(fontOf(canvas.GetTextFont()).lfWeight, 400);
    pilot.press(IDC_PNT_BOLD);
    EXPECT_EQ(fontOf(canvas.GetTextFont()).lfWeight, 700);
    pilot.press(IDC_PNT_ITALIC);
    EXPECT_EQ(fontOf(canvas.GetTextFont()).lfItalic, 1);
    EXPECT_TRUE(pilot.isChecked(IDC_PNT_ITALIC));
    pilot.press(IDC_PNT_UNDERLINE);
    pilot.press(IDC_PNT_UNDERLINE);
    EXPECT_EQ(fontOf(canvas.GetTextFont()).lfUnderline, 0);
}

TEST_F(PntTextFmtBarTest, AlignmentKeepsTheTextAndIsStored) {
    canvas.SetToolMode(CPntCtrl::modeAddText);
    win32::DialogPilot pilot = bar();
    // Left is the default alignment, so the left edit is the visible one. Each alignment has its
    // own edit control, and a change has to carry the text across.
    pilot.setText(IDC_PNT_EDIT_LEFT, "Hello");
    pilot.press(IDC_PNT_ALIGN_RIGHT);
    EXPECT_TRUE(pilot.isVisible(IDC_PNT_EDIT_RIGHT));
    EXPECT_FALSE(pilot.isVisible(IDC_PNT_EDIT_LEFT));
    EXPECT_EQ(pilot.text(IDC_PNT_EDIT_RIGHT), "Hello");
    // The low two bits hold the horizontal alignment, where DT_RIGHT is 2. The same number is
    // stored in the profile.
    EXPECT_EQ(canvas.GetTextFormat() & 3u, 2u);
    EXPECT_EQ(app.GetProfileInt("Text Tool", "Alignment", -1), 2u);
    EXPECT_TRUE(pilot.isChecked(IDC_PNT_ALIGN_RIGHT));
    EXPECT_FALSE(pilot.isChecked(IDC_PNT_ALIGN_LEFT));
}

TEST_F(PntTextFmtBarTest, TypedTextIsOneUndoStepWhateverItsColour) {
    canvas.SetToolMode(CPntCtrl::modeAddText);
    bar().setText(IDC_PNT_EDIT_LEFT, "Text");
    EXPECT_EQ(std::string(canvas.GetUserText()), "Text");
    EXPECT_TRUE(imageHasInk());
    // Each colour change affects text that is still being edited, yet the undo list must stay at
    // one step instead of growing to four.
    for (const COLORREF colour : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}) canvas.SetDrawColor(colour);
    EXPECT_EQ(canvas.GetUndoListSize(), 1);
    // Ctrl+Z takes the text out and empties the bar.
    canvas.SendMessage(WM_KEYDOWN, VK_CONTROL, 1);
    canvas.SendMessage(WM_KEYDOWN, 'Z', 1);
    // The key is released again so that Ctrl does not remain held for later messages.
    canvas.SendMessage(WM_KEYUP, VK_CONTROL, 1);
    EXPECT_FALSE(imageHasInk());
    EXPECT_EQ(bar().text(IDC_PNT_EDIT_LEFT), "");
    // Ctrl+Z has used up the single step, so nothing is left to undo.
    EXPECT_FALSE(canvas.Undo());
}

TEST_F(PntTextFmtBarTest, ClosingTheBarSelectsTheSelectionTool) {
    canvas.SetToolMode(CPntCtrl::modeAddText);
    canvas.GetTextBar().SendMessage(WM_CLOSE);
    EXPECT_EQ(canvas.GetToolMode(), CPntCtrl::modeSelectArea);
    EXPECT_FALSE(canvas.GetTextBar().IsVisible());
    EXPECT_TRUE(canvas.GetTextBar().m_hWnd != nullptr) << "hidden, not destroyed";
}

}  // namespace
