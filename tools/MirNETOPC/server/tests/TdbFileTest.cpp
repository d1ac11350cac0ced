// The configuration file: its bytes for known trees, the double-protocol
// prefix of device descriptions, files of the older schema and damaged files.
#include "ServerTestSupport.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/FileSizeLimit.h"

using namespace opcservertest;

namespace {

// Builds archive bytes by hand, the way an older writer laid them out.
struct Writer {
    // Grows with each call. The methods return the writer itself, so a chain of calls reads in the
    // order of the bytes in the file.
    Bytes bytes;
    // Copies the number as it lies in memory, so the low byte comes first on a little-endian
    // machine, as the archive has it.
    Writer& word(WORD v) { return raw(&v, 2); }
    Writer& dword(DWORD v) { return raw(&v, 4); }
    Writer& byte(BYTE v) { return raw(&v, 1); }
    // The length goes into a single byte ahead of the characters, which suits the short texts used
    // here.
    Writer& text(const std::string& s)
    {
        byte(static_cast<BYTE>(s.size()));
        return raw(s.data(), s.size());
    }
    // The first appearance of a class: the marker 0xFFFF, the schema, the length of the name and
    // the name without a closing zero. newClass("CDoc", 1) gives FF FF 01 00 04 00 and then the
    // four letters. Later appearances use 0x8000 plus the class's index instead.
    Writer& newClass(const std::string& name, WORD schema)
    {
        word(0xFFFF).word(schema).word(static_cast<WORD>(name.size()));
        return raw(name.data(), name.size());
    }
    Writer& zeros(std::size_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    Writer& raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};

// Takes strings and not plain literals because the parts contain zero bytes. A literal converted
// without its length would end at the first of them, which is why the callers pass the sizes.
Bytes concat(std::initializer_list<std::string> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

class TdbFileTest : public DocTest {
protected:
    // Sends the bytes through a real file and the normal open path of the document. What doc held
    // before is replaced, so pointers into the old tree must not be used afterwards.
    BOOL open(const Bytes& bytes)
    {
        const auto path = folder.write("in.tdb", std::string(bytes.begin(), bytes.end()));
        return doc.OnOpenDocument(path.c_str());
    }
};

TEST_F(TdbFileTest, anEmptyDocumentStoresItsClassTagsRootGroupAndTwoEmptyTexts)
{
    // After CDoc with schema 4 comes the next device number, 1. The last nine bytes are the root's
    // empty description (one byte), a word of 1, the tag count 0, the group count 0, and the two
    // empty texts of one byte each.
    const Bytes expected = concat({std::string("\xFF\xFF\x04\x00\x04\x00", 6), "CDoc", std::string("\x01\x00", 2),
                                   std::string("\xFF\xFF\x01\x00\x09\x00", 6), "OTagGroup", "\x05", "Group",
                                   std::string("\x00\x01\x00\x00\x00\x00\x00\x00\x00", 9)});
    EXPECT_EQ(save(), expected);
}

// The disk fills up while a larger configuration is saved over a small one:
// the save fails with the framework's message and the file saved before is
// still there byte for byte, with nothing beside it.
TEST_F(TdbFileTest, aSaveCutShortByTheDiskLeavesTheConfigurationSavedBefore)
{
    const Bytes before = save();
    ODevice* device = addDevice(doc, "Panel", 0x2005);
    OTagGroup* group = addGroup(*device, "G");
    for (int i = 0; i < 40; ++i) addTag(*group, ("Tag" + std::to_string(i)).c_str());
    const auto target = folder.path() / "saved.tdb";
    messages.clear();
    BOOL saved = TRUE;
    {
        // The limit lies 16 bytes above the old size but below what the device and forty tags
        // need, so the write starts and breaks off part way. The limit ends with the block, before
        // the files are examined and the document is saved again.
        const testsupport::FileSizeLimit diskFull(before.size() + 16);
        ASSERT_TRUE(diskFull.active());
        saved = doc.OnSaveDocument(target.c_str());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readBytes(target), before);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Failed to save document.");
    std::vector<std::string> left;
    // Lists the whole folder, so a partly written helper file left beside the configuration would
    // show up as a second name.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"saved.tdb"});
    // Room again, the same document saves whole.
    EXPECT_GT(save().size(), before.size() + 16);
}

TEST_F(TdbFileTest, theDoubleProtocolNodeTravelsInTheDescriptionAndComesBack)
{
    ODevice* device = addDevice(doc, "Panel", 0x2005);
    device->m_strDescription = "Line A";
    addTag(*addGroup(*device, "G"), "T")->m_strDescription = "speed";

    // Node 0x2005 is stored in two places: its low byte 05 follows the address, and the 2 goes
    // into the description as "DPROTO:2". The text length 0x0e is 14, eight characters of prefix
    // and six of "Line A".
    const Bytes first = save("first.tdb");
    const std::string text(first.begin(), first.end());
    // The IP address, then the node byte alone.
    EXPECT_NE(text.find(std::string("\x0b" "192.168.0.0\x05", 13)), std::string::npos);
    EXPECT_NE(text.find("\x0e" "DPROTO:2Line A"), std::string::npos);
    // The prefix exists only in the file. If saving left it in the device, the second save would
    // differ from the first.
    EXPECT_EQ(device->m_strDescription, "Line A");
    EXPECT_EQ(save("second.tdb"), first);

    ASSERT_TRUE(open(first));
    ASSERT_EQ(doc.m_Root.m_Groups.size(), 1u);
    auto& loaded = static_cast<ODevice&>(*doc.m_Root.m_Groups[0]);
    EXPECT_EQ(loaded.m_Params.m_nNode, 0x2005);
    EXPECT_EQ(loaded.m_strDescription, "Line A");
    EXPECT_EQ(doc.m_pCurrentGroup, &loaded);
    ODevice* found = nullptr;
    // The path is in small letters while the names are Panel, G and T, so the lookup ignores case.
    // It also reports the device that owns the tag.
    OTag* tag = doc.FindTagByPath("panel.g.t", &found);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(found, &loaded);
    // The link from tag to device has to be set up again on loading, for a tag inside a group as
    // well.
    EXPECT_EQ(tag->m_pDevice, &loaded);
    EXPECT_EQ(tag->m_strDescription, "speed");
    EXPECT_EQ(tag->m_Value.vt, VT_I2);
    // Loaded and stored again, the file is the same.
    EXPECT_EQ(save("third.tdb"), first);
}

TEST_F(TdbFileTest, aDescriptionThatLooksLikeAPrefixLosesEightCharacters)
{
    struct Case {
        // A node without a high part is stored with no prefix, so a description that already
        // begins with "DPROTO:" is read as one. Seven letters and the next character go:
        // "DPROTO:7abc" becomes "abc" with the node unchanged, while the 1 in "DPROTO:1x" turns
        // 0x05 into 0x1005. "DPROTOabc" has no colon and stays.
        const char* stored;
        WORD node;
        const char* loaded;
    } cases[] = {{"DPROTO:7abc", 0x05, "abc"}, {"DPROTO:1x", 0x1005, "x"}, {"DPROTO:", 0x05, ""}, {"DPROTOabc", 0x05, "DPROTOabc"}};
    for (const auto& c : cases) {
        // Each round starts from an empty document, so the saved file holds one device and index 0
        // is the one under test.
        ASSERT_TRUE(doc.OnNewDocument());
        addDevice(doc, "P", 0x05)->m_strDescription = c.stored;
        ASSERT_TRUE(open(save()));
        auto& device = static_cast<ODevice&>(*doc.m_Root.m_Groups.at(0));
        EXPECT_EQ(device.m_strDescription, c.loaded) << c.stored;
        EXPECT_EQ(device.m_Params.m_nNode, c.node) << c.stored;
    }
}

TEST_F(TdbFileTest, aFileOfSchemaOneLoadsWithoutTextsAndTagFileParts)
{
    Writer w;
    w.newClass("CDoc", 1).word(3).newClass("OTagGroup", 1);
    // The root group: name, description, a word, then no tags and one sub-group, which is the
    // device that follows.
    w.text("Group").text("").word(1).word(0).word(1);
    w.newClass("ODevice", 1).newClass("ODeviceParams", 1);
    // The 9 is only the low byte of the node. Together with the 1 from "DPROTO:1first" further
    // down it makes 0x1009, and the prefix is gone from the loaded description. The 1500 comes
    // back as the timeout.
    w.text("10.0.0.7").byte(9).dword(6917).dword(1500);
    w.dword(0).dword(1).text("").text("P32Mplc000.dll").dword(0).zeros(64);
    w.word(0x8002);  // OTagGroup, the second class of the file
    w.text("Old").text("DPROTO:1first").word(2).word(1);
    w.newClass("OMirNETDemoTag", 1);
    w.text("DW4").dword(1).zeros(32).zeros(111).byte(2).byte(0);
    // The tag's general part, with name, description and type, follows the part of the derived
    // class, so the address text DW4 stands before the name Level.
    w.newClass("OTag", 1).text("Level").text("tank").word(VT_I4).dword(1);
    w.word(0);                                      // no sub-groups
    // Classes and objects share one count: CDoc 1, OTagGroup 2, the ODevice class 3 and its object
    // 4, ODeviceParams 5, the OMirNETDemoTag class 6 and its object 7, OTag 8, CMirNET 9. 0x8009
    // is 0x8000 plus that 9. A class or object added earlier in the file shifts the number.
    w.newClass("CMirNET", 1).word(0x8009);          // the legacy socket record

    ASSERT_TRUE(open(w.bytes)) << (texts(messages).empty() ? "" : texts(messages)[0]);
    EXPECT_EQ(doc.m_nNextDevice, 3);
    EXPECT_EQ(doc.m_strReserved, "");
    EXPECT_EQ(doc.m_strLastCsv, "");
    auto& device = static_cast<ODevice&>(*doc.m_Root.m_Groups.at(0));
    EXPECT_EQ(device.m_strName, "Old");
    EXPECT_EQ(device.m_strDescription, "first");
    EXPECT_EQ(device.m_Params.m_nNode, 0x1009);
    EXPECT_EQ(device.m_Params.m_strIPAddress, "10.0.0.7");
    EXPECT_EQ(device.m_Params.m_nTimeOut, 1500u);
    // Schema one has no bytes for these parts, so they must end up empty and the reader must not
    // look for them.
    EXPECT_TRUE(device.m_Params.m_TagFile.m_Path.IsEmpty());
    EXPECT_TRUE(device.m_Params.m_TagFile.m_Dictionaries.empty());
    auto& tag = static_cast<OMirNETDemoTag&>(*device.m_Tags.at(0));
    EXPECT_EQ(tag.m_strName, "Level");
    EXPECT_EQ(tag.m_Reference.GetAddressText(), "DW4");
    EXPECT_TRUE(tag.m_strTagFileTag.IsEmpty());
    EXPECT_TRUE(tag.m_strTagFileGroup.IsEmpty());
    EXPECT_TRUE(tag.m_strTagFileDictionary.IsEmpty());
    EXPECT_EQ(tag.m_Value.vt, VT_I4);

    // Stored again it is a file of the current schema, which loads the same.
    const Bytes current = save();
    // Byte 2 is the low byte of the schema, right after the FF FF marker: 1 in the bytes built
    // above, 4 once stored again.
    EXPECT_EQ(current[2], 4);
    ASSERT_TRUE(open(current));
    EXPECT_EQ(static_cast<ODevice&>(*doc.m_Root.m_Groups.at(0)).m_Params.m_nNode, 0x1009);
}

TEST_F(TdbFileTest, aDamagedFileIsRefusedWithTheArchiveMessageAndLeavesAnEmptyDocument)
{
    ODevice* device = addDevice(doc, "Panel", 0x1003);
    addTag(*device, "A");
    addTag(*addGroup(*device, "G"), "B");
    const Bytes good = save();

    // Cuts the file at every length from nothing to one byte short of whole, so each field gets
    // broken at some point. None of these may load, not even the one that lacks only the last
    // byte.
    for (std::size_t length = 0; length < good.size(); ++length) {
        // Without this the messages of earlier rounds would add up, and the check for exactly one
        // message would fail.
        messages.clear();
        ASSERT_FALSE(open(Bytes(good.begin(), good.begin() + static_cast<long>(length)))) << length;
        EXPECT_EQ(texts(messages), std::vector<std::string>{"Unexpected file format."}) << length;
        // On the first round doc still holds the Panel device, so a refused file must also clear
        // what was there before it.
        EXPECT_TRUE(doc.m_Root.m_Groups.empty());
        EXPECT_EQ(doc.m_pCurrentGroup, nullptr);
    }
}

TEST_F(TdbFileTest, anEntryThatRefersToAnObjectReadBeforeIsRefused)
{
    // The root lists the same device twice: the second entry is a reference,
    // which would give the device two owners.
    addDevice(doc, "Panel");
    Bytes bytes = save();
    const std::string text(bytes.begin(), bytes.end());
    // The pattern is the root's tag count 0, its group count 1, and the start of the new ODevice
    // class. Its 14 bytes end after "ODev", which is enough to find the place. The group count
    // therefore begins two bytes after the match.
    const std::size_t count = text.find(std::string("\x00\x00\x01\x00\xFF\xFF\x01\x00\x07\x00ODevice", 14));
    ASSERT_NE(count, std::string::npos);
    bytes[count + 2] = 2;                       // two devices
    const std::size_t end = bytes.size() - 2;   // before the two texts
    // An index without the 0x8000 bit names an object and not a class. CDoc is 1, OTagGroup 2, the
    // ODevice class 3 and its object 4. The device is the last thing in the root, so the reference
    // goes in just ahead of the two closing one-byte texts, where the second entry is expected.
    const Bytes reference = {0x04, 0x00};       // the device object, index 4
    bytes.insert(bytes.begin() + static_cast<long>(end), reference.begin(), reference.end());
    EXPECT_FALSE(open(bytes));
    EXPECT_EQ(texts(messages), std::vector<std::string>{"Unexpected file format."});
    EXPECT_TRUE(doc.m_Root.m_Groups.empty());
}

}  // namespace
