// The paint dialogs open where the user last left them, inside the work area.
#include <gtest/gtest.h>

#include "paint/CPntDlg.h"
#include "paint_test_ids.h"
#include "win32ui/sysparams.h"

namespace {

// Opens CPntDlg windows and compares their screen rectangles with the work area, while reading and
// writing X and Y in the profile section "PaintDlg:28101". The first opening relies on that
// section holding no position, so the dialog is centred. Moving the window stores a place, which
// the second opening has to pick up. The closing loop overwrites the stored values and so comes
// after both.
CRect windowRect(const CWnd& window) {
    CRect rect;
    window.GetWindowRect(&rect);
    return rect;
}

CRect workArea() {
    CRect area;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    return area;
}

// Compares doubled centres, which avoids halving, and allows 1 for an odd leftover: a window from
// 350 to 650 in an area from 0 to 1001 gives 1000 against 1001.
bool centred(const CRect& window, const CRect& area) {
    return std::abs((window.left + window.right) - (area.left + area.right)) <= 1 &&
           std::abs((window.top + window.bottom) - (area.top + area.bottom)) <= 1;
}

TEST(PntDlg, OpensWhereItWasLeftAndCentredOtherwise) {
    CWinApp app("PntDlgTest");
    app.SetRegistryKey("Quen\\");
    const CRect area = workArea();
    {
        CPntDlg dialog(IDD_PNT_TEST);
        ASSERT_TRUE(dialog.Create(IDD_PNT_TEST));
        EXPECT_TRUE(centred(windowRect(dialog), area)) << "no stored position";
        // SWP_NOSIZE makes the two zero sizes ignored. The values are read before DestroyWindow,
        // so the move itself has to store them.
        dialog.SetWindowPos(nullptr, area.left + 30, area.top + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_EQ(static_cast<int>(app.GetProfileInt("PaintDlg:28101", "X", -1)), area.left + 30);
        EXPECT_EQ(static_cast<int>(app.GetProfileInt("PaintDlg:28101", "Y", -1)), area.top + 40);
        dialog.DestroyWindow();
    }
    {
        CPntDlg dialog(IDD_PNT_TEST);
        ASSERT_TRUE(dialog.Create(IDD_PNT_TEST));
        EXPECT_EQ(windowRect(dialog).TopLeft().x, area.left + 30);
        EXPECT_EQ(windowRect(dialog).TopLeft().y, area.top + 40);
        dialog.DestroyWindow();
    }
    // A stored place that would put the right or bottom edge outside the
    // work area, or a negative one, is not used.
    const CRect size = [&] {
        CPntDlg probe(IDD_PNT_TEST);
        probe.Create(IDD_PNT_TEST);
        const CRect r = windowRect(probe);
        probe.DestroyWindow();
        return r;
    }();
    // The first two points miss by one pixel: area.right - width + 1 puts the right edge at
    // area.right + 1.
    const POINT outside[] = {{area.right - size.Width() + 1, area.top}, {area.left, area.bottom - size.Height() + 1}, {-5, 10}};
    for (const POINT& stored : outside) {
        app.WriteProfileInt("PaintDlg:28101", "X", stored.x);
        app.WriteProfileInt("PaintDlg:28101", "Y", stored.y);
        CPntDlg dialog(IDD_PNT_TEST);
        ASSERT_TRUE(dialog.Create(IDD_PNT_TEST));
        EXPECT_TRUE(centred(windowRect(dialog), area)) << stored.x << "," << stored.y;
        dialog.DestroyWindow();
    }
}

}  // namespace
