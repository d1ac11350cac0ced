// The report tree of the started program: inserting and deleting sections,
// tables and items, renaming, and moving sections and tables by drag and
// drop, with the tree and the report model kept in the same order.
#include "AppFixture.h"
#include "reportapp/CDockingWnd.h"
#include "reportapp/AppIds.h"
#include "reportdocument/CReportPavimoView.h"
#include "reportitemdialogs/TableDialogs.h"
#include "reportlayout/ContentItems.h"
#include "reporttableitems/TableItems.h"
#include "reporteditor/resource.h"

namespace reportapptest {
namespace {

class TreeTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(start());
        frame()->UpdateIdle();  // the first pane update builds the tree
    }
    CDockingWnd& docking() { return frame()->GetDockingWindow(); }
    CTreeCtrl& tree() { return docking().GetTree(); }
    CReport& report() { return *document()->m_pReport; }
    HTREEITEM root() { return tree().GetRootItem(); }

    std::vector<std::string> children(HTREEITEM parent) {
        std::vector<std::string> texts;
        for (HTREEITEM node = tree().GetChildItem(parent); node != nullptr; node = tree().GetNextSiblingItem(node))
            texts.emplace_back(tree().GetItemText(node).GetString());
        return texts;
    }
    HTREEITEM child(HTREEITEM parent, const std::string& text) {
        for (HTREEITEM node = tree().GetChildItem(parent); node != nullptr; node = tree().GetNextSiblingItem(node))
            if (tree().GetItemText(node) == CString(text.c_str())) return node;
        return nullptr;
    }
    // The section nodes below the report (its header and footer bands are there too).
    std::vector<std::string> sections() {
        std::vector<std::string> texts;
        for (HTREEITEM node = tree().GetChildItem(root()); node != nullptr; node = tree().GetNextSiblingItem(node))
            if (docking().NodeType(node) == kSectionNode) texts.emplace_back(tree().GetItemText(node).GetString());
        return texts;
    }
    std::vector<std::string> sectionNames() {
        std::vector<std::string> names;
        for (int s = 0; s < report().GetSectionCount(); ++s)
            if (report().GetSection(s)->GetKind() != CSection::kHeadFootHolder) names.emplace_back(report().GetSection(s)->GetName().GetString());
        return names;
    }
    CElement* body(int section, int page = 1) {
        CPage* holder = report().GetSection(section)->GetPage(page);
        for (int e = 0; e < holder->GetElementCount(); ++e)
            if (holder->GetElement(e)->GetKind() == CElement::kBody) return holder->GetElement(e);
        return nullptr;
    }
    std::vector<std::string> itemNames(CElement* band) {
        std::vector<std::string> names;
        for (int i = 0; i < band->GetItemCount(); ++i) names.emplace_back(band->GetItem(i)->GetName().GetString());
        return names;
    }
    HTREEITEM sectionNode(int index) { return report().GetSection(index)->GetTreeNode(); }
    HTREEITEM pageNode(int section, int page) { return report().GetSection(section)->GetPage(page)->GetTreeNode(); }
    // Answers the table selection dialog with a list position, or "Insert all".
    void chooseTables(int position) {
        win32::scriptNextDialog([position](win32::DialogPilot& pilot) {
            if (position < 0) {
                pilot.press(IDC_INSERT_ALL_TABLES);
                return;
            }
            pilot.choose(IDC_TABLE_KIND_LIST, position);
            pilot.press(IDOK);
        });
    }
    void insertTables(int section, int position) {
        tree().SelectItem(pageNode(section, 1));
        chooseTables(position);
        docking().OnInsertItemOnPage();
    }
    int position(int code) {
        for (int i = 0; i < kOfferedTableCount; ++i)
            if (kOfferedTableCodes[i] == code) return i;
        return -1;
    }
};

TEST_F(TreeTest, ANewSectionGoesBeforeTheLastPageWithItsPagesAndBands) {
    ASSERT_EQ(report().GetSectionCount(), 4);
    tree().SelectItem(root());
    docking().OnInsertSection();
    ASSERT_EQ(report().GetSectionCount(), 5);
    EXPECT_EQ(report().GetSection(2)->GetName(), CString("New Section 4"));
    EXPECT_EQ(sections(), sectionNames());
    EXPECT_EQ(children(sectionNode(2)),
              (std::vector<std::string>{"Cover Page", "Section Pages", "Section Header", "Section Footer"}));
    EXPECT_TRUE(document()->IsModified());
    // The section list shows the new one, and the last page stays in it.
    std::vector<std::string> listed;
    for (int i = 0; i < frame()->GetSectionList().GetCount(); ++i) {
        char text[64] = "";
        frame()->GetSectionList().SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        listed.emplace_back(text);
    }
    EXPECT_EQ(listed, sectionNames());
}

TEST_F(TreeTest, TheThirtySecondSectionIsRefused) {
    while (report().GetSectionCount() < CReport::kMaxSections) docking().OnInsertSection();
    const std::vector<std::string> before = sections();
    boxes.clear();
    docking().OnInsertSection();
    EXPECT_EQ(report().GetSectionCount(), CReport::kMaxSections);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Maximum number of sections is reached!"}));
    EXPECT_EQ(boxes.shown().front().caption, "Warning");
    EXPECT_EQ(sections(), before);
}

TEST_F(TreeTest, InsertingAllTablesAsksFirstAndAddsEveryOfferedKindInOrder) {
    // No: nothing is inserted.
    boxes.queueAnswer(IDNO);
    insertTables(1, -1);
    EXPECT_EQ(body(1)->GetItemCount(), 0);
    boxes.queueAnswer(IDYES);
    insertTables(1, -1);
    ASSERT_EQ(body(1)->GetItemCount(), kOfferedTableCount);
    for (int i = 0; i < kOfferedTableCount; ++i) EXPECT_EQ(body(1)->GetItem(i)->GetType(), kOfferedTableCodes[i]) << i;
    EXPECT_EQ(children(pageNode(1, 1)), itemNames(body(1)));
    EXPECT_EQ(shown().back(), "Are you sure that you want to insert all available table sets into current section?");
    EXPECT_EQ(boxes.shown().back().caption, "Report Pavimo") << "a question is no error";
    EXPECT_FALSE(document()->m_pGraph->IsPrintSelectionValid());
}

TEST_F(TreeTest, ASecondDisplayPreviewIsRefusedAnywhere) {
    docking().OnInsertSection();  // section 2 is a second ordinary section
    insertTables(1, position(213));
    ASSERT_EQ(body(1)->GetItemCount(), 1);
    boxes.clear();
    insertTables(2, position(213));
    EXPECT_EQ(body(2)->GetItemCount(), 0);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown().front().rfind("One instance of '", 0), 0u) << shown().front();
    EXPECT_NE(shown().front().find(GetTableTypeName(13).GetString()), std::string::npos);
}

TEST_F(TreeTest, AKindAlreadyInTheSectionIsAskedForYesNoAndCancel) {
    insertTables(1, 0);  // alarms
    insertTables(1, 1);  // the second offered kind
    ASSERT_EQ(body(1)->GetItemCount(), 2);
    struct Case {
        int answer;
        int added;
    };
    const Case cases[] = {{IDYES, 1}, {IDNO, 0}, {IDCANCEL, 0}};
    for (const Case& c : cases) {
        const int before = body(1)->GetItemCount();
        boxes.clear();
        boxes.queueAnswer(c.answer);
        insertTables(1, 0);
        EXPECT_EQ(body(1)->GetItemCount(), before + c.added) << c.answer;
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(boxes.shown().front().caption, "Report Pavimo") << c.answer;
        EXPECT_EQ(shown().front().find("' already exist in the section."), shown().front().find('\'', 1)) << shown().front();
    }
    // Insert all with Cancel on the first kind present: what was inserted stays, nothing more comes.
    const int before = body(1)->GetItemCount();
    boxes.clear();
    boxes.queueAnswer(IDYES);     // insert all?
    boxes.queueAnswer(IDCANCEL);  // alarms are there already
    insertTables(1, -1);
    EXPECT_EQ(body(1)->GetItemCount(), before);
    EXPECT_EQ(children(pageNode(1, 1)), itemNames(body(1)));
}

TEST_F(TreeTest, OnlySectionsAndTablesAreDragged) {
    insertTables(1, 0);
    auto* text = new CTextItem;
    text->SetName("T");
    body(1, 0)->AddItem(text);
    const HTREEITEM textNode = text->InsertIntoTree(tree(), pageNode(1, 0), TVI_LAST);
    struct Case {
        HTREEITEM node;
        bool drags;
    };
    const Case cases[] = {{root(), false},
                          {sectionNode(0), false},  // report cover page
                          {sectionNode(2), false},  // report last page
                          {sectionNode(1), true},
                          {pageNode(1, 1), false},
                          {textNode, false},
                          {body(1)->GetItem(0)->GetTreeNode(), true}};
    for (const Case& c : cases) EXPECT_EQ(docking().CanDrag(c.node), c.drags) << tree().GetItemText(c.node).GetString();
}

TEST_F(TreeTest, MovesKeepTreeAndModelInTheSameOrder) {
    docking().OnInsertSection();
    docking().OnInsertSection();  // sections: cover, Default, New 4, New 5, last page, holder
    insertTables(1, 0);
    insertTables(1, 1);
    insertTables(2, 2);
    auto agree = [&](const char* step) {
        EXPECT_EQ(sections(), sectionNames()) << step;
        for (int s = 1; s <= report().GetSectionCount() - 3; ++s)
            EXPECT_EQ(children(pageNode(s, 1)), itemNames(body(s))) << step << " section " << s;
    };
    agree("start");
    // A section goes next to the target, on the side it came from.
    const CString moved = report().GetSection(3)->GetName();
    docking().Drop(sectionNode(3), sectionNode(1));
    EXPECT_EQ(report().GetSection(2)->GetName(), moved);
    EXPECT_EQ(report().GetSection(3)->GetName(), CString("New Section 4"));
    agree("section up");
    // Onto itself and onto the last page nothing moves.
    const std::vector<std::string> before = sectionNames();
    docking().Drop(sectionNode(2), sectionNode(2));
    docking().Drop(sectionNode(2), sectionNode(4));
    EXPECT_EQ(sectionNames(), before);
    agree("refused");
    // Tables: after another of the same page, onto another page, after a table of another page.
    CElement* first = body(1);
    ASSERT_EQ(first->GetItemCount(), 2);
    const CString second = first->GetItem(1)->GetName();
    docking().Drop(first->GetItem(0)->GetTreeNode(), first->GetItem(1)->GetTreeNode());
    EXPECT_EQ(first->GetItem(0)->GetName(), second);
    agree("table after table");
    docking().Drop(first->GetItem(0)->GetTreeNode(), pageNode(2, 1));
    EXPECT_EQ(first->GetItemCount(), 1);
    ASSERT_EQ(body(2)->GetItemCount(), 1);
    EXPECT_EQ(body(2)->GetItem(0)->GetName(), second) << "to the top of the page";
    agree("table to page");
    docking().Drop(first->GetItem(0)->GetTreeNode(), body(3)->GetItem(0)->GetTreeNode());
    EXPECT_EQ(first->GetItemCount(), 0);
    EXPECT_EQ(body(3)->GetItemCount(), 2);
    agree("table after a table of another page");
    // A table dropped on a cover page stays.
    const std::vector<std::string> items = itemNames(body(3));
    docking().Drop(body(3)->GetItem(0)->GetTreeNode(), pageNode(3, 0));
    EXPECT_EQ(itemNames(body(3)), items);
    agree("cover page");
}

TEST_F(TreeTest, AnEmptyLabelKeepsTheNameAndANewOneMarksTheItem) {
    insertTables(1, 0);
    CBasicItem* item = body(1)->GetItem(0);
    const CString name = item->GetName();
    docking().Rename(item->GetTreeNode(), "");
    docking().Rename(item->GetTreeNode(), nullptr);
    EXPECT_EQ(item->GetName(), name);
    EXPECT_EQ(item->IsUserNamed(), 0);
    docking().Rename(item->GetTreeNode(), "Alarms of line 2");
    EXPECT_EQ(item->GetName(), CString("Alarms of line 2"));
    EXPECT_EQ(item->IsUserNamed(), 1);
    docking().Rename(sectionNode(1), "Tables");
    EXPECT_EQ(report().GetSection(1)->GetName(), CString("Tables"));
    docking().Rename(sectionNode(1), std::string(40, 'x').c_str());
    EXPECT_EQ(report().GetSection(1)->GetName().GetLength(), CDockingWnd::kMaxLabel);
}

TEST_F(TreeTest, OkOnTheAlarmSheetResetsEveryAlarmTable) {
    docking().OnInsertSection();
    insertTables(1, 0);
    insertTables(2, 0);
    CRpTable* tables[] = {body(1)->GetItem(0)->GetTable(), body(2)->GetItem(0)->GetTable()};
    for (CRpTable* table : tables) table->m_bBuilt = 1;
    tree().SelectItem(body(1)->GetItem(0)->GetTreeNode());
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });
    docking().OnTableProperties();
    for (CRpTable* table : tables) EXPECT_EQ(table->m_bBuilt, 0);
    // Cancel leaves them.
    for (CRpTable* table : tables) table->m_bBuilt = 1;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    docking().OnTableProperties();
    for (CRpTable* table : tables) EXPECT_EQ(table->m_bBuilt, 1);
}

TEST_F(TreeTest, DeletingASectionOrATableTakesItsNodeAndTheModelPart) {
    docking().OnInsertSection();
    insertTables(2, 0);
    tree().SelectItem(body(2)->GetItem(0)->GetTreeNode());
    docking().OnDeleteTable();
    EXPECT_EQ(body(2)->GetItemCount(), 0);
    EXPECT_TRUE(children(pageNode(2, 1)).empty());
    tree().SelectItem(sectionNode(2));
    docking().OnDeleteSection();
    EXPECT_EQ(report().GetSectionCount(), 4);
    EXPECT_EQ(sections(), sectionNames());
    EXPECT_EQ(tree().GetSelectedItem(), root());
    EXPECT_EQ(g_nSection, -1);
    EXPECT_TRUE(shown().empty());
}

TEST_F(TreeTest, ContextMenusByNodeType) {
    struct Case {
        int type, sectionKind, position;
    };
    const Case cases[] = {{kReportNode, -1, 0},     {kSectionNode, CSection::kOrdinary, 1}, {kSectionNode, CSection::kCoverPage, 11},
                          {kSectionNode, CSection::kLastPage, 11}, {kPageNode, -1, 2}, {kBandNode, -1, 3},
                          {kTextItemNode, -1, 4},  {kBitmapItemNode, -1, 5},  {200, -1, 6}, {223, -1, 6}, {224, -1, -1},
                          {225, -1, 6},            {kLineItemNode, -1, 7},    {kDateItemNode, -1, 8},
                          {kTimeItemNode, -1, 9},  {kPagenumItemNode, -1, 10}};
    for (const Case& c : cases) EXPECT_EQ(CDockingWnd::MenuPositionOf(c.type, c.sectionKind), c.position) << c.type;
}

TEST_F(TreeTest, TheTreePicture) {
    docking().OnInsertSection();
    insertTables(1, 0);
    insertTables(1, 2);
    tree().Expand(sectionNode(1), TVE_EXPAND);
    tree().Expand(pageNode(1, 1), TVE_EXPAND);
    app->m_pMainWnd->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
    EXPECT_TRUE(win32::renderWindowToPng(docking().m_hWnd, picture("report-tree.png").string()));
    EXPECT_TRUE(win32::renderWindowToPng(app->m_pMainWnd->m_hWnd, picture("report-main-window-tree.png").string()));
}

}  // namespace
}  // namespace reportapptest

namespace reportapptest {
namespace {

class TreeCommandsTest : public TreeTest {};

TEST_F(TreeCommandsTest, ChoosingASectionOrPageMovesTheView) {
    tree().SelectItem(pageNode(1, 0));
    EXPECT_EQ(g_nSection, 1);
    EXPECT_EQ(g_nPage, 0);
    EXPECT_EQ(g_nSubPage, 1);
    tree().SelectItem(sectionNode(2));
    EXPECT_EQ(g_nSection, 2);
    EXPECT_EQ(g_nPage, 1);
    EXPECT_EQ(frame()->GetSectionList().GetCurSel(), 2);
}

TEST_F(TreeCommandsTest, TheContextMenuMarksTheCoverPageAndItsCommandFlipsIt) {
    win32::PopupMenuSink menus;
    menus.queueChoice(419);
    CRect text;
    tree().GetItemRect(sectionNode(1), &text, TRUE);
    // A right click on the section that the tree leaves to its parent.
    const CPoint point((text.left + text.right) / 2, (text.top + text.bottom) / 2);
    tree().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
    tree().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    ASSERT_EQ(menus.shown().size(), 1u);
    bool marked = false;
    for (const auto& entry : menus.shown().front().items)
        if (entry.id == 419) marked = entry.checked;
    EXPECT_TRUE(marked) << "the cover page is shown";
    EXPECT_EQ(report().GetSection(1)->GetPage(0)->IsCoverHidden(), 1);
    EXPECT_EQ(tree().GetSelectedItem(), sectionNode(1));
}

// Shift+F10 and the Menu key ask with no point: the menu is the selected
// node's, opened just below its label.
TEST_F(TreeCommandsTest, AKeyboardRequestOpensTheSelectedNodesMenuBelowItsLabel) {
    win32::PopupMenuSink menus;
    tree().SelectItem(sectionNode(1));
    tree().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree().m_hWnd), static_cast<LPARAM>(-1));
    ASSERT_EQ(menus.shown().size(), 1u);
    CRect label;
    ASSERT_TRUE(tree().GetItemRect(sectionNode(1), &label, TRUE));
    tree().ClientToScreen(&label);
    EXPECT_EQ(menus.shown().front().at.x, label.left);
    EXPECT_EQ(menus.shown().front().at.y, label.bottom);
    bool sectionMenu = false;
    for (const auto& entry : menus.shown().front().items) sectionMenu |= entry.id == 419;
    EXPECT_TRUE(sectionMenu) << "not the section's menu";
    EXPECT_EQ(tree().GetSelectedItem(), sectionNode(1));
}

TEST_F(TreeCommandsTest, AContentItemOnACoverPageIsNamedSelectedAndItsSheetOpens) {
    tree().SelectItem(pageNode(1, 0));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.choose(IDC_ITEM_KIND_LIST, 0);
        pilot.press(IDOK);
    });
    bool sheetOpened = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        sheetOpened = pilot.caption() == "Text Properties";
        pilot.press(IDCANCEL);
    });
    docking().OnInsertItemOnPage();
    ASSERT_EQ(body(1, 0)->GetItemCount(), 1);
    CBasicItem* item = body(1, 0)->GetItem(0);
    EXPECT_EQ(item->GetName(), CString("TextBox"));
    EXPECT_EQ(tree().GetSelectedItem(), item->GetTreeNode());
    EXPECT_TRUE(sheetOpened);
    EXPECT_TRUE(document()->IsModified());
    // Deleting it asks nothing.
    docking().OnDeleteContentItem();
    EXPECT_EQ(body(1, 0)->GetItemCount(), 0);
    EXPECT_TRUE(children(pageNode(1, 0)).empty());
    EXPECT_TRUE(shown().empty());
}

TEST_F(TreeCommandsTest, ShowTableMovesTheViewToTheTablesFirstSheet) {
    docking().OnInsertSection();
    insertTables(2, 0);
    body(2)->GetItem(0)->GetTable()->SetFirstPage(3);
    tree().SelectItem(body(2)->GetItem(0)->GetTreeNode());
    docking().OnShowTable();
    EXPECT_EQ(g_nSection, 2);
    EXPECT_EQ(g_nSubPage, 4);
}

TEST_F(TreeCommandsTest, ShowOnTheLastPageHidesAndShowsTheSection) {
    tree().SelectItem(sectionNode(2));
    docking().OnShowSection();
    EXPECT_EQ(report().GetSection(2)->IsHidden(), 1);
    EXPECT_EQ(g_nSection, -1);
    docking().OnShowSection();
    EXPECT_EQ(report().GetSection(2)->IsHidden(), 0);
    EXPECT_EQ(g_nSection, 2);
}

}  // namespace
}  // namespace reportapptest

namespace reportapptest {
namespace {

class TreeDragTest : public TreeTest {
protected:
    CPoint middleOf(HTREEITEM node) {
        CRect text;
        tree().GetItemRect(node, &text, TRUE);
        return CPoint((text.left + text.right) / 2, (text.top + text.bottom) / 2);
    }
    // The tree's begin-drag notice at a node, as the control sends it.
    void beginDrag(HTREEITEM node) {
        NMTREEVIEW notice{};
        notice.hdr.hwndFrom = tree().m_hWnd;
        notice.hdr.idFrom = ID_REPORT_TREE;
        notice.hdr.code = static_cast<UINT>(TVN_BEGINDRAG);
        notice.itemNew.hItem = node;
        notice.ptDrag = middleOf(node);
        docking().SendMessage(WM_NOTIFY, ID_REPORT_TREE, reinterpret_cast<LPARAM>(&notice));
    }
    // A point of the tree as the docking window's mouse messages give it.
    LPARAM barPoint(HTREEITEM node) {
        CPoint point = middleOf(node);
        tree().ClientToScreen(&point);
        docking().ScreenToClient(&point);
        return MAKELPARAM(point.x, point.y);
    }
};

TEST_F(TreeDragTest, ATableDraggedOntoAnotherPageMovesThere) {
    docking().OnInsertSection();
    insertTables(1, 0);
    tree().Expand(sectionNode(1), TVE_EXPAND);
    tree().Expand(sectionNode(2), TVE_EXPAND);
    tree().Expand(pageNode(1, 1), TVE_EXPAND);
    beginDrag(body(1)->GetItem(0)->GetTreeNode());
    ASSERT_TRUE(docking().IsDragging());
    docking().SendMessage(WM_MOUSEMOVE, 0, barPoint(pageNode(2, 1)));
    docking().SendMessage(WM_LBUTTONUP, 0, barPoint(pageNode(2, 1)));
    EXPECT_FALSE(docking().IsDragging());
    EXPECT_EQ(body(1)->GetItemCount(), 0);
    ASSERT_EQ(body(2)->GetItemCount(), 1);
    EXPECT_EQ(children(pageNode(2, 1)), itemNames(body(2)));
}

TEST_F(TreeDragTest, APageStartsNoDrag) {
    tree().Expand(sectionNode(1), TVE_EXPAND);
    beginDrag(pageNode(1, 1));
    EXPECT_FALSE(docking().IsDragging());
    EXPECT_EQ(tree().GetSelectedItem(), pageNode(1, 1)) << "the node is chosen all the same";
}

TEST_F(TreeDragTest, ADoubleClickOpensThePagesProperties) {
    tree().Expand(sectionNode(1), TVE_EXPAND);
    tree().SelectItem(pageNode(1, 1));
    std::string caption;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        pilot.press(IDCANCEL);
    });
    NMHDR notice{tree().m_hWnd, ID_REPORT_TREE, static_cast<UINT>(NM_DBLCLK)};
    EXPECT_TRUE(docking().SendMessage(WM_NOTIFY, ID_REPORT_TREE, reinterpret_cast<LPARAM>(&notice)));
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
}

// While New template finds the controller plug-ins the tree still shows the
// report that goes when that ends: a double click, a label edit and a drag
// are refused with a beep, and work again afterwards.
TEST_F(TreeDragTest, WhileTheProjectIsMadeTheTreeTakesNoEdit) {
    docking().OnInsertSection();
    insertTables(1, 0);
    tree().Expand(sectionNode(1), TVE_EXPAND);
    tree().SelectItem(pageNode(1, 1));
    int beeps = 0;
    win32::MessageBeepHook before = win32::setMessageBeepHook([&](UINT) { ++beeps; });
    std::string caption;
    const auto cancelNextSheet = [&] {
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            pilot.press(IDCANCEL);
        });
    };
    cancelNextSheet();
    NMHDR doubleClick{tree().m_hWnd, ID_REPORT_TREE, static_cast<UINT>(NM_DBLCLK)};
    NMTVDISPINFO edit{};
    edit.hdr = {tree().m_hWnd, ID_REPORT_TREE, static_cast<UINT>(TVN_BEGINLABELEDIT)};
    edit.item.hItem = pageNode(1, 1);
    const auto notify = [&](NMHDR& header) {
        return docking().SendMessage(WM_NOTIFY, ID_REPORT_TREE, reinterpret_cast<LPARAM>(&header));
    };

    document()->m_bMakingProject = true;
    notify(doubleClick);
    EXPECT_TRUE(caption.empty()) << "a sheet opened";
    EXPECT_EQ(notify(edit.hdr), TRUE) << "the label edit is not cancelled";
    beginDrag(body(1)->GetItem(0)->GetTreeNode());
    EXPECT_FALSE(docking().IsDragging());
    if (docking().IsDragging()) docking().SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(beeps, 3);

    document()->m_bMakingProject = false;
    if (win32::pendingDialogScripts() == 0) cancelNextSheet();
    caption.clear();
    EXPECT_EQ(notify(edit.hdr), FALSE);
    tree().SelectItem(pageNode(1, 1));
    notify(doubleClick);
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    win32::setMessageBeepHook(std::move(before));
}

}  // namespace
}  // namespace reportapptest
