/*
 * Checks the in-memory tag file, a tree of dictionaries, groups and tags, in two respects: looking
 * up a tag by its three names and passing the tree through an archive. The helpers build small
 * trees from the top down, each returning a pointer to the element it has just added. The archive
 * tests look at raw bytes at fixed positions, so they pin the stored format as well as the round
 * trip. The last one damages a count to see that a failed load leaves its target alone.
 */
#include <opccore/Pav32TagFile.h>

#include <afx/CArchive.h>
#include <afx/CMemFile.h>
#include <afx/Exceptions.h>
#include <gtest/gtest.h>

#include "ArchiveBytes.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using opctest::Bytes;
using opctest::load;
using opctest::store;

// The group owns the tag. The returned pointer stays valid when more tags are added, because the
// vector moves only the owning pointers and not the tags.
CP32Tag* addTag(CP32Group& group, const char* name, const char* address)
{
    auto tag = std::make_unique<CP32Tag>();
    tag->m_Tag = name;
    tag->m_Logical_address = address;
    tag->m_GroupId = group.m_GroupId;
    tag->m_Data_Format = "WORD(Bin)";
    group.m_Tags.push_back(std::move(tag));
    return group.m_Tags.back().get();
}

CP32Group* addGroup(CP32Dict& dict, const char* name, LONG id)
{
    auto group = std::make_unique<CP32Group>();
    group->m_Group = name;
    group->m_GroupId = id;
    // The group repeats its dictionary's name, so the dictionary must be named before groups are
    // added.
    group->m_Dictionary = dict.m_Dictionary;
    dict.m_Groups.push_back(std::move(group));
    return dict.m_Groups.back().get();
}

CP32Dict* addDict(CPav32TagFile& file, const char* name)
{
    auto dict = std::make_unique<CP32Dict>();
    dict->m_Dictionary = name;
    dict->m_DllName = "P32Mplc159.dll";
    dict->m_Driver = "Ethernet/IP CIP";
    dict->m_Model = "Model";
    dict->m_ModelNumber = -2;
    file.m_Dictionaries.push_back(std::move(dict));
    return file.m_Dictionaries.back().get();
}

TEST(Pav32TagFile, findCountsEveryTagBeforeTheFirstMatch)
{
    CPav32TagFile file;
    CP32Dict* a = addDict(file, "Plant");
    addTag(*addGroup(*a, "Line0", 1), "x", "DB1.DBW0");
    CP32Group* line1 = addGroup(*a, "Line1", 2);
    addTag(*line1, "speed", "DB10.DBW2");  // another case: no match
    const CP32Tag* first = addTag(*line1, "Speed", "DB10.DBW4");
    addTag(*line1, "Speed", "DB10.DBW6");  // the same names again
    CP32Dict* b = addDict(file, "Other");
    addTag(*addGroup(*b, "Line1", 3), "Speed", "DB1.DBW8");

    long ordinal = 0;
    EXPECT_EQ(file.FindTag("Plant", "Line1", "Speed", &ordinal), first);
    // The ordinal starts at one and runs through all groups in order: x is 1, speed 2, Speed 3.
    // The duplicate Speed takes 4, which makes the tag in the second dictionary 5.
    EXPECT_EQ(ordinal, 3);
    EXPECT_NE(file.FindTag("Other", "Line1", "Speed", &ordinal), nullptr);
    EXPECT_EQ(ordinal, 5);
    EXPECT_EQ(file.FindTag("Plant", "line1", "Speed"), nullptr);
}

TEST(Pav32TagFile, archiveLayoutAndRoundTrip)
{
    CPav32TagFile file;
    file.m_Path = "/data/tags.mdb";
    file.m_LoadFailed = TRUE;
    CP32Dict* dict = addDict(file, "Plant");
    addTag(*addGroup(*dict, "Line1", 7), "Speed", "DB10.DBW4");
    addGroup(*dict, "Empty", 8);
    addDict(file, "NoGroups");

    const Bytes bytes = store(file);
    // Path, then the dictionary count.
    ASSERT_GT(bytes.size(), 20u);
    // The path has 14 characters, so byte 0 is its length and bytes 1 to 14 its text. The
    // four-byte count follows at 15, which puts the length of the model name at 19 and its text at
    // 20.
    EXPECT_EQ(bytes[0], 14);
    EXPECT_EQ(bytes[15], 2);
    // The first dictionary starts with its model name.
    EXPECT_EQ(bytes[19], 5);
    EXPECT_EQ(std::string(bytes.begin() + 20, bytes.begin() + 25), "Model");

    CPav32TagFile back;
    ASSERT_EQ(load(back, bytes), -1);
    // The flag was set on the stored object, yet it does not come back with the loaded one.
    EXPECT_FALSE(back.m_LoadFailed);
    ASSERT_EQ(back.m_Dictionaries.size(), 2u);
    EXPECT_EQ(back.m_Dictionaries[0]->m_ModelNumber, -2);
    ASSERT_EQ(back.m_Dictionaries[0]->m_Groups.size(), 2u);
    EXPECT_EQ(back.m_Dictionaries[0]->m_Groups[1]->m_Tags.size(), 0u);
    EXPECT_EQ(back.m_Dictionaries[1]->m_Groups.size(), 0u);
    // Storing the loaded copy again compares everything that is archived, including fields not
    // checked one by one above.
    EXPECT_EQ(store(back), bytes);
}

TEST(Pav32TagFile, longTextsTakeTheWidePrefix)
{
    CP32Tag tag;
    tag.m_Tag = CString(std::string(255, 't').c_str());
    Bytes bytes = store(tag);
    // Group id, comment, format, extra, address, then the tag name.
    ASSERT_EQ(bytes.size(), 4 + 4 + 3 + 255u);
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 11), (Bytes{0xFF, 0xFF, 0x00}));
    tag.m_Tag = CString(std::string(254, 't').c_str());
    bytes = store(tag);
    EXPECT_EQ(bytes[8], 0xFE);
}

TEST(Pav32TagFile, countsBeyondTheFileEndWithoutTouchingTheCopy)
{
    CPav32TagFile file;
    file.m_Path = "new";
    addTag(*addGroup(*addDict(file, "Plant"), "Line1", 7), "Speed", "DB10.DBW4");
    // The path "new" fills bytes 0 to 3 with its length and text, so the dictionary count lies in
    // bytes 4 to 7. A longer path would move it.
    Bytes bytes = store(file);
    // Claim four billion dictionaries.
    bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0xFF;
    CPav32TagFile back;
    back.m_Path = "old";
    addDict(back, "Kept");
    EXPECT_EQ(load(back, bytes), CArchiveException::endOfFile);
    // Path and dictionaries must both still be the old ones; a load that filled the target as it
    // read would already have replaced the path.
    ASSERT_EQ(back.m_Dictionaries.size(), 1u);
    EXPECT_EQ(std::string(back.m_Dictionaries[0]->m_Dictionary), "Kept");
    EXPECT_EQ(std::string(back.m_Path), "old");
}

}  // namespace
