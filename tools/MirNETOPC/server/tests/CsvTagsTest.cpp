// Tags written to comma-separated lines and read back into the tree.
#include "ServerTestSupport.h"

#include <opcserver/resource.h>

#include <afxui/CFileDialog.h>
#include <afxui/MessageMap.h>

#include <sstream>

using namespace opcservertest;

namespace {

// These tests write the document's tags to a CSV file with ExportCsv, read such files back with
// ImportCsv, and check the tree, the messages and the file text. Each test builds its tree on the
// fixture's document or writes a small file by hand into the fixture's folder, then runs the
// import or export there. Import depends on the order of lines, because a dotted path leaves its
// group current and a bare name after it goes into that group. Messages pile up in the fixture's
// recorder until a test clears them, so some checks look at just the last one.
class CsvTagsTest : public DocTest {
protected:
    std::filesystem::path exported(const char* name = "tags.csv")
    {
        const auto path = folder.path() / name;
        doc.ExportCsv(path.c_str());
        return path;
    }
    static std::vector<std::string> lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    static std::string hex32(BYTE first)
    {
        char pair[3];
        // The precision pads to two digits, so 7 becomes "07". With the 62 zeros this makes 64
        // digits for a 32-byte record whose other bytes are zero.
        std::snprintf(pair, sizeof pair, "%.2x", first);
        return pair + std::string(62, '0');
    }
};

TEST_F(CsvTagsTest, aTagIsOneLineOfPathAddressDescriptionTypeFormatAndRecord)
{
    ODevice* device = addDevice(doc, "Dev");
    OMirNETDemoTag* tag = addTag(*addGroup(*device, "G"), "T");
    tag->m_strDescription = "desc";
    tag->m_Reference.m_AddressText = "DW4";
    tag->m_Reference.m_Format[0] = 2;
    tag->m_Reference.m_PlcAddress[0] = 0x1a;
    // Added after the group but expected first in the file: a device's own tags are written before
    // those of its groups.
    addTag(*device, "Top", VT_BSTR);
    // The description follows its comma with one space, so an empty one leaves ", ,". Just two
    // format bytes are written: 2 and 0 give "0200".
    EXPECT_EQ(readText(exported()), "Dev.Top,, ,STRING,0000," + std::string(64, '0') + "\r\n" +
                                        "Dev.G.T,DW4, desc,INT,0200," + hex32(0x1a) + "\r\n");
}

TEST_F(CsvTagsTest, exportAndImportGiveTheSameTreeWithoutGrowingDescriptions)
{
    ODevice* device = addDevice(doc, "Dev");
    OTagGroup* group = addGroup(*device, "G");
    // The descriptions hold a comma, quotes, nothing and a leading space, each of which could
    // upset the splitting of a line or the space written before the field.
    struct Case {
        const char* name;
        VARTYPE type;
        const char* description;
        BYTE format;
        BYTE first;
    } cases[] = {{"I", VT_I2, "plain", 0x02, 0x1a},  {"L", VT_I4, "a,b", 0x03, 0xff},
                 {"F", VT_R4, "say \"hi\"", 0x43, 1}, {"S", VT_BSTR, "", 0x04, 0},
                 {"B", VT_BOOL, " lead", 0x00, 7},    {"W", VT_UI2, "word", 0x82, 9}};
    for (const auto& c : cases) {
        OMirNETDemoTag* tag = addTag(*group, c.name, c.type);
        tag->m_strDescription = c.description;
        tag->m_Reference.m_Format[0] = c.format;
        tag->m_Reference.m_Format[1] = 20;
        tag->m_Reference.m_PlcAddress[0] = c.first;
        // The last of the 32 bytes is set too, so a record cut short on the way would show.
        tag->m_Reference.m_PlcAddress[31] = 0x5a;
    }
    const auto path = exported();

    // The tree is emptied first, so the first round has to create the device, group and tags,
    // while the second meets them already there.
    ASSERT_TRUE(doc.OnNewDocument());
    for (int round = 0; round < 2; ++round) {
        doc.ImportCsv(path.c_str());
        // Nothing clears the messages between rounds, so this allows one "Network Error" over both
        // imports, not one for each.
        EXPECT_TRUE(messages.shown().empty() || texts(messages) == std::vector<std::string>{"Network Error"});
        ASSERT_EQ(doc.m_Root.m_Groups.size(), 1u);
        for (const auto& c : cases) {
            ODevice* found = nullptr;
            auto* tag = static_cast<OMirNETDemoTag*>(doc.FindTagByPath(CString("Dev.G.") + c.name, &found));
            ASSERT_NE(tag, nullptr) << c.name;
            EXPECT_EQ(tag->m_strDescription, c.description) << c.name;
            EXPECT_EQ(tag->m_vtDataType, c.type) << c.name;
            EXPECT_EQ(tag->m_Value.vt, c.type) << c.name;
            EXPECT_EQ(tag->m_Reference.m_Format[0], c.format) << c.name;
            EXPECT_EQ(tag->m_Reference.m_Format[1], 20) << c.name;
            EXPECT_EQ(tag->m_Reference.m_PlcAddress[0], c.first) << c.name;
            EXPECT_EQ(tag->m_Reference.m_PlcAddress[31], 0x5a) << c.name;
            EXPECT_EQ(tag->m_pDevice, found);
        }
        EXPECT_EQ(doc.m_Root.m_Groups[0]->m_Groups[0]->m_Tags.size(), std::size(cases));
        // Imported again into the tree it made, nothing is added.
    }
    // A space gained by a description on its way through would make the second file differ from
    // the first.
    EXPECT_EQ(readText(exported("again.csv")), readText(path));
}

TEST_F(CsvTagsTest, aNewDevicePathCreatesTheDeviceThenItsGroupThenTheTag)
{
    // The second line has no path, a blank address and a record of just one byte; the last line is
    // empty.
    const auto path = folder.write("in.csv", "NewDev.G.T,x, d,LONG,0300," + std::string(64, '0') + "\r\n" +
                                                  "Bare, , e,WORD,0200,01\r\n" + "\r\n");
    doc.ImportCsv(path.c_str());
    ASSERT_EQ(doc.m_Root.m_Groups.size(), 1u);
    auto& device = static_cast<ODevice&>(*doc.m_Root.m_Groups[0]);
    EXPECT_EQ(device.m_strName, "NewDev");
    EXPECT_EQ(device.m_Params.m_strIPAddress, "192.168.0.0");
    EXPECT_EQ(device.m_Params.m_nPort, 6917u);
    EXPECT_NE(device.m_Params.m_pDriver, nullptr);
    ASSERT_EQ(device.m_Groups.size(), 1u);
    OTagGroup& group = *device.m_Groups[0];
    EXPECT_EQ(group.m_strName, "G");
    // The bare name went into the group the line before left current.
    ASSERT_EQ(group.m_Tags.size(), 2u);
    // Read second yet found at index 0: Bare sorts before T.
    EXPECT_EQ(group.m_Tags[0]->m_strName, "Bare");
    EXPECT_EQ(group.m_Tags[0]->m_vtDataType, VT_UI2);
    EXPECT_EQ(static_cast<OMirNETDemoTag&>(*group.m_Tags[0]).m_Reference.m_PlcAddress[0], 1);
    EXPECT_EQ(group.m_Tags[1]->m_strName, "T");
    EXPECT_EQ(group.m_Tags[1]->m_vtDataType, VT_I4);
    EXPECT_EQ(doc.m_pCurrentGroup, &group);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CsvTagsTest, aBareNameWithNoCurrentGroupStopsTheImport)
{
    const auto path = folder.write("in.csv", "Dev.A,,,INT,,\nB,,,INT,,\n");
    doc.ImportCsv(path.c_str());
    ASSERT_EQ(doc.m_Root.m_Groups.size(), 1u);
    EXPECT_EQ(names(*doc.m_Root.m_Groups[0]), "A B ");

    ASSERT_TRUE(doc.OnNewDocument());
    messages.clear();
    // With no line before it to leave a group current, the bare name ends the import, so even the
    // valid Dev.C after it creates no device.
    const auto bare = folder.write("bare.csv", "B,,,INT,,\nDev.C,,,INT,,\n");
    doc.ImportCsv(bare.c_str());
    EXPECT_EQ(texts(messages), std::vector<std::string>{"IMPORT FAILED, No Device or Group Available."});
    EXPECT_TRUE(doc.m_Root.m_Groups.empty());
}

TEST_F(CsvTagsTest, aLineLongerThanTheLimitIsRefusedAndTheLinesBeforeItStay)
{
    const auto path =
        folder.write("long.csv", "Dev.A,,,INT,,\nDev." + std::string(1100, 'x') + ",,,INT,,\nDev.C,,,INT,,\n");
    doc.ImportCsv(path.c_str());
    // Creating Dev may have put a message before this one, so the last is checked.
    EXPECT_EQ(texts(messages).back(), "File exception while reading.");
    ASSERT_EQ(doc.m_Root.m_Groups.size(), 1u);
    EXPECT_EQ(names(*doc.m_Root.m_Groups[0]), "A ");

    messages.clear();
    doc.ImportCsv((folder.path() / "missing.csv").c_str());
    EXPECT_EQ(texts(messages), std::vector<std::string>{"Unable to open file."});
    doc.ExportCsv((folder.path() / "no-folder" / "out.csv").c_str());
    EXPECT_EQ(texts(messages).back(), "Unable to create file.");
}

TEST_F(CsvTagsTest, reexportWritesTheLastFileAndExportAsksForOne)
{
    addTag(*addDevice(doc, "Dev"), "T");
    const auto chosen = folder.path() / "chosen.csv";
    CString title;
    auto previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) {
        title = dialog.m_strTitle;
        dialog.m_strFileName = chosen.c_str();
        return INT_PTR(IDOK);
    });
    // No file has been exported yet, so the command has to ask for one; it then remembers the
    // choice in m_strLastCsv.
    ASSERT_TRUE(doc.OnCmdMsg(ID_REEXPORT_CSV, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(title, "Export CSV file");
    EXPECT_EQ(doc.m_strLastCsv, chosen.c_str());
    // With the file gone and the title emptied, the second command must write the file anew
    // without the presenter filling the title again.
    std::filesystem::remove(chosen);
    title.Empty();
    ASSERT_TRUE(doc.OnCmdMsg(ID_REEXPORT_CSV, CN_COMMAND, nullptr, nullptr));
    AfxSetFileDialogPresenter(previous);
    EXPECT_TRUE(title.IsEmpty());
    EXPECT_EQ(readText(chosen).substr(0, 6), "Dev.T,");
}

}  // namespace
