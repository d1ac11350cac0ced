// A device's tag file taken from a tag database made with the library's own
// script: content, order and numbers as the database holds them, a database
// that cannot be opened, and the reload when a configuration is opened.
#include "ServerTestSupport.h"
#include "TagDatabaseFixture.h"

#include <opccore/Pav32TagFile.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace opcservertest;

// Two dictionaries, the first with two groups; quotes in names (the
// dictionary's goes into the group and tag queries) and a negative model
// number.
const char kContent[] = R"(
INSERT INTO DictionaryTable VALUES ('Line A', 'Modbus RTU', 'TestPlcPlugin.dll', 'Generic', -2);
INSERT INTO DictionaryTable VALUES ('Line ''B''', 'Other', 'P32MPLC031.dll', 'Other', 1);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (7, 'Line A', 'Pumps'), (9, 'Line A', 'Tank''s'),
                                                              (11, 'Line ''B''', 'Empty');
INSERT INTO TagTable VALUES (7, 'Speed', 'DW12', 'DWORD', 'rpm'), (7, 'Start', 'M1', 'BIT', ''),
                            (9, 'Label', 'DB5', 'ASCII', 'tank''s name');
)";

// Flattens the loaded tree into one text in container order, so a single comparison covers order,
// content and numbers. Groups are indented by two blanks and tags by four. The id is printed for
// the group and again for each tag, which shows that both carry the same number, and the brackets
// keep an empty comment or extra visible.
std::string describe(const CPav32TagFile& file)
{
    std::string out;
    for (const auto& dict : file.m_Dictionaries) {
        out += std::string(dict->m_Dictionary) + "|" + std::string(dict->m_DllName) + "|" +
               std::string(dict->m_Driver) + "|" + std::string(dict->m_Model) + "|" +
               std::to_string(dict->m_ModelNumber) + "\n";
        for (const auto& group : dict->m_Groups) {
            out += "  " + std::string(group->m_Dictionary) + "/" + std::string(group->m_Group) + " " +
                   std::to_string(group->m_GroupId) + "\n";
            for (const auto& tag : group->m_Tags)
                out += "    " + std::string(tag->m_Tag) + " " + std::string(tag->m_Logical_address) + " " +
                       std::string(tag->m_Data_Format) + " [" + std::string(tag->m_Comment) + "] [" +
                       std::string(tag->m_Extra) + "] " + std::to_string(tag->m_GroupId) + "\n";
        }
    }
    return out;
}

// The text describe() must give for kContent. The row (7, 'Speed', 'DW12', 'DWORD', 'rpm') becomes
// "Speed DW12 DWORD [rpm] [] 7" under group 7. The dictionary row has the driver before the DLL,
// while describe() prints the DLL first. A change to kContent or to describe() needs the matching
// change here.
const char kExpected[] =
    "Line A|TestPlcPlugin.dll|Modbus RTU|Generic|-2\n"
    "  Line A/Pumps 7\n"
    "    Speed DW12 DWORD [rpm] [] 7\n"
    "    Start M1 BIT [] [] 7\n"
    "  Line A/Tank's 9\n"
    "    Label DB5 ASCII [tank's name] [] 9\n"
    "Line 'B'|P32MPLC031.dll|Other|Other|1\n"
    "  Line 'B'/Empty 11\n";

class TagDatabaseLoadTest : public DocTest {
protected:
    // Creates the database in the test's folder, then runs the content script on it, since the
    // inserts need the tables to exist. The returned path is what the tests hand to
    // LoadFromDatabase and later compare with m_Path.
    std::string makeDatabase(const char* content = kContent)
    {
        const std::string path = mdbtest::makeTagDatabase(folder);
        mdbtest::runSql(path, content);
        return path;
    }
};

TEST_F(TagDatabaseLoadTest, theDatabasesDictionariesGroupsAndTagsReplaceTheContent)
{
    const std::string path = makeDatabase();
    CPav32TagFile file;
    // A dictionary already in the list and a set failure flag give the load something to undo. If
    // it appended instead of replacing, describe() would start with an additional line.
    file.m_Dictionaries.push_back(std::make_unique<CP32Dict>());
    file.m_LoadFailed = TRUE;
    ASSERT_TRUE(file.LoadFromDatabase(path.c_str()));
    EXPECT_EQ(describe(file), kExpected);
    EXPECT_EQ(std::string(file.m_Path), path);
    EXPECT_FALSE(file.m_LoadFailed);
}

TEST_F(TagDatabaseLoadTest, aDatabaseWithoutDictionariesLoadsEmpty)
{
    // Only the tables are there, no rows. The load has to count as a success and still drop the
    // dictionary put in beforehand, so an empty result stays distinct from a failed one.
    const std::string path = makeDatabase("");
    CPav32TagFile file;
    file.m_Dictionaries.push_back(std::make_unique<CP32Dict>());
    ASSERT_TRUE(file.LoadFromDatabase(path.c_str()));
    EXPECT_TRUE(file.m_Dictionaries.empty());
    EXPECT_FALSE(file.m_LoadFailed);
}

TEST_F(TagDatabaseLoadTest, aDatabaseThatCannotBeOpenedKeepsTheCopyAndItsPath)
{
    const std::string path = makeDatabase();
    const auto notADatabase = folder.path() / "notes.mdb";
    std::ofstream(notADatabase) << "not a database";
    // An absent file, a text file with the database extension and an empty path must all fail
    // alike. Each round uses a new object with a good load first, so the flag and the kept copy
    // can't stem from the round before.
    for (const std::string missing : {(folder.path() / "gone.mdb").string(), notADatabase.string(), std::string()}) {
        CPav32TagFile file;
        ASSERT_TRUE(file.LoadFromDatabase(path.c_str()));
        EXPECT_FALSE(file.LoadFromDatabase(missing.c_str())) << missing;
        EXPECT_TRUE(file.m_LoadFailed) << missing;
        EXPECT_EQ(std::string(file.m_Path), path) << missing;
        EXPECT_EQ(describe(file), kExpected) << missing;
    }
}

TEST_F(TagDatabaseLoadTest, openingAConfigurationReloadsEachDevicesTagFile)
{
    const std::string path = makeDatabase();
    ODevice* device = addDevice(doc, "Dev");
    ASSERT_TRUE(device->m_Params.m_TagFile.LoadFromDatabase(path.c_str()));
    save("plant.tdb");
    // A tag added to the database after saving is there after opening.
    mdbtest::runSql(path, "INSERT INTO TagTable VALUES (11, 'Level', 'DW1', 'DWORD', '');");
    // A separate document, so the tag file found in it comes from opening the configuration and
    // not from the device still held in doc.
    CDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument((folder.path() / "plant.tdb").c_str()));
    auto& loaded = static_cast<ODevice&>(*reopened.m_Root.m_Groups.front()).m_Params.m_TagFile;
    // Group 11 had no tags when the configuration was saved. Level directly below its line can
    // therefore only come from the database read during opening.
    EXPECT_NE(describe(loaded).find("Line 'B'/Empty 11\n    Level DW1"), std::string::npos) << describe(loaded);
    EXPECT_FALSE(loaded.m_LoadFailed);

    // With the database gone the stored copy serves.
    std::filesystem::remove(path);
    // plant.tdb was written before Level was inserted and hasn't been saved since, so its copy
    // equals kExpected without Level. The raised flag tells this copy from a fresh load.
    CDoc local;
    ASSERT_TRUE(local.OnOpenDocument((folder.path() / "plant.tdb").c_str()));
    auto& copy = static_cast<ODevice&>(*local.m_Root.m_Groups.front()).m_Params.m_TagFile;
    EXPECT_EQ(describe(copy), kExpected);
    EXPECT_TRUE(copy.m_LoadFailed);
}

}  // namespace
