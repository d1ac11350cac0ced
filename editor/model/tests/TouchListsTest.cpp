// Touch lists beyond building and storing pages: special-page tables in
// the folder, bitmap touch objects and text boxes made for a commit and
// taken away after it, the purge of buttons that start key macros, and
// the character screen of text panels.
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "model/pages/PageData.h"
#include "modelservices/TouchHost.h"
#include "model/touch/BitmapTCData.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TextBoxData.h"
#include "model/touch/TimeBoxData.h"
#include "model/touch/TouchFolderData.h"
#include "model/touch/TouchPageList.h"
#include "win32/memory.h"

namespace {

class TouchPanel : public FakePanel {
public:
    bool HasTouchScreen() const override { return true; }
    bool HasTextObjects() const override { return true; }
};

// Keeps what the model reports to its host so a test can compare it afterwards. The entries in
// purged are addresses to compare only, since the list may already have deleted the objects behind
// them.
class RecordingHost : public model::TouchHost {
public:
    CInternalVarList* GetInternalVarList() override { return &variables; }
    void ReleaseKeyMacro(WORD keyCode) override { released.push_back(keyCode); }
    void ReportPurgedObject(CObDataChunk& object) override { purged.push_back(&object); }
    CInternalVarList variables;
    std::vector<WORD> released;
    std::vector<CObDataChunk*> purged;
};

// A button that starts a key macro.
class KeyButton : public CTextBoxData {
public:
    WORD GetStartedKeyMacroCode() const override { return key; }
    // Zero stands for no key macro: a purged button that keeps this default is not reported to the
    // host.
    WORD key = 0;
};

class TouchLists : public testing::Test {
protected:
    void SetUp() override {
        model::SetCurrentPanelDescription(&panel);
        model::SetCurrentTouchHost(&host);
    }
    // The current panel and host are global pointers to members of this fixture, so they are reset
    // before those members are destroyed. The panel goes back to the one in env, which is declared
    // first and therefore outlives the other two.
    void TearDown() override {
        model::SetCurrentTouchHost(nullptr);
        model::SetCurrentPanelDescription(&env.panel);
    }

    // A bitmap table of `count` entries; entry i is placed by `uses` when
    // it has some.
    struct Table {
        // Both arrays have one element per entry and start zeroed, so an entry that Place never
        // touches has no name and no uses.
        explicit Table(int count) {
            table.bitmapCount = table.placementCount = static_cast<WORD>(count);
            table.bitmaps = win32::heapCalloc(count * sizeof(sBITMAPENTRY));
            table.placements = win32::heapCalloc(count * sizeof(sBMPPLACEMENT));
        }
        ~Table() { model::FreeBitmapTable(table); }
        // Writes the same index in both arrays, so index must be below the count given to the
        // constructor. The uses are copied to a heap block of their own; call it once per entry,
        // as a second call would replace the handle of the first block.
        void Place(int index, const char* name, std::vector<sBMPUSE> uses) {
            auto* entry = win32::resolveAs<sBITMAPENTRY>(table.bitmaps + index * sizeof(sBITMAPENTRY));
            auto* names = win32::resolveAs<sBMPPLACEMENT>(table.placements + index * sizeof(sBMPPLACEMENT));
            std::strcpy(entry->name, name);
            std::strcpy(names->text, name);
            entry->placements = 1;
            names->cellWidth = 3;
            names->cellHeight = 2;
            names->useCount = static_cast<WORD>(uses.size());
            names->uses = win32::heapCalloc(uses.size() * sizeof(sBMPUSE));
            std::memcpy(win32::resolve(names->uses).data(), uses.data(), uses.size() * sizeof(sBMPUSE));
        }
        sBITMAPTABLE table{};
    };

    ModelEnvironment env;
    TouchPanel panel;
    RecordingHost host;
};

TEST_F(TouchLists, SpecialPagesKeepTheirOwnTables) {
    CTouchCellVector page, alarms;
    page.push_back(new CTimeBoxData);
    alarms.push_back(new CTimeBoxData);
    alarms.push_back(new CTimeBoxData);
    static_cast<CTimeBoxData*>(alarms[1])->SetVariableName("Shift");

    sPROJECT project{};
    CTouchFolderData folder;
    // The project starts zeroed, and storing the folder gives it the extension block in which the
    // page lists are looked up below.
    ASSERT_TRUE(folder.StoreToImage(project, PROJECTEXT_LAYOUT_TOUCH_LISTS, nullptr, host.variables));
    std::vector<model::TouchPage> pages{{0, &page}, {0, &alarms, 8}, {0, nullptr, 11}};
    ASSERT_TRUE(model::StoreTouchPages(project, pages));
    const auto* block = win32::resolveAs<sPROJECTEXT>(project.extension);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(+block->pageListCount, 1);
    EXPECT_EQ(+block->totalLists, 2) << "a kind that names no page is skipped";
    // Kind 8 is found at index 7, the kind less one.
    EXPECT_NE(+block->specialLists[7], 0u);

    std::vector<model::TouchPage> loaded = model::LoadTouchPages(project);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(+loaded[0].kind, OBLIST_KIND_PAGE);
    EXPECT_EQ(loaded[0].list->size(), 1u);
    EXPECT_EQ(+loaded[1].kind, 8);
    ASSERT_EQ(loaded[1].list->size(), 2u);
    EXPECT_EQ(static_cast<CTimeBoxData*>((*loaded[1].list)[1])->GetVariableName(), "Shift");
    // Loaded lists belong to the caller and are separate from page and alarms, which delete their
    // own time boxes.
    for (auto& entry : loaded) delete entry.list;
    CTouchFolderData::FreeImageFolder(project);
}

TEST_F(TouchLists, FolderVariableBlockIsNotOverlaidByTheTail) {
    sPROJECT project{};
    host.variables.AddReference("Speed");
    CTouchFolderData folder;
    ASSERT_TRUE(folder.StoreToImage(project, PROJECTEXT_LAYOUT_TOUCH_LISTS, nullptr, host.variables));
    const auto* block = win32::resolveAs<sPROJECTEXT>(project.extension);
    const VADDR variables = block->variables;
    EXPECT_NE(variables, 0u);
    EXPECT_EQ(+block->trendBuffers, 0u);
    CInternalVarList reloaded;
    CTouchFolderData().LoadFromImage(project, reloaded);
    // The count is read into a list that started empty, so the 1 can only come from the image and
    // matches the single AddReference above.
    EXPECT_EQ(reloaded.GetUseCount("Speed"), 1);
    CTouchFolderData::FreeImageFolder(project);
}

TEST_F(TouchLists, BitmapsBeyondThe511thBecomeTouchObjectsOfTheirPages) {
    // The third value is the page number less one: 1 matches the page 2 asked for below, while the
    // 3 given to OTHER does not.
    const sBMPUSE onPage2{BMPUSE_PAGE_CODE_PAGE, 0, 1, 4, 5};
    const sBMPUSE onAlarmPage{8, 0, 0, 1, 1};
    {
        // With 511 entries the last index is 510, so nothing lies beyond the limit and even a
        // bitmap placed on page 2 yields no object.
        Table small(511);
        small.Place(510, "LAST", {onPage2});
        CTouchCellVector list;
        EXPECT_EQ(model::AddBitmapTouchObjects(list, 2, small.table), 0);
    }
    Table table(515);
    table.Place(510, "EARLY", {onPage2});
    table.Place(511, "VALVE", {onPage2, onAlarmPage, onPage2});
    table.Place(512, "#HIDDEN", {onPage2});
    table.Place(513, "KEYPIC", {sBMPUSE{BMPUSE_PAGE_CODE_PAGE, 0x8000, 1, 0, 0}});
    table.Place(514, "OTHER", {sBMPUSE{BMPUSE_PAGE_CODE_PAGE, 0, 3, 0, 0}});

    CTouchCellVector list;
    list.push_back(new CTimeBoxData);
    // Both objects come from VALVE, which is used twice on page 2. EARLY at index 510 is still
    // within the first 511, the name of #HIDDEN starts with a hash, KEYPIC has 0x8000 set in its
    // second value, and OTHER is on another page.
    EXPECT_EQ(model::AddBitmapTouchObjects(list, 2, table.table), 2);
    ASSERT_EQ(list.size(), 3u);
    auto* bitmap = dynamic_cast<CBitmapTCData*>(list[1]);
    ASSERT_NE(bitmap, nullptr) << "after the time box of the same drawing-order class";
    EXPECT_EQ(bitmap->GetBitmapName(), "VALVE");
    EXPECT_EQ(+bitmap->GetTouchRecord().column, 5);

    CTouchCellVector alarms;
    // Only the middle use of VALVE carries page code 8, hence one object.
    EXPECT_EQ(model::AddBitmapTouchObjects(alarms, model::CommandFromSpecialPageCode(8), table.table), 1);

    list.push_back(new CTextBoxData);
    EXPECT_EQ(model::RemoveTextBoxes(list), 1);
    EXPECT_EQ(model::RemoveBitmapTouchObjects(list), 2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NE(dynamic_cast<CTimeBoxData*>(list[0]), nullptr);
}

TEST_F(TouchLists, PurgedKeyButtonsGiveTheirKeyMacroUp) {
    CTouchCellVector list;
    auto* starter = new KeyButton;
    starter->key = 0x0241;
    starter->SetValid(FALSE);
    auto* plain = new KeyButton;
    plain->SetValid(FALSE);
    auto* kept = new KeyButton;
    kept->key = 0x0242;
    list.push_back(starter);
    list.push_back(plain);
    list.push_back(kept);
    // The result counts both invalid buttons, but the host hears only of starter, as plain has no
    // key code. The button named kept was never marked invalid and stays in the list.
    EXPECT_EQ(list.PurgeUnused(&env.document), 2);
    EXPECT_EQ(host.released, (std::vector<WORD>{0x0241}));
    ASSERT_EQ(host.purged.size(), 1u);
    EXPECT_EQ(host.purged[0], starter);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], kept);
}

TEST_F(TouchLists, TextPanelScreenSkipsTimeBoxes) {
    constexpr int kColumns = 20;
    // Four rows of 20 cells, stored row by row: a cell's index is row * 20 + column.
    std::vector<model::EditCell> cells(kColumns * 4);
    CTouchCellVector list;
    auto* box = new CTextBoxData;  // a text box takes no rows of its own
    list.push_back(box);
    EXPECT_FALSE(model::HasTextRows(list));

    auto* time = new CTimeBoxData;
    time->GetTouchRecord().verticalAlign = TOUCHREC_FIXED_FONT;
    time->SetRectInCells({0, 0, 8, 1});
    list.push_back(time);
    EXPECT_TRUE(model::HasTextRows(list));
    model::ForwardToCells(list, cells, kColumns, 0);
    EXPECT_EQ(cells[0], model::EditCell{}) << "time boxes draw themselves";

    auto* key = new KeyButton;
    // The class derives from the text box, which takes no rows, so the kind is overwritten to have
    // the object treated as a button.
    key->GetTouchRecord().head.type = model::kTouchGenericButton;
    key->GetTouchRecord().verticalAlign = TOUCHREC_FIXED_FONT;
    // Columns 2 to 5 of row 1, the right and bottom edges being exclusive; the first cell is
    // therefore 20 + 2 = 22.
    key->SetRectInCells({2, 1, 6, 2});
    key->GetTouchRecord().width = 4;
    key->SetText(0, "Stop");
    list.push_back(key);
    model::ForwardToCells(list, cells, kColumns, 0);
    // The first pass only claims the cells, leaving a blank and a kind. The text arrives with the
    // render pass, where the four letters of "Stop" fill cells 22 to 25.
    EXPECT_EQ(cells[kColumns + 2].character, ' ');
    EXPECT_EQ(cells[kColumns + 2].kind, 1);
    model::ForwardRenderToCells(list, cells, kColumns, 0, 0);
    EXPECT_EQ(cells[kColumns + 2].character, 'S');
    EXPECT_EQ(cells[kColumns + 5].character, 'p');
}

}  // namespace
