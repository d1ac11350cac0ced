// The font dialog on its own templates: what it starts from, what OK hands
// back, and the locks of a font that the language configuration decides.
#include <gtest/gtest.h>

#include <cstdio>

#include "controls/CXFontDialog.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Both tests start from this font. Zero-initialising it leaves italic and underline off, so a
// later 1 can only come from the dialog.
LOGFONT Greek() {
    LOGFONT font{};
    // The array size bounds the copy, terminator included, so a longer face name would be cut
    // instead of overrunning the field.
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "DejaVu Sans");
    // A negative height counts pixels of the characters themselves: at 96 dots an inch, 12 x 96 /
    // 72 = 16.
    font.lfHeight = -16;  // 12 points
    font.lfWeight = FW_BOLD;
    font.lfCharSet = 161;
    return font;
}

TEST(XFontDialog, OkHandsBackFaceStyleSizeScriptAndColour) {
    win32::ensureGuiApplication();
    const LOGFONT start = Greek();
    CXFontDialog dialog(&start, CF_SCREENFONTS | CF_EFFECTS, nullptr, nullptr);
    EXPECT_EQ(dialog.GetTemplate(), 539u);
    // The script has to be registered before DoModal, which does not return until the dialog
    // closes; the presses and checks inside run while it is open.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(CXFontDialog::Shown(), &dialog);
        EXPECT_EQ(pilot.text(IDC_XFONT_FACE), "DejaVu Sans");
        EXPECT_EQ(pilot.text(IDC_XFONT_SIZE), "12");
        EXPECT_EQ(pilot.text(IDC_XFONT_STYLE), "Bold");
        EXPECT_EQ(pilot.text(IDC_XFONT_SCRIPT), "Greek");
        EXPECT_TRUE(pilot.isEnabled(IDC_XFONT_FACE));
        EXPECT_TRUE(pilot.isEnabled(IDC_XFONT_SCRIPT));
        // ADD_FAILURE does not stop the test, so one run reports every layout problem found.
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "controls-font-539.png").string());
        pilot.setText(IDC_XFONT_SIZE, "18");
        // The style list sets weight and slant together: choosing Italic in place of Bold also
        // brings the weight back to FW_NORMAL.
        EXPECT_TRUE(pilot.chooseText(IDC_XFONT_STYLE, "Italic"));
        EXPECT_TRUE(pilot.chooseText(IDC_XFONT_SCRIPT, "Cyrillic"));
        EXPECT_TRUE(pilot.chooseText(IDC_XFONT_COLOUR, "Red"));
        pilot.press(IDOK);
    });
    // A fatal check, because the values read below describe the user's choice only after OK.
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(CXFontDialog::Shown(), nullptr);
    LOGFONT chosen{};
    dialog.GetCurrentFont(&chosen);
    EXPECT_STREQ(chosen.lfFaceName, "DejaVu Sans");
    // 18 points x 96 / 72 = 24 pixels, negative like the starting height.
    EXPECT_EQ(chosen.lfHeight, -24);
    EXPECT_EQ(chosen.lfWeight, FW_NORMAL);
    EXPECT_EQ(chosen.lfItalic, 1);
    EXPECT_EQ(chosen.lfCharSet, 204);
    EXPECT_EQ(dialog.GetColor(), RGB(255, 0, 0));
    // GetSize counts tenths of a point, so 18 points give 180.
    EXPECT_EQ(dialog.GetSize(), 180);
}

TEST(XFontDialog, TheLocksKeepFaceAndScriptAndCancelChangesNothing) {
    win32::ensureGuiApplication();
    const LOGFONT start = Greek();
    CXFontDialog dialog(&start, CF_SCREENFONTS | CF_EFFECTS, nullptr, nullptr);
    dialog.SetTemplate(IDD_XFONT_DIALOG_SHORT);
    // The locks are set before DoModal, so the controls already show them when the script starts.
    dialog.m_dwLockFlags = CXFontDialog::kLockFace | CXFontDialog::kLockScript;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isEnabled(IDC_XFONT_FACE));
        // The script lock is on although this template has no such control, so applying a lock has
        // to cope with a missing control.
        EXPECT_EQ(pilot.control(IDC_XFONT_SCRIPT), nullptr) << "548 has no script list";
        EXPECT_NE(pilot.control(IDC_XFONT_UNDERLINE), nullptr);
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "controls-font-548.png").string());
        // Two real changes are made before Cancel; without them the checks below would pass even
        // if Cancel stored the controls.
        pilot.check(IDC_XFONT_UNDERLINE, true);
        EXPECT_TRUE(pilot.chooseText(IDC_XFONT_COLOUR, "Blue"));
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    LOGFONT kept{};
    dialog.GetCurrentFont(&kept);
    EXPECT_EQ(kept.lfUnderline, 0);
    EXPECT_EQ(kept.lfHeight, -16);
    EXPECT_EQ(dialog.GetColor(), RGB(0, 0, 0)) << "Cancel keeps the colour too";

    dialog.SetTemplate(IDD_XFONT_DIALOG);
    // The same object runs a second time. The new mode replaces the earlier flags and is not added
    // to them, which is why the face is enabled again below.
    dialog.SetRestrictedMode(CXFontDialog::kLockScript);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isEnabled(IDC_XFONT_FACE));
        EXPECT_FALSE(pilot.isEnabled(IDC_XFONT_SCRIPT));
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(CXFontDialog::ScriptName(136), "ChineseBig5");
    // A character set without a name of its own falls back to "Other" and not to an empty text.
    EXPECT_EQ(CXFontDialog::ScriptName(7), "Other");
}

}  // namespace
