// Groups and tags of a dictionary: loading, creating, renaming, deleting,
// tag lists per group id and tag changes.
#include <gtest/gtest.h>

#include "TagDatabaseFixture.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCTagMgr.h"

namespace {

using mdbtest::MessageLog;
using mdbtest::queryText;
using mdbtest::runSql;

// The ids are chosen for their bits: 0 and 65536 have the same low 16 bits, so a list keyed by a
// shortened id would mix their tags. "New group" and "New group (1)" occupy the first two default
// names, "Empty" has no tags, and 70003 belongs to the other dictionary.
const char* const kContent = R"sql(
INSERT INTO DictionaryTable VALUES ('Line A', 'Modbus RTU', 'P32MPLC030.dll', 'Generic', 3);
INSERT INTO DictionaryTable VALUES ('Line B', 'Other', 'P32MPLC031.dll', 'Other', 1);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (0, 'Line A', 'Zero'), (65536, 'Line A', 'Wide'),
    (70000, 'Line A', 'New group'), (70001, 'Line A', 'New group (1)'), (70002, 'Line A', 'Empty'),
    (70003, 'Line B', 'Elsewhere');
INSERT INTO TagTable VALUES (0, 'Low', 'D1', 'WORD', 'zero group'), (65536, 'High', 'D2', 'WORD', 'wide group'),
    (65536, 'Higher', 'D3', 'BIT', ''), (70003, 'Far', 'D4', 'WORD', '');
)sql";

std::vector<std::string> groupNames(MDCGroupMgr& manager) {
    std::vector<std::string> found;
    for (const MDCGroupItem* item : manager.GetGroupVector()) found.push_back(item->m_strGroup.str());
    return found;
}

std::vector<std::string> tagNames(MDCTagVector* tags) {
    std::vector<std::string> found;
    // A null vector and an empty one both give an empty result here; a test that must tell them
    // apart checks the pointer itself.
    if (tags != nullptr)
        for (const MDCTagItem* item : *tags) found.push_back(item->m_strTag.str());
    return found;
}

// Each test gets its own file, filled before the manager opens it. The members' order matters:
// messages_ exists before the managers, so their boxes are recorded, and tags_, which was given
// the address of database_, is destroyed before it.
class GroupsAndTagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = mdbtest::makeTagDatabase(folder_);
        runSql(path_, kContent);
        ASSERT_TRUE(database_.Init(path_.c_str()));
        ASSERT_TRUE(tags_.InitDictionary(&database_, "Line A"));
    }
    // Returns the manager's own item rather than a copy, so tests can pass it to RenameGroup and
    // DeleteGroup and watch it change. A name that is not in the list gives nullptr.
    MDCGroupItem* group(const char* name) {
        for (MDCGroupItem* item : tags_.GetGroupVector())
            if (item->m_strGroup == name) return item;
        return nullptr;
    }

    testsupport::TempFolder folder_;
    std::string path_;
    MessageLog messages_;
    MDCDbMgr database_;
    MDCTagMgr tags_{"Line A"};
};

TEST_F(GroupsAndTagsTest, InitLoadsTheDictionarysGroupsAndTheirTags) {
    // "Elsewhere" is missing because it belongs to Line B; the others come in the order of their
    // ids.
    EXPECT_EQ(groupNames(tags_), (std::vector<std::string>{"Zero", "Wide", "New group", "New group (1)", "Empty"}));
    EXPECT_EQ(tags_.GetDictionary(), "Line A");
    EXPECT_EQ(tags_.GetDatabasePath(), path_.c_str());
    EXPECT_EQ(tags_.GetController(), "Modbus RTU");
    EXPECT_EQ(tags_.GetModelName(), "Generic");
    EXPECT_EQ(tags_.GetModelId(), 3);
    LONG id = 0;
    EXPECT_TRUE(tags_.GetGroupId("Wide", id));
    EXPECT_EQ(id, 65536);
    EXPECT_FALSE(tags_.GetGroupId("wide", id)) << "the list compares with letter case";
    EXPECT_EQ(tags_.GetGroupName(70000), "New group");
    // An unknown id gives an empty name, not an error.
    EXPECT_EQ(tags_.GetGroupName(123), "");
    EXPECT_TRUE(tags_.FindGroupId(0));
    EXPECT_FALSE(tags_.FindGroupId(70003)) << "another dictionary's group";
}

TEST_F(GroupsAndTagsTest, TagListsAreKeptPerFullGroupId) {
    // Cut to 16 bits, 65536 becomes 0, and "Low" would share a list with "High" and "Higher".
    // Separate lists show that the whole LONG is the key.
    EXPECT_EQ(tagNames(tags_.GetTagVector(0)), (std::vector<std::string>{"Low"}));
    EXPECT_EQ(tagNames(tags_.GetTagVector(65536)), (std::vector<std::string>{"High", "Higher"}));
    // A group that exists but has no tags owns an empty list; nullptr would mean that there is no
    // list at all.
    MDCTagVector* empty = tags_.GetTagVector(70002);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());
    const MDCTagItem* high = tags_.GetTagItem(65536, "High");
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->m_strLogicalAddress, "D2");
    EXPECT_EQ(high->m_strDataFormat, "WORD");
    EXPECT_EQ(high->m_strComment, "wide group");
    EXPECT_EQ(high->m_lGroupId, 65536);
    EXPECT_TRUE(high->HasReference("D2"));
    EXPECT_FALSE(high->HasReference("d2"));
    // The lookup needs both parts of the key: "High" exists, but in group 65536.
    EXPECT_EQ(tags_.GetTagItem(0, "High"), nullptr);
}

TEST_F(GroupsAndTagsTest, AnEmptyNameBecomesTheFirstFreeNewGroup) {
    MDCGroupItem* item = tags_.CreateGroup("");
    ASSERT_NE(item, nullptr);
    // "New group" and "New group (1)" are taken, so the count goes on to 2.
    EXPECT_EQ(item->m_strGroup, "New group (2)");
    EXPECT_GT(item->m_lGroupId, 70003) << "the id comes from the database";
    EXPECT_EQ(item->m_strDictionary, "Line A");
    EXPECT_EQ(queryText(path_, "SELECT \"Group\" FROM GroupTable WHERE GroupId = " + std::to_string(item->m_lGroupId)),
              "New group (2)");
    // The argument is both input and output. An empty text is replaced by a free default name,
    // while a text that is already there comes back unchanged.
    CString name = "Fresh";
    tags_.GetNewGroupName(name);
    EXPECT_EQ(name, "Fresh");
}

TEST_F(GroupsAndTagsTest, GroupNamesRefuseClashesAndDots) {
    // Written straight into the file because the manager itself refuses a dot. The reload makes it
    // known to the manager, and the third case below can then clash with it.
    runSql(path_, "INSERT INTO GroupTable (Dictionary, \"Group\") VALUES ('Line A', 'Wi.de')");
    tags_.ReInitTagVectors();
    struct Case {
        const char* newName;
        const char* message;
    };
    // "wide" clashes with "Wide", so this check ignores letter case although GetGroupId respects
    // it. "Wi.de" breaks both rules and gets the clash message, which shows that clashes are
    // tested before dots. "A.B" clashes with nothing and reaches the dot rule.
    const Case cases[] = {
        {"Wide", "Cannot Rename !\nA Group \"Wide \" already exists in this Dictionary!!!"},
        {"wide", "Cannot Rename !\nA Group \"wide \" already exists in this Dictionary!!!"},
        {"Wi.de", "Cannot Rename !\nA Group \"Wi.de \" already exists in this Dictionary!!!"},
        {"A.B", "'.' not allowed in Group name."},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison below also proves that exactly one box was
        // shown.
        messages_.texts.clear();
        EXPECT_FALSE(tags_.RenameGroup(group("Empty"), c.newName)) << c.newName;
        EXPECT_EQ(messages_.texts, std::vector<std::string>{c.message}) << c.newName;
    }
    // After four refusals the row in the file still has its old name.
    EXPECT_EQ(queryText(path_, "SELECT \"Group\" FROM GroupTable WHERE GroupId = 70002"), "Empty");

    messages_.texts.clear();
    EXPECT_EQ(tags_.CreateGroup("X.Y"), nullptr);
    EXPECT_EQ(messages_.texts, std::vector<std::string>{"'.' not allowed in Group name."});
    EXPECT_EQ(queryText(path_, "SELECT count(*) FROM GroupTable WHERE \"Group\" = 'X.Y'"), "0");
}

TEST_F(GroupsAndTagsTest, RenameAndDeleteReachTheFileAndTheList) {
    MDCGroupItem* empty = group("Empty");
    ASSERT_TRUE(tags_.RenameGroup(empty, "Spare"));
    // The item is renamed in place, so a pointer taken before the call shows the new name.
    EXPECT_EQ(empty->m_strGroup, "Spare");
    EXPECT_EQ(queryText(path_, "SELECT \"Group\" FROM GroupTable WHERE GroupId = 70002"), "Spare");

    ASSERT_TRUE(tags_.DeleteGroup(group("Wide")));
    LONG id = 0;
    EXPECT_FALSE(tags_.GetGroupId("Wide", id));
    EXPECT_EQ(queryText(path_, "SELECT count(*) FROM TagTable WHERE GroupId = 65536"), "0") << "its tags go with it";
    EXPECT_EQ(tags_.GetTagVector(65536)->size(), 2u) << "the tag list stays until it is reloaded";
    tags_.ReInitTagVectors();
    EXPECT_TRUE(tags_.GetTagVector(65536)->empty());

    // This item was never in the list and no group row has id 99. Both calls fail on it without
    // showing a box, unlike the refusals for a clash or a dot.
    MDCGroupItem gone("Line A", "Gone", 99, 0);
    EXPECT_FALSE(tags_.DeleteGroup(&gone));
    EXPECT_FALSE(tags_.RenameGroup(&gone, "Back"));
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(GroupsAndTagsTest, AnEngineErrorInAGroupChangeIsShown) {
    // The trigger makes the engine itself refuse the row, after the manager's own name checks have
    // passed. The text given to RAISE must reach the user unchanged, and the transaction opened
    // for the insert must not stay pending.
    runSql(path_, "CREATE TRIGGER NoGroups BEFORE INSERT ON GroupTable BEGIN SELECT RAISE(ABORT, 'no new groups'); END;");
    EXPECT_EQ(tags_.CreateGroup("Other"), nullptr);
    EXPECT_EQ(messages_.texts, std::vector<std::string>{"no new groups"});
    EXPECT_FALSE(database_.HasPendingTransactions());
}

TEST_F(GroupsAndTagsTest, TagsAreCreatedOnceAndModifiedByTheTextsGiven) {
    ASSERT_TRUE(tags_.CreateTag(70002, "Level", "D10", "WORD", "tank"));
    // Within one group a tag name may occur once; the different address makes no difference.
    EXPECT_FALSE(tags_.CreateTag(70002, "Level", "D11", "WORD", "again"));
    EXPECT_TRUE(tags_.IsTagExists(70002, "Level"));
    // Existence is asked per group: "Level" is in 70002 and not in 0.
    EXPECT_FALSE(tags_.IsTagExists(0, "Level"));
    EXPECT_EQ(tagNames(tags_.GetTagVector(70002)), (std::vector<std::string>{"Level"}));

    // An empty text means "leave as it is". D10/WORD/tank with "D12", "" and "" becomes
    // D12/WORD/tank, so this call cannot be used to clear a comment.
    ASSERT_TRUE(tags_.ModifyTag(70002, "Level", "D12", "", ""));
    const MDCTagItem* item = tags_.GetTagItem(70002, "Level");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_strLogicalAddress, "D12");
    EXPECT_EQ(item->m_strDataFormat, "WORD");
    EXPECT_EQ(item->m_strComment, "tank");
    EXPECT_EQ(queryText(path_, "SELECT Logical_address || '/' || Data_Format || '/' || Comment FROM TagTable "
                               "WHERE Tag = 'Level'"),
              "D12/WORD/tank");
    EXPECT_FALSE(tags_.ModifyTag(70002, "Missing", "D1", "", ""));
    EXPECT_FALSE(tags_.CreateTag(424242, "Orphan", "D1", "WORD", "")) << "no such group";
    // The failed calls above must close their transactions too, or later changes would stay
    // uncommitted.
    EXPECT_FALSE(database_.HasPendingTransactions());
    EXPECT_TRUE(messages_.texts.empty()) << "tag operations fail silently";
}

TEST_F(GroupsAndTagsTest, ImportAddsNewTagsAndReplacesOnlyWhenAsked) {
    // The first two items name their group by text and the third by id. LONG{0} selects the
    // constructor that takes a group id, so "Temp" goes to group 0.
    MDCTagItem known("High", "D20", "", "BIT", "Wide");
    MDCTagItem fresh("Pressure", "D30", "bar", "WORD", "Sensors");
    MDCTagItem byId("Temp", "D31", "", "WORD", LONG{0});
    MDCTagVector list{&known, &fresh, &byId};
    // "High" is already in Wide, so with 0 it is skipped and the result counts "Pressure" and
    // "Temp": 2. With 1 all three exist or are replaced, and the count is 3.
    EXPECT_EQ(tags_.ImportTags(list, &database_, 0), 2);
    EXPECT_EQ(queryText(path_, "SELECT Logical_address FROM TagTable WHERE Tag = 'High'"), "D2");
    EXPECT_EQ(tags_.ImportTags(list, &database_, 1), 3);
    EXPECT_EQ(queryText(path_, "SELECT Logical_address FROM TagTable WHERE Tag = 'High'"), "D20");
    // The group "Sensors" did not exist before the import, which created it. One tag after two
    // imports shows that the second run replaced "Pressure" instead of adding it again.
    EXPECT_EQ(queryText(path_, "SELECT count(*) FROM TagTable t JOIN GroupTable g USING (GroupId) "
                               "WHERE g.\"Group\" = 'Sensors'"),
              "1");
    LONG id = 0;
    EXPECT_TRUE(tags_.GetGroupId("Sensors", id)) << "the manager's groups are reloaded";
}

TEST(GroupsWithoutDatabaseTest, AccessorsAnswerEmpty) {
    MDCTagMgr tags("Nowhere");
    // With a null database InitDictionary fails, and the calls after it must still answer: -1 for
    // a number, an empty text, nullptr or false, and -1 from ImportTags, where 0 would mean that
    // nothing was imported.
    EXPECT_FALSE(tags.InitDictionary(nullptr, "Nowhere"));
    EXPECT_EQ(tags.GetModelId(), -1);
    EXPECT_EQ(tags.GetController(), "");
    EXPECT_EQ(tags.GetDatabasePath(), "");
    EXPECT_EQ(tags.CreateGroup("G"), nullptr);
    EXPECT_FALSE(tags.CreateTag(1, "T", "D1", "WORD", ""));
    EXPECT_EQ(tags.GetTagVector(1), nullptr);
    MDCTagVector none;
    EXPECT_EQ(tags.ImportTags(none, nullptr, 0), -1);

    testsupport::TempFolder folder;
    const std::string path = mdbtest::makeTagDatabase(folder);
    MDCDbMgr database;
    ASSERT_TRUE(database.Init(path.c_str()));
    // A database that is open but has no row for this dictionary is a different case:
    // InitDictionary succeeds, the group list is empty and the model keeps its "unknown" values.
    MDCGroupMgr groups("No record");
    ASSERT_TRUE(groups.InitDictionary(&database, "No record"));
    EXPECT_TRUE(groups.GetGroupVector().empty());
    EXPECT_EQ(groups.GetModelId(), -1);
    EXPECT_EQ(groups.GetModelName(), "");
}

}  // namespace
