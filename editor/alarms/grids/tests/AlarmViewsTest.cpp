// The alarm grids as the user works them: a choice copied to the selected
// rows, messages held to the text panel, the class grid's cells, tips and
// row deletion, the preview's lines and the printed list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "GridTestHost.h"
#include "alarmgrids/AlarmGridDoc.h"
#include "alarmgrids/AlarmViews.h"
#include "modelservices/AlarmCanvas.h"
#include "modelservices/ObjectFont.h"
#include "modelservices/PanelTextHost.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

namespace {

using alarms::testing::AddBlock;
using alarms::testing::AddClasses;
using alarms::testing::TestHost;

// A frame with one view of a document, as the template makes it.
template <typename View>
struct Window {
    // The order matters: the application must exist before a window is created, the frame before
    // the view that is its child, and the view must be attached to its document before
    // OnInitialUpdate fills the grid from it.
    Window(CDocument& document) {
        win32::ensureGuiApplication();
        frame.Create(nullptr, "grid", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 500));
        view = new View;
        document.AddView(view);
        view->Create(&frame);
        view->OnInitialUpdate();
    }
    // The document belongs to the test and outlives this window, so the view is detached before it
    // is deleted; otherwise the document would keep a pointer to a dead view. The check covers a
    // view that has no document any more. The frame goes last, as it is the view's parent.
    ~Window() {
        if (view->GetDocument() != nullptr) view->GetDocument()->RemoveView(view);
        view->DestroyWindow();
        delete view;
        frame.DestroyWindow();
    }
    CFrameWnd frame;
    View* view = nullptr;
};

// Eight alarms, five pages and the classes A and B. The tests open their Window as a local on top
// of this, so it closes before the document and the alarms are destroyed.
struct AlarmList : ::testing::Test {
    AlarmList() {
        host.pages = {{1, "Start"}, {2, "Pumps"}, {3, "Tanks"}, {4, "Valves"}, {5, "Five"}};
        block = AddBlock(alarms, 8);
        AddClasses(alarms, 2);
        document.InitDocument(&alarms, block);
    }
    TestHost host;
    CAlarmData alarms;
    CAlarmBlock* block = nullptr;
    CAlarmGridDoc document;
};

TEST_F(AlarmList, AChoiceInOneSelectedRowGoesToEverySelectedRow) {
    Window<CAlarmGridView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    EXPECT_EQ(grid.GetRowCount(), 8u);
    // Rows 3 to 6 are selected before the click in row 3, and the value is stored in that row
    // alone. Rows 2 and 7 border the selection and show that the copy stops at its edges.
    grid.SelectRange(CGXRange(3, 1, 6, 3), FALSE);
    ASSERT_TRUE(window.view->OnLButtonHitRowCol(3, kAlarmColLinkPage, 0));
    CGXStyle style;
    grid.GetStyleRowCol(3, kAlarmColLinkPage, style);
    EXPECT_EQ(style.choiceList, CString("0: No Link\n1: Start\n2: Pumps\n3: Tanks\n4: Valves\n5: Five\n"));
    ASSERT_TRUE(grid.StoreValueRowCol(3, kAlarmColLinkPage, "5: Five"));
    for (int row = 3; row <= 6; ++row) EXPECT_EQ(block->GetRecord(row)->GetLinkPage(), 5) << row;
    EXPECT_EQ(block->GetRecord(2)->GetLinkPage(), 0);
    EXPECT_EQ(block->GetRecord(7)->GetLinkPage(), 0);
    EXPECT_EQ(grid.GetValueRowCol(4, kAlarmColLinkPage), CString("5: Five"));

    // A cleared class cell writes "0", which names no class.
    grid.SelectRange(CGXRange(1, 3, 1, 3), FALSE);
    window.view->OnLButtonHitRowCol(1, kAlarmColClass, 0);
    grid.StoreValueRowCol(1, kAlarmColClass, "B");
    EXPECT_EQ(grid.GetValueRowCol(1, kAlarmColClass), CString("B"));
    grid.StoreValueRowCol(1, kAlarmColClass, "");
    EXPECT_EQ(block->GetRecord(1)->ClassName(), CString("0"));
    EXPECT_EQ(grid.GetValueRowCol(1, kAlarmColClass), CString());
}

TEST_F(AlarmList, MessagesOnATextPanelKeepItsColumns) {
    alarms.SetFontKind(1);
    // The text offered has 50 characters, more than any limit here, so each case shows a cut. A
    // panel of 20 columns keeps 40 characters, twice its width, while 16 columns keep 16.
    struct Case {
        int columns;
        int kept;
    } cases[] = {{20, 40}, {40, 40}, {16, 16}};
    Window<CAlarmGridView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    const CString fifty(std::string(50, 'x').c_str());
    for (const Case& c : cases) {
        host.columns = c.columns;
        grid.SetCurrentCell(2, kAlarmColMessage);
        ASSERT_TRUE(grid.SetCurrentCellText(fifty));
        ASSERT_TRUE(grid.StoreCurrentCell());
        EXPECT_EQ(block->GetRecord(2)->GetLanguageText(0).GetLength(), c.kept) << c.columns << " columns";
        // Leaving the cell makes the next round enter it anew, after the host's column count has
        // changed.
        grid.SetCurrentCell(1, 1);
    }
    alarms.SetFontKind(2);
    grid.SetCurrentCell(2, kAlarmColMessage);
    grid.SetCurrentCellText(fifty);
    grid.StoreCurrentCell();
    EXPECT_EQ(block->GetRecord(2)->GetLanguageText(0).GetLength(), 50) << "an own font has no column limit";
}

TEST_F(AlarmList, ThePrintedListHoldsEveryMessage) {
    for (int row = 1; row <= 8; ++row) {
        CString text;
        text.Format("Alarm message %d", row);
        document.SetCellValue(row, kAlarmColMessage, text);
    }
    Window<CAlarmGridView> window(document);
    const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "alarmgrids-alarms.pdf";
    // The printer is the "PDF" device, which writes to the given path, so the list goes through
    // the same drawing as on paper without a printer being needed.
    HDC dc = ::CreateDC(nullptr, "PDF", pdf.string().c_str(), nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(window.view->PrintGrid(dc, "Alarms", pdf.string().c_str()));
    ::DeleteDC(dc);
    const std::string text = (std::filesystem::temp_directory_path() / "alarmgrids-alarms.txt").string();
    // The text is taken out of the printed file and searched, which proves that the messages are
    // there and not just that a file was written. The pdftotext tool must be installed, or the
    // command's exit code fails the test.
    ASSERT_EQ(std::system(("pdftotext '" + pdf.string() + "' '" + text + "'").c_str()), 0);
    std::ifstream in(text);
    std::stringstream read;
    read << in.rdbuf();
    for (int row = 1; row <= 8; ++row)
        EXPECT_NE(read.str().find("Alarm message " + std::to_string(row)), std::string::npos) << row;
    ::ShowWindow(window.frame.m_hWnd, SW_SHOWNOACTIVATE);
    // The picture is there to be looked at; no check depends on it.
    win32::renderWindowToPng(window.frame.m_hWnd, (testsupport::dialogPictureFolder() / "alarmgrids-alarm-list.png").string());
}

TEST_F(AlarmList, TheMessageMenuCopiesAndPastesThroughTheLanguagesCodePage) {
    Window<CAlarmGridView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    // The code page decides how the cell's bytes turn into clipboard text and back. The three
    // bytes written below are the first letters of the word that the MessageEdit test converts in
    // full.
    window.view->GetEdit()->SetCodePage(1251);
    document.SetCellValue(1, kAlarmColMessage, "\xCF\xF0\xE8");
    grid.SetCurrentCell(1, kAlarmColMessage);
    win32::PopupMenuSink menus;
    // The sink answers the menu in place of a user, so the choice has to be queued before the
    // right click that opens the menu. Here it is the copy command; 57637 further down is the
    // paste command.
    menus.queueChoice(57634);
    window.view->OnRButtonClickedRowCol(1, kAlarmColMessage, 0);
    ASSERT_EQ(menus.shown().size(), 1u);
    ASSERT_EQ(menus.shown().front().items.size(), 3u);
    EXPECT_EQ(menus.shown().front().items[0].id, 57635u);
    EXPECT_TRUE(menus.shown().front().items[1].enabled);
    grid.SetCurrentCell(2, kAlarmColMessage);
    menus.queueChoice(57637);
    window.view->OnRButtonClickedRowCol(2, kAlarmColMessage, 0);
    // The menu is built from the state at the click, when cell 2 was still empty. Cutting is
    // disabled then, yet the queued paste goes through and fills the cell.
    EXPECT_FALSE(menus.shown().back().items[0].enabled) << "nothing to cut in an empty cell";
    EXPECT_EQ(block->GetRecord(2)->GetLanguageText(0).str(), std::string("\xCF\xF0\xE8")) << "the copied text";
    grid.SetCurrentCell(2, kAlarmColLinkPage);
    window.view->OnRButtonClickedRowCol(2, kAlarmColLinkPage, 0);
    EXPECT_EQ(menus.shown().size(), 2u) << "no menu on a link page cell";
}

TEST_F(AlarmList, MessagesShowInThePanelFontOrTheAlarmFont) {
    // Once constructed, this second host is the one that answers, as the face and character set
    // read back below show. It must exist before the window is opened, because the view asks for
    // the font while it sets up its grid.
    struct FontHost : TestHost {
        std::string GetPanelFontFace() const override { return "Mirak 8x16"; }
        int GetPanelFontCharset() const override { return 204; }
        bool IsSmallPanelFont() const override { return small; }
        bool small = true;
    } fonts;
    alarms.SetFontKind(1);
    Window<CAlarmGridView> window(document);
    CGXStyle style;
    window.view->Grid().GetStyleRowCol(1, kAlarmColMessage, style);
    EXPECT_EQ(style.faceName, CString("Mirak 8x16"));
    EXPECT_EQ(style.charSet, 204);
    EXPECT_EQ(style.pointSize, 12);
    EXPECT_EQ(style.weight, 400);
    // Changing the font source does not by itself restyle an open grid, so SetAlarmLanguage is
    // called after each change before the style is read back.
    fonts.small = false;
    window.view->SetAlarmLanguage(0);
    window.view->Grid().GetStyleRowCol(1, kAlarmColMessage, style);
    EXPECT_EQ(style.pointSize, 0) << "a larger panel font keeps the grid's size";

    alarms.SetFontKind(2);
    model::LogFontBytes& font = alarms.LogFont();
    // The whole face field is cleared first. The copy that follows takes five bytes without a
    // terminator, and the zeros left behind it end the name.
    std::memset(font.data() + model::kLogFontFaceOffset, 0, model::kLogFontFaceSize);
    std::memcpy(font.data() + model::kLogFontFaceOffset, "Arial", 5);
    window.view->SetAlarmLanguage(0);
    window.view->Grid().GetStyleRowCol(1, kAlarmColMessage, style);
    EXPECT_EQ(style.faceName, CString("Arial"));
    EXPECT_EQ(style.pointSize, 12);
}

// Translates 'a' to the panel's code 0x84 while switched on.
class KeyboardTable : public model::PanelTextHost {
public:
    // The table registers itself as the one current text host and its destructor sets that back to
    // none, not to an earlier host. It has to be declared before the window and live as long as
    // keys are typed.
    KeyboardTable() { model::SetCurrentPanelTextHost(this); }
    ~KeyboardTable() override { model::SetCurrentPanelTextHost(nullptr); }
    bool KeyboardTranslationOn() const override { return true; }
    // The first argument is ignored: each 'a' is replaced and other characters pass through, so a
    // test can tell translated text from plain text.
    std::string TranslateKbdText(int, const std::string& text) const override {
        std::string out = text;
        for (char& c : out)
            if (c == 'a') c = '\x84';
        return out;
    }
};

TEST_F(AlarmList, TypedMessagesFollowThePanelsKeyboardTableAndKeepReturns) {
    KeyboardTable table;
    alarms.SetFontKind(1);
    Window<CAlarmGridView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    grid.SetCurrentCell(1, kAlarmColMessage);
    // The characters arrive as key messages, as if typed. The cast to BYTE keeps a character above
    // 0x7F from being sign-extended into a negative wParam. The return in the middle must end up
    // in the text and not close the cell.
    for (char c : std::string("ab\rc")) ::SendMessage(grid.m_hWnd, WM_CHAR, static_cast<BYTE>(c), 0);
    // The literal is split because a hex escape takes as many hex digits as follow it: written in
    // one piece, the b would become part of the escape.
    EXPECT_EQ(grid.GetCurrentCellText().str(), std::string("\x84" "b\rc"));
    // Nothing stores the text explicitly; moving the current cell to row 2 is what writes the edit
    // into record 1.
    grid.SetCurrentCell(2, kAlarmColMessage);
    EXPECT_EQ(block->GetRecord(1)->GetLanguageText(0).str(), std::string("\x84" "b\rc")) << "stored on leaving";

    window.view->InsertCharacters("a");
    EXPECT_EQ(grid.GetCurrentCellText().str(), std::string("\x84")) << "picked characters are translated too";
    // The font kind changes while the edit is still open, and the next key already follows it: the
    // 'a' stays plain behind the translated one.
    alarms.SetFontKind(2);
    ::SendMessage(grid.m_hWnd, WM_CHAR, 'a', 0);
    EXPECT_EQ(grid.GetCurrentCellText().str(), std::string("\x84" "a")) << "an own font types as it is";
}

TEST_F(AlarmList, DroppedTextIsAppendedWhileTheCellsLimitAllowsIt) {
    alarms.SetFontKind(1);
    // With 16 columns the cell takes 16 characters. "Pump " and "failed" make 5 + 6 = 11 and fit.
    // The next drop would make 11 + 15 = 26, and it is refused whole, not cut to the space that is
    // left.
    host.columns = 16;
    Window<CAlarmGridView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    document.SetCellValue(1, kAlarmColMessage, "Pump ");
    grid.SetCurrentCell(1, kAlarmColMessage);
    COleDataObject text = COleDataObject::WithText("failed");
    EXPECT_TRUE(window.view->GetEdit()->DropData(&grid, &text));
    EXPECT_EQ(grid.GetCurrentCellText(), CString("Pump failed"));
    COleDataObject longer = COleDataObject::WithText("again and again");
    EXPECT_FALSE(window.view->GetEdit()->DropData(&grid, &longer)) << "past 16 characters";
    EXPECT_EQ(grid.GetCurrentCellText(), CString("Pump failed"));

    window.view->GetEdit()->SetCodePage(1251);
    COleDataObject wide;
    const std::u16string cyrillic = u"\u041F";
    // The clipboard format is UTF-16 ended by a zero, so the terminator is copied along: (1 + 1) *
    // 2 = 4 bytes. The letter becomes one byte in code page 1251, which brings the cell to 12 of
    // its 16 characters.
    std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(cyrillic.c_str()),
                            reinterpret_cast<const BYTE*>(cyrillic.c_str()) + (cyrillic.size() + 1) * 2);
    wide.SetData(CF_UNICODETEXT, bytes);
    EXPECT_TRUE(window.view->GetEdit()->DropData(&grid, &wide));
    EXPECT_EQ(grid.GetCurrentCellText().str(), std::string("Pump failed\xCF"));
}

TEST(MessageEdit, UnicodeTextIsStoredInTheLanguagesCodePage) {
    // Each Cyrillic letter takes one byte in this code page, so six letters give six bytes, and
    // converting them back must return the same text.
    CIMEEdit cyrillic(1251);
    const CString stored = cyrillic.FromUnicode(u"Привет");
    EXPECT_EQ(stored.str(), std::string("\xCF\xF0\xE8\xE2\xE5\xF2"));
    EXPECT_EQ(cyrillic.ToUnicode(stored), u"Привет");
}

// Five classes, A to E, take rows 1 to 5, which makes row 6 the new-class row in the tests below.
struct ClassGrid : ::testing::Test {
    ClassGrid() {
        AddClasses(alarms, 5);
        document.InitDocument(&alarms);
    }
    TestHost host;
    CAlarmData alarms;
    CAlarmClassDoc document;
};

TEST_F(ClassGrid, TipsNameTheFlagsAndTheEventsOfACell) {
    Window<CAlarmClassView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    // 6 is binary 110: the first event, alarm on, is left out, and alarm off and acknowledgement
    // are set. The tip has a heading and one line for each set bit.
    document.SetCellValue(1, kClassColPrintEvents, "6");
    document.SetCellValue(1, kClassColAck, "1");
    CGXStyle style;
    grid.GetStyleRowCol(1, kClassColPrintEvents, style);
    EXPECT_EQ(style.toolTip, CString("Print Events : \nPrint Alarm Off\nPrint Alarm Ack\n"));
    grid.GetStyleRowCol(1, kClassColAck, style);
    EXPECT_EQ(style.toolTip, CString("Acknowledge Alarms : On"));
    grid.GetStyleRowCol(2, kClassColMessageOnly, style);
    EXPECT_EQ(style.toolTip, CString("Message Only : Off"));
    grid.GetStyleRowCol(0, kClassColFg, style);
    EXPECT_EQ(style.value, CString("Color"));
    // Two cells have been written by this point and the document's own flag is still false. The
    // class document tests see an edit through the host's dataChanged instead.
    EXPECT_FALSE(document.IsModified()) << "setting up is no change";

    // The result has a fixed slot for each of the three events, and 0 in a slot means that its bit
    // is clear. So 5, binary 101, fills the first and the last slot; the print icons count down
    // from 575 where the log icons count up from 566.
    EXPECT_EQ(CAlarmCheckListComboBox::IconsFor(kClassColLogEvents, 0), (std::vector<UINT>{0, 0, 0}));
    EXPECT_EQ(CAlarmCheckListComboBox::IconsFor(kClassColLogEvents, 7), (std::vector<UINT>{566, 567, 568}));
    EXPECT_EQ(CAlarmCheckListComboBox::IconsFor(kClassColPrintEvents, 5), (std::vector<UINT>{575, 0, 573}));
    ::ShowWindow(window.frame.m_hWnd, SW_SHOWNOACTIVATE);
    win32::renderWindowToPng(window.frame.m_hWnd, (testsupport::dialogPictureFolder() / "alarmgrids-classes.png").string());
}

TEST_F(ClassGrid, ATipOfThreeLinesShowsBelowThePointerAfterTheDelay) {
    // With manual timers the delay passes when the test fires the timer, so the state before it
    // can be checked without a race. The setting is global and is switched back at the end.
    win32::setManualTimers(true);
    Window<CAlarmClassView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    ::ShowWindow(window.frame.m_hWnd, SW_SHOWNOACTIVATE);
    win32::DialogPilot::settle();
    document.SetCellValue(1, kClassColPrintEvents, "6");
    const CRect cell = grid.CalcRectFromRowCol(1, kClassColPrintEvents);
    const POINT at{cell.left + 3, cell.top + 3};
    ::SendMessage(grid.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    CMultiLineTooltipsPlugin* tips = window.view->GetTips();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->GetShowDelay(), 750u);
    EXPECT_EQ(tips->GetTipWindow(), nullptr) << "not before the delay";
    ASSERT_TRUE(win32::fireTimer(grid.m_hWnd, CMultiLineTooltipsPlugin::kShowTimer));
    win32::DialogPilot::settle();
    ASSERT_NE(tips->GetTipWindow(), nullptr);
    char text[256] = {};
    ::GetWindowText(tips->GetTipWindow(), text, sizeof text);
    // The style's tip text ends with a line feed, which the tip window has dropped. Without that
    // it would measure four lines high and not three.
    EXPECT_STREQ(text, "Print Events : \nPrint Alarm Off\nPrint Alarm Ack");
    RECT placed{};
    ::GetWindowRect(tips->GetTipWindow(), &placed);
    // GetWindowRect reports screen coordinates while the mouse position is relative to the grid,
    // so the point is converted before the two are compared. The tip stands 18 pixels below it
    // with the same left edge.
    POINT screen = at;
    ::ClientToScreen(grid.m_hWnd, &screen);
    EXPECT_EQ(placed.top, screen.y + 18);
    EXPECT_EQ(placed.left, screen.x);
    HDC dc = ::GetDC(grid.m_hWnd);
    // The line height is measured and not written down as a number, because it depends on the font
    // of the machine. The tip's height is three such lines plus 4 pixels.
    SIZE letter{};
    ::GetTextExtentPoint32(dc, "A", 1, &letter);
    ::ReleaseDC(grid.m_hWnd, dc);
    EXPECT_EQ(placed.bottom - placed.top, 3 * letter.cy + 4) << "three lines";
    ::SendMessage(grid.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(cell.left - 20, cell.top + 3));
    // No timer is fired here: the move 20 pixels to the left of the cell is itself enough to take
    // the tip away.
    EXPECT_EQ(tips->GetTipWindow(), nullptr) << "the pointer left the cell";
    win32::setManualTimers(false);
}

TEST_F(ClassGrid, TheEventCheckListTurnsOneBitOver) {
    Window<CAlarmClassView> window(document);
    // 5 has the first and the third event set. The queued choice is the second item, whose bit is
    // turned over: 5 becomes 7, and 7 is stored inverted as 0.
    document.SetCellValue(1, kClassColLogEvents, "5");
    win32::PopupMenuSink menus;
    menus.queueChoice(CAlarmCheckListComboBox::kFirstItem + 1);
    window.view->OnLButtonHitRowCol(1, kClassColLogEvents, 0);
    ASSERT_EQ(menus.shown().size(), 1u);
    // The ticks show the value from before the choice, which is why the second item is still
    // unticked although the cell reads 7 afterwards.
    const auto& items = menus.shown().front().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, " Log Al On");
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[1].checked);
    EXPECT_TRUE(items[2].checked);
    EXPECT_EQ(document.GetCellValue(1, kClassColLogEvents), CString("7"));
    EXPECT_EQ(alarms.GetClasses()[0]->GetImage().flags & 0x0700, 0) << "every event logged";
}

TEST_F(ClassGrid, AnEmptiedNameIsRefusedAndTheOldNameStays) {
    Window<CAlarmClassView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    // The sink catches the message box, which would otherwise wait for a user. StoreCurrentCell
    // returns false for the refused name, and the class is left as it was.
    win32::MessageBoxSink boxes;
    grid.SetCurrentCell(2, kClassColName);
    ASSERT_TRUE(grid.SetCurrentCellText(""));
    EXPECT_FALSE(grid.StoreCurrentCell());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().back().text, "Please enter a valid Class Name");
    EXPECT_EQ(alarms.GetClasses()[1]->GetName(), "B");
}

TEST_F(ClassGrid, ClearedCellsStoreTheirEmptyValuesAndTheNewRowMakesAClass) {
    Window<CAlarmClassView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    // Each kind of cell has its own empty value: a cleared colour becomes white, 16777215 or
    // 0xFFFFFF, and a cleared flag becomes "0".
    grid.StoreValueRowCol(1, kClassColBg, "");
    EXPECT_EQ(document.GetCellValue(1, kClassColBg), CString("16777215"));
    grid.StoreValueRowCol(1, kClassColAck, "");
    EXPECT_EQ(document.GetCellValue(1, kClassColAck), CString("0"));
    // With five classes, row 6 is the new-class row, so this write makes a sixth class and the
    // grid grows to seven rows to offer a fresh one.
    grid.StoreValueRowCol(6, kClassColName, "Faults");
    EXPECT_EQ(alarms.GetClasses().size(), 6u);
    EXPECT_EQ(grid.GetRowCount(), 7u) << "a fresh new-class row";
}

TEST_F(ClassGrid, DeletingRowsToTheNewClassRowKeepsTheFirstClass) {
    Window<CAlarmClassView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    // The selection covers every column of rows 2 to 6 and so includes the new-class row. Clearing
    // it deletes the classes B to E, while the new-class row survives and moves up to row 2.
    grid.SelectRange(CGXRange(2, 1, 6, kClassColCount), FALSE);
    grid.ClearCells();
    ASSERT_EQ(alarms.GetClasses().size(), 1u);
    EXPECT_EQ(alarms.GetClasses()[0]->GetName(), "A");
    EXPECT_EQ(grid.GetRowCount(), 2u);
    EXPECT_EQ(grid.GetValueRowCol(2, kClassColLogEvents), CString("7")) << "the new-class row";
}

TEST_F(ClassGrid, TheColourColumnsFollowThePanelAndTheAllColumnsCommand) {
    host.features = 0;
    Window<CAlarmClassView> window(document);
    CGXViewGrid& grid = window.view->Grid();
    EXPECT_TRUE(grid.IsColHidden(kClassColFg)) << "a monochrome panel";
    // This command is for the colour columns and has no effect while the host lacks the graphic
    // alarms feature.
    window.view->ToggleColumn(33258);
    EXPECT_TRUE(grid.IsColHidden(kClassColFg)) << "no graphic alarms: the colour command does nothing";
    // The first call hides the acknowledge column and the second brings it back. The colour
    // columns must stay hidden through both, as their visibility also depends on the host's
    // features.
    window.view->ToggleAllColumns();
    EXPECT_TRUE(grid.IsColHidden(kClassColAck));
    window.view->ToggleAllColumns();
    EXPECT_FALSE(grid.IsColHidden(kClassColAck));
    EXPECT_TRUE(grid.IsColHidden(kClassColFg)) << "All Columns never shows the colours without the feature";
    host.features = alarms::kFeatureColourPanel | alarms::kFeatureGraphicAlarms;
    // The feature bits are changed behind the open view's back, so the columns have to be worked
    // out again before the colours appear.
    window.view->ApplyColumnVisibility();
    EXPECT_FALSE(grid.IsColHidden(kClassColFg));
}

// Records the rectangles the preview draws lines into.
class LineCanvas : public model::AlarmCanvas {
public:
    // Only the top edge is noted, and in a set, so several rectangles drawn on one line count
    // once. The font calls report success so that the preview carries on drawing without a real
    // device.
    void FillRect(const model::Rect& rect, LONG) override { tops.insert(rect.top); }
    bool SelectFont(const model::LogFontBytes&) override { return true; }
    bool SelectControlFont() override { return true; }
    void RestoreFont() override {}
    void DrawText(const model::Rect& rect, std::string_view text, LONG, UINT) override {
        tops.insert(rect.top);
        texts.emplace_back(text);
    }
    void DrawDibTransparent(const model::Rect& rect, HGLOBAL, LONG) override { tops.insert(rect.top); }
    std::set<LONG> tops;
    std::vector<std::string> texts;
};

TEST(AlarmPreviewTest, BlocksOfThreeAndTwoAlarmsDrawFiveLines) {
    TestHost host;
    CAlarmData alarms;
    AddBlock(alarms, 3);
    AddBlock(alarms, 2);
    // Blocks and records are both counted from 1. Each alarm gets a text so that there is
    // something to draw on its line.
    for (int block = 1; block <= 2; ++block)
        for (int alarm = 1; alarm <= alarms.GetBlock(block)->GetRecordCount(); ++alarm)
            alarms.GetBlock(block)->GetRecord(alarm)->PutLanguageText(0, "Text");
    CAlarmGridDoc document;
    // The document is opened on the first block, yet the preview has to draw the second one too: 3
    // + 2 = 5 lines.
    document.InitDocument(&alarms, alarms.GetBlock(1));
    Window<CAlarmPreview> window(document);
    LineCanvas canvas;
    window.view->DrawAlarms(canvas);
    const LONG lineHeight = alarms.GetLineSize().cy;
    ASSERT_GT(lineHeight, 0);
    std::set<LONG> lines;
    // Dividing by the line height turns a pixel position into a line index, so a rectangle set a
    // few pixels down within its line still counts for that line.
    for (LONG top : canvas.tops) lines.insert(top / lineHeight);
    EXPECT_EQ(lines, (std::set<LONG>{0, 1, 2, 3, 4}));
    EXPECT_EQ(window.view->GetTotalSize().cy, 5 * lineHeight);
}

}  // namespace
