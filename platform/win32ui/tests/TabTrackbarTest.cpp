// Tab controls and trackbars: what they keep, and what their parent hears
// when the user changes them (and does not hear when a message does).
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <vector>

#include "win32ui/application.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// Drives a tab control and trackbars inside a plain parent window, and compares what they answer
// with what the parent was sent. parentProcedure records notification and horizontal scroll codes
// in the global heard, and answers TCN_SELCHANGING from it. The fixture starts heard afresh and
// builds a parent with three tabs before each test. Tests change a control either by a direct
// message or through simulated mouse and key input, and the notification checks rest on that
// difference.
struct Heard {
    std::vector<UINT> notifications;
    std::vector<int> scrollCodes;
    // The parent's answer to TCN_SELCHANGING: 0 lets the change go ahead, nonzero keeps the
    // current tab.
    LRESULT refuseChange = 0;
} heard;

// Notifications are answered here and never reach DefWindowProc, while a scroll message is
// recorded and then passed on. An upright trackbar reports through WM_VSCROLL, which leaves no
// trace in scrollCodes.
LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        heard.notifications.push_back(header->code);
        return header->code == TCN_SELCHANGING ? heard.refuseChange : 0;
    }
    if (message == WM_HSCROLL) heard.scrollCodes.push_back(LOWORD(wParam));
    return DefWindowProc(window, message, wParam, lParam);
}

class TabTrackbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset before any window exists. Nothing clears heard after the tabs are inserted, so a
        // test that finds it empty also shows that building the control was silent.
        heard = Heard{};
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &parentProcedure;
        windowClass.lpszClassName = "TabTrackbarParent";
        RegisterClass(&windowClass);
        parent = CreateWindowEx(0, "TabTrackbarParent", "p", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
        tabs = CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 150, parent,
                              reinterpret_cast<HMENU>(5), nullptr, nullptr);
        ASSERT_NE(tabs, nullptr);
        for (const char* text : {"Alpha", "Beta", "Gamma"}) {
            TCITEM item{};
            item.mask = TCIF_TEXT | TCIF_PARAM;
            item.pszText = const_cast<char*>(text);
            // The first letter serves as the tab's own data: 'A', 'B' and 'G', so each tab can be
            // told apart without its text.
            item.lParam = text[0];
            // The current count is the insert index, 0, 1 and then 2, which appends each tab and
            // keeps the order of the list.
            SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0)),
                        reinterpret_cast<LPARAM>(&item));
        }
    }
    // Child windows are destroyed with their parent, so the tabs and any trackbar a test added
    // need no call of their own.
    void TearDown() override { DestroyWindow(parent); }
    // Asks the control where the tab is instead of assuming a width, then presses and releases at
    // its centre. A tab from 40 to 80 is pressed at x = 60, in the control's own coordinates.
    void click(int tab) {
        RECT rect{};
        SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&rect));
        SendMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        SendMessage(tabs, WM_LBUTTONUP, 0, MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        win32::DialogPilot::settle();
    }

    HWND parent = nullptr;
    HWND tabs = nullptr;
};

TEST_F(TabTrackbarTest, TabsKeepTextsAndDataAndAnswerHitTests) {
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
    char text[16] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    // The limit counts characters including the terminating null. With char text, sizeof gives
    // that count: "Beta" uses 5 of the 16.
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Beta");
    EXPECT_EQ(item.lParam, 'B');
    RECT rect{};
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)));
    // Two pixels inside the tab's top left corner. The flags start at 0, so the value checked
    // below must have been written by the control.
    TCHITTESTINFO hit{{rect.left + 2, rect.top + 2}, 0};
    EXPECT_EQ(SendMessage(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEM));
    // Near the bottom right corner of the 300 by 150 control, far below the row of tabs, where a
    // hit test has to answer -1.
    hit.pt = POINT{290, 140};
    EXPECT_EQ(SendMessage(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    RECT area{0, 0, 300, 150};
    // FALSE turns a window rectangle into the display area inside it, and TRUE goes the other way.
    // The area is copied to back first, since the message overwrites the rectangle it is given.
    SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    EXPECT_GT(area.top, rect.bottom - 1) << "the display area lies below the tabs";
    RECT back = area;
    SendMessage(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back.top, 0);
    EXPECT_EQ(back.right, 300);
    ASSERT_TRUE(SendMessage(tabs, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
}

// Tab i's picture index, -1 for none.
int tabImage(HWND tabs, int tab) {
    TCITEM item{};
    item.mask = TCIF_IMAGE;
    // A value that is neither a picture index nor -1, so a call that fails or leaves the field
    // alone cannot pass for a tab without a picture.
    item.iImage = -7;
    if (!SendMessage(tabs, TCM_GETITEM, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item))) return -7;
    return item.iImage;
}

TEST_F(TabTrackbarTest, TabsShowPicturesOfTheirImageListThatFollowThem) {
    EXPECT_EQ(tabImage(tabs, 0), -1) << "inserted without a picture";
    const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 2);
    // The answer is the list held before, and 0 means there was none.
    EXPECT_EQ(SendMessage(tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessage(tabs, TCM_GETIMAGELIST, 0, 0)), images);
    // Measured with the list already attached but no picture on the tab, so that the growth seen
    // later comes from the picture and not from the list.
    RECT before{};
    SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&before));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_EQ(win32::addImageListPicture(images, red), 0);
    TCITEM item{};
    // Only the field named in the mask is set; the tab's text and data stay as they were.
    item.mask = TCIF_IMAGE;
    item.iImage = 0;
    EXPECT_TRUE(SendMessage(tabs, TCM_SETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    RECT after{};
    SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&after));
    EXPECT_GT(after.right - after.left, before.right - before.left) << "the picture takes room";
    EXPECT_EQ(tabImage(tabs, 1), 0);

    // The picture stays with its tab when tabs before it come and go; an
    // index the list does not have shows nothing and is kept.
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<char*>("First");
    // The list holds one picture, so 5 is out of its range, yet tabImage must still give 5 back.
    item.iImage = 5;
    SendMessage(tabs, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(tabImage(tabs, 0), 5);
    // The insert at 0 moved Beta from 1 to 2 with its picture. The delete below moves it back to 1
    // and leaves Alpha, without a picture, at 0.
    EXPECT_EQ(tabImage(tabs, 2), 0);
    SendMessage(tabs, TCM_DELETEITEM, 0, 0);
    EXPECT_EQ(tabImage(tabs, 1), 0);
    EXPECT_EQ(tabImage(tabs, 0), -1);
    // A tab control does not destroy its image list, so the test takes the list back before
    // destroying it.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessage(tabs, TCM_SETIMAGELIST, 0, 0)), images);
    ImageList_Destroy(images);
}

TEST_F(TabTrackbarTest, TheUsersTabChangeIsAskedForAndTold) {
    EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 1, 0), 0);
    EXPECT_TRUE(heard.notifications.empty()) << "a message changes quietly";
    click(2);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
    // The order counts: the parent is asked first and told only once the tab has changed. After a
    // refusal the second code must be missing.
    EXPECT_EQ(heard.notifications, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    heard.notifications.clear();
    heard.refuseChange = TRUE;
    click(0);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(heard.notifications, std::vector<UINT>{TCN_SELCHANGING});
}

TEST_F(TabTrackbarTest, TrackbarsKeepTheirRangeAndReportTheUsersMoves) {
    const HWND bar = CreateWindowEx(0, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 200, 200, 30, parent,
                                    reinterpret_cast<HMENU>(6), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    // The low word is the minimum and the high word the maximum.
    SendMessage(bar, TBM_SETRANGE, TRUE, MAKELPARAM(10, 50));
    SendMessage(bar, TBM_SETPOS, TRUE, 30);
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 30);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMIN, 0, 0), 10);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMAX, 0, 0), 50);
    SendMessage(bar, TBM_SETPOS, TRUE, 99);
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 50) << "kept inside the range";
    EXPECT_TRUE(heard.scrollCodes.empty());
    // One step left from the limit: 50 becomes 49. The whole list of codes is compared below, so a
    // second report for this one key would fail the test.
    SendMessage(bar, WM_KEYDOWN, VK_LEFT, 0);
    win32::DialogPilot::settle();
    EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), 49);
    EXPECT_EQ(heard.scrollCodes, std::vector<int>{TB_THUMBTRACK});
}

// An upright zoom slider from 10 to 600 with marks at 100 to 500 shows those
// five marks, where TBM_GETTICPOS says they are, and no others.
TEST_F(TabTrackbarTest, TheMarksATrackbarWasGivenAreTheOnesItShows) {
    const HWND bar = CreateWindowEx(0, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE | TBS_VERT, 320, 10, 40, 280, parent,
                                    reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    SendMessage(bar, TBM_SETRANGE, TRUE, MAKELPARAM(10, 600));
    std::vector<int> expected;
    for (int tick = 100; tick <= 500; tick += 100) {
        SendMessage(bar, TBM_SETTIC, 0, tick);
        // The size before the push is the mark's index: 0 for 100, up to 4 for 500. TBM_GETTICPOS
        // does not count the marks at the two ends of the range.
        expected.push_back(static_cast<int>(SendMessage(bar, TBM_GETTICPOS, expected.size(), 0)));
    }
    win32::DialogPilot::settle();
    const std::string file = ::testing::TempDir() + "trackbar-marks.png";
    ASSERT_TRUE(win32::renderWindowToPng(bar, file));
    const QImage shown(QString::fromStdString(file));
    ASSERT_FALSE(shown.isNull());
    // The marks stand in the column next to the right edge, below the caption.
    const int top = win32::pictureCaptionHeight(bar);
    const int column = shown.width() - 3;
    std::vector<int> marks;
    bool inMark = false;
    for (int y = top; y < shown.height(); ++y) {
        const bool dark = qGray(shown.pixel(column, y)) < 128;
        // Only the first row of a dark run is noted. A mark covering rows 60 and 61 counts once,
        // at 60 less top.
        if (dark && !inMark) marks.push_back(y - top);
        inMark = dark;
    }
    // The scan collects marks from top to bottom, while expected was filled in order of value, so
    // it is sorted before the two are compared.
    std::sort(expected.begin(), expected.end());  // an upright bar has its minimum at the bottom
    EXPECT_EQ(marks, expected);
}

}  // namespace
