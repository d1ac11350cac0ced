// The font dialog answered by the test: OK hands back the font, its colour
// and its size in tenths of a point; Cancel changes nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "afxui/afxwin.h"
#include "win32ui/application.h"

namespace {

// Replaces the font dialog's presenter for the lifetime of the object and keeps the last request
// in seen. The lambda captures this, so the object must stay in place and outlive each DoModal
// call it answers.
struct AnsweredFontDialog {
    win32::FontDialogPresenter previous;
    win32::FontDialogRequest seen;
    explicit AnsweredFontDialog(win32::FontDialogAnswer answer) {
        previous = win32::setFontDialogPresenter([this, answer](const win32::FontDialogRequest& request) {
            seen = request;
            return answer;
        });
    }
    // Puts back the presenter that the constructor replaced, so nested or consecutive objects must
    // end in reverse order of creation.
    ~AnsweredFontDialog() { win32::setFontDialogPresenter(std::move(previous)); }
};

TEST(FontDialog, OkGivesTheFontColourAndSizeCancelNothing) {
    win32::ensureGuiApplication();
    LOGFONT initial{};
    initial.lfHeight = -16;
    std::strcpy(initial.lfFaceName, "System");
    LOGFONT chosen{};
    chosen.lfHeight = -13;
    chosen.lfWeight = FW_BOLD;
    std::strcpy(chosen.lfFaceName, "Arial");
    {
        AnsweredFontDialog answer({true, chosen, RGB(255, 0, 0)});
        CFontDialog dialog(&initial);
        dialog.m_cf.rgbColors = RGB(0, 0, 255);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_STREQ(answer.seen.font.lfFaceName, "System");
        EXPECT_EQ(answer.seen.colour, RGB(0, 0, 255));
        EXPECT_EQ(dialog.GetFaceName(), CString("Arial"));
        EXPECT_EQ(dialog.GetColor(), RGB(255, 0, 0));
        // 13 * 72 / 96 is 9.75 points, or 97.5 tenths, which rounds up to 98; truncation would
        // give 97.
        EXPECT_EQ(dialog.GetSize(), 98);  // 13 pixels at 96 per inch: 9.75 points
        EXPECT_TRUE(dialog.IsBold());
    }
    // The block above has ended, so its presenter is already restored before this one is
    // installed.
    AnsweredFontDialog answer({false, chosen, RGB(255, 0, 0)});
    CFontDialog dialog(&initial);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(dialog.m_lf.lfFaceName, "System");
}

}  // namespace
