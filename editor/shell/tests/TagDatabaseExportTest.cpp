// The tag database exports: the project's tags by dictionary, the tags of
// the controller entries and of the additional symbol file, into copies of
// the program folder's template; the choice of the file; the names the
// exports give groups and dictionaries.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "QueryRows.h"
#include "EditorFixture.h"
#include "afxui/CFileDialog.h"
#include "controllers/KeptProtocolModule.h"
#include "TagDatabaseFixture.h"
#include "AdditionalTableBlock.h"
#include "mdb/MDCDicItem.h"
#include "model/network/NetNodeImp.h"
#include "modelservices/TagServices.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "shell/project/ProjectTagAddresses.h"
#include "shell/project/TagDatabaseExport.h"
#include "model/project/TransferPlcData.h"
#include "sADDFILE.h"
#include "testsupport/TempFolder.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

using tagexport::ExportSource;
using tagexport::ProjectTag;

// Each row comes back as one string with its columns joined by "|", which is the form of the
// expected rows in the tests.
std::vector<std::string> Rows(const std::string& file, const std::string& query) { return shelltest::QueryRows(file, query); }

// Sorting makes the comparison independent of the order in which an export inserts its rows.
const char* kDictionaries = "SELECT Dictionary, Driver, DllName, Model, ModelNumber FROM DictionaryTable ORDER BY Dictionary";
// A tag row knows just its group, and the group row knows the dictionary, so the join is needed to
// show all three. A group without tags does not appear here. "Group" is quoted because it is a
// keyword in SQL.
const char* kTags =
    "SELECT g.Dictionary, g.\"Group\", t.Tag, t.Logical_address, t.Data_Format, t.Comment FROM TagTable t "
    "JOIN GroupTable g ON g.GroupId = t.GroupId ORDER BY g.Dictionary, g.\"Group\", t.Tag";

// Binary mode keeps the bytes as they are, so that two files can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A plug-in that answers as the test says; the address text is "A<offset>".
struct FakePlugin : tagexport::ControllerPlugin {
    // These defaults make a complete dictionary description. A test changes a member to get a
    // plug-in of another kind or one that lacks a part.
    std::string file = "P32MPLC014.DLL", driver = "Fake driver", firstModel = "First model";
    bool qem = false;
    DWORD checkSum = 0;
    SHORT isNew = 0;
    std::vector<sP32TAG> fileTags;
    std::string FileName() override { return file; }
    std::string DriverName() override { return driver; }
    std::string FirstModelName() override { return firstModel; }
    // The two numbers tell in the exported row which model was asked for: 7 for the first model, 3
    // for one that an entry names itself.
    short ModelNumber(const std::string& model) override { return model == firstModel ? 7 : 3; }
    // Putting the offset into the text lets a row be traced to its address: offset 12 gives "A12".
    void FormatAddress(const uPLCADR& address, std::string& text, std::string& format) override {
        text = "A" + std::to_string(address.common.offset);
        format = "WORD";
    }
    bool IsQEMController() override { return qem; }
    bool QEMCheckSum(DWORD& sum, SHORT& flag) override {
        sum = checkSum;
        flag = isNew;
        return true;
    }
    // The handle is ignored, so the records come from the test and the block passed in needs no
    // real symbol table.
    std::vector<sP32TAG> AdditionalFileTags(HGLOBAL) override { return fileTags; }
};

// The loader keeps a copy of the plug-in and hands out a new one for each call, which the caller
// owns. Changes to the plug-in must therefore be made before this call. The protocol code is
// ignored, so the entries all get the same plug-in.
tagexport::PluginLoader LoaderOf(const FakePlugin& answers) {
    return [answers](WORD) { return std::make_unique<FakePlugin>(answers); };
}

// The protocol code and the node say which controller entry a tag belongs to; the offset serves to
// recognize the address in the output.
uPLCADR AddressOf(WORD protocolCode, WORD node, WORD offset) {
    uPLCADR address{};
    address.record.protocolCode = protocolCode;
    address.record.nodeKey = node;
    address.common.offset = offset;
    return address;
}

// Each test gets a fresh database in its own temporary folder. The entries vector owns the
// controller items, while the export source holds plain pointers to them. Each item is allocated
// by itself, so these pointers stay valid when the vector grows.
class TagDatabaseExportTest : public ::testing::Test {
protected:
    void SetUp() override { database = mdbtest::makeTagDatabase(folder); }
    MDCNetNodeItem* entry(WORD code, WORD node, const char* dictionary, int kind = 2, const char* model = "") {
        auto& item = entries.emplace_back(std::make_unique<MDCNetNodeItem>());
        item->m_wNetIdAndProtocol = code;
        item->m_wPlcNumber = node;
        item->m_strDictionary = dictionary;
        item->m_nNodeKind = kind;
        item->m_strModel = model;
        source.controllers.push_back(item.get());
        return item.get();
    }

    testsupport::TempFolder folder;
    std::string database;
    std::vector<std::unique_ptr<MDCNetNodeItem>> entries;
    ExportSource source;
    FakePlugin plugin;
};

// For P32MPLC089 the ending after the underscore picks one of the fixed groups, and case matters
// neither in the file name nor in the ending. A name without such an ending goes to Default, and
// so does a bare "m", which has no underscore. For another plug-in the ending means nothing and
// each dot becomes an underscore: "a.b.c" gives "a_b_c".
TEST(TagExportNames, GroupsOfTheInternalControllerAreFixedAndOtherPluginsLoseTheirDots) {
    const struct {
        const char* plugin;
        const char* name;
        const char* group;
    } cases[] = {
        {"P32MPLC089.DLL", "Valve_M", "Message"}, {"p32mplc089.dll", "Valve_m", "Message"},
        {"P32MPLC089.DLL", "Lamp_B", "Boolean"},  {"P32MPLC089.DLL", "Level_a", "Int-Real"},
        {"P32MPLC089.DLL", "Delay_T", "Timer"},   {"P32MPLC089.DLL", "Valve", "Default"},
        {"P32MPLC089.DLL", "m", "Default"},       {"P32MPLC014.DLL", "A.B", "A_B"},
        {"P32MPLC014.DLL", "Valve_M", "Valve_M"}, {"P32MPLC014.DLL", "a.b.c", "a_b_c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tagexport::ControllerGroupName(c.plugin, c.name), c.group) << c.plugin << " " << c.name;
}

// The numbers are written in decimal, so code 0x1000 appears as 4096. Kind 3 uses code and node,
// kind 1 the code, kind 2 the node. Other kinds, here 0 and 7, get the fixed name.
TEST(TagExportNames, DictionariesAreNamedByTheEntrysNumberingKind) {
    const struct {
        int kind;
        const char* name;
    } cases[] = {{3, "Dic_Node4096_5"}, {1, "Dic_Node4096"}, {2, "Dic_Node5"}, {0, "Dic_Name"}, {7, "Dic_Name"}};
    for (const auto& c : cases) {
        MDCNetNodeItem entry;
        entry.m_wNetIdAndProtocol = 0x1000;
        entry.m_wPlcNumber = 5;
        entry.m_nNodeKind = c.kind;
        EXPECT_EQ(tagexport::NodeDictionaryName(entry), c.name) << c.kind;
    }
}

// The project's tags go into the dictionary of their controller entry,
// split at the first "."; a name without "." names no group and is left out.
TEST_F(TagDatabaseExportTest, TheProjectsTagsGoIntoTheDictionaryOfTheirEntry) {
    // The two entries share the protocol code and differ in the node, so a tag finds its
    // dictionary only if both are compared.
    entry(0x1000, 1, "Plant");
    entry(0x1000, 2, "Other", 2, "Own model");
    // Four of the six tags are written. "NoDot" has no group, and "Nobody.Here" has a code that no
    // entry uses. "Line.Valve.Open" becomes group Line with tag Valve.Open. The name with quotes
    // and SQL in it must arrive as plain text and leave the table standing.
    source.tags = {{"Line.Pump", AddressOf(0x1000, 1, 12)},
                   {"Line.Valve.Open", AddressOf(0x1000, 1, 13)},
                   {"It's.\"x\"'); DROP TABLE TagTable; --", AddressOf(0x1000, 1, 17)},
                   {"NoDot", AddressOf(0x1000, 1, 14)},
                   {"Far.Away", AddressOf(0x1000, 2, 15)},
                   {"Nobody.Here", AddressOf(0x2000, 1, 16)}};

    EXPECT_EQ(tagexport::ExportTagsToDatabase(database, source, LoaderOf(plugin)), 4);

    // "Other" keeps the model of its entry, and "Plant" takes the plug-in's first model; each has
    // the number that the plug-in gives for that model.
    EXPECT_EQ(Rows(database, kDictionaries),
              (std::vector<std::string>{"Other|Fake driver|P32MPLC014.DLL|Own model|3",
                                        "Plant|Fake driver|P32MPLC014.DLL|First model|7"}));
    // The comment column of a project tag holds a single blank, hence the space at the end of each
    // row.
    EXPECT_EQ(Rows(database, kTags),
              (std::vector<std::string>{"Other|Far|Away|A15|WORD| ",
                                        "Plant|It's|\"x\"'); DROP TABLE TagTable; --|A17|WORD| ",
                                        "Plant|Line|Pump|A12|WORD| ", "Plant|Line|Valve.Open|A13|WORD| "}));
}

// A description without driver, model, file or dictionary name is no
// dictionary: nothing of it is written.
TEST_F(TagDatabaseExportTest, ADictionaryWhoseDescriptionStaysIncompleteIsSkipped) {
    // Each case spoils one part and leaves the other three whole, so a skipped dictionary can be
    // put down to that part. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    const struct {
        const char* what;
        void (*spoil)(FakePlugin&, std::string&);
    } cases[] = {
        {"driver", [](FakePlugin& p, std::string&) { p.driver.clear(); }},
        {"model", [](FakePlugin& p, std::string&) { p.firstModel.clear(); }},
        {"file", [](FakePlugin& p, std::string&) { p.file.clear(); }},
        {"dictionary", [](FakePlugin&, std::string& name) { name.clear(); }},
    };
    for (const auto& c : cases) {
        // A database of its own for each case keeps the rows of one from showing up in the checks
        // of the next.
        testsupport::TempFolder own;
        const std::string file = mdbtest::makeTagDatabase(own);
        FakePlugin spoilt;
        std::string name = "Plant";
        c.spoil(spoilt, name);
        ExportSource one;
        MDCNetNodeItem item;
        item.m_wNetIdAndProtocol = 0x1000;
        item.m_wPlcNumber = 1;
        item.m_strDictionary = name.c_str();
        one.controllers.push_back(&item);
        one.tags = {{"Line.Pump", AddressOf(0x1000, 1, 12)}};
        MDCDicItem description;
        EXPECT_FALSE(tagexport::FillDictionaryItem({0x1000, 1, name}, one, LoaderOf(spoilt), description)) << c.what;
        // A skipped dictionary makes the export return 0 tags, not the -1 that stands for an
        // invalid database.
        EXPECT_EQ(tagexport::ExportTagsToDatabase(file, one, LoaderOf(spoilt)), 0) << c.what;
        EXPECT_TRUE(Rows(file, kDictionaries).empty()) << c.what;
        EXPECT_TRUE(Rows(file, kTags).empty()) << c.what;
    }
    // Here the plug-in is complete, but the source has no controller entries, so the code and node
    // are not found.
    MDCDicItem description;
    EXPECT_FALSE(tagexport::FillDictionaryItem({0x1000, 1, "Plant"}, source, LoaderOf(plugin), description))
        << "no entry of that code and node";
}

// Exporting twice into the same database adds nothing twice and asks nothing.
TEST_F(TagDatabaseExportTest, ASecondExportIntoTheSameDatabaseKeepsItsDictionaries) {
    entry(0x1000, 1, "Plant");
    source.tags = {{"Line.Pump", AddressOf(0x1000, 1, 12)}};
    mdbtest::MessageLog boxes;
    EXPECT_EQ(tagexport::ExportTagsToDatabase(database, source, LoaderOf(plugin)), 1);
    source.tags.push_back({"Line.Valve", AddressOf(0x1000, 1, 13)});
    // The source now holds both tags, yet the result is 1: a tag that is already in the database
    // is not counted again.
    EXPECT_EQ(tagexport::ExportTagsToDatabase(database, source, LoaderOf(plugin)), 1);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_EQ(Rows(database, kDictionaries).size(), 1u);
    EXPECT_EQ(Rows(database, kTags),
              (std::vector<std::string>{"Plant|Line|Pump|A12|WORD| ", "Plant|Line|Valve|A13|WORD| "}));
}

// Each controller entry gets the dictionary of its numbering kind with its
// tags: the group of a "group.tag", "Group0" for a tag without group.
TEST_F(TagDatabaseExportTest, TheControllerEntriesGetDictionariesNamedByTheirKind) {
    // The two entries have kinds 3 and 1, so one name is built from code and node and the other
    // from the code 0x2000, which is 8192.
    MDCNetNodeItem* both = entry(0x1000, 5, "", 3);
    MDCNetNodeItem* second = entry(0x2000, 0, "", 1);
    // In this export "Loose" is kept and goes to Group0, while the export by dictionary leaves out
    // a name without a dot. The split is again at the first dot, so "Motor.Speed.Set" gives Motor
    // and Speed.Set.
    source.tags = {{"Tank.Level", AddressOf(0x1000, 5, 1)},
                   {"Loose", AddressOf(0x1000, 5, 2)},
                   {"Motor.Speed.Set", AddressOf(0x2000, 0, 3)}};

    EXPECT_EQ(tagexport::ExportNodeTagsToDatabase(database, source, LoaderOf(plugin)), 3);

    // The export writes the new name back into the entry and marks it as set, so the caller's
    // entries change along with the database.
    EXPECT_EQ(std::string(both->m_strDictionary.GetString()), "Dic_Node4096_5");
    EXPECT_EQ(std::string(second->m_strDictionary.GetString()), "Dic_Node8192");
    EXPECT_TRUE(both->m_bDictionarySet);
    EXPECT_TRUE(second->m_bDictionarySet);
    EXPECT_EQ(Rows(database, kTags), (std::vector<std::string>{"Dic_Node4096_5|Group0|Loose|A2|WORD| ",
                                                               "Dic_Node4096_5|Tank|Level|A1|WORD| ",
                                                               "Dic_Node8192|Motor|Speed.Set|A3|WORD| "}));
}

// An entry whose plug-in cannot be loaded keeps its dictionary and its
// tags, without plug-in or address texts.
TEST_F(TagDatabaseExportTest, AnEntryWithoutPluginStillGetsItsDictionaryAndTags) {
    MDCNetNodeItem* node = entry(0x1000, 3, "", 2);
    source.tags = {{"Tank.Level", AddressOf(0x1000, 3, 1)}};
    // An empty pointer from the loader stands for a plug-in that could not be loaded.
    const tagexport::PluginLoader none = [](WORD) { return std::unique_ptr<tagexport::ControllerPlugin>(); };
    EXPECT_EQ(tagexport::ExportNodeTagsToDatabase(database, source, none), 1);
    // Driver, file and model stay blank and the model number is 0. The export by dictionary would
    // skip such an incomplete description; the export by controller writes it.
    EXPECT_EQ(Rows(database, kDictionaries), std::vector<std::string>{"Dic_Node3||||0"});
    EXPECT_EQ(Rows(database, kTags), std::vector<std::string>{"Dic_Node3|Tank|Level||| "});
    EXPECT_TRUE(node->m_bDictionarySet);
    // A symbol file is given here, so the result 0 comes from the absent plug-in. With a plug-in,
    // a zeroed block like this one is enough for the fake to deliver its tags.
    const HGLOBAL file = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(sADDFILE));
    source.additionalFile = file;
    EXPECT_EQ(tagexport::ImportAdditionalFileTags(database, source, none), 0);
    GlobalFree(file);
}

TEST_F(TagDatabaseExportTest, TheInternalControllersTagsGoIntoItsFixedGroups) {
    entry(0x1000, 1, "", 2);
    // The file name is changed before LoaderOf copies the plug-in. It is what selects the fixed
    // groups: "Valve_M" leads to Message and "Lamp_b" to Boolean.
    plugin.file = "P32MPLC089.DLL";
    source.tags = {{"Valve_M.Open", AddressOf(0x1000, 1, 1)}, {"Lamp_b.On", AddressOf(0x1000, 1, 2)}};
    EXPECT_EQ(tagexport::ExportNodeTagsToDatabase(database, source, LoaderOf(plugin)), 2);
    EXPECT_EQ(Rows(database, kTags), (std::vector<std::string>{"Dic_Node1|Boolean|On|A2|WORD| ",
                                                               "Dic_Node1|Message|Open|A1|WORD| "}));
}

// A QEM controller's checksum and new-project flag are the comments of two
// marker tags, which carry no address of their own.
TEST_F(TagDatabaseExportTest, AQemControllerAddsItsChecksumMarkers) {
    entry(0x1000, 1, "", 0);
    plugin.qem = true;
    plugin.checkSum = 305419896;
    plugin.isNew = 1;
    source.tags = {{"Axis.Position", AddressOf(0x1000, 1, 9)}};
    tagexport::ExportNodeTagsToDatabase(database, source, LoaderOf(plugin));
    // The checksum is stored as decimal text in the comment column, and address and format stay
    // blank. "#" sorts before letters, so the marker rows come first.
    EXPECT_EQ(Rows(database, kTags), (std::vector<std::string>{"Dic_Name|###CheckSumGroup###|###ChecksumTag###|||305419896",
                                                               "Dic_Name|###CheckSumGroup###|###QEMIsNew###|||1",
                                                               "Dic_Name|Axis|Position|A9|WORD| "}));
}

// The record starts zeroed and each copy stops one byte short of its field, so the texts always
// end with a zero and a longer one is cut.
sP32TAG SymbolTag(const char* group, const char* name, const char* address, const char* format, const char* text) {
    sP32TAG tag{};
    std::strncpy(tag.group, group, sizeof tag.group - 1);
    std::strncpy(tag.name, name, sizeof tag.name - 1);
    std::strncpy(tag.address, address, sizeof tag.address - 1);
    std::strncpy(tag.formatName, format, sizeof tag.formatName - 1);
    std::strncpy(tag.text, text, sizeof tag.text - 1);
    return tag;
}

// The plug-in's records of the symbol file become tags with their own
// texts; a record whose texts fill their fields to the end is read within
// them. Without a symbol file only the dictionary is made.
TEST_F(TagDatabaseExportTest, TheSymbolFilesTagsKeepTheirPluginTexts) {
    entry(0x1000, 1, "", 2);
    // Filling both fields to the last byte leaves them without a closing zero. A reader that
    // looked for one would run on into the next field.
    sP32TAG full = SymbolTag("", "", "", "", "");
    std::memset(full.group, 'G', sizeof full.group);
    std::memset(full.name, 'N', sizeof full.name);
    plugin.fileTags = {SymbolTag("PLC_PRG.Main", "Speed", "%MW10", "INT", "set point"), full};

    // The result counts tags, so it is 0 here although the dictionary has been made, as the next
    // check shows.
    EXPECT_EQ(tagexport::ImportAdditionalFileTags(database, source, LoaderOf(plugin)), 0) << "no symbol file";
    EXPECT_EQ(Rows(database, kDictionaries).size(), 1u);
    EXPECT_TRUE(Rows(database, kTags).empty());

    const HGLOBAL file = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(sADDFILE));
    source.additionalFile = file;
    EXPECT_EQ(tagexport::ImportAdditionalFileTags(database, source, LoaderOf(plugin)), 2);
    GlobalFree(file);
    const std::vector<std::string> tags = Rows(database, kTags);
    ASSERT_EQ(tags.size(), 2u);
    // The group and the name each arrive with 255 characters and nothing from the neighbouring
    // fields. "G" sorts before "P", which puts this record first.
    EXPECT_EQ(tags[0], "Dic_Node1|" + std::string(255, 'G') + "|" + std::string(255, 'N') + "|||");
    // The dot in the group became an underscore by the rule for other plug-ins. The address,
    // format and comment are the record's own texts, not ones made by FormatAddress.
    EXPECT_EQ(tags[1], "Dic_Node1|PLC_PRG_Main|Speed|%MW10|INT|set point");
}

// Names with an empty tag part make no tag and no group in either export;
// an empty group part makes no group (by dictionary the tag is left out, by
// controller it is a tag without parent).
TEST_F(TagDatabaseExportTest, NamesWithAnEmptyPartAreLeftOut) {
    entry(0x1000, 1, "Plant", 2);
    // By dictionary only "Line.Pump" has both parts and is written. By controller ".Lost" is
    // written as well, under Group0, while "Line." is left out both times because its tag part is
    // empty.
    source.tags = {{".Lost", AddressOf(0x1000, 1, 1)}, {"Line.", AddressOf(0x1000, 1, 2)},
                   {".", AddressOf(0x1000, 1, 3)},     {"", AddressOf(0x1000, 1, 4)},
                   {"Line.Pump", AddressOf(0x1000, 1, 5)}};
    EXPECT_EQ(tagexport::ExportTagsToDatabase(database, source, LoaderOf(plugin)), 1);
    EXPECT_EQ(Rows(database, kTags), std::vector<std::string>{"Plant|Line|Pump|A5|WORD| "});
    // The group table is read directly, since the joined query would not show a group that was
    // made without any tag.
    EXPECT_EQ(Rows(database, "SELECT \"Group\" FROM GroupTable"), std::vector<std::string>{"Line"});

    testsupport::TempFolder own;
    // The second export gets a new database, so its groups are not mixed with those of the first.
    const std::string other = mdbtest::makeTagDatabase(own);
    // By controller a tag without group part is a tag without parent.
    EXPECT_EQ(tagexport::ExportNodeTagsToDatabase(other, source, LoaderOf(plugin)), 2);
    // The dictionary is called Dic_Node1 although the entry was named "Plant": the export by
    // controller puts its own name in place of the old one.
    EXPECT_EQ(Rows(other, kTags),
              (std::vector<std::string>{"Dic_Node1|Group0|Lost|A1|WORD| ", "Dic_Node1|Line|Pump|A5|WORD| "}));
    EXPECT_EQ(Rows(other, "SELECT \"Group\" FROM GroupTable ORDER BY \"Group\""),
              (std::vector<std::string>{"Group0", "Line"}));
}

// A file that is no tag database takes nothing and stays as it was.
TEST_F(TagDatabaseExportTest, AFileThatIsNoTagDatabaseExportsNothing) {
    entry(0x1000, 1, "Plant");
    source.tags = {{"Line.Pump", AddressOf(0x1000, 1, 12)}};
    // The three files are plain text, a real database without the tag tables, and the first 1000
    // bytes of a real tag database.
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"text.mdb", "no database at all"},
                 {"other.mdb", ""},
                 {"truncated.mdb", ReadAll(database).substr(0, 1000)}};
    mdbtest::MessageLog boxes;
    for (const auto& f : files) {
        const std::string path = (folder.path() / f.name).string();
        if (!f.bytes.empty() || std::string(f.name) != "other.mdb") folder.write(f.name, f.bytes);
        // This file is made by running SQL instead of writing bytes, so it opens as a valid
        // database and fails only for its lack of the tag tables.
        if (std::string(f.name) == "other.mdb")
            mdbtest::runSql(path, "CREATE TABLE Unrelated (x INTEGER); INSERT INTO Unrelated VALUES (1);");
        // The contents are read before the first run and compared after the last, so a change made
        // by any of the three exports is found.
        const std::string before = ReadAll(path);
        // The three exports share one signature, which allows calling them through the same
        // pointer with the same arguments.
        for (auto run : {&tagexport::ExportTagsToDatabase, &tagexport::ExportNodeTagsToDatabase,
                         &tagexport::ImportAdditionalFileTags}) {
            // The log is emptied for each run so that exactly one message per export can be
            // checked.
            boxes.texts.clear();
            EXPECT_EQ(run(path, source, LoaderOf(plugin)), -1) << f.name;
            EXPECT_EQ(boxes.texts, std::vector<std::string>{"Invalid database"}) << f.name;
        }
        EXPECT_EQ(ReadAll(path), before) << f.name;
    }
    boxes.texts.clear();
    EXPECT_EQ(tagexport::ExportTagsToDatabase("", source, LoaderOf(plugin)), -1);
    EXPECT_TRUE(boxes.texts.empty()) << "a cancelled choice";
}

TEST_F(TagDatabaseExportTest, AMissingTemplateIsReportedWithItsPath) {
    win32::MessageBoxSink boxes;
    // The slash at the end is needed, because the template's file name is appended to the folder
    // as it stands.
    const std::string programFolder = folder.path().string() + "/";
    EXPECT_EQ(tagexport::GetTagDatabaseTemplate(programFolder), "");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The Tag Database template " + programFolder + "temp2000.mdb is not available!");
    folder.write("temp2000.mdb", ReadAll(database));
    EXPECT_EQ(tagexport::GetTagDatabaseTemplate(programFolder), programFolder + "temp2000.mdb");
    // The count is still 1, so finding the template shows no further message.
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// No to 10132 keeps the project's database; Yes asks a name and copies the
// template there; a copy that fails leaves an existing file as it was.
TEST_F(TagDatabaseExportTest, TheDatabaseFileIsTheProjectsOwnOrANewCopyOfTheTemplate) {
    const std::string programFolder = folder.path().string() + "/";
    const std::string target = (folder.path() / "new.mdb").string();
    int asked = 0;
    // The choice gets the project's database, the program folder and a function that asks for a
    // file name. The counter shows whether that function was called.
    tagexport::DatabaseChoice choice{database, programFolder, [&] {
                                         ++asked;
                                         return target;
                                     }};
    {
        // Each block has its own message sink, so its boxes are counted from zero.
        win32::MessageBoxSink boxes;
        boxes.queueAnswer(IDNO);
        EXPECT_EQ(tagexport::ChooseTagDatabaseFile(choice), database);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Tag Database already available in " + database +
                                             ". Do you still want to export to another tag data base?");
        // After No the project's own file is used, and no name is asked for.
        EXPECT_EQ(asked, 0);
    }
    {
        // The target already exists with known contents, so that a failed copy that had first
        // emptied or replaced it would be noticed.
        folder.write("new.mdb", "older contents");
        win32::MessageBoxSink boxes;
        boxes.queueAnswer(IDYES);
        EXPECT_EQ(tagexport::ChooseTagDatabaseFile(choice), "") << "no template yet";
        // The question comes first and the failed copy is reported last.
        ASSERT_EQ(boxes.shown().size(), 3u);
        EXPECT_EQ(boxes.shown()[2].text, "Error while creating Tag Database file");
        EXPECT_EQ(ReadAll(target), "older contents");
    }
    {
        // The extra row makes the project's database differ from the template. Only then does the
        // comparison below prove that the new file was copied from the template and not from the
        // project's database.
        mdbtest::runSql(database, "INSERT INTO DictionaryTable (Dictionary, Driver, DllName, Model, ModelNumber) "
                                  "VALUES ('Kept', 'D', 'F', 'M', 1);");
        folder.write("temp2000.mdb", ReadAll(mdbtest::makeTagDatabase(folder, "template-source.mdb")));
        // The path names a file that does not exist, so there is nothing to offer and the choice
        // goes straight to the new file.
        choice.projectDatabase = (folder.path() / "missing.mdb").string();
        win32::MessageBoxSink boxes;
        EXPECT_EQ(tagexport::ChooseTagDatabaseFile(choice), target);
        EXPECT_TRUE(boxes.shown().empty()) << "a project database that is gone asks nothing";
        EXPECT_EQ(ReadAll(target), ReadAll(programFolder + "temp2000.mdb"));
    }
    choice.askFileName = [] { return std::string(); };
    EXPECT_EQ(tagexport::ChooseTagDatabaseFile(choice), "") << "cancelled";
}

// The addresses outside the pages that name a tag take it into the list
// and keep the index it has there.
TEST(ReservedAreaTags, TheTaggedAddressesOutsideThePagesJoinTheTagList) {
    // A small tag list that keeps just the names. Its index counts from one and a known name gets
    // its old index back, so 0 is left to mean "no tag". The other overrides exist because the
    // base class asks for them.
    struct List : CTagVector {
        std::vector<std::string> names;
        int FindOrAddTag(const std::string& name, WORD, WORD, const uPLCADR&, BYTE) override {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == name) return static_cast<int>(i + 1);
            names.push_back(name);
            return static_cast<int>(names.size());
        }
        std::string GetItemName(int) const override { return {}; }
        void DeleteAll() override {}
        int AddTag(const std::string&, const uPLCADR&, WORD, BYTE) override { return 0; }
        int GetCount() const override { return static_cast<int>(names.size()); }
        std::optional<Tag> GetTag(int) const override { return std::nullopt; }
    } tags;
    // The project starts zeroed, so each address that is not placed has offset 0, for which nameOf
    // gives no name.
    sPROJECT project{};
    auto* root = reinterpret_cast<BYTE*>(&project);
    // The test's names: the address's offset word names tag "T<offset>".
    const auto nameOf = [](const uPLCADR& address) {
        return address.common.offset ? "T" + std::to_string(address.common.offset) : std::string();
    };
    // The areas lie at raw byte offsets, some of them odd, such as 83 and 307, so addresses are
    // copied in and out instead of being reached through a typed pointer.
    const auto place = [](BYTE* at, WORD offset) {
        uPLCADR address{};
        address.common.offset = offset;
        std::memcpy(at, &address, sizeof address);
    };
    // Offsets 83 and 116 get the same tag and must end up with the same index, while 264 names a
    // second one.
    place(root + 83, 1);
    place(root + 264, 2);
    place(root + 116, 1);
    place(root + 307, 9);  // not an area whose tags are registered
    CTransferPlcData jobs;
    const auto at = [&](std::size_t offset) {
        uPLCADR address;
        std::memcpy(&address, root + offset, sizeof address);
        return address.record.tagListIndex;
    };

    // The call changes both sides: new names go into the list, and the index of each is written
    // back into the address in the project.
    RegisterReservedAreaTags(project, &jobs, tags, nameOf);

    EXPECT_EQ(tags.names, (std::vector<std::string>{"T1", "T2"}));
    EXPECT_EQ(at(83), 1);
    EXPECT_EQ(at(116), 1);
    EXPECT_EQ(at(264), 2);
    EXPECT_EQ(at(151), 0) << "no tag";
    // The address at 307 does name a tag, but it keeps index 0 and "T9" is absent from the list.
    EXPECT_EQ(at(307), 0);
}

// The build writes the template into the program folder: the script's
// tables with the script's stored queries, and no dictionary, group or tag.
TEST(TagDatabaseTemplate, TheBuildsTemplateHoldsTheScriptsTablesAndNoRows) {
    const std::string shipped = (std::filesystem::path(win32::programFolder()) / "temp2000.mdb").string();
    ASSERT_TRUE(std::filesystem::is_regular_file(shipped)) << shipped;
    testsupport::TempFolder folder;
    const std::string reference = mdbtest::makeTagDatabase(folder);
    // SQLite keeps the creating statement of each table, index and view in sqlite_master, so
    // comparing these rows compares the whole structure of the two files.
    const char* objects = "SELECT type, name, sql FROM sqlite_master ORDER BY type, name";
    const std::vector<std::string> tables = Rows(shipped, "SELECT name FROM sqlite_master WHERE type = 'table'");
    EXPECT_EQ(Rows(shipped, objects), Rows(reference, objects));
    // Without any table the loop below would pass without comparing anything.
    ASSERT_FALSE(tables.empty());
    for (const std::string& table : tables)
        EXPECT_EQ(Rows(shipped, "SELECT * FROM \"" + table + "\""), Rows(reference, "SELECT * FROM \"" + table + "\""))
            << table;
    // The comparison above would also pass if both files held the same tags, so the data tables
    // are counted separately.
    for (const char* data : {"DictionaryTable", "GroupTable", "TagTable"})
        EXPECT_EQ(Rows(shipped, std::string("SELECT COUNT(*) FROM ") + data), std::vector<std::string>{"0"}) << data;
}

// "Export to &TagDB" in the started editor: offered while the project uses
// a tag database and holds a tag; No to 10132 exports into the project's
// own database through the first controller's plug-in.
class ExportCommandTest : public shelltest::EditorFixture {};

// The first protocol's plug-in for the test's duration.
class KeptPlugin {
public:
    // The module put in here takes the place of the first protocol's kept module; the one found
    // there is remembered.
    explicit KeptPlugin(const char* file) : loaded_(LoadLibrary(file)) {
        previous_ = controllers::KeptFirstProtocolModule().Exchange(loaded_);
    }
    ~KeptPlugin() {
        // The earlier module goes back before this one is freed, so the holder never refers to an
        // unloaded library.
        controllers::KeptFirstProtocolModule().Exchange(previous_);
        if (loaded_) FreeLibrary(loaded_);
    }
    // A copy would free the library and put back the earlier module a second time.
    KeptPlugin(const KeptPlugin&) = delete;
    KeptPlugin& operator=(const KeptPlugin&) = delete;
    HMODULE module() const { return loaded_; }

private:
    // This is null when the library could not be loaded, so a test checks module() before it goes
    // on.
    HMODULE loaded_ = nullptr;
    HMODULE previous_ = nullptr;
};

TEST_F(ExportCommandTest, ExportToTagDbWritesTheProjectsTagsIntoItsOwnDatabase) {
    shipIniFiles();
    CMainFrame* frame = startFrame();
    ASSERT_NE(frame, nullptr);
    const HWND window = frame->GetSafeHwnd();
    EXPECT_FALSE(shelltest::enabledInMenu(window, 33110)) << "no project";
    newProjectThroughWizard("Tagged");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    KeptPlugin plugin("P32MPLC930.DLL");
    ASSERT_NE(plugin.module(), nullptr);
    CNetNodeImp& nodes = *doc->GetChunks()->netNodes;
    // The entries are built first and edited afterwards, because the test needs the front one to
    // carry a dictionary name.
    nodes.Rebuild();
    ASSERT_FALSE(nodes.GetEntries().empty()) << "the first protocol's controller";
    MDCNetNodeItem& first = *nodes.GetEntries().front();
    first.m_strDictionary = "Plant";
    const std::string database = mdbtest::makeTagDatabase(folder);
    nodes.SetTagDatabasePath(database);
    // The menu item needs both an active tag database and a tag. Here the first holds and the
    // second doesn't.
    model::CurrentTagHost().SetTagDatabaseActive(true);
    EXPECT_FALSE(shelltest::enabledInMenu(window, 33110)) << "no tag yet";
    // Code and node are taken from the entry itself, so the tags are sure to match it whatever
    // numbers it was given.
    uPLCADR address = AddressOf(first.m_wNetIdAndProtocol, first.m_wPlcNumber, 12);
    ASSERT_EQ(doc->GetChunks()->GetTagVector()->AddTag("Line.Pump", address, 0, 0), 1);
    // This name has no group part, so the export by dictionary must leave it out of the rows
    // checked below.
    ASSERT_EQ(doc->GetChunks()->GetTagVector()->AddTag("Loose", address, 0, 0), 2);
    EXPECT_TRUE(shelltest::enabledInMenu(window, 33110));

    win32::MessageBoxSink boxes;
    // The answer is queued before the command, since SendMessage returns only after the command
    // has run with its question.
    boxes.queueAnswer(IDNO);
    frame->SendMessage(WM_COMMAND, 33110);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("Tag Database already available in " + database), std::string::npos);
    const std::vector<std::string> dictionaries = Rows(database, kDictionaries);
    ASSERT_EQ(dictionaries.size(), 1u);
    // Only the beginning of the row is compared: rfind with position 0 finds the text solely at
    // the start.
    EXPECT_EQ(dictionaries[0].rfind(std::string(first.m_strDictionary.GetString()) + "|", 0), 0u) << dictionaries[0];
    const std::vector<std::string> tags = Rows(database, "SELECT g.\"Group\", t.Tag, t.Comment FROM TagTable t JOIN "
                                                         "GroupTable g ON g.GroupId = t.GroupId");
    EXPECT_EQ(tags, std::vector<std::string>{"Line|Pump| "});

    // The frame removes the keyboard macro editor's item; its accelerator
    // reaches the project manager's handler, which does nothing.
    EXPECT_FALSE(shelltest::enabledInMenu(window, 32836));
    EXPECT_TRUE(g_pProjectMgr->OnCmdMsg(32836, CN_COMMAND, nullptr, nullptr));
    boxes.clear();
    frame->SendMessage(WM_COMMAND, 32836);
    EXPECT_TRUE(boxes.shown().empty());
    // The dictionaries are unchanged, so neither way of sending the command has started an export.
    EXPECT_EQ(Rows(database, kDictionaries), dictionaries);
}

// The connection dialog of a project whose database is missing makes a new
// one from the template and fills it by dictionary, through the plug-in.
TEST_F(ExportCommandTest, ANewDatabaseForAMissingOneTakesTheTagsByDictionary) {
    shipIniFiles();
    // The template is placed before the editor starts, so it is there when the dialog copies it.
    writeIni("temp2000.mdb", shelltest::shippedFile("temp2000.mdb"));
    ASSERT_TRUE(start());
    newProjectThroughWizard("Tagged");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    KeptPlugin plugin("P32MPLC930.DLL");
    ASSERT_NE(plugin.module(), nullptr);
    CNetNodeImp& nodes = *doc->GetChunks()->netNodes;
    nodes.Rebuild();
    ASSERT_FALSE(nodes.GetEntries().empty());
    MDCNetNodeItem& first = *nodes.GetEntries().front();
    first.m_strDictionary = "Plant";
    CTagVector& tags = *doc->GetChunks()->GetTagVector();
    ASSERT_EQ(tags.AddTag("Line.Pump", AddressOf(first.m_wNetIdAndProtocol, first.m_wPlcNumber, 12), 0, 0), 1);

    const std::string file = (folder.path() / "Fresh.mdb").string();
    // The file dialog is answered with the name of a file that does not exist yet.
    const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) {
        dialog.m_strFileName = file.c_str();
        return INT_PTR{IDOK};
    });
    // The script is queued before the connection dialog opens, as the call below returns only when
    // the dialog is closed.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.press(1270);
        pilot.press(IDOK);
    });
    const auto chosen = model::CurrentTagHost().RunConnectDialog((folder.path() / "gone.mdb").string(), true, 0);
    // The earlier presenter goes back before the assertion. A failure there leaves the test at
    // once, and the lambda refers to a local string.
    AfxSetFileDialogPresenter(previous);
    ASSERT_TRUE(chosen);
    const std::vector<std::string> dictionaries = Rows(file, kDictionaries);
    ASSERT_EQ(dictionaries.size(), 1u);
    // The driver name comes from the loaded library, which shows that the plug-in was asked when
    // the dictionary was filled.
    EXPECT_EQ(dictionaries[0].rfind("Plant|Test Full Driver|", 0), 0u) << dictionaries[0];
    EXPECT_EQ(Rows(file, "SELECT g.\"Group\", t.Tag FROM TagTable t JOIN GroupTable g ON g.GroupId = t.GroupId"),
              std::vector<std::string>{"Line|Pump"});
}

// The compatible tags of a CoDeSys project: its plug-in reads the project's
// symbol table in place; a table that does not fit its block gives nothing.
TEST_F(ExportCommandTest, TheSymbolTableOfACodesysProjectGivesItsTags) {
    shipIniFiles();
    ASSERT_TRUE(start());
    newProjectThroughWizard("Soft");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    KeptPlugin plugin("P32MPLC175.DLL");
    ASSERT_NE(plugin.module(), nullptr);
    doc->GetChunks()->netNodes->Rebuild();
    ASSERT_FALSE(doc->GetChunks()->netNodes->GetEntries().empty());

    // The length is given because the text begins with a zero byte; without it the string would
    // end right there. The seven bytes are a zero, the five letters and a closing zero.
    const std::string pool("\0Speed\0", 7);
    TableBlock good(101, pool);
    good.entry(100, 1, 0x31, 1, 20);  // a WORD in the inputs
    // Each bad table has the same entry as the good one and a single fault, so an empty result is
    // due to that fault.
    TableBlock badMagic(101, pool, 0x12345678);
    badMagic.entry(100, 1, 0x31, 1, 20);
    // The table claims a pool of 100000 bytes, far more than the seven it was given.
    TableBlock longPool(101, pool, kAddFileMagic, 100000);
    longPool.entry(100, 1, 0x31, 1, 20);
    const struct {
        const char* name;
        HGLOBAL table;
        std::vector<std::string> tags;
    } cases[] = {
        {"good", good.handle, {"Input|Speed|I0 20"}},
        {"bad magic", badMagic.handle, {}},
        {"pool beyond the block", longPool.handle, {}},
    };
    for (const auto& c : cases) {
        testsupport::TempFolder own;
        const std::string file = mdbtest::makeTagDatabase(own);
        // The project borrows the handle for the one call and is set back to 0, so it is not left
        // holding a block that belongs to a local object.
        g_pProject->driverData = c.table;
        const int written = g_pProjectMgr->ImportAdditionalFileTags(file);
        g_pProject->driverData = 0;
        EXPECT_EQ(written, static_cast<int>(c.tags.size())) << c.name;
        EXPECT_EQ(Rows(file, "SELECT g.\"Group\", t.Tag, t.Logical_address FROM TagTable t JOIN GroupTable g ON "
                             "g.GroupId = t.GroupId"),
                  c.tags)
            << c.name;
        // The dictionary is made in each case, even when the table is refused and gives no tags.
        EXPECT_EQ(Rows(file, "SELECT COUNT(*) FROM DictionaryTable"), std::vector<std::string>{"1"}) << c.name;
    }
}

}  // namespace
