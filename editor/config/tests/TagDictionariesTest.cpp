// The open tag managers of a project's dictionaries and the search for the
// tag of a controller address, on a tag database made with the library's
// script.
#include <gtest/gtest.h>

#include "TagDatabaseFixture.h"
#include "afx/CString.h"
#include "controllers/TagDictionaries.h"
#include "mdb/MDCDbMgr.h"
#include "mdb/MDCNetNodeItem.h"
#include "mdb/MDCTagItem.h"
#include "mdb/MDCTagMgr.h"

namespace {

using controllers::TagDictionaries;

const char* const kContent = R"sql(
INSERT INTO DictionaryTable VALUES ('Line A', 'Modbus RTU', 'P32MPLC030.dll', 'Generic', 3);
INSERT INTO DictionaryTable VALUES ('Line B', 'Other', 'P32MPLC031.dll', 'Other', 1);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (1, 'Line A', 'First'), (2, 'Line A', 'Second'),
    (3, 'Line A', 'Third'), (4, 'Line B', 'Elsewhere');
INSERT INTO TagTable VALUES (1, 'Pump', 'D1', 'WORD', ''), (2, 'Valve', 'D1', 'WORD', ''),
    (2, 'Valve2', 'D1', 'WORD', ''), (3, 'Bit', 'D1', 'BIT', ''), (3, 'Odd', 'D7', 'NOFORMAT', ''),
    (4, 'Far', 'D1', 'WORD', '');
)sql";

// The plug-in's numbers of the data formats; it knows no "NOFORMAT".
std::optional<WORD> FormatId(const CString& name) {
    if (name == "WORD") return WORD{2};
    if (name == "BIT") return WORD{1};
    return std::nullopt;
}

class TagDictionariesTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = mdbtest::makeTagDatabase(folder_);
        mdbtest::runSql(path_, kContent);
        ASSERT_TRUE(database_.Init(path_.c_str()));
    }

    testsupport::TempFolder folder_;
    std::string path_;
    mdbtest::MessageLog messages_;
    MDCDbMgr database_;
};

TEST_F(TagDictionariesTest, TheLaterGroupsTagNamesTheAddress) {
    TagDictionaries dictionaries;
    MDCTagMgr* lineA = dictionaries.AddTagMgr(&database_, "Line A");
    ASSERT_NE(lineA, nullptr);
    EXPECT_EQ(dictionaries.AddTagMgr(&database_, "Line A"), lineA) << "one manager a dictionary";
    struct Case {
        const char* address;
        WORD format;
        const char* expected;
    } cases[] = {
        {"D1", 2, "Second.Valve"}, {"D1", 1, "Third.Bit"}, {"D1", 3, ""}, {"D9", 2, ""}, {"D7", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controllers::FindTagName(*lineA, c.address, c.format, FormatId), c.expected) << c.address;
}

// A full name is split at its first "." in the node's dictionary; a first
// part that is no group there but another open dictionary's name is looked
// up in that dictionary.
TEST_F(TagDictionariesTest, FullNamesFindTheirTagInTheNodesOrANamedDictionary) {
    TagDictionaries dictionaries;
    MDCTagMgr* lineA = dictionaries.AddTagMgr(&database_, "Line A");
    ASSERT_NE(lineA, nullptr);
    const struct Case {
        const char* name;
        const char* tag;  // null: none
    } cases[] = {
        {"First.Pump", "Pump"}, {"Second.Valve2", "Valve2"}, {"First.Valve", nullptr}, {"Nowhere.Pump", nullptr},
        {"Pump", nullptr},      {"Line B.Elsewhere.Far", nullptr},
    };
    for (const Case& c : cases) {
        const MDCTagItem* found = dictionaries.FindTagItem(*lineA, c.name);
        EXPECT_EQ(found ? std::string(found->m_strTag.GetString()) : std::string("none"), c.tag ? c.tag : "none")
            << c.name;
    }
    // Once the other dictionary is open its tags are found by their full name.
    ASSERT_NE(dictionaries.AddTagMgr(&database_, "Line B"), nullptr);
    const MDCTagItem* far = dictionaries.FindTagItem(*lineA, "Line B.Elsewhere.Far");
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(std::string(far->m_strLogicalAddress.GetString()), "D1");
    EXPECT_EQ(dictionaries.FindTagItem(*lineA, "Line B.First.Pump"), nullptr);
}

TEST_F(TagDictionariesTest, ManagersFollowTheDictionariesInUse) {
    TagDictionaries dictionaries;
    dictionaries.AddTagMgr(&database_, "Line A");
    dictionaries.AddTagMgr(&database_, "Line B");
    ASSERT_EQ(dictionaries.Count(), 2u);

    MDCNetNodeItem used, unused;
    used.m_strDictionary = "Line B";
    used.m_bDictionarySet = 1;
    unused.m_strDictionary = "Line A";
    unused.m_bDictionarySet = 0;
    dictionaries.RemoveUnusedTagMgrs({&used, &unused});
    EXPECT_EQ(dictionaries.FindTagMgr("Line A"), nullptr);
    ASSERT_NE(dictionaries.FindTagMgr("Line B"), nullptr);

    EXPECT_TRUE(dictionaries.ReloadTagMgr(&database_, dictionaries.FindTagMgr("Line B")));
    EXPECT_TRUE(messages_.texts.empty());

    // A dictionary gone from the database goes with its manager.
    mdbtest::runSql(path_, "DELETE FROM DictionaryTable WHERE Dictionary = 'Line B'");
    database_.RefreshDatabase();
    EXPECT_FALSE(dictionaries.ReloadTagMgr(&database_, dictionaries.FindTagMgr("Line B")));
    EXPECT_EQ(dictionaries.FindTagMgr("Line B"), nullptr);
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts[0], "The Dictionary Line B doesn't exist in the database");
}

}  // namespace
