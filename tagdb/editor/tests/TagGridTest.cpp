// The tag grid of a group: the record operations with their undo entries,
// the duplicate-name check, the clipboard between groups, the reference
// dialog, the row colours and the help texts.
#include "TagBenchFixture.h"
#include "afxui/CPreviewView.h"
#include "testsupport/MenuItems.h"
#include "mdb/MDCTagSets.h"
#include "tagbench/resource.h"
#include "tagbench/TagBenchDoc.h"
#include "tagbench/TagBenchView.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/print.h"

namespace tagbenchtest {
namespace {

// The rows carry the special cases of the tests. Q"1 has a quote in its name, no comment and an
// address in small letters. Elsewhere stands in another group of the same dictionary, and T2
// exists in both group 1 and group 3, so a paste between them collides.
constexpr const char* kGridRows = R"sql(
INSERT INTO DictionaryTable VALUES ('D1', 'Siemens 3964R', 'P32MPLC014.dll', 'AG115 CPU 945', 2),
                                   ('D2', 'Siemens 3964R', 'P32MPLC014.dll', 'AG115 CPU 945', 2);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (1, 'D1', 'G'), (2, 'D1', 'K'), (3, 'D2', 'H');
INSERT INTO TagTable VALUES (1, 'T1', 'DB10 DW1', 'WORD(Bin)', 'c1'), (1, 'T2', 'DB10 DW2', 'WORD(Bin)', 'c2'),
  (1, 'T3', 'DB10 DW3', 'WORD(Bin)', 'c3'), (1, 'T4', 'DB10 DW4', 'WORD(Bin)', 'c4'),
  (1, 'T5', 'DB10 DW5', 'WORD(Bin)', 'c5'), (1, 'T6', 'DB10 DW6', 'WORD(Bin)', 'c6'),
  (1, 'T7', 'DB10 DW7', 'WORD(Bin)', 'c7'), (1, 'T8', 'DB10 DW8', 'WORD(Bin)', 'c8'),
  (1, 'Q"1', 'db10 dw5', 'WORD(Bin)', ''), (2, 'Elsewhere', 'DB1 DW0', 'WORD(Bin)', ''),
  (3, 'T2', 'DB2 DW2', 'WORD(Bin)', '');
)sql";

// Every test gets its own database file and an editor started on it. The tests compare two views
// of the same tags: rows() reads what the grid shows, stored() what the database file holds.
class TagGridTest : public TagBenchFixture {
protected:
    void SetUp() override {
        TagBenchFixture::SetUp();
        database = makeTagDatabase(folder.path() / "grid.mdb", kGridRows);
        ASSERT_TRUE(start({"/nosplash", database}));
    }
    // Opens the group's window by way of its document and hands back the document's first view. An
    // unknown dictionary, a document that does not open or one without views gives nullptr, so
    // callers assert on the result before they use it.
    CTagBenchView* open(const char* dictionary, LONG groupId) {
        CGroupManager* manager = g_pDicMgr->FindGroupManager(dictionary);
        if (manager == nullptr) return nullptr;
        CTagBenchDoc* doc = TagBenchGroupTemplate()->OpenGroup("", manager, groupId);
        if (doc == nullptr || doc->GetViews().empty()) return nullptr;
        return dynamic_cast<CTagBenchView*>(doc->GetViews().front());
    }
    // Reads rows 1 to the last record in the order the grid shows them, as "name=address". Row 0
    // is the header and is left out. The order matters to the undo tests, which expect restored
    // rows at their old places.
    std::vector<std::string> rows(CTagBenchView* view) {
        std::vector<std::string> names;
        for (ROWCOL row = 1; row <= view->Grid().GetLastRecordRow(); ++row)
            names.push_back(view->Grid().GetValueRowCol(row, kColTag).str() + "=" +
                            view->Grid().GetValueRowCol(row, kColAddress).str());
        return names;
    }
    // The names come sorted, not in grid order, so this tells which tags exist and nothing about
    // their position. Q"1 therefore stands before T1. The inner SELECT does the sorting, since
    // group_concat joins the rows as they reach it.
    std::string stored(LONG groupId) {
        return queryText(database, "SELECT group_concat(Tag, ',') FROM (SELECT Tag FROM TagTable WHERE GroupId = " +
                                       std::to_string(groupId) + " ORDER BY Tag)");
    }
    // Builds the text the Undo menu item would show, from the menu's text resource and the label
    // of the newest undo entry.
    CString undoMenu(CTagBenchView* view) {
        return CGXCommandList::MenuText(tagbench::loadText(IDS_UNDO_MENU), view->Grid().GetParam()->m_commands.GetUndoLabel());
    }
    std::string database;
};

TEST_F(TagGridTest, DeletedRangesAreOneStepThatUndoPutsBackInPlace) {
    CTagBenchView* view = open("D1", 1);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> before = rows(view);
    ASSERT_EQ(before.size(), 9u);
    CTagGrid& grid = view->Grid();
    grid.SelectRange(CGXRange(3, 1, 5, 5));
    // A second, separate range: rows 3 to 5 and row 8 are T3, T4, T5 and T8. Q"1 is row 9 and
    // stays.
    grid.SelectRange(CGXRange(8, 1, 8, 5));
    view->OnDeleteRecords();
    EXPECT_EQ(stored(1), "Q\"1,T1,T2,T6,T7");
    // Two ranges and four tags, yet one entry, so a single Undo brings all of them back.
    EXPECT_EQ(grid.GetParam()->m_commands.GetUndoCount(), 1u);
    EXPECT_EQ(undoMenu(view), CString("&Undo Delete Tag(s)\tCtrl+Z"));

    ASSERT_TRUE(grid.Undo());
    // Compares names, addresses and order: the rows must return between T2 and T6 and after T7,
    // not at the end of the grid.
    EXPECT_EQ(rows(view), before);
    EXPECT_EQ(stored(1), "Q\"1,T1,T2,T3,T4,T5,T6,T7,T8");
    ASSERT_TRUE(grid.Redo());
    EXPECT_EQ(stored(1), "Q\"1,T1,T2,T6,T7");
    EXPECT_EQ(rows(view), (std::vector<std::string>{"T1=DB10 DW1", "T2=DB10 DW2", "T6=DB10 DW6", "T7=DB10 DW7",
                                                    "Q\"1=db10 dw5"}));
    // A redone deletion must be as complete as the first one, with all it takes to put the rows
    // back a second time.
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(rows(view), before);
}

TEST_F(TagGridTest, AFailedDeletionRollsBackAndWithdrawsItsUndoEntry) {
    // The trigger makes the database refuse one row in the middle of the selection, so the
    // deletion fails after some rows have already gone.
    runSql(database, "CREATE TRIGGER KeepT5 BEFORE DELETE ON TagTable WHEN OLD.Tag = 'T5' "
                     "BEGIN SELECT RAISE(ABORT, 'T5 is locked'); END;");
    CTagBenchView* view = open("D1", 1);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> before = rows(view);
    view->Grid().SelectRange(CGXRange(3, 1, 5, 5));
    view->Grid().SelectRange(CGXRange(8, 1, 8, 5));
    view->OnDeleteRecords();
    // T8 went first; the rollback brings it back.
    EXPECT_EQ(stored(1), "Q\"1,T1,T2,T3,T4,T5,T6,T7,T8");
    // The grid must show the rows again as well; a rollback in the database alone would leave the
    // two apart.
    EXPECT_EQ(rows(view), before);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_NE(texts()[0].find("T5 is locked"), std::string::npos);
    // An entry left behind would offer to restore rows that were never deleted.
    EXPECT_FALSE(view->Grid().GetParam()->m_commands.CanUndo());
}

// A pasted row whose address the driver refuses is not pasted: the message
// names it, and the rows around it are pasted.
TEST_F(TagGridTest, PastedRowsWhoseAddressTheDriverRefusedAreLeftOutAndNamed) {
    CTagBenchView* view = open("D2", 3);
    ASSERT_NE(view, nullptr);
    const char text[] = "N1\tXX9\r\nN2\tDB3 DW1\r\nN3\tYY\r\n";
    // The length leaves out the closing NUL of the array. The call succeeds although two of its
    // three rows are refused; N2 alone is written.
    ASSERT_TRUE(view->PasteTagText(text, sizeof text - 1, CGXRange(1, 1, 1, 1)));
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "The controller driver did not accept the address of 2 tag(s); they were left out: "
                           "N1 (XX9), N3 (YY)."}));
    // T2 was in the group before the paste.
    EXPECT_EQ(stored(3), "N2,T2");
}

TEST_F(TagGridTest, ATagNameMayNotRepeatWithinItsGroup) {
    CTagBenchView* view = open("D1", 1);
    ASSERT_NE(view, nullptr);
    CTagGrid& grid = view->Grid();
    struct Case {
        const char* name;
        bool accepted;
    };
    // T2 and Q"1 are names of other rows in this group. The quote in Q"1 must be matched as part
    // of the name by the check and shown unchanged in the message. Elsewhere exists only in group
    // 2, so group 1 may take it.
    for (const Case& c : {Case{"T2", false}, Case{"Q\"1", false}, Case{"Elsewhere", true}}) {
        // Earlier messages would otherwise be counted with this case's.
        boxes.clear();
        grid.SetCurrentCell(1, kColTag);
        ASSERT_TRUE(grid.SetCurrentCellText(c.name));
        EXPECT_EQ(grid.StoreCurrentCell(), c.accepted ? TRUE : FALSE) << c.name;
        if (!c.accepted) {
            ASSERT_EQ(texts().size(), 1u) << c.name;
            EXPECT_EQ(texts()[0], std::string("The Tag \"") + c.name + "\" already exists in this Group!");
            // Drops the refused text, so that the next case begins from a cell without a pending
            // edit.
            grid.CancelCurrentCell();
        }
    }
    // StoreCurrentCell has accepted the cell; Update writes the row to the database, where the
    // name is checked next. T1 is now Elsewhere.
    grid.Update();
    EXPECT_EQ(stored(1), "Elsewhere,Q\"1,T2,T3,T4,T5,T6,T7,T8");
}

TEST_F(TagGridTest, RowsPastedFromAnotherGroupSkipExistingNames) {
    CTagBenchView* source = open("D1", 1);
    ASSERT_NE(source, nullptr);
    // Rows 1 to 3 are T1, T2 and T3. The target group already has a T2, with another address.
    source->Grid().SelectRange(CGXRange(1, 1, 3, 5));
    ASSERT_TRUE(source->OnEditCopy());
    CTagBenchView* target = open("D2", 3);
    ASSERT_NE(target, nullptr);
    target->Grid().SetCurrentCell(1, kColTag);
    ASSERT_TRUE(target->OnEditPaste());
    EXPECT_EQ(texts(), (std::vector<std::string>{"The Tag T2 already exists"}));
    // T1 and T3 land in front of the current row 1, and the target's T2 keeps its own address DB2
    // DW2.
    EXPECT_EQ(rows(target), (std::vector<std::string>{"T1=DB10 DW1", "T3=DB10 DW3", "T2=DB2 DW2"}));
    auto& commands = target->Grid().GetParam()->m_commands;
    // Both written rows share one undo entry.
    EXPECT_EQ(commands.GetUndoCount(), 1u);
    EXPECT_EQ(commands.GetUndoLabel(), CString("Insert Tags from clipboard"));
    // Its undo removes the two rows it wrote, not the tag that was there.
    ASSERT_TRUE(target->Grid().Undo());
    EXPECT_EQ(stored(3), "T2");

    // Cut deletes as one step and leaves the clipboard alone.
    source->Grid().ClearSelection();
    // T4 and T5, so the cut rows differ from the copied ones and the clipboard text can show which
    // of the two it holds.
    source->Grid().SelectRange(CGXRange(4, 1, 5, 5));
    source->OnEditCut();
    EXPECT_EQ(stored(1), "Q\"1,T1,T2,T3,T6,T7,T8");
    EXPECT_EQ(source->Grid().GetParam()->m_commands.GetUndoLabel(), CString("Delete Tag(s)"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL text = GetClipboardData(CF_TEXT);
    // The text is copied into a string while the clipboard is open, because the handle belongs to
    // the clipboard and may not be used once it is closed.
    const std::string still = text != 0 ? static_cast<const char*>(GlobalLock(text)) : "";
    CloseClipboard();
    // The fourteen characters are T1, a tab, the eight of DB10 DW1, a tab and WO. They come from
    // the earlier copy; text of the cut would begin with T4.
    EXPECT_EQ(still.substr(0, 14), "T1\tDB10 DW1\tWO");

    // With nothing on the clipboard Paste is disabled.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Emptying needs the clipboard open, hence the open and close around it.
    EmptyClipboard();
    CloseClipboard();
    CCmdUI ui;
    target->OnUpdateEditPaste(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
}

TEST_F(TagGridTest, ACancelledReferenceDialogWritesTheDriversText) {
    CTagBenchView* view = open("D1", 1);
    ASSERT_NE(view, nullptr);
    // The script has to be set before EditReference, which does not return until the dialog is
    // closed.
    win32::scriptNextDialog([](win32::DialogPilot& sheet) { sheet.press(IDCANCEL); });
    // Row 9 is Q"1, whose address is stored as db10 dw5. Cancel still gives 1, and the address is
    // rewritten as DB10 DW5, the driver's form of the same text.
    EXPECT_EQ(view->EditReference(9), 1);
    EXPECT_EQ(view->Grid().GetValueRowCol(9, kColAddress), CString("DB10 DW5"));
    EXPECT_EQ(queryText(database, "SELECT Logical_address FROM TagTable WHERE Tag = 'Q\"1'"), "DB10 DW5");
    EXPECT_EQ(view->Grid().GetParam()->m_commands.GetUndoLabel(), CString("Change PLC Address"));
    ASSERT_TRUE(view->Grid().Undo());
    // Undo restores the small letters as they were typed, not the driver's form.
    EXPECT_EQ(queryText(database, "SELECT Logical_address FROM TagTable WHERE Tag = 'Q\"1'"), "db10 dw5");

    // A new tag without an address: OK writes one and leaves no entry.
    CTagBenchView* other = open("D2", 3);
    ASSERT_NE(other, nullptr);
    // Group 3 has one tag, so row 2 is the row for a new record.
    other->Grid().SetCurrentCell(2, kColTag);
    other->Grid().SetCurrentCellText("Fresh");
    ASSERT_TRUE(other->Grid().StoreCurrentCell());
    win32::scriptNextDialog([](win32::DialogPilot& sheet) { sheet.press(IDOK); });
    EXPECT_EQ(other->EditReference(2), 1);
    EXPECT_FALSE(other->Grid().GetParam()->m_commands.CanUndo());
}

// The grid's Replace changes the tags as typed edits: in the database once
// the row is left, each cell one undo step.
TEST_F(TagGridTest, ReplacedCommentsReachTheDatabaseAndUndoPutsThemBack) {
    CTagBenchView* view = open("D1", 1);
    ASSERT_NE(view, nullptr);
    CTagGrid& grid = view->Grid();
    const std::string comments = "SELECT group_concat(Comment, ',') FROM (SELECT Comment FROM TagTable WHERE GroupId = 1 "
                                 "AND Comment <> '' ORDER BY Tag)";
    // Eight replacements, c1 to c8. The ninth tag has no comment, and no shown tag name, address
    // or format holds a small c.
    EXPECT_EQ(grid.ReplaceAllCells({"c", "n", true}), 8);
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(grid.GetCurrentCell(row, col));
    // The replacing ends with its last row still current, and that row's edit reaches the database
    // only when the row is left.
    ASSERT_TRUE(grid.OnLeavingRow(row));
    EXPECT_EQ(queryText(database, comments), "n1,n2,n3,n4,n5,n6,n7,n8");
    ASSERT_TRUE(grid.Undo());
    // One Undo takes back one cell, the last one replaced; the other seven keep their new
    // comments.
    EXPECT_EQ(queryText(database, comments), "n1,n2,n3,n4,n5,n6,n7,c8");
}

TEST_F(TagGridTest, AGroupPrintsToAPdfFile) {
    CTagBenchView* view = open("D1", 1);
    ASSERT_NE(view, nullptr);
    const std::filesystem::path pdf = folder.path() / "tags.pdf";
    ASSERT_TRUE(view->PrintToFile(pdf.string().c_str()));
    // A PDF file begins with these five characters, so this tells a real document from an empty or
    // missing one.
    EXPECT_EQ(fileBytes(pdf).substr(0, 5), "%PDF-");
}

// The printer, paper and orientation chosen in Print Setup are where the
// next print of a group starts.
TEST_F(TagGridTest, APrintStartsFromThePaperAndOrientationOfPrintSetup) {
    ASSERT_NE(open("D1", 1), nullptr);
    const std::filesystem::path pdf = folder.path() / "tags.pdf";
    win32::PrintDialogRequest printing;
    // The presenter stands in for both print dialogs and tells them apart by PD_PRINTSETUP. In the
    // setup it answers with A5 and landscape; for the print it records the request it is handed,
    // which shows what the print starts from. It holds references to locals of this test, so the
    // previous presenter is put back before they go.
    const win32::PrintDialogPresenter previous = win32::setPrintDialogPresenter([&](const win32::PrintDialogRequest& request) {
        win32::PrintDialogAnswer answer;
        answer.ok = true;
        answer.outputFile = pdf.string();
        if (request.flags & PD_PRINTSETUP) {
            answer.paperSize = 11;  // A5
            answer.orientation = DMORIENT_LANDSCAPE;
        } else {
            printing = request;
        }
        return answer;
    });
    // Setup must come before the print. SendMessage returns only when the command is done, so the
    // answer is in place by then.
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP_CMD);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_CMD);
    win32::setPrintDialogPresenter(previous);
    // The print's own answer sets no paper, so the 11 can only have come from the setup.
    EXPECT_EQ(printing.paperSize, 11);
    EXPECT_EQ(printing.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(fileBytes(pdf).substr(0, 5), "%PDF-");
}

// Print Preview shows the group's tags in the pages a print has, over the
// group window.
TEST_F(TagGridTest, PrintPreviewShowsTheGroupsPages) {
    CTagBenchView* view = open("D1", 1);
    ASSERT_NE(view, nullptr);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW_CMD);
    CFrameWnd* frame = view->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    // FromHandlePermanent gives only objects the program itself attached to the window, and the
    // cast gives nullptr for any other class; both a missing window and a wrong one end in the
    // assertion below.
    auto* preview = dynamic_cast<CPreviewView*>(CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST + 0x20)));
    ASSERT_NE(preview, nullptr) << "no preview";
    // The preview draws through the group's own view, not through a copy of it.
    EXPECT_EQ(preview->GetPrintView(), view);
    EXPECT_EQ(preview->GetPageCount(), 1u) << "nine tags fit on a page";
    // The page is drawn as the print draws it.
    EXPECT_TRUE(win32::renderWindowToPng(preview->m_hWnd, (folder.path() / "preview.png").string()));
}

TEST_F(TagGridTest, AlternateRowsAndHelpTexts) {
    CTagBenchView* view = open("D1", 1);
    ASSERT_NE(view, nullptr);
    // Four different colours, so that a swap of text and background, or of plain and alternate
    // rows, cannot pass.
    view->m_bAltRows = TRUE;
    view->m_crBack = RGB(1, 1, 1);
    view->m_crText = RGB(2, 2, 2);
    view->m_crAltBack = RGB(3, 3, 3);
    view->m_crAltText = RGB(4, 4, 4);
    for (ROWCOL row = 1; row <= 4; ++row) {
        CGXStyle style;
        view->Grid().GetStyleRowCol(row, kColComment, style);
        // Row 1 is plain, row 2 alternate: odd rows take the first pair of colours and even rows
        // the second.
        EXPECT_EQ(*style.interior, row % 2 ? RGB(1, 1, 1) : RGB(3, 3, 3)) << row;
        EXPECT_EQ(*style.textColor, row % 2 ? RGB(2, 2, 2) : RGB(4, 4, 4)) << row;
    }
    CGXStyle format, address;
    view->Grid().GetStyleRowCol(1, kColFormat, format);
    view->Grid().GetStyleRowCol(1, kColAddress, address);
    EXPECT_TRUE(format.readOnly);
    EXPECT_TRUE(address.readOnly);
    // The address is not typed into the cell; it carries a push button instead, which fits with
    // its being read-only.
    EXPECT_EQ(address.control, UINT(GX_IDS_CTRL_PUSHBTN));
    EXPECT_EQ(view->Grid().GetValueRowCol(0, kColAddress), CString("Logical _Address"));
    EXPECT_TRUE(view->Grid().IsColHidden(kColGroupId));

    // The middle of a cell stays clear of its borders, where a hit might count for the neighbour.
    auto center = [](const CRect& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    // Column 0 is the row header and row 0 the column header, so the three points cover the three
    // kinds of place with their own help text.
    const CRect rowHeader = view->Grid().CalcRectFromRowCol(2, 0);
    const CRect tagCell = view->Grid().CalcRectFromRowCol(2, kColTag);
    const CRect header = view->Grid().CalcRectFromRowCol(0, kColTag);
    EXPECT_EQ(view->HelpTextAt(center(rowHeader)), UINT(IDS_HELP_ROW_HEADER));
    EXPECT_EQ(view->HelpTextAt(center(tagCell)), UINT(IDS_HELP_TAG));
    EXPECT_EQ(view->HelpTextAt(center(header)), UINT(IDS_HELP_COLUMN_HEADER));
}

TEST_F(TagGridTest, TheGroupWindowsRecordBeamFollowsAndMovesTheCurrentRecord) {
    CTagBenchView* view = open("D1", 1);
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CChildFrame*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    CGXRecordWnd& records = frame->GetRecordWnd();
    EXPECT_EQ(records.GetView(), view);
    EXPECT_EQ(::GetParent(records.m_hWnd), frame->m_hWnd);
    // The record window takes the frame's first pane, where the view itself would otherwise stand.
    EXPECT_EQ(records.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    CGXRecordInfoBeam* beam = records.GetBeam();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetRecordCount(), 9);

    // The beam's last arrow, then the Record menu's First Record.
    CRect rect;
    beam->GetClientRect(&rect);
    // Four pixels in from the right edge lies on the last arrow. The message goes straight to the
    // beam, without a button-down before it.
    beam->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.right - 4, 4));
    EXPECT_EQ(beam->GetText(), CString("9"));
    ROWCOL row = 0, col = 0;
    view->Grid().GetCurrentCell(row, col);
    // The beam's text and the grid's current row are checked apart, since the click must move
    // both.
    EXPECT_EQ(row, view->Grid().GetLastRecordRow());
    // The command goes to the main window, so it also has to find its way to the active group
    // window.
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_RECORD_FIRST);
    EXPECT_EQ(beam->GetText(), CString("1"));
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_RECORD_NEXT);
    EXPECT_EQ(beam->GetText(), CString("2"));
    // Moving the grid's current cell moves the beam too.
    view->Grid().SetCurrentCell(5, 1);
    EXPECT_EQ(beam->GetText(), CString("5"));
}

// While a group window is open the frame shows the group window's menu:
// every command it gives a text stands there with it, and the frame's
// command routing reaches a handler for it through the active group window.
TEST_F(TagGridTest, TheGroupWindowsMenuHoldsEachCommandWithItsTextAndAHandler) {
    // The menu checked below is there only while a group window is open.
    ASSERT_NE(open("D1", 1), nullptr);
    const auto items = testsupport::menuItems(::GetMenu(frame()->m_hWnd));
    // path is the title of the popup, with its '&', and text the whole item including the tab and
    // the shortcut. The commands stand as numbers, so a command that gets another number in the
    // resources fails here.
    struct Row {
        const char* path;
        UINT command;
        const char* text;
    };
    const Row rows[] = {
        {"&File", 57600, "&New"},
        {"&File", 57601, "&Open...\tCtrl+O"},
        {"&File", 40004, "Save &As..."},
        {"&File", 40012, "Import tags"},
        {"&File", 40010, "Export Tags"},
        {"&File", 57607, "&Print...\tCtrl+P"},
        {"&File", 57609, "Print Pre&view"},
        {"&File", 57606, "P&rint Setup..."},
        {"&File", 57665, "E&xit"},
        {"&Edit", 57643, "&Undo\tCtrl+Z"},
        {"&Edit", 57644, "&Redo\tCtrl+Y"},
        {"&Edit", 57635, "Cu&t\tCtrl+X"},
        {"&Edit", 57634, "&Copy\tCtrl+C"},
        {"&Edit", 57637, "&Paste\tCtrl+V"},
        {"&Edit", 57636, "&Find\tAlt+F3"},
        {"&Edit", 57641, "R&eplace\tCtrl+F3"},
        {"Dictionary", 40017, "New Dictionary\tCtrl+D"},
        {"Dictionary", 40018, "New Group\tCtrl+G"},
        {"Dictionary", 40005, "Delete Dictionary"},
        {"&Record", 59650, "&Next Record"},
        {"&Record", 59651, "&Prev Record"},
        {"&Record", 59648, "&First Record"},
        {"&Record", 59649, "&Last Record"},
        {"&Record", 40022, "&Delete Records\tDel"},
        {"&View", 40028, "Workspace"},
        {"&View", 59392, "&Toolbar"},
        {"&View", 40034, "&Status Bar"},
        {"&Tools", 40024, "&Customize..."},
        {"&Tools", 40026, "&Options..."},
        {"&Window", 57648, "&New Window"},
        {"&Window", 57650, "&Cascade"},
        {"&Window", 57651, "&Tile"},
        {"&Window", 57649, "&Arrange Icons"},
        {"&Window", 40029, "Close &All"},
        {"&Help", 40015, "&Contents"},
        {"&Help", 57664, "&About TagBench..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_TRUE(testsupport::holds(items, row.command, {row.path, row.text})) << row.command << " is not in the menu";
        AFX_CMDHANDLERINFO handler;
        // With a handler structure passed in, OnCmdMsg looks up the handler and does not call it.
        // Without it the loop would run the commands, E&xit and Delete Dictionary among them.
        EXPECT_TRUE(frame()->OnCmdMsg(row.command, CN_COMMAND, nullptr, &handler)) << row.command;
    }
}

}  // namespace
}  // namespace tagbenchtest
