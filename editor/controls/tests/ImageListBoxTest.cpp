// The image list boxes: how items are measured, how a held drag scrolls the
// list and highlights the item under it, and what the two-picture list
// draws.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "DibFixtures.h"
#include "afxui/afxwin.h"
#include "controls/CCustomImageListBox.h"
#include "controls/CImageListBox.h"
#include "imaging/Dib.h"
#include "imaging/Picture.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

// Puts the image list classes on a real owner-drawn list box and checks them through direct calls,
// window messages and rendered pixels. The fixture owns the host window and the picture handles,
// and tests build their lists through it. Four of the five tests take the list off its window and
// destroy that window before the control object goes out of scope. The drag test moves the cursor
// and switches to manual timers, so a scroll tick happens only when the test fires it.
constexpr int kListId = 6167;

// The caller owns the returned block; the tests pass it to Keep so that the fixture frees it.
HGLOBAL SolidPicture(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return imaging::toDibHandle(imaging::Picture{image, 24});
}

class ImageListBoxTest : public ::testing::Test {
protected:
    ImageListBoxTest() {
        win32::ensureGuiApplication();
        // EXPECT and not ASSERT: the fatal form leaves with a return statement, which gtest does
        // not allow in a constructor.
        EXPECT_TRUE(host.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    ~ImageListBoxTest() override {
        // Restored here and not at the end of the drag test, because a fatal assertion there would
        // skip the rest of its body.
        win32::setManualTimers(false);
        for (HGLOBAL picture : pictures) GlobalFree(picture);
        host.DestroyWindow();
    }
    // A list of the width and height on the host, subclassed as `list`.
    void MakeList(CImageListBox& list, int width, int height, DWORD exStyle = 0) {
        // Variable owner draw lets each item have its own height, and LBS_HASSTRINGS keeps the
        // captions in the box. For a child window the menu parameter carries the control id, which
        // the subclassing below looks up.
        const HWND window = ::CreateWindowEx(
            exStyle, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS |
                                        LBS_NOTIFY,
            0, 0, width, height, host.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr,
            nullptr);
        ASSERT_TRUE(list.SubclassImageListBox(kListId, &host));
        // Proves that the lookup by id found the window just made, so two windows with this id
        // must not live on the host at once.
        ASSERT_EQ(list.GetSafeHwnd(), window);
    }
    // Hands the block to the fixture, which frees it once at the end, so a handle may be kept only
    // once. Returning it lets the call sit inside another one.
    HGLOBAL Keep(HGLOBAL picture) {
        pictures.push_back(picture);
        return picture;
    }
    int Measure(CImageListBox& list, HGLOBAL picture) {
        // The height starts at 16, so a result shows that MeasureItem wrote its own. The picture
        // travels as the item data, and no item has to exist in the list.
        MEASUREITEMSTRUCT measure{ODT_LISTBOX, kListId, 0, 0, 16, static_cast<ULONG_PTR>(picture)};
        list.MeasureItem(&measure);
        return static_cast<int>(measure.itemHeight);
    }
    CWnd host;
    std::vector<HGLOBAL> pictures;
};

TEST_F(ImageListBoxTest, ItemsAreMeasuredAtTheListsWidthAndNeverAbove255) {
    CImageListBox list;
    MakeList(list, 200, 200);
    RECT client{};
    list.GetClientRect(&client);
    // The width left for a picture: room for the scroll bar is taken off even when none is
    // showing, and 4 pixels more. A client 200 wide with a 17 pixel bar would leave 179.
    const int available = client.right - ::GetSystemMetrics(SM_CXVSCROLL) - 4;
    ASSERT_GT(available, 0);

    // Twice the available width, so the picture is halved and its 100 rows become 50. The caption
    // and 14 pixels are added to that.
    const int wide = Measure(list, Keep(testdib::Dib(2 * available, 100, 8)));
    const int caption = list.GetCaptionHeight();
    EXPECT_GT(caption, 4);
    EXPECT_EQ(wide, 50 + caption + 14);
    // Narrower than the list: the picture keeps its 60 rows and is not enlarged.
    EXPECT_EQ(Measure(list, Keep(testdib::Dib(20, 60, 8))), 60 + caption + 14);
    EXPECT_EQ(Measure(list, Keep(testdib::Dib(20, 400, 8))), 255);
    // One pixel past the limit: the sum is 256 and is cut to 255, the greatest item height a list
    // box takes.
    EXPECT_EQ(Measure(list, Keep(testdib::Dib(20, 255 - caption - 14 + 1, 8))), 255);
    // Without a picture, or with one whose rows are not in its block: 26.
    EXPECT_EQ(Measure(list, HGLOBAL{}), 26 + caption + 14);
    std::vector<BYTE> damaged = testdib::Bytes(20, 20, 8);
    // A row of 20 pixels at 8 bits is 20 bytes, so this takes away the last two rows while the
    // header still promises 20.
    damaged.resize(damaged.size() - 40);
    EXPECT_EQ(Measure(list, Keep(testdib::Handle(damaged))), 26 + caption + 14);

    EXPECT_FALSE(list.IsModified());
    EXPECT_EQ(list.InsertItem(0, "first", pictures[0]), 0);
    EXPECT_TRUE(list.IsModified());
    // The item data is the handle itself, so the block must live as long as the item shows it.
    EXPECT_EQ(static_cast<HGLOBAL>(list.GetItemData(0)), pictures[0]);
    RECT item{};
    list.SendMessage(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // The list box asked for the height during the insert and got the same value as the direct
    // call above.
    EXPECT_EQ(item.bottom - item.top, wide);
}

TEST_F(ImageListBoxTest, ATwoPictureListHasItemsHalfItsWidthHigh) {
    CCustomImageListBox list;
    MakeList(list, 300, 200);
    RECT client{};
    list.GetClientRect(&client);
    // The item data is zero: this height comes from the client width alone, 300 / 2 = 150.
    MEASUREITEMSTRUCT measure{ODT_LISTBOX, kListId, 0, 0, 16, 0};
    list.MeasureItem(&measure);
    EXPECT_EQ(static_cast<int>(measure.itemHeight), client.right / 2);
    if (client.right == 300) EXPECT_EQ(measure.itemHeight, 150u);

    CCustomImageListBox wide;
    ::DestroyWindow(list.UnsubclassWindow());
    // The first window is destroyed before this call because both use the same id on the same
    // host.
    MakeList(wide, 700, 200);
    wide.MeasureItem(&measure);
    // 700 / 2 = 350 is over the list box limit and is cut to 255.
    EXPECT_EQ(measure.itemHeight, 255u);
    ::DestroyWindow(wide.UnsubclassWindow());
}

// The caption below, the old picture left and the new one right.
TEST_F(ImageListBoxTest, TheTwoPictureListDrawsBothPicturesFitted) {
    CCustomImageListBox list;
    MakeList(list, 300, 200);
    list.SetDisplayInfo(SIZE{1, 1}, 8, SIZE{1, 1}, nullptr);
    // The item is given the address of this pair, so the pair has to stay in scope until the list
    // window is gone.
    CCustomImageListBox::PicturePair pair{Keep(SolidPicture(40, 40, qRgb(255, 0, 0))),
                                          Keep(SolidPicture(40, 40, qRgb(0, 0, 255)))};
    list.InsertItem(0, "BMP_1", &pair);
    win32::DialogPilot::settle();
    const auto png = testsupport::dialogPictureFolder() / "controls-two-picture-list.png";
    ASSERT_TRUE(win32::renderWindowToPng(list.GetSafeHwnd(), png.string()));
    const QImage shown(QString::fromStdString(png.string()));
    RECT item{};
    list.SendMessage(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // The middle of the picture area, which ends 4 pixels and the caption above the item's bottom.
    // An item from 0 to 150 with a 16 pixel caption gives 65.
    const int middle = (item.top + item.bottom - 4 - list.GetCaptionHeight()) / 2;
    const int half = (item.right - item.left - 6) / 2;
    // Samples near the centre of each half; for an item 300 wide, half is 147 and the columns are
    // 76 and 228. The mask drops the alpha byte.
    EXPECT_EQ(shown.pixel(3 + half / 2, middle) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.pixel(3 + half + 5 + half / 2, middle) & 0xFFFFFF, 0x0000FFu);
    ::DestroyWindow(list.UnsubclassWindow());
}

// On a monochrome panel pictures are drawn in the panel's two colours; the
// list shows the project's own pictures, which drawing must not change.
TEST_F(ImageListBoxTest, AMonochromeListLeavesThePicturesItShowsAsTheyAre) {
    CImageListBox list;
    MakeList(list, 200, 200);
    list.SetDisplayInfo(SIZE{1, 1}, 1, SIZE{1, 1}, nullptr);
    std::vector<BYTE> bytes = testdib::Bytes(16, 16, 1, 0x55);
    // The colour table follows the 40-byte header with four bytes an entry, blue first, so offsets
    // 40 and 44 are the blue bytes of the two entries. Values other than plain black and white
    // make a rewritten table show up in the comparison below.
    bytes[40] = 10;  // a dark red and a light blue in the table
    bytes[44 + 0] = 250;
    HGLOBAL picture = Keep(testdib::Handle(bytes));
    list.InsertItem(0, "mono", picture);
    win32::DialogPilot::settle();
    ASSERT_TRUE(win32::renderWindowToPng(list.GetSafeHwnd(),
                                         (testsupport::dialogPictureFolder() / "controls-mono-list.png").string()));
    const auto after = win32::resolve(picture, GlobalSize(picture));
    // Compares header, table and rows. The length is that of the source bytes, since a global
    // block may be larger than was asked for.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), after.begin()));
    ::DestroyWindow(list.UnsubclassWindow());
}

TEST_F(ImageListBoxTest, AHeldDragScrollsEveryFifthTickAndHighlightsTheItemUnderIt) {
    // Set before the drag starts its timer, so that no tick comes from the clock.
    win32::setManualTimers(true);
    CImageListBox list;
    MakeList(list, 200, 200, WS_EX_ACCEPTFILES);
    for (int i = 0; i < 10; ++i) list.InsertItem(i, "item", Keep(testdib::Dib(20, 40, 8)));
    list.SetCurSel(7);
    // Item 7 is the selection to be restored later. Items are over 58 pixels high, so the five
    // from item 5 on overfill the 200 pixel list and 5 is a reachable top.
    list.SendMessage(LB_SETTOPINDEX, 5);
    win32::DialogPilot::settle();
    ASSERT_EQ(list.SendMessage(LB_GETTOPINDEX), 5);

    // The timer starts even though the drop is refused, so a list scrolls under a drag it will not
    // take.
    EXPECT_EQ(list.DragEnterItem(nullptr, 0, CPoint(20, 5)), DROPEFFECT_NONE);  // the base takes nothing
    ASSERT_TRUE(win32::isTimerActive(list.GetSafeHwnd(), CImageListBox::kScrollTimerId));
    EXPECT_EQ(win32::timerInterval(list.GetSafeHwnd(), CImageListBox::kScrollTimerId), 75u);
    POINT held{20, 5};  // 5 pixels below the top edge
    ::ClientToScreen(list.GetSafeHwnd(), &held);
    ::SetCursorPos(held.x, held.y);
    std::vector<LRESULT> tops;
    for (int tick = 1; tick <= 10; ++tick) {
        win32::fireTimer(list.GetSafeHwnd(), CImageListBox::kScrollTimerId);
        win32::DialogPilot::settle();
        tops.push_back(list.SendMessage(LB_GETTOPINDEX));
    }
    // Ticks 1 to 4 leave the top at 5, tick 5 moves it to 4 and tick 10 to 3.
    EXPECT_EQ(tops, (std::vector<LRESULT>{5, 5, 5, 5, 4, 4, 4, 4, 4, 3}));
    // The cursor is 5 pixels below the top edge and so over the top item, which is 3 after the
    // second scroll. The highlight is the list's selection.
    EXPECT_EQ(list.GetCurSel(), 3) << "the item under the cursor";
    // An index of -1 ends the highlight and puts the remembered selection back.
    list.HighlightDropItem(-1);
    EXPECT_EQ(list.GetCurSel(), 7) << "the selection before the drag";

    // In the middle nothing scrolls; releasing the button ends the timer.
    POINT middle{20, 100};
    ::ClientToScreen(list.GetSafeHwnd(), &middle);
    ::SetCursorPos(middle.x, middle.y);
    win32::DialogPilot::settle();
    const LRESULT top = list.SendMessage(LB_GETTOPINDEX);
    // Five ticks in a row are enough for one scroll near an edge, so an unchanged top shows that
    // the position prevented it.
    for (int tick = 0; tick < 5; ++tick) win32::fireTimer(list.GetSafeHwnd(), CImageListBox::kScrollTimerId);
    EXPECT_EQ(list.SendMessage(LB_GETTOPINDEX), top);
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 100));
    EXPECT_FALSE(win32::isTimerActive(list.GetSafeHwnd(), CImageListBox::kScrollTimerId));
    EXPECT_FALSE(list.DropItem(nullptr, DROPEFFECT_COPY, CPoint(20, 20)));
    ::DestroyWindow(list.UnsubclassWindow());
}

}  // namespace
