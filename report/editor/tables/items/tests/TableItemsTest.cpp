// The table items: names and tables of new items, the rebuild that keeps
// the user's settings, the stored record, the tree node and the sheets.
#include <gtest/gtest.h>

#include <memory>

#include "EditorFixture.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "reportitemdialogs/TableDialogs.h"
#include "reportitemdialogs/TablePages.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reporttableitems/DisplayPreviewItem.h"
#include "reporttableitems/TableItems.h"
#include "reporttables/DataTable.h"
#include "reporteditor/resource.h"

namespace {

// Stores the item and reads the record back into a fresh item of its class
// at the given template version.
std::unique_ptr<CTableItem> storedAndRead(CTableItem& item, int version) {
    // The record is written under the version in force and just the reading uses the given one,
    // which imitates an older file by how it is read, not by its bytes. The kind must be one that
    // CreateTableItem makes; for 13 or 24 it returns null.
    CMemFile file;
    {
        // The inner scope ends the storing archive, whose destructor flushes its buffer into the
        // file. Rewinding and reading before that could find an incomplete record.
        CArchive ar(&file, CArchive::store);
        item.Serialize(ar);
    }
    file.SeekToBegin();
    std::unique_ptr<CTableItem> read(tableitems::CreateTableItem(item.GetKind()));
    // The version is global, so the previous value is put back for the caller.
    const int previous = GetTemplateFileVersion();
    SetTemplateFileVersion(version);
    CArchive ar(&file, CArchive::load);
    read->Serialize(ar);
    SetTemplateFileVersion(previous);
    return read;
}

TEST(TableItemsTest, ANewItemIsNamedByItsKindAndHoldsItsTable) {
    // The factory takes the kind, while GetType answers the kind plus 200: kind 5 gives 205. The
    // caller owns the returned item.
    std::unique_ptr<CTableItem> buffers(tableitems::CreateTableItem(5));
    ASSERT_NE(buffers, nullptr);
    EXPECT_EQ(buffers->GetName(), "Trend Buffers");
    EXPECT_EQ(buffers->GetType(), 205);
    EXPECT_EQ(buffers->GetTreeImage(), 6);
    EXPECT_TRUE(buffers->GetTable()->IsKindOf(RUNTIME_CLASS(CTableNetworkConfiguration)));
    EXPECT_STREQ(buffers->GetRuntimeClass()->m_lpszClassName, "CTableNetworkConfigurationItem");

    // Kind 17 is still created in spite of its name, so items of this kind can be made and rebuilt
    // like the others.
    std::unique_ptr<CTableItem> obsolete(tableitems::CreateTableItem(17));
    EXPECT_EQ(obsolete->GetName(), "Obsolete - do not use!");
    std::unique_ptr<CTableItem> setup(tableitems::CreateTableItem(25));
    EXPECT_EQ(setup->GetName(), "Setup");
    EXPECT_EQ(tableitems::CreateTableItem(24), nullptr) << "the per-page recipes have no item";
    EXPECT_EQ(tableitems::CreateTableItem(13), nullptr) << "the display preview is made as itself";

    // The contents keep their table through a rebuild.
    std::unique_ptr<CTableItem> contents(tableitems::CreateTableItem(11));
    EXPECT_EQ(contents->GetName(), "Report Contents");
    CRpTable* table = contents->GetTable();
    // A null project is accepted by the rebuild. Kind 11 keeps the very same table object, unlike
    // the kinds in the rebuild test below, which get a new one.
    contents->RebuildFromProject(nullptr);
    EXPECT_EQ(contents->GetTable(), table);
}

TEST(TableItemsTest, EveryInsertableKindMakesAnItemOfItsCode) {
    ASSERT_EQ(kOfferedTableCount, 17);
    // 219 stands before 216, so the list is not in ascending order of code and a position in it
    // can't be worked out from the code.
    EXPECT_EQ(kOfferedTableCodes[15], 219);
    EXPECT_EQ(kOfferedTableCodes[16], 216);
    for (const int code : kOfferedTableCodes) {
        if (code == 213) continue;  // the display preview item holds no single table
        std::unique_ptr<CTableItem> item(tableitems::CreateTableItem(code - 200));
        ASSERT_NE(item, nullptr) << code;
        EXPECT_EQ(item->GetType(), code);
        // The item's default name and the table type name are looked up by the same kind, so 219
        // asks for kind 19 in both places.
        EXPECT_EQ(item->GetName(), GetTableTypeName(code - 200));
        // The runtime class creates an object without knowing the kind, so the class itself has to
        // carry it. The raw object belongs to the test and is deleted through CObject.
        CObject* made = item->GetRuntimeClass()->CreateObject();
        EXPECT_EQ(static_cast<CTableItem*>(made)->GetType(), code) << "the class registry makes the same kind";
        delete made;
    }
}

TEST(TableItemsTest, ARebuildGivesANewTableWithTheUsersSettings) {
    // One loop covers the common settings and those of single kinds. Each cast below picks out the
    // kinds with extra settings; a kind that matches none is tested on the common ones alone.
    for (const int kind : {0, 1, 2, 4, 8, 9, 15, 17, 19, 23}) {
        std::unique_ptr<CTableItem> item(tableitems::CreateTableItem(kind));
        // After the rebuild this pointer serves as an address to compare with; the settings are
        // then read through a freshly fetched table.
        CRpTable* old = item->GetTable();
        // The 5 and the 3 are chosen on purpose: full page width and page break are flags, and
        // both must read back as 1 whatever nonzero value was given.
        old->SetWidthPercent(70).SetLineSpacing(2).SetAlignment(2).SetFullPageWidth(5).SetPageBreakAfter(3);
        if (auto* alarms = dynamic_cast<CTableAlarmList*>(old)) {
            alarms->m_nYesSymbolStyle = 3;
            alarms->m_nNoSymbolStyle = 1;
        }
        if (auto* setup = dynamic_cast<CTablePanelSetup*>(old)) {
            setup->m_nYesSymbolStyle = 2;
            setup->m_nNoSymbolStyle = 3;
        }
        if (auto* passwords = dynamic_cast<CTablePasswordList*>(old)) passwords->m_nNoSymbolStyle = 3;
        if (auto* references = dynamic_cast<CTableCrossReference*>(old)) references->m_nSortFlag = 0;
        if (auto* draft = dynamic_cast<CTableDraftPageView*>(old)) {
            draft->m_nPicturesPerRow = 4;
            draft->m_bShowNormalPages = 0;
        }
        if (auto* recipes = dynamic_cast<CTableRecipes*>(old)) recipes->SetGroupingMode(0);

        item->RebuildFromProject(nullptr);
        CRpTable* table = item->GetTable();
        EXPECT_NE(table, old) << kind;
        EXPECT_EQ(table->GetWidthPercent(), 70) << kind;
        EXPECT_EQ(table->GetLineSpacing(), 2) << kind;
        EXPECT_EQ(table->GetAlignment(), 2) << kind;
        EXPECT_EQ(table->GetFullPageWidth(), 1) << kind;
        EXPECT_EQ(table->GetPageBreakAfter(), 1) << kind;
        if (auto* alarms = dynamic_cast<CTableAlarmList*>(table)) {
            EXPECT_EQ(alarms->m_nYesSymbolStyle, 3);
            EXPECT_EQ(alarms->m_nNoSymbolStyle, 1);
        }
        if (auto* setup = dynamic_cast<CTablePanelSetup*>(table)) {
            EXPECT_EQ(setup->m_nYesSymbolStyle, 2);
            EXPECT_EQ(setup->m_nNoSymbolStyle, 3);
        }
        if (auto* passwords = dynamic_cast<CTablePasswordList*>(table)) {
            EXPECT_EQ(passwords->m_nNoSymbolStyle, 3);
        }
        if (auto* references = dynamic_cast<CTableCrossReference*>(table)) {
            EXPECT_EQ(references->m_nSortFlag, 0);
        }
        if (auto* draft = dynamic_cast<CTableDraftPageView*>(table)) {
            EXPECT_EQ(draft->m_nPicturesPerRow, 4);
            EXPECT_EQ(draft->m_bShowNormalPages, 0);
            // This flag was not touched above, so 1 is its default surviving next to the changed
            // value of the normal pages.
            EXPECT_EQ(draft->m_bShowSpecialPages, 1);
        }
        if (auto* recipes = dynamic_cast<CTableRecipes*>(table)) {
            EXPECT_EQ(recipes->GetGroupingMode(), 0);
        }
    }
}

TEST(TableItemsTest, OnlyTheSlowTablesForgetTheirFill) {
    for (const int kind : {0, 2, 8, 9, 19}) {
        std::unique_ptr<CTableItem> item(tableitems::CreateTableItem(kind));
        // Both flags start at 1, so a reset shows as 0 and a table left alone still shows 1.
        item->GetTable()->m_bBuilt = 1;
        item->GetTable()->m_bFrozen = 1;
        item->ResetTableState();
        // Kinds 0, 9 and 19 lose both flags and are filled afresh, whereas 2 and 8 keep their
        // fill. A kind that moves between the groups has to be moved here as well.
        const bool slow = kind == 0 || kind == 9 || kind == 19;
        EXPECT_EQ(item->GetTable()->m_bBuilt, slow ? 0 : 1) << kind;
        EXPECT_EQ(item->GetTable()->m_bFrozen, slow ? 0 : 1) << kind;
    }
}

TEST(TableItemsTest, TheRecordIsTheItemBaseThenTheTable) {
    CTableAlarmListItem item;
    item.SetName("Alarms of line 2");
    item.SetUserNamed(1);
    item.SetFieldLink("Author");
    // GetKindTable gives the table in its own class, so the mark style can be set without a cast.
    // GetTable, used on the item read back, gives the base class.
    item.GetKindTable().SetWidthPercent(80);
    // This setting belongs to the alarms table and not to the common five, so it proves that the
    // kind's own part of the record is stored too.
    item.GetKindTable().m_nNoSymbolStyle = 2;
    std::unique_ptr<CTableItem> read = storedAndRead(item, 50);
    EXPECT_EQ(read->GetName(), "Alarms of line 2");
    EXPECT_EQ(read->IsUserNamed(), 1);
    EXPECT_EQ(read->GetFieldLink(), "Author");
    EXPECT_EQ(read->GetType(), 200);
    EXPECT_EQ(read->GetTable()->GetWidthPercent(), 80);
    EXPECT_EQ(static_cast<CTableAlarmList*>(read->GetTable())->m_nNoSymbolStyle, 2);

    // The used memory table adds nothing to the common settings, so its length measures the part
    // shared by the items.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CTableUsedMemoryItem summary;
        summary.Serialize(ar);
    }
    // name (1 + 15 bytes), type code, four reserved values, empty field name,
    // three flags, then the five table settings.
    EXPECT_EQ(file.GetLength(), 16u + 4 + 16 + 1 + 3 + 20);
}

TEST(TableItemsTest, GlobalKeyMacrosHaveARecordFromVersionFortySix) {
    CTableGlobalMacrosItem item;
    item.SetName("Macros");
    item.GetKindTable().SetWidthPercent(60);
    // The record is in the file in both cases. Reading at 45 leaves the new item's own name and
    // its width of 100, where 46 takes "Macros" and 60.
    std::unique_ptr<CTableItem> old = storedAndRead(item, 45);
    EXPECT_EQ(old->GetName(), "Global Key Macros") << "nothing is read before version 46";
    EXPECT_EQ(old->GetTable()->GetWidthPercent(), 100);
    std::unique_ptr<CTableItem> read = storedAndRead(item, 46);
    EXPECT_EQ(read->GetName(), "Macros");
    EXPECT_EQ(read->GetTable()->GetWidthPercent(), 60);
}

TEST(TableItemsTest, ACutRecordFailsAsTheEndOfTheFile) {
    CTableRecipesItem item;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item.Serialize(ar);
    }
    const ULONGLONG whole = file.GetLength();
    // The cut is at the end, so the start of the record still reads well and the failure comes
    // late, with part of the item already loaded.
    file.SetLength(whole - 3);
    // Storing left the position at the end. Without the rewind the first read would fail there,
    // and the test would pass without ever touching the cut record.
    file.SeekToBegin();
    CTableRecipesItem read;
    SetTemplateFileVersion(50);
    CArchive ar(&file, CArchive::load);
    // No cause of an archive exception is -1, so a read that ends without throwing fails the
    // expectation.
    int cause = -1;
    try {
        read.Serialize(ar);
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        // MFC exceptions are thrown as pointers and released with their own Delete, after the
        // cause has been copied out.
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::endOfFile);
}

// The item's node in a tree, and the sheets.
class TableItemSheetsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The containers are registered globally by address, after the base has set up the editor
        // and before any item or sheet of the test can ask for them.
        SetFontContainer(&styles);
        SetFieldContainer(&fields);
    }
    void TearDown() override {
        // The registered objects are members of this fixture and die with it, so the global
        // pointers are cleared first. Left in place, they would dangle in the next test.
        SetFontContainer(nullptr);
        SetFieldContainer(nullptr);
        EditorFixture::TearDown();
    }
    // The tab texts of the sheet that the script gets.
    static std::vector<std::string> tabsOf(HWND sheet) {
        std::vector<std::string> tabs;
        HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
        const int count = static_cast<int>(::SendMessage(tab, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // The buffer is new and zeroed for each tab, so no text carries over from the one
            // before. It holds 79 characters and the terminator, and its size in bytes equals its
            // length because these are char strings.
            char text[80] = {};
            TCITEM entry{};
            entry.mask = TCIF_TEXT;
            entry.pszText = text;
            entry.cchTextMax = sizeof(text);
            ::SendMessage(tab, TCM_GETITEM, i, reinterpret_cast<LPARAM>(&entry));
            tabs.emplace_back(text);
        }
        return tabs;
    }
    template <class Item>
    bool runSheet(Item& item, const std::function<void(win32::DialogPilot&)>& script) {
        // The script is registered first because EditProperties runs a modal sheet and returns
        // once that is closed. Each script therefore has to end with OK or Cancel; the result is
        // true for OK and false for Cancel.
        win32::scriptNextDialog(script);
        return item.EditProperties();
    }

    CFontContainer styles;
    CFieldContainer fields;
};

TEST_F(TableItemSheetsTest, ATableItemHasANodeButTheDraftViewHasNone) {
    auto* alarms = place(new CTableAlarmListItem);
    HTREEITEM node = alarms->GetTreeNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(nodeOf(alarms), node);
    // The -1 values show that both images really came from the tree.
    int image = -1, selected = -1;
    host.tree.GetItemImage(node, image, selected);
    EXPECT_EQ(image, 6);
    EXPECT_EQ(selected, 6);
    // The cast makes no adjustment between base classes, so the tree must hold the address of the
    // ITreeItem part and not simply that of the item.
    auto* data = reinterpret_cast<ITreeItem*>(host.tree.GetItemData(node));
    EXPECT_EQ(data->GetType(), 200);
    EXPECT_EQ(*data->GetName(), "Alarms");

    // The draft view is placed like the alarms item, yet both its own node and the lookup stay
    // null, so code walking the items must allow for items without a node.
    auto* draft = place(new CTableDraftPageViewItem);
    EXPECT_EQ(draft->GetTreeNode(), nullptr);
    EXPECT_EQ(nodeOf(draft), nullptr);
}

TEST_F(TableItemSheetsTest, TheAlarmsSheetWritesTheMarksOnOkOnly) {
    CTableAlarmListItem item;
    item.GetKindTable().m_nYesSymbolStyle = 1;
    EXPECT_TRUE(runSheet(item, [&](win32::DialogPilot& sheet) {
        EXPECT_EQ(sheet.caption(), "Alarms Table Properties");
        EXPECT_EQ(tabsOf(sheet.dialog()), (std::vector<std::string>{"General", "Styles", "Check marks"}));
        // The sheet is created with PSH_NOAPPLYNOW, so there is no Apply button and OK is the one
        // button that writes the settings.
        EXPECT_FALSE(sheet.isVisible(ID_APPLY_NOW));
        savePicture(sheet.dialog(), "report-table-alarms-sheet.png", false);
        // FromHandlePermanent finds the sheet object that is attached to the window and never
        // makes a temporary wrapper, on which the cast would fail.
        auto* owner = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        // Page indexes count from 0, so 2 is "Check marks". A page has no window until it is first
        // activated, so its handle is taken after this call.
        owner->SetActivePage(2);
        win32::DialogPilot::settle();
        win32::DialogPilot marks(owner->GetActivePage()->m_hWnd);
        marks.press(IDC_YES_MARK_4);
        marks.press(IDC_NO_MARK_3);
        sheet.press(IDOK);
    }));
    // The buttons count from 1 and the stored styles from 0: mark 4 is stored as 3 and mark 3 as
    // 2.
    EXPECT_EQ(item.GetKindTable().m_nYesSymbolStyle, 3);
    EXPECT_EQ(item.GetKindTable().m_nNoSymbolStyle, 2);

    EXPECT_FALSE(runSheet(item, [&](win32::DialogPilot& sheet) {
        auto* owner = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        owner->SetActivePage(2);
        win32::DialogPilot::settle();
        // Mark 1 would be stored as 0, so the 3 that remains after Cancel shows that the choice
        // was dropped.
        win32::DialogPilot(owner->GetActivePage()->m_hWnd).press(IDC_YES_MARK_1);
        sheet.press(IDCANCEL);
    }));
    EXPECT_EQ(item.GetKindTable().m_nYesSymbolStyle, 3);
}

TEST_F(TableItemSheetsTest, EachKindShowsItsOwnPages) {
    // The title comes from the kind and not from the item's name: kind 17 is named as obsolete but
    // has an ordinary title. Kinds 17 and 19 have no styles page, and the remaining rows differ in
    // the pages after it.
    const struct {
        int kind;
        const char* title;
        std::vector<std::string> tabs;
    } cases[] = {
        {19, "Recipes Table Properties", {"General"}},
        {17, "Keyboard Macro Definitions Properties", {"General"}},
        {25, "Pavimo Setup Table Properties", {"General", "Styles"}},
        {2, "Data Transfer Table Properties", {"General", "Styles"}},
        {1, "Cross Reference Table Properties", {"General", "Styles", "Table Layout"}},
        {4, "Draft Pages View Table Properties", {"General", "Styles", "Thumbnails view"}},
        {8, "Panel Setup Table Properties", {"General", "Styles", "Check marks"}},
        {15, "Project Information Table Properties", {"General", "Styles", "Fields"}},
    };
    for (const auto& sample : cases) {
        std::unique_ptr<CTableItem> item(tableitems::CreateTableItem(sample.kind));
        // Each sheet is cancelled, hence the false result; the checks inside the script run while
        // the window still exists.
        EXPECT_FALSE(runSheet(*item, [&](win32::DialogPilot& sheet) {
            EXPECT_EQ(sheet.caption(), sample.title);
            EXPECT_EQ(tabsOf(sheet.dialog()), sample.tabs) << sample.kind;
            if (sample.kind == 19) savePicture(sheet.dialog(), "report-table-recipes-sheet.png", false);
            if (sample.kind == 4) savePicture(sheet.dialog(), "report-table-draft-view-sheet.png", false);
            sheet.press(IDCANCEL);
        }));
    }
}

TEST_F(TableItemSheetsTest, TheThumbnailsPageStaysWithTheDraftItem) {
    CTableDraftPageViewItem item;
    // The page is a member of the item, so its address is known before the sheet opens and can be
    // used to activate it. Its window handle is valid just while the sheet is open, which is why
    // it is read inside the script.
    CDraftViewPropertiesPage* page = &item.GetThumbnailsPage();
    EXPECT_TRUE(runSheet(item, [&](win32::DialogPilot& sheet) {
        auto* owner = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        owner->SetActivePage(page);
        win32::DialogPilot::settle();
        win32::DialogPilot thumbnails(page->m_hWnd);
        EXPECT_TRUE(thumbnails.isChecked(IDC_THREE_PER_ROW));
        thumbnails.press(IDC_FOUR_PER_ROW);
        // Only one of the two page flags is cleared, so the normal pages must still be 1
        // afterwards.
        thumbnails.check(IDC_SHOW_SPECIAL_PAGES, false);
        sheet.press(IDOK);
    }));
    EXPECT_EQ(&item.GetThumbnailsPage(), page);
    EXPECT_EQ(item.GetKindTable().m_nPicturesPerRow, 4);
    EXPECT_EQ(item.GetKindTable().m_bShowSpecialPages, 0);
    EXPECT_EQ(item.GetKindTable().m_bShowNormalPages, 1);
}

TEST_F(TableItemSheetsTest, TheProjectInformationTableIsRebuiltOnOk) {
    CTableProjectInformationItem item;
    CRpTable* before = item.GetTable();
    item.GetKindTable().SetWidthPercent(90);
    EXPECT_TRUE(runSheet(item, [&](win32::DialogPilot& sheet) { sheet.press(IDOK); }));
    // OK replaces the table object even with nothing changed, so a pointer or reference taken
    // before the sheet must be fetched again. The width of 90 is carried over to the new table.
    EXPECT_NE(item.GetTable(), before);
    EXPECT_EQ(item.GetTable()->GetWidthPercent(), 90);
}

}  // namespace

namespace {

TEST_F(TableItemSheetsTest, TheDisplayPreviewSheetKeepsItsOwnPages) {
    // The item has no project here, and its sheet must still open with all four pages.
    CTableMirakPageViewItem item;
    EXPECT_TRUE(runSheet(item, [&](win32::DialogPilot& sheet) {
        EXPECT_EQ(sheet.caption(), "Mirak Pages Layout Table Sets Properties");
        EXPECT_EQ(tabsOf(sheet.dialog()), (std::vector<std::string>{"General", "Styles", "Data sets", "Special pages"}));
        savePicture(sheet.dialog(), "report-table-display-preview-sheet.png", false);
        sheet.press(IDOK);
    }));
    // The value is read after the sheet has closed and is the 1 such an item starts with, so
    // pressing OK without a change leaves it as it was.
    EXPECT_EQ(item.GetSpecialPagesPage().m_nAllPages, 1) << "the page stays with the item";
}

}  // namespace
