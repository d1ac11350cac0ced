// "Special Characters": the grid of the panel font's codes, what can be
// picked, the zoom, scrolling, the magnifier and drag of a held cell, and
// what reaches the receiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestPanel.h"
#include "controls/CDropEdit.h"
#include "draw/PanelTextDrawing.h"
#include "modelservices/PanelTextHost.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/commands/PageEditHost.h"
#include "projecttext/resource.h"
#include "testsupport/DialogPictures.h"
#include "projecttext/SpecialCharacters.h"
#include "win32ui/application.h"
#include "win32ui/droptarget.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"

namespace {

// A document reduced to its observer list: the window registers here and gets its commands through
// BroadcastCommand. The other calls answer with nothing, since the tests need no pages.
class ObservedDocument : public PageEditHost {
public:
    CPageData* FindEntry(int) override { return nullptr; }
    std::vector<CPageData*> GetAllPages() override { return {}; }
    CLayerList& GetLayerList() override { return layers; }
    model::PavimoDocServices* GetServices() override { return nullptr; }
    int RunCommand(CPavCmd*) override { return 0; }
    int GetCurrentPageNumber() override { return 1; }
    void AddModelObserver(IMvcObserver* observer) override { observers.push_back(observer); }
    void RemoveModelObserver(IMvcObserver* observer) override { std::erase(observers, observer); }
    void BroadcastCommand(CPavCmd* command) override {
        // The loop runs over a copy because an observer may remove itself inside OnUpdate, as the
        // window does when the project is unloaded; erasing from the list being walked would
        // invalidate the iterator.
        for (IMvcObserver* observer : std::vector<IMvcObserver*>(observers)) observer->OnUpdate(nullptr, command);
    }
    void NotifyObservers(void*, MvcCommand*) override {}
    void OnCommandExecuted(void*, CPavCmd*, void*, int) override {}

    CLayerList layers;
    std::vector<IMvcObserver*> observers;
};

// Keeps one string per insertion, in order, so a test sees how often the window inserted as well
// as what.
class Receiver : public ICharInsertTarget {
public:
    void InsertCharacters(const std::string& text) override { received.push_back(text); }
    std::vector<std::string> received;
};

// A keyboard table of the kind "KbdXlat" 65,97;0,0 loads: A becomes a.
class TranslatingHost : public model::PanelTextHost {
public:
    bool KeyboardTranslationOn() const override { return on; }
    // Only direction 0 changes the text. An "A" that arrives as "A" was therefore not translated
    // this way, and one that arrives as "a" was.
    std::string TranslateKbdText(int direction, const std::string& text) const override {
        std::string out = text;
        if (direction == 0) std::replace(out.begin(), out.end(), 'A', 'a');
        return out;
    }
    bool on = true;
};

// Gives the same font for every index and size, so the cell sizes the tests expect follow from the
// panel's cell size and the zoom, not from the font.
class OneFont : public draw::PanelFonts {
public:
    OneFont() {
        LOGFONT request{};
        request.lfHeight = 8;
        request.lfWidth = 6;
        // Without smoothing a glyph's pixels have the full ink colour, which the test of black and
        // grey ink relies on.
        request.lfQuality = NONANTIALIASED_QUALITY;
        std::snprintf(request.lfFaceName, sizeof request.lfFaceName, "%s", "DejaVu Sans Mono");
        font = CreateFontIndirect(&request);
    }
    // The font belongs to this object, so the window drawing with it has to be gone first;
    // TearDown sees to that.
    ~OneFont() override { DeleteObject(reinterpret_cast<HGDIOBJ>(font)); }
    HFONT Font(int, int) const override { return font; }
    bool HasFacesAtEverySize(int) const override { return true; }
    int CurrentFontIndex() const override { return 0; }
    HFONT font = nullptr;
};

class SpecialCharactersTest : public ::testing::Test {
protected:
    // The cell size and the fonts are set before Create, because the window lays out its grid from
    // them. With manual timers the magnifier's delay passes only when a test fires the timer.
    void SetUp() override {
        win32::ensureGuiApplication();
        win32::setManualTimers(true);
        panel.cellWidth = 6;
        panel.cellHeight = 8;
        draw::SetPanelFonts(&fonts);
        window = std::make_unique<CSpecialCharacters>(&document, nullptr);
        ASSERT_TRUE(window->Create());
    }
    // The window goes first, while its document and fonts still exist. The globals are cleared
    // afterwards because they point at objects of the fixture or at locals of the test body, which
    // do not outlive the test.
    void TearDown() override {
        window.reset();
        draw::SetPanelFonts(nullptr);
        model::SetCurrentPanelTextHost(nullptr);
        win32::setManualTimers(false);
    }
    CDrawGrid& Grid() { return window->GetGrid(); }
    // A point inside a cell of the grid's client area.
    LPARAM CellPoint(int row, int column) {
        // A cell takes its width plus one pixel of grid line, and the 2 leads inside it.
        // Unscrolled at 10 by 12, cell (3, 2) gives x = 1 * 11 + 2 = 13 and y = 2 * 13 + 2 = 28.
        // Rows and columns count from 1.
        const int x = (column - Grid().GetFirstVisibleColumn()) * (Grid().GetColumnWidth() + 1) + 2;
        const int y = (row - Grid().GetFirstVisibleRow()) * (Grid().GetRowHeight() + 1) + 2;
        return MAKELPARAM(x, y);
    }
    // Leaves the button held, which starts the magnifier timer on a cell that can be picked;
    // Release has to follow unless the test wants the drag.
    void Press(int row, int column) {
        ::SendMessage(Grid().GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(row, column));
    }
    void Release(int row, int column) { ::SendMessage(Grid().GetSafeHwnd(), WM_LBUTTONUP, 0, CellPoint(row, column)); }
    void Insert() { ::SendMessage(window->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_SPECIAL_CHAR_INSERT, BN_CLICKED), 0); }

    drawtest::TestPanel panel;
    OneFont fonts;
    // Declared before the window, so it is destroyed after it and the window can still take itself
    // off the observer list.
    ObservedDocument document;
    std::unique_ptr<CSpecialCharacters> window;
};

TEST_F(SpecialCharactersTest, TheGridHoldsEveryCodeInEightRowsOfThirtyTwoCellsOfTheCharacterCellPlusFour) {
    EXPECT_EQ(Grid().GetRows(), 8);
    EXPECT_EQ(Grid().GetColumns(), 32);
    // The panel cell of 6 by 8 plus 4 each way gives 10 by 12.
    EXPECT_EQ(Grid().GetRowHeight(), 12);
    EXPECT_EQ(Grid().GetColumnWidth(), 10);
    // Codes run along the rows: (3 - 1) * 32 + (2 - 1) = 65, and the last cell is 7 * 32 + 31 =
    // 255.
    EXPECT_EQ(Grid().ValueAt(3, 2), 65u);
    EXPECT_EQ(Grid().ValueAt(8, 32), 255u);
    // Each of the 32 columns counts its 10 pixels and one of grid line.
    EXPECT_EQ(Grid().GetTotalSize().cx, 32 * 11);
    EXPECT_FALSE(Grid().IsVerticalBarShown()) << "the grid window holds all cells";
    EXPECT_EQ(document.observers.size(), 1u);
    for (const auto& problem : win32::findLayoutProblems(window->GetSafeHwnd())) ADD_FAILURE() << problem;
    win32::renderWindowToPng(window->GetSafeHwnd(),
                             (testsupport::dialogPictureFolder() / "text-special-characters.png").string());
}

TEST_F(SpecialCharactersTest, CodesZeroAndTwoFiftyFiveAreGreyAndCannotBePicked) {
    EXPECT_FALSE(Grid().IsValueEnabled(0));
    EXPECT_FALSE(Grid().IsValueEnabled(255));
    EXPECT_EQ(Grid().GetCurrentValue(), 1u) << "the selection left the disabled first cell";
    EXPECT_EQ(window->GetDlgItemInt(IDC_SPECIAL_CHAR_CODE, nullptr, FALSE), 1u);

    // The receiver is in place before the clicks, so a double click that did insert a disabled
    // code would be recorded.
    Receiver receiver;
    window->SetInsertTarget(&receiver);
    // Cell (1, 1) holds code 0 and cell (8, 32) code 255.
    for (auto [row, column] : {std::pair{1, 1}, std::pair{8, 32}}) {
        Press(row, column);
        EXPECT_FALSE(Grid().IsButtonHeld());
        Release(row, column);
        EXPECT_EQ(Grid().GetCurrentValue(), 1u);
        ::SendMessage(Grid().GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(row, column));
    }
    EXPECT_TRUE(receiver.received.empty());

    // Grey ink for a disabled code, black for an enabled one.
    const auto inkOf = [&](bool enabled) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 24, 32);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        Grid().DrawCharacter(dc, 'W', enabled, RECT{0, 0, 24, 32});
        // Starts at white and keeps the smallest value. Comparing COLORREF as numbers orders
        // colours by darkness only for greys, which both inks are. The mask turns the CLR_INVALID
        // of a failed read into white, so it cannot pass for ink.
        COLORREF darkest = RGB(255, 255, 255);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 24; ++x) darkest = std::min(darkest, GetPixel(dc, x, y) & 0xFFFFFF);
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one goes back first.
        SelectObject(dc, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(dc);
        return darkest;
    };
    EXPECT_EQ(inkOf(true), RGB(0, 0, 0));
    EXPECT_EQ(inkOf(false), RGB(128, 128, 128));
}

TEST_F(SpecialCharactersTest, InsertHandsTheCellsPanelCodeToTheReceiverUntranslated) {
    Press(3, 2);
    Release(3, 2);
    EXPECT_EQ(window->GetDlgItemInt(IDC_SPECIAL_CHAR_CODE, nullptr, FALSE), 65u);
    Insert();  // no receiver: nothing happens

    // With this host a translated A would arrive as "a"; the two "A" below, one from the button
    // and one from the double click, show that inserting bypasses the table.
    TranslatingHost host;
    model::SetCurrentPanelTextHost(&host);
    Receiver receiver;
    window->SetInsertTarget(&receiver);
    Insert();
    ::SendMessage(Grid().GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(3, 2));
    EXPECT_EQ(receiver.received, (std::vector<std::string>{"A", "A"}));
}

TEST_F(SpecialCharactersTest, AHeldCellOpensTheMagnifierAndIsDraggedAsTranslatedText) {
    TranslatingHost host;
    model::SetCurrentPanelTextHost(&host);
    std::vector<std::string> dragged;
    bool magnified = false;
    // Takes the place of the real drag and returns at once. Whether the magnifier is open must be
    // noted in here, since it is closed again by the time the drag has returned.
    const auto previous = win32::ui::setDragPresenter([&](const win32::ui::DragRequest& request) -> DWORD {
        dragged.push_back(request.text);
        magnified = Grid().IsMagnifierOpen();
        EXPECT_EQ(request.allowed, static_cast<DWORD>(DROPEFFECT_COPY));
        return DROPEFFECT_COPY;
    });

    // Released within the 200 ms: selected, no magnifier, no drag.
    Press(3, 2);
    EXPECT_TRUE(win32::isTimerActive(Grid().GetSafeHwnd(), CDrawGrid::kMagnifierTimer));
    EXPECT_EQ(win32::timerInterval(Grid().GetSafeHwnd(), CDrawGrid::kMagnifierTimer), 200u);
    Release(3, 2);
    // Fired although the button is up: a late timer must start neither magnifier nor drag.
    win32::fireTimer(Grid().GetSafeHwnd(), CDrawGrid::kMagnifierTimer);
    win32::DialogPilot::settle();
    EXPECT_TRUE(dragged.empty());

    Press(3, 2);
    win32::fireTimer(Grid().GetSafeHwnd(), CDrawGrid::kMagnifierTimer);
    win32::DialogPilot::settle();
    EXPECT_EQ(dragged, std::vector<std::string>{"a"});
    EXPECT_TRUE(magnified);
    EXPECT_FALSE(Grid().IsMagnifierOpen()) << "closed after the drag";
    // The presenter refers to locals of this test, so the previous one is put back before they go
    // out of scope.
    win32::ui::setDragPresenter(previous);
}

TEST_F(SpecialCharactersTest, ZoomGrowsTheCellsByHalvesAndTheGridScrollsWithinItsRows) {
    // Each step is one and a half times the last with the fraction dropped: 27 * 1.5 = 40.5 gives
    // 40, and 15 * 1.5 = 22.5 gives 22. Position 1 is the size without zoom.
    const std::vector<int> heights{12, 18, 27, 40};
    const std::vector<int> widths{10, 15, 22, 33};
    for (int position = 1; position <= 4; ++position) {
        window->Zoom(position);
        EXPECT_EQ(Grid().GetRowHeight(), heights[position - 1]) << position;
        EXPECT_EQ(Grid().GetColumnWidth(), widths[position - 1]) << position;
    }
    EXPECT_TRUE(Grid().IsVerticalBarShown());
    EXPECT_TRUE(Grid().IsHorizontalBarShown());

    // The scroll checks mean something only if some rows, but not all 8, fit at the largest zoom.
    const int visible = Grid().VisibleRows();
    ASSERT_GT(visible, 0);
    ASSERT_LT(visible, 8);
    Grid().Scroll(SB_VERT, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid().GetFirstVisibleRow(), 2);
    Grid().Scroll(SB_VERT, SB_PAGEUP, 0);
    EXPECT_EQ(Grid().GetFirstVisibleRow(), 1) << "page up stops at the first row";
    Grid().Scroll(SB_VERT, SB_LINEUP, 0);
    EXPECT_EQ(Grid().GetFirstVisibleRow(), 1);
    Grid().Scroll(SB_VERT, SB_PAGEDOWN, 0);
    // The furthest first row is the one that puts row 8 at the bottom: with 5 rows visible it
    // would be 8 - 5 + 1 = 4.
    EXPECT_EQ(Grid().GetFirstVisibleRow(), 8 - visible + 1);
    Grid().Scroll(SB_VERT, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid().GetFirstVisibleRow(), 8 - visible + 1) << "the last row is shown";
    // 500 lies far beyond the 32 columns and is held to the last position that still fills the
    // view.
    Grid().Scroll(SB_HORZ, SB_THUMBPOSITION, 500);
    EXPECT_EQ(Grid().GetFirstVisibleColumn(), 32 - Grid().VisibleColumns() + 1);

    // A scrolled grid maps clicks from its first visible cell.
    const int first = Grid().GetFirstVisibleRow();
    // CellPoint subtracts the first visible cell, so this click lands at the top left corner; the
    // grid has to add the same offset back to find the row.
    Press(first, Grid().GetFirstVisibleColumn());
    Release(first, Grid().GetFirstVisibleColumn());
    EXPECT_EQ(Grid().GetCurrentRow(), first);

    // The spin control zooms through its notification.
    NMUPDOWN change{};
    change.hdr.hwndFrom = ::GetDlgItem(window->GetSafeHwnd(), IDC_SPECIAL_CHAR_ZOOM);
    change.hdr.idFrom = IDC_SPECIAL_CHAR_ZOOM;
    change.hdr.code = UDN_DELTAPOS;
    // UDN_DELTAPOS comes before the control moves, so the new position is iPos + iDelta = 2. That
    // gives height 18, although the grid stood at position 4.
    change.iPos = 1;
    change.iDelta = 1;
    ::SendMessage(window->GetSafeHwnd(), WM_NOTIFY, IDC_SPECIAL_CHAR_ZOOM, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(Grid().GetRowHeight(), 18);
}

TEST_F(SpecialCharactersTest, AFontChangeLaysTheWindowOutAgainAndClosingTheProjectClosesIt) {
    // The new cell size has to be in place before the command is sent, because the window reads it
    // while handling the command: 16 + 4 = 20 and 8 + 4 = 12.
    panel.cellWidth = 8;
    panel.cellHeight = 16;
    CChangeFontCmd font(nullptr, "Old", "New");
    document.BroadcastCommand(&font);
    EXPECT_EQ(Grid().GetRowHeight(), 20);
    EXPECT_EQ(Grid().GetColumnWidth(), 12);
    EXPECT_FALSE(Grid().IsVerticalBarShown()) << "the window grew with the cells";

    // The window destroys itself and leaves the observer list during this broadcast; the
    // CSpecialCharacters object stays and only its handle is null.
    CProjectUnloadCmd unload(&document);
    document.BroadcastCommand(&unload);
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(document.observers.empty());
}

TEST_F(SpecialCharactersTest, TheProgramsPickerMakesTheWindowAgainWhenAskedAfterItWasClosed) {
    // The fixture's own window is removed so that only the picker's window is at work here.
    window.reset();
    text::SpecialCharactersPicker picker([this] { return static_cast<PageEditHost*>(&document); },
                                         [] { return static_cast<CWnd*>(nullptr); });
    Receiver first, second;
    picker.ShowFor(&first);
    ASSERT_NE(picker.Window(), nullptr);
    EXPECT_EQ(picker.Window()->GetInsertTarget(), &first);
    ::SendMessage(picker.Window()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_SPECIAL_CHAR_CLOSE, BN_CLICKED), 0);
    EXPECT_EQ(picker.Window(), nullptr);
    // With no window open the call has nothing to hand the target to, and it must not create one;
    // only ShowFor does that.
    picker.SetTarget(&first);
    EXPECT_EQ(picker.Window(), nullptr) << "a hand-over does not open a closed window";
    picker.ShowFor(&second);
    ASSERT_NE(picker.Window(), nullptr);
    // The new window has the target of the call that opened it, not the one named while it was
    // closed.
    EXPECT_EQ(picker.Window()->GetInsertTarget(), &second);
}

}  // namespace
