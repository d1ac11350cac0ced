// Dictionaries and groups copied by drops on the tree, within a database and
// from another one, with addresses converted for another controller.
#include <cstring>

#include "TagBenchFixture.h"
#include "tagbench/DictionaryDragRecord.h"
#include "win32ui/commctrl.h"
#include "win32ui/droptarget.h"

namespace tagbenchtest {
namespace {

class CopyTest : public TagBenchFixture {
protected:
    void SetUp() override {
        TagBenchFixture::SetUp();
        // Has to be set before start, which opens this file, and is queried directly by the
        // helpers below.
        database = sampleDatabase();
        ASSERT_TRUE(start({"/nosplash", database}));
    }
    // Builds the bytes a drag would deliver. An empty group makes it a dictionary record, any
    // other a group record.
    std::vector<BYTE> record(const std::string& path, const char* dictionary, const char* group) const {
        const DictionaryDragRecord made =
            MakeDragRecord(path.c_str(), dictionary, group, *group != '\0' ? kDragGroup : kDragDictionary);
        const auto* bytes = reinterpret_cast<const BYTE*>(&made);
        return {bytes, bytes + sizeof made};
    }
    // Sorted by GroupId, so groups appear in the order of their ids and a new copy comes last.
    std::string groupsOf(const char* dictionary) const {
        return queryText(database, std::string("SELECT group_concat(\"Group\", ',') FROM (SELECT \"Group\" FROM GroupTable "
                                               "WHERE Dictionary = '") + dictionary + "' ORDER BY GroupId)");
    }
    // One entry reads Tag=Address/Format, such as Speed=DB10DW4/WORD. Reading the database rather
    // than the tree proves that the copy was stored.
    std::string tagsOf(const char* dictionary, const char* group) const {
        return queryText(database, std::string("SELECT group_concat(Tag || '=' || Logical_address || '/' || Data_Format, ',') "
                                               "FROM TagTable t JOIN GroupTable g USING (GroupId) WHERE g.Dictionary = '") +
                                       dictionary + "' AND g.\"Group\" = '" + group + "'");
    }
    HTREEITEM itemOf(const char* dictionary) const { return tree()->FindDictionaryItem(dictionary); }

    std::string database;
};

TEST_F(CopyTest, ADictionaryDroppedOnItsOwnDatabaseIsCopiedUnderAFreeName) {
    // The database item and no item at all (nullptr) are both accepted as targets for a
    // dictionary.
    ASSERT_TRUE(tree()->DropRecord(record(database, "D1", ""), tree()->GetRootItem()));
    ASSERT_TRUE(tree()->DropRecord(record(database, "D1", ""), nullptr));
    EXPECT_EQ(groupsOf("Copy of D1"), "G,###CheckSumGroup###");
    // "Copy of D1" is taken by the first drop, so the second one adds a number. The checksum group
    // is copied like any other group.
    EXPECT_EQ(groupsOf("Copy of D1 (1)"), "G,###CheckSumGroup###");
    EXPECT_EQ(tagsOf("Copy of D1 (1)", "G"), "Speed=DB10DW4/WORD,Start=DB10DW5/WORD");
    EXPECT_NE(itemOf("Copy of D1 (1)"), nullptr);
    // The copy must also be known to the running manager, not just to the file.
    EXPECT_STREQ(g_pDicMgr->FindGroupManager("Copy of D1")->GetController().GetString(), "Siemens 3964R");
}

TEST_F(CopyTest, ADictionaryFromAnotherDatabaseKeepsItsNameWhileItIsFree) {
    // Holds one name the open database already has, D1, and one it lacks, Fresh.
    const std::string other = makeTagDatabase(folder.path() / "other.mdb", R"sql(
INSERT INTO DictionaryTable VALUES ('D1', 'Siemens 3964R', 'P32MPLC014.dll', 'AG115 CPU 945', 2),
                                   ('Fresh', 'Siemens 3964R', 'P32MPLC014.dll', 'AG115 CPU 945', 2);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (7, 'Fresh', 'F');
INSERT INTO TagTable VALUES (7, 'Level', 'DB1DW0', 'WORD', '');
)sql");
    tree()->DropRecord(record(other, "Fresh", ""), itemOf("D1"));
    tree()->DropRecord(record(other, "D1", ""), itemOf("D1"));
    EXPECT_EQ(tagsOf("Fresh", "F"), "Level=DB1DW0/WORD");
    // A taken name from another database gets the number straight away, without "Copy of" in
    // front.
    EXPECT_EQ(queryText(database, "SELECT count(*) FROM DictionaryTable WHERE Dictionary = 'D1 (1)'"), "1");
}

TEST_F(CopyTest, AGroupIsCopiedUnderAFreeNameWithoutAQuestionForTheSameController) {
    // Three cases: G into its own dictionary becomes "Copy of G", into D2 it keeps its name, and
    // the second time into D2 it becomes "G (1)".
    tree()->DropRecord(record(database, "D1", "G"), itemOf("D1"));
    tree()->DropRecord(record(database, "D1", "G"), itemOf("D2"));
    tree()->DropRecord(record(database, "D1", "G"), itemOf("D2"));
    EXPECT_EQ(groupsOf("D1"), "G,###CheckSumGroup###,Copy of G");
    EXPECT_EQ(groupsOf("D2"), "H,G,G (1)");
    EXPECT_EQ(tagsOf("D2", "G (1)"), "Speed=DB10DW4/WORD,Start=DB10DW5/WORD");
    // D1 and D2 share a controller, so no question may have been asked.
    EXPECT_TRUE(texts().empty());
    // A group dropped on the database item is ignored.
    EXPECT_FALSE(tree()->DropRecord(record(database, "D1", "G"), tree()->GetRootItem()));
}

TEST_F(CopyTest, AGroupForAnotherControllerIsCopiedOnlyAfterYesWithConvertedAddresses) {
    // The answer is queued before the drop, since the question appears while DropRecord runs.
    boxes.queueAnswer(IDNO);
    tree()->DropRecord(record(database, "D1", "G"), itemOf("Other"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Copying or Moving Tag group G  to a different Controller\nSource : "
                                                 "Siemens 3964R\nTarget : Test PLC\nDo you want to continue?"}));
    // After No the target holds just the group it started with.
    EXPECT_EQ(groupsOf("Other"), "O");

    boxes.queueAnswer(IDYES);
    tree()->DropRecord(record(database, "D1", "G"), itemOf("Other"));
    EXPECT_EQ(groupsOf("Other"), "O,G");
    // The tag itself must arrive even though its S5 address means nothing to the target's driver;
    // what may not arrive is the old address text.
    const std::string copied = tagsOf("Other", "G");
    EXPECT_NE(copied.find("Speed="), std::string::npos);
    EXPECT_EQ(copied.find("DB10DW4"), std::string::npos) << "the test plug-in rejects S5 addresses: " << copied;
}

TEST_F(CopyTest, DropRecordsOfTheWrongSizeOrKindAreRefused) {
    std::vector<BYTE> bytes = record(database, "D1", "G");
    // One byte short is enough for a refusal: the size has to match the record exactly.
    const std::vector<BYTE> shortRecord(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(tree()->DropRecord(shortRecord, itemOf("D2")));
    // This byte holds the kind, which DragRecordTest finds to be 2 for a group; 3 is not a known
    // kind.
    bytes[388] = 3;
    EXPECT_FALSE(tree()->DropRecord(bytes, itemOf("D2")));
    // Neither refused drop may have left a group behind.
    EXPECT_EQ(groupsOf("D2"), "H");
}

TEST(DragRecordTest, TextsAreCutToTheirFieldsAndReadBackWithoutTheirZero) {
    // Both texts are longer than their fields: the path keeps 259 of its 300 characters and the
    // name 63 of its 80, each followed by a zero.
    const std::string longPath(300, 'p'), longName(80, 'n');
    DictionaryDragRecord record = MakeDragRecord(longPath.c_str(), longName.c_str(), "G", kDragGroup);
    // Points into the record itself, so the memset further down also changes what ReadDragRecord
    // is given.
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    EXPECT_EQ(bytes[259], 0);
    EXPECT_EQ(bytes[323], 0);
    // The offsets fix the layout other programs exchange: path from 0, dictionary from 260, group
    // from 324 and kind at 388.
    EXPECT_EQ(bytes[324], 'G');
    EXPECT_EQ(bytes[388], 2);
    // A record from another program that fills a field to its end.
    std::memset(record.dictionary, 'x', sizeof record.dictionary);
    const auto texts = ReadDragRecord({bytes, sizeof record});
    ASSERT_TRUE(texts.has_value());
    // All 64 characters count, and reading stops at the field's end instead of running on into the
    // group.
    EXPECT_EQ(texts->dictionary.GetLength(), 64);
    EXPECT_EQ(texts->databasePath.GetLength(), 259);
    EXPECT_STREQ(texts->group.GetString(), "G");
}

// What one editor's tree offers when the user starts dragging an item, as
// the layer's drag hands it over.
std::vector<win32::ui::DragRequest> dragsOf(CDicTreeCtrl* tree, const std::vector<HTREEITEM>& items) {
    std::vector<win32::ui::DragRequest> offered;
    // Catches each drag in place of a real drop and answers "moved", which lets the test see that
    // the source deletes nothing.
    const auto previous = win32::ui::setDragPresenter([&](const win32::ui::DragRequest& request) {
        offered.push_back(request);
        return static_cast<DWORD>(DROPEFFECT_MOVE);
    });
    for (HTREEITEM item : items) {
        NMTREEVIEW notice{};
        notice.hdr = NMHDR{tree->m_hWnd, static_cast<UINT_PTR>(tree->GetDlgCtrlID()), static_cast<UINT>(TVN_BEGINDRAG)};
        // Sent to the tree's parent, where a tree control reports the start of a drag. An item
        // that offers nothing adds no request.
        notice.itemNew.hItem = item;
        ::SendMessage(::GetParent(tree->m_hWnd), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
    }
    // The presenter is global, so the previous one is put back for later tests.
    win32::ui::setDragPresenter(previous);
    return offered;
}

TEST_F(CopyTest, ADictionaryAndAGroupDraggedFromOneEditorAreCopiedIntoTheOtherEditorsDatabase) {
    // Item handles belong to the first editor's tree, so the drags are recorded before its frame
    // closes.
    HTREEITEM group = tree()->GetChildItem(itemOf("D1"));
    ASSERT_NE(group, nullptr);
    const auto drags = dragsOf(tree(), {itemOf("D1"), group, tree()->GetRootItem()});
    ASSERT_EQ(drags.size(), 2u);  // the database item offers nothing
    // The recorded requests keep their data formats, which are all the second editor receives.
    closeFrame();

    // The second editor, on another database with a dictionary of the same
    // controller and model.
    const std::string second = makeTagDatabase(folder.path() / "second.mdb", R"sql(
INSERT INTO DictionaryTable VALUES ('B', 'Siemens 3964R', 'P32MPLC014.dll', 'AG115 CPU 945', 2);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (5, 'B', 'Own');
)sql");
    ASSERT_TRUE(start({"/nosplash", second}));
    win32::ui::DropTarget* target = win32::ui::dropTargetOf(tree()->m_hWnd);
    ASSERT_NE(target, nullptr);
    const auto dropOn = [&](const win32::ui::DragRequest& drag, HTREEITEM item, DWORD keys) {
        // TRUE asks for the rectangle of the item's text alone, so the middle of it is sure to hit
        // the item.
        CRect rect;
        tree()->GetItemRect(item, &rect, TRUE);
        win32::ui::DragState state;
        state.point = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        state.keyState = keys;
        state.formats = drag.formats;
        // Shift decides the cursor shown, not what happens to the data.
        EXPECT_EQ(target->dragEnter(tree()->m_hWnd, state), (keys & MK_SHIFT) != 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY);
        // The target is driven in the order of a real drag: enter, over, drop.
        target->dragOver(tree()->m_hWnd, state);
        target->drop(tree()->m_hWnd, state);
    };
    dropOn(drags[0], tree()->GetRootItem(), MK_SHIFT);  // the move cursor, still a copy
    tree()->Expand(tree()->GetRootItem(), TVE_EXPAND);  // B shows
    dropOn(drags[1], itemOf("B"), 0);
    // The driver and model number travel with the dictionary, not just its groups and tags.
    EXPECT_EQ(queryText(second, "SELECT DllName || '/' || ModelNumber FROM DictionaryTable WHERE Dictionary = 'D1'"),
              "P32MPLC014.dll/2");
    EXPECT_EQ(queryText(second, "SELECT group_concat(Tag, ',') FROM TagTable t JOIN GroupTable g USING (GroupId) "
                                "WHERE g.Dictionary = 'D1' AND g.\"Group\" = 'G'"),
              "Speed,Start");
    EXPECT_EQ(queryText(second, "SELECT group_concat(name, ',') FROM (SELECT \"Group\" AS name FROM GroupTable "
                                "WHERE Dictionary = 'B' ORDER BY name)"),
              "G,Own");
    EXPECT_NE(itemOf("D1"), nullptr);
    // B has the same controller as the dragged group, so no question is expected.
    EXPECT_TRUE(texts().empty());
    // The source keeps what was dragged from it.
    EXPECT_EQ(groupsOf("D1"), "G,###CheckSumGroup###");
}

}  // namespace
}  // namespace tagbenchtest
