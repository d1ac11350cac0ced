// List views: lines, columns, texts on demand, selection reports, deletion
// notices, hit testing, and the user's clicks; and the image lists they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <QImage>
#include <QWidget>
#include <algorithm>

#include "common_host.h"

using namespace commontest;

namespace {

// Drives a dialog's list view through window messages and simulated input, then compares its
// answers, the notices its parent recorded and pixels of the drawn control. SetUp opens the dialog
// and gives the list three columns of 60, 70 and 80 pixels, which later position sums depend on;
// addLine() gives a line data of 100 plus its index, by which notices are told apart. The shared
// host keeps what the parent hears in host.heard and holds the answers it gives, so tests set the
// answers and clear the record just before the step they check. The image list test works without
// the dialog.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = openHost();
        list = GetDlgItem(dialog, IDC_LIST);
        for (int i = 0; i < 3; ++i) {
            std::string title = "Column " + std::to_string(i);
            LVCOLUMN column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = 60 + 10 * i;
            column.pszText = title.data();
            ASSERT_EQ(SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column)), i);
        }
    }
    void TearDown() override { DestroyWindow(dialog); }

    // A line with item data 100 + its index; its text given or on demand.
    LRESULT addLine(int at, const char* text) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        item.iItem = at;
        item.pszText = text ? const_cast<LPSTR>(text) : LPSTR_TEXTCALLBACK;
        item.iImage = I_IMAGECALLBACK;
        // The data comes from the position asked for, not the one answered: a line appended
        // through at = 99 carries 199.
        item.lParam = 100 + at;
        return SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    // The line goes in wParam and the column in iSubItem. cchTextMax counts the terminator, so 63
    // characters fit; text starts zeroed, so a request that writes nothing reads as empty.
    std::string textOf(int line, int column) {
        char text[64] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // Bits outside mask keep their value. The line number travels in wParam, so iItem stays 0.
    void setState(int line, UINT state, UINT mask) {
        LVITEM item{};
        item.state = state;
        item.stateMask = mask;
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
    }

    HWND dialog = nullptr;
    HWND list = nullptr;
};

TEST_F(ListViewTest, LinesKeepTheirTextsDataAndAskForTheRest) {
    ASSERT_EQ(addLine(0, "fixed"), 0);
    ASSERT_EQ(addLine(1, nullptr), 1);
    ASSERT_EQ(addLine(99, "appended"), 2);  // past the end: appended
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
    LVITEM subText{};
    subText.iSubItem = 1;
    subText.pszText = const_cast<LPSTR>("own");
    // wParam 0 is the line; storing a text for column 1 ends the asking for that cell alone, so
    // column 2 still answers "r0c2".
    SendMessage(list, LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&subText));

    struct Case {
        int line, column;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, "fixed"}, {0, 1, "own"}, {0, 2, "r0c2"},   // a column never given a text is asked for
        {1, 0, "r1c0"},  {1, 2, "r1c2"}, {2, 0, "appended"},
    };
    for (const Case& c : cases) EXPECT_EQ(textOf(c.line, c.column), c.shown) << c.line << "," << c.column;

    LVITEM item{};
    item.mask = LVIF_PARAM | LVIF_IMAGE;
    item.iItem = 1;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 101);
    EXPECT_EQ(item.iImage, 1) << "the image is asked for too";

    // A small buffer gets what fits and the terminator.
    char small[3] = {'x', 'x', 'x'};
    LVITEM cut{};
    cut.pszText = small;
    cut.cchTextMax = sizeof small;
    // Three characters hold "fi" and the terminator; the answer 2 counts the characters copied
    // without it.
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&cut)), 2);
    EXPECT_EQ(std::string(small), "fi");

    // Lines that do not exist are refused, not followed.
    item.iItem = 3;
    EXPECT_FALSE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessage(list, LVM_DELETEITEM, 7, 0));
    EXPECT_FALSE(SendMessage(list, LVM_GETITEMRECT, 5, 0));
    EXPECT_EQ(SendMessage(list, LVM_INSERTITEM, 0, 0), -1);
}

TEST_F(ListViewTest, SelectionChangesAreReportedOldStateFirst) {
    for (int i = 0; i < 3; ++i) addLine(i, nullptr);
    host.heard.clear();
    setState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    setState(2, LVIS_SELECTED, LVIS_SELECTED);  // single selection: line 1 lets go first
    const auto changes = host.of(WM_NOTIFY, LVN_ITEMCHANGED);
    struct Expected {
        int item;
        UINT oldState, newState;
    };
    const Expected expected[] = {
        {1, 0, LVIS_SELECTED | LVIS_FOCUSED},
        {1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_FOCUSED},
        {2, 0, LVIS_SELECTED},
    };
    ASSERT_EQ(changes.size(), std::size(expected));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].item, expected[i].item) << i;
        EXPECT_EQ(changes[i].oldState, expected[i].oldState) << i;
        EXPECT_EQ(changes[i].newState, expected[i].newState) << i;
        EXPECT_EQ(changes[i].data, 100 + expected[i].item) << i;
    }
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, 2, LVNI_SELECTED), -1);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_FOCUSED);
}

TEST_F(ListViewTest, DeletionTellsTheParentEachLinesData) {
    struct Case {
        BOOL parentAnswer;  // to LVN_DELETEALLITEMS
        std::size_t perLineNotices;
    };
    // An answer of FALSE asks for a notice per line, here 3; TRUE says the parent needs none. The
    // list ends empty either way, so the second round again inserts at 0 to 2.
    for (const Case c : {Case{FALSE, 3}, Case{TRUE, 0}}) {
        for (int i = 0; i < 3; ++i) addLine(i, "line");
        host.heard.clear();
        host.deleteAllAnswer = c.parentAnswer;
        ASSERT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
        EXPECT_EQ(host.of(WM_NOTIFY, LVN_DELETEALLITEMS).size(), 1u);
        EXPECT_EQ(host.of(WM_NOTIFY, LVN_DELETEITEM).size(), c.perLineNotices);
        EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
    }
    addLine(0, "a");
    addLine(1, "b");
    host.heard.clear();
    // deleteAllAnswer is still TRUE from the last round, yet deleting one line sends its notice.
    // Data 100 names the line that went, and "b" moves up to 0.
    ASSERT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
    const auto deleted = host.of(WM_NOTIFY, LVN_DELETEITEM);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].data, 100);
    EXPECT_EQ(textOf(0, 0), "b");
}

TEST_F(ListViewTest, HitTestFindsTheLineWhoseRectangleHoldsThePoint) {
    for (int i = 0; i < 3; ++i) addLine(i, "line");
    for (DWORD fullRow : {DWORD(0), DWORD(LVS_EX_FULLROWSELECT)}) {
        // wParam is the mask of bits to change, so the style is switched off in the first round
        // and on in the second, with other bits untouched.
        SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, fullRow);
        for (int line = 0; line < 3; ++line) {
            // LVM_GETITEMRECT reads the part wanted from left and then overwrites the RECT with
            // the answer, so each request needs left set anew.
            RECT label{LVIR_LABEL, 0, 0, 0};
            ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&label)));
            RECT bounds{LVIR_BOUNDS, 0, 0, 0};
            ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&bounds)));
            EXPECT_GT(label.top, 0) << "lines lie below the header";
            LVHITTESTINFO onLabel{{(label.left + label.right) / 2, (label.top + label.bottom) / 2}, 0, 0, 0};
            EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&onLabel)), line);
            EXPECT_TRUE(onLabel.flags & LVHT_ONITEM);
            // The last column counts as the line only with full-row selection.
            LVHITTESTINFO farRight{{bounds.right - 3, (bounds.top + bounds.bottom) / 2}, 0, 0, 0};
            EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&farRight)), fullRow ? line : -1);
        }
    }
    // Two pixels from the top lies in the header. The answer is no line, and the flags say on
    // which side the point missed.
    LVHITTESTINFO header{{5, 2}, 0, 0, 0};
    EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&header)), -1);
    EXPECT_EQ(header.flags, UINT(LVHT_ABOVE));
}

TEST_F(ListViewTest, StylesAndImageListsAnswerWithTheirPreviousValue) {
    // A mask of 0 means that all bits are taken from lParam; the next call changes the full-row
    // bit alone and keeps the grid lines.
    EXPECT_EQ(SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES), 0);
    EXPECT_EQ(SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT), LVS_EX_GRIDLINES);
    EXPECT_EQ(SendMessage(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const HIMAGELIST first = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    const HIMAGELIST second = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(first)), 0);
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    EXPECT_TRUE(ImageList_Destroy(first));
    DestroyWindow(dialog);
    // TearDown destroys dialog as well, so it is cleared to keep the window from being destroyed
    // twice.
    dialog = nullptr;
    EXPECT_FALSE(ImageList_Destroy(second)) << "a list view without shared image lists destroys its own";
    EXPECT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 0, 10) == 0) << "the list is gone";
}

TEST_F(ListViewTest, ClicksReachTheParentAsNotifications) {
    for (int i = 0; i < 3; ++i) addLine(i, "line");
    win32::DialogPilot pilot(dialog);
    struct Case {
        const char* what;
        LRESULT rightClickAnswer;
        std::size_t contextMenus;
    };
    // The parent's answer to NM_RCLICK decides what follows: 0 lets the list go on to send
    // WM_CONTEXTMENU, nonzero ends the click there.
    for (const Case c : {Case{"parent leaves the right click", 0, 1}, Case{"parent takes the right click", 1, 0}}) {
        host.heard.clear();
        host.rightClickAnswer = c.rightClickAnswer;
        ASSERT_TRUE(pilot.choose(IDC_LIST, 1));
        EXPECT_EQ(pilot.selection(IDC_LIST), 1) << c.what;
        ASSERT_EQ(host.of(WM_NOTIFY, NM_CLICK).size(), 1u) << c.what;
        EXPECT_EQ(host.of(WM_NOTIFY, NM_CLICK)[0].item, 1);
        pilot.doubleClick(IDC_LIST);
        ASSERT_EQ(host.of(WM_NOTIFY, NM_DBLCLK).size(), 1u) << c.what;
        EXPECT_EQ(host.of(WM_NOTIFY, NM_DBLCLK)[0].data, 101);
        pilot.rightClick(IDC_LIST, 2);
        EXPECT_EQ(pilot.selection(IDC_LIST), 2) << "a right click selects the line";
        ASSERT_EQ(host.of(WM_NOTIFY, NM_RCLICK).size(), 1u) << c.what;
        EXPECT_EQ(host.of(WM_NOTIFY, NM_RCLICK)[0].item, 2);
        EXPECT_EQ(host.of(WM_CONTEXTMENU, 0).size(), c.contextMenus) << c.what;
    }
    host.heard.clear();
    pilot.menuKey(IDC_LIST);
    const auto requests = host.of(WM_CONTEXTMENU, 0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].data, -1) << "a request from the keyboard has no point";
}

// A line's label edited in place: the parent may refuse the edit; Enter or
// a lost focus ends it with the typed text, which stays only when the parent
// answers TRUE and the list holds the line's text; Escape ends it with none.
TEST_F(ListViewTest, LabelsAreEditedInPlace) {
    addLine(0, "held");
    addLine(1, nullptr);  // its text on demand
    host.labels.clear();
    host.refuseLabelEdit = TRUE;
    EXPECT_EQ(SendMessage(list, LVM_EDITLABEL, 0, 0), 0) << "refused";
    // A refused edit is heard once, with the line's present text, and no ending follows.
    EXPECT_EQ(host.labels, std::vector<std::string>{"held"});
    host.refuseLabelEdit = FALSE;

    const struct {
        const char* what;
        int line;
        BOOL keep;
        const char* typed;
        UINT ending;  // a key, or 0 for the focus going elsewhere
        const char* notice;
        const char* label;
    } cases[] = {
        {"Enter, kept", 0, TRUE, "new", VK_RETURN, "new", "new"},
        {"Enter, refused", 0, FALSE, "other", VK_RETURN, "other", "new"},
        {"Escape", 0, TRUE, "dropped", VK_ESCAPE, "(none)", "new"},
        {"focus lost", 0, TRUE, "left", 0, "left", "left"},
        {"text on demand", 1, TRUE, "mine", VK_RETURN, "mine", "r1c0"},
    };
    for (const auto& c : cases) {
        host.labels.clear();
        host.keepLabel = c.keep;
        const auto edit = reinterpret_cast<HWND>(SendMessage(list, LVM_EDITLABEL, static_cast<WPARAM>(c.line), 0));
        ASSERT_NE(edit, nullptr) << c.what;
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0)), edit);
        SetWindowText(edit, c.typed);
        // A key goes to the edit itself; otherwise the focus moves to the list, which ends the
        // edit as Enter does.
        if (c.ending) SendMessage(edit, WM_KEYDOWN, c.ending, 0);
        else SetFocus(list);
        EXPECT_EQ(SendMessage(list, LVM_GETEDITCONTROL, 0, 0), 0) << c.what;
        EXPECT_FALSE(IsWindow(edit)) << c.what;
        ASSERT_EQ(host.labels.size(), 2u) << c.what;
        EXPECT_EQ(host.labels[1], c.notice) << c.what;
        EXPECT_EQ(textOf(c.line, 0), c.label) << c.what;
    }
}

// With LVS_EDITLABELS a click on the label of the line already selected
// opens its edit; the click that selects it does not.
TEST_F(ListViewTest, AClickOnTheSelectedLabelOpensItsEdit) {
    for (int i = 0; i < 2; ++i) addLine(i, "line");
    // The style is added to the bits already there; writing LVS_EDITLABELS alone would clear the
    // list's other styles.
    SetWindowLongPtr(list, GWL_STYLE, GetWindowLongPtr(list, GWL_STYLE) | LVS_EDITLABELS);
    win32::DialogPilot pilot(dialog);
    ASSERT_TRUE(pilot.choose(IDC_LIST, 1));
    EXPECT_EQ(SendMessage(list, LVM_GETEDITCONTROL, 0, 0), 0) << "the first click selects";
    ASSERT_TRUE(pilot.choose(IDC_LIST, 1));
    // The edit waits for the double-click time, so a double click opens the line instead.
    EXPECT_EQ(SendMessage(list, LVM_GETEDITCONTROL, 0, 0), 0);
    QElapsedTimer waited;
    waited.start();
    // The waiting goes in short steps with settle() between them, since a timer fires only while
    // events are handled; one long sleep would leave the edit unopened. The 200 ms are a margin
    // over the double-click time.
    while (waited.elapsed() < QApplication::doubleClickInterval() + 200) {
        win32::DialogPilot::settle();
        QThread::msleep(10);
    }
    const auto edit = reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    SendMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETEDITCONTROL, 0, 0), 0);
}

TEST(ImageListTest, MaskColourMakesPixelsClearAndImagesAreCutByWidth) {
    win32::ensureGuiApplication();
    // The strip is cut every 16 pixels, giving three images; 4 is how many places the list grows
    // by, not a count of images.
    const HIMAGELIST images = ImageList_LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_STRIP), 16, 4, RGB(255, 0, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 3);
    const QRgb middles[] = {qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        const QImage picture = win32::imageListPicture(images, i);
        ASSERT_EQ(picture.size(), QSize(16, 16));
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "red is clear";
        EXPECT_EQ(picture.pixel(8, 8), middles[i]) << i;
    }
    EXPECT_TRUE(win32::imageListPicture(images, 3).isNull());

    // Drawn on a bitmap, a clear pixel leaves what was there.
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP canvas = CreateCompatibleBitmap(dc, 20, 20);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(canvas));
    EXPECT_TRUE(ImageList_Draw(images, 1, dc, 2, 2, ILD_TRANSPARENT));
    // The canvas is black before the drawing and the image's corner is clear, so 2, 2 stays black.
    // Pixel 10, 10 is the image's 8, 8, its green middle.
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 255, 0));
    EXPECT_FALSE(ImageList_Draw(images, 9, dc, 0, 0, ILD_NORMAL));
    SelectObject(dc, old);
    DeleteObject(reinterpret_cast<HGDIOBJ>(canvas));
    DeleteDC(dc);

    // A mask bitmap: white is clear.
    const HIMAGELIST masked = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    const auto strip = static_cast<HBITMAP>(LoadImage(nullptr, MAKEINTRESOURCE(IDB_STRIP), IMAGE_BITMAP, 0, 0, 0));
    // The initialiser sets pixel 0, 0 to white and leaves the rest zero, black: in the first image
    // that pixel is clear and its neighbour 1, 0 opaque.
    const DWORD whiteTopLeft[16 * 16] = {0xFFFFFF};
    const HBITMAP mask = CreateBitmap(16, 16, 1, 32, whiteTopLeft);
    EXPECT_EQ(ImageList_Add(masked, strip, mask), 0);
    EXPECT_EQ(ImageList_GetImageCount(masked), 3);
    EXPECT_EQ(qAlpha(win32::imageListPicture(masked, 0).pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(win32::imageListPicture(masked, 0).pixel(1, 0)), 255);
    // The list holds copies of the pixels, so both bitmaps are still the test's to delete.
    DeleteObject(reinterpret_cast<HGDIOBJ>(mask));
    DeleteObject(reinterpret_cast<HGDIOBJ>(strip));

    EXPECT_TRUE(ImageList_Destroy(images));
    EXPECT_TRUE(ImageList_Destroy(masked));
    EXPECT_FALSE(ImageList_Destroy(images)) << "a handle is never reused";
    EXPECT_EQ(ImageList_GetImageCount(images), 0);
    EXPECT_EQ(ImageList_AddMasked(images, nullptr, CLR_NONE), -1);
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR32, 1, 1), nullptr);
}

}  // namespace

namespace {

// Orders lines by the first letter of their text, read through the list the
// way a comparison of a sorting caller does.
int CALLBACK byTextDescending(LPARAM a, LPARAM b, LPARAM list) {
    // The sort hands over the lines' data, not their positions, so the line is found by searching
    // for its data. This needs data that differs between lines; data found nowhere reads as an
    // empty text.
    auto textOfData = [list](LPARAM data) {
        const auto handle = reinterpret_cast<HWND>(list);
        for (int line = 0; line < SendMessage(handle, LVM_GETITEMCOUNT, 0, 0); ++line) {
            LVITEM item{};
            item.mask = LVIF_PARAM;
            item.iItem = line;
            SendMessage(handle, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
            if (item.lParam == data) {
                char text[32] = {};
                LVITEM read{};
                read.pszText = text;
                read.cchTextMax = sizeof text;
                SendMessage(handle, LVM_GETITEMTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&read));
                return std::string(text);
            }
        }
        return std::string();
    };
    // The whole texts are compared, b against a, so larger texts come first; equal texts give 0
    // and leave the order to the sort.
    return textOfData(b).compare(textOfData(a));
}

TEST_F(ListViewTest, SortingReordersLinesAndKeepsTheirSelection) {
    // Each line goes in at the current count, so the data runs 100 to 103 for b, c, a, c.
    for (const char* text : {"b", "c", "a", "c"}) addLine(static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)), text);
    setState(2, LVIS_SELECTED, LVIS_SELECTED);  // "a", data 102
    // wParam is passed through to the comparison as its third argument, here the list itself;
    // lParam is the function.
    ASSERT_TRUE(SendMessage(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(list), reinterpret_cast<LPARAM>(&byTextDescending)));
    std::vector<std::string> texts;
    for (int line = 0; line < 4; ++line) texts.push_back(textOf(line, 0));
    EXPECT_EQ(texts, (std::vector<std::string>{"c", "c", "b", "a"}));
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = 0;
    SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.lParam, 101) << "equal lines keep their order";
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
    EXPECT_FALSE(SendMessage(list, LVM_SORTITEMS, 0, 0)) << "no comparison";
}

}  // namespace

// The display order of the columns: lines and hit tests follow it, and a
// wrong order (a repeated or missing column, a wrong count) changes nothing.
// A column has the width it was given; one never inserted has none, also
// the first of a list without columns (which still shows its lines).
TEST_F(ListViewTest, OnlyInsertedColumnsHaveAWidth) {
    std::vector<LRESULT> widths;
    for (WPARAM column = 0; column < 4; ++column) widths.push_back(SendMessage(list, LVM_GETCOLUMNWIDTH, column, 0));
    EXPECT_EQ(widths, (std::vector<LRESULT>{60, 70, 80, 0}));
    // Deleted from the last down, since removing a column moves those after it to lower numbers.
    for (int column = 2; column >= 0; --column) SendMessage(list, LVM_DELETECOLUMN, static_cast<WPARAM>(column), 0);
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 0);
}

TEST_F(ListViewTest, ColumnsAreShownInTheOrderGiven) {
    addLine(0, "line");
    // The array is indexed by place and holds columns: {2, 0, 1} puts column 2 leftmost, then 0,
    // then 1.
    int order[3] = {2, 0, 1};
    ASSERT_TRUE(SendMessage(list, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
    int shown[3] = {};
    ASSERT_TRUE(SendMessage(list, LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(shown)));
    EXPECT_EQ(std::vector<int>(shown, shown + 3), (std::vector<int>{2, 0, 1}));

    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds)));
    EXPECT_EQ(bounds.right - bounds.left, 60 + 70 + 80) << "the line spans every column in their new order";
    // Column 2 (80 wide) is leftmost now: a point 10 pixels in lies on it.
    LVHITTESTINFO hit{{bounds.left + 10, (bounds.top + bounds.bottom) / 2}, 0, 0, 0};
    ASSERT_EQ(SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.iSubItem, 2);

    int repeated[3] = {1, 1, 0};
    // The count has to equal the number of columns, 3, for reading the order as well as for
    // setting it.
    int wrongCount[2] = {0, 1};
    EXPECT_FALSE(SendMessage(list, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(repeated)));
    EXPECT_FALSE(SendMessage(list, LVM_SETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(wrongCount)));
    EXPECT_FALSE(SendMessage(list, LVM_GETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(wrongCount)));
    ASSERT_TRUE(SendMessage(list, LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(shown)));
    EXPECT_EQ(std::vector<int>(shown, shown + 3), (std::vector<int>{2, 0, 1}));
}

// A parent that asks for the cells at paint time hears each with its line
// and item data, and the colour it gives one cell is the one drawn there.
TEST_F(ListViewTest, CustomDrawOffersEveryCellAndPaintsTheColourGiven) {
    addLine(0, "first");
    addLine(1, "second");
    host.colourCells = true;
    host.colouredLine = 1;
    host.colouredColumn = 2;
    host.heard.clear();
    // grab() paints the list into a picture at once, so the notices are in host.heard when it
    // returns, with no wait for a paint event.
    const QImage picture = win32::widgetOfWindow(list)->grab().toImage();
    const auto cells = host.of(WM_NOTIFY, NM_CUSTOMDRAW);
    for (int line = 0; line < 2; ++line)
        for (UINT column = 0; column < 3; ++column)
            EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](const Heard& h) {
                return h.item == line && h.newState == column && h.data == 100 + line;
            })) << line << "," << column;

    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&bounds));
    const int y = (bounds.top + bounds.bottom) / 2;
    // Columns 0 and 1 take 60 + 70 = 130 pixels, so + 40 is the middle of column 2, 80 wide. The
    // plain sample at 60 + 35 is the middle of column 1 on the same line.
    const QColor coloured = picture.pixelColor(bounds.left + 60 + 70 + 40, y);
    const QColor plain = picture.pixelColor(bounds.left + 60 + 35, y);
    EXPECT_EQ(coloured, QColor(255, 0, 0));
    EXPECT_NE(plain, QColor(255, 0, 0));
}

// A line's state image (bits 12-15 of its state, 1 for the first picture)
// is drawn at the line's left, before its small image; a change of the state
// bits shows at once.
TEST_F(ListViewTest, StateImagesFollowTheLinesStateBits) {
    // Red is the clear colour; the strip's first picture then has a blue middle and its second a
    // green one, which tells the pictures apart in the drawn list.
    const HIMAGELIST states = ImageList_LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_STRIP), 16, 4, RGB(255, 0, 0));
    const HIMAGELIST small = ImageList_LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_STRIP), 16, 4, RGB(255, 0, 0));
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(states));
    for (int i = 0; i < 3; ++i) addLine(i, "line");
    // State images count from 1 in the bits: INDEXTOSTATEIMAGEMASK(1) is 1 << 12 and shows the
    // strip's first picture, blue; 2 shows its second, green.
    setState(0, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
    setState(1, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    const QRgb blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
    // Picture 0 is the place of the state image and picture 1 the one 16 pixels to its right. The
    // list is drawn anew for each call, so a changed state is seen without waiting for a paint.
    auto middleOfPicture = [&](int line, int picture) {
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&bounds));
        const QImage shown = win32::widgetOfWindow(list)->grab().toImage();
        // The first picture lies at the cell's left, within its padding.
        for (int x = bounds.left; x < bounds.left + 8; ++x) {
            const QRgb at = shown.pixel(x + 16 * picture + 8, (bounds.top + bounds.bottom) / 2);
            if (at == blue || at == green) return at;
        }
        return shown.pixel(bounds.left + 16 * picture + 8, (bounds.top + bounds.bottom) / 2);
    };
    EXPECT_EQ(middleOfPicture(0, 0), blue);
    EXPECT_EQ(middleOfPicture(1, 0), green);
    EXPECT_NE(middleOfPicture(2, 0), blue) << "state image 0 is none";
    EXPECT_NE(middleOfPicture(2, 0), green) << "state image 0 is none";
    setState(0, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    EXPECT_EQ(middleOfPicture(0, 0), green) << "the new state shows";

    // With a small image as well, the state image comes first.
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
    LVITEM picture{};
    picture.mask = LVIF_IMAGE;
    picture.iItem = 1;
    picture.iImage = 0;
    SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&picture));
    EXPECT_EQ(middleOfPicture(1, 0), green);
    EXPECT_EQ(middleOfPicture(1, 1), blue);
}

// With LVS_OWNERDRAWFIXED a change of place (WM_WINDOWPOSCHANGED) asks the
// parent for the line height, which the lines then have; without the style
// nothing is asked.
TEST_F(ListViewTest, OwnerDrawnLinesTakeTheHeightTheParentGives) {
    addLine(0, "first");
    addLine(1, "second");
    host.lineHeight = 31;
    RECT place{};
    GetClientRect(list, &place);
    const auto moveInPlace = [&] {
        // The size is the present one and SWP_NOMOVE keeps the place: what counts is the message
        // itself, which makes the list ask for the height.
        WINDOWPOS position{list, nullptr, 0, 0, place.right, place.bottom,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER};
        SendMessage(list, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    };
    host.heard.clear();
    moveInPlace();
    EXPECT_TRUE(host.of(WM_MEASUREITEM, ODT_LISTVIEW).empty());

    SetWindowLongPtr(list, GWL_STYLE, GetWindowLongPtr(list, GWL_STYLE) | LVS_OWNERDRAWFIXED);
    moveInPlace();
    SetWindowLongPtr(list, GWL_STYLE, GetWindowLongPtr(list, GWL_STYLE) & ~LVS_OWNERDRAWFIXED);
    const auto asked = host.of(WM_MEASUREITEM, ODT_LISTVIEW);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].item, IDC_LIST);
    RECT line{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line));
    EXPECT_EQ(line.bottom - line.top, 31);
}
