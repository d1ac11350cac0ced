// The controller node list: its entries in every variant, names and
// dictionary matches, the project tag block and the tag database binding.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "NetworkFolder.h"
#include "model/project/ForthTransferData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/SecProtocolData.h"
#include "model/network/NetNodeImp.h"
#include "modelservices/ProtocolHost.h"
#include "modelservices/TagServices.h"
#include "sDISPLAYREC.h"
#include "win32/memory.h"

namespace {

// Collects what the drivers are told, outside the drivers themselves, because each load makes a
// new driver that belongs to its caller. The start values are ones the tests don't expect, so a
// call that passes 0 or an empty string can be told from no call at all.
struct DriverLog {
    DWORD checksum = 0xFFFFFFFF;
    bool isNew = false;
    std::string params = "<none>";
};

// A driver named "Drv<type>" whose model is "M<node number of the setup>".
class NodeDriver : public model::ProtocolDriver {
public:
    // Keeps a reference to the log, so the log's owner, here the protocol host, has to outlive the
    // driver.
    NodeDriver(BYTE type, DriverLog& log) : type_(type), log_(log) {}
    std::vector<BYTE> GetPanelDriverImage(sSPROTINFO&) override { return {}; }
    BYTE GetPlcType() override { return type_; }
    std::string GetFileName() override { return "P32MPLC" + std::to_string(type_) + ".DLL"; }
    // Leaves the marker 0x77 in the first setup byte, which shows a test whether the defaults were
    // written over an existing setup.
    void InitPlcDefaults(uPLCSETUP& setup, tagFIELDREC&) override { setup.bytes[0] = 0x77; }
    std::string GetDescription() override { return "Drv" + std::to_string(type_); }
    // Byte 36 of a setup is the controller's node number, so a setup for controller 5 yields "M5".
    std::string GetModelName(const uPLCSETUP& setup) override { return "M" + std::to_string(setup.bytes[36]); }
    int GetModelNumber(const uPLCSETUP&) override { return type_ * 10; }
    std::string GetAddressText(const uPLCSETUP&) override { return type_ == 40 ? "10.0.0.1" : ""; }
    // The type number alone picks the special roles: 99 is the internal controller, 50 takes a
    // checksum and 51 takes parameter data. A test switches role by changing the type.
    bool IsInternalDriver() override { return type_ == 99; }
    bool IsQEMQMOVEDriver() override { return type_ == 50; }
    bool IsPLCParamDataDriver() override { return type_ == 51; }
    void SetQEMCheckSum(uPLCSETUP&, DWORD checksum, bool isNew) override {
        log_.checksum = checksum;
        log_.isNew = isNew;
    }
    void SetPLCParamData(uPLCSETUP&, const std::string& data) override { log_.params = data; }

private:
    BYTE type_;
    DriverLog& log_;
};

// Hands out a fresh NodeDriver per load, with the one log shared by them all, so the log shows the
// latest call whichever driver received it.
class NodeProtocolHost : public model::ProtocolHost {
public:
    std::unique_ptr<model::ProtocolDriver> LoadFirstProtocolDriver() override {
        return std::make_unique<NodeDriver>(firstType, log);
    }
    std::unique_ptr<model::ProtocolDriver> LoadDriverByType(WORD type) override {
        // Type 66 yields null. Other types are narrowed to a byte, so test types have to stay
        // below 256 for the driver name to match.
        return IsDriverInstalled(type) ? std::make_unique<NodeDriver>(static_cast<BYTE>(type), log) : nullptr;
    }
    std::unique_ptr<model::ProtocolDriver> LoadInternalControllerDriver() override {
        return std::make_unique<NodeDriver>(99, log);
    }
    bool IsDriverInstalled(WORD type) override { return type != 66; }
    // For type 66 this gives "MPLC066", which the missing-driver list shows as "P32MPLC066.DLL".
    std::string GetDriverFilePart(WORD type) override { return "MPLC0" + std::to_string(type); }
    std::string GetDriverDescription(WORD type) override { return "Missing " + std::to_string(type); }

    // Read at each load, so a test can change it between two rebuilds of the same list.
    BYTE firstType = 14;
    DriverLog log;
};

// A dictionary held in two maps. Tags are not sorted by group: the group id passed to GetTagItem
// is ignored, and a group counts as present when its name is a key, whatever number is stored with
// it.
class NodeTagManager : public model::TagManager {
public:
    explicit NodeTagManager(std::string name) : name_(std::move(name)) {}
    std::string GetDictionary() const override { return name_; }
    bool GetGroupId(const std::string& group, long& id) const override {
        // The id is set to 1 even for an unknown group, so the return value alone tells whether
        // the group exists.
        id = 1;
        return groups.count(group) != 0;
    }
    std::optional<model::TagItem> GetTagItem(long, const std::string& tag) const override {
        const auto it = tags.find(tag);
        if (it == tags.end()) return std::nullopt;
        // The stored text goes into the last member of the item, and the two between stay empty.
        return model::TagItem{tag, "", "", it->second};
    }
    std::map<std::string, int> groups;
    std::map<std::string, std::string> tags;

private:
    std::string name_;
};

// A database without a file behind it: the dictionaries are whatever the test puts into the map.
class NodeTagDatabase : public model::TagDatabase {
public:
    bool IsValidDatabase() const override { return valid; }
    // Judges the path by its ending and opens nothing, so "/tmp/tags.mdb" passes and
    // "/tmp/tags.txt" fails. The result is also kept for IsValidDatabase.
    bool Init(const std::string& path) override { return valid = path.ends_with(".mdb"); }
    void RefreshDatabase() override {}
    bool IsDictionaryExists(const std::string& name) const override { return dictionaries.count(name) != 0; }
    std::optional<model::TagDictionaryItem> GetDicItem(const std::string& name) const override {
        const auto it = dictionaries.find(name);
        if (it == dictionaries.end()) return std::nullopt;
        return it->second;
    }
    bool valid = true;
    std::map<std::string, model::TagDictionaryItem> dictionaries;
};

// A tag list with numbers counted from 1, where 0 means no tag. The tag with number n is at tags[n
// - 1].
class NodeTagVector : public CTagVector {
public:
    int FindOrAddTag(const std::string& name, WORD, WORD, const uPLCADR& address, BYTE flag) override {
        // The two WORD arguments are dropped and the tag is stored with kind 0.
        return AddTag(name, address, 0, flag);
    }
    std::string GetItemName(int index) const override { return GetTag(index) ? tags[index - 1].name : ""; }
    void DeleteAll() override { tags.clear(); }
    // Names are unique: adding "Level" twice returns the first number again and keeps the first
    // address, kind and flag. An empty name adds nothing and returns 0.
    int AddTag(const std::string& name, const uPLCADR& address, WORD kind, BYTE flag) override {
        if (name.empty()) return 0;
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (tags[i].name == name) return static_cast<int>(i + 1);
        tags.push_back({name, address, kind, flag});
        return GetCount();
    }
    int GetCount() const override { return static_cast<int>(tags.size()); }
    std::optional<Tag> GetTag(int index) const override {
        if (index < 1 || index > GetCount()) return std::nullopt;
        return tags[index - 1];
    }
    std::vector<Tag> tags;
};

// Records what the node list asks of its host, and answers from fields the test sets beforehand.
class NodeTagHost : public model::TagHost {
public:
    model::TagDatabase* GetTagDatabase() override { return &database; }
    bool IsTagDatabaseActive() const override { return active; }
    void SetTagDatabaseActive(bool on) override { active = on; }
    model::TagManager* OpenTagManager(const std::string& name) override {
        // Logged before the lookup, so a request for an unknown dictionary shows up here too. The
        // returned pointer stays good while managers are added, since a std::map doesn't move its
        // elements.
        opened.push_back(name);
        auto it = managers.find(name);
        return it == managers.end() ? nullptr : &it->second;
    }
    // Replaces the earlier names, so this holds the argument of the latest call.
    void DropStaleTagManagers(const std::vector<std::string>& names) override { kept = names; }
    bool MayWriteInternalDefaults() const override { return writeDefaults; }
    std::optional<model::TagDbConnection> RunConnectDialog(const std::string& path, bool, int) override {
        ++dialogs;
        return dialogAnswer;
    }
    void SetDocumentModified() override { modified = true; }
    // Goes through AddTag, so the receiving list applies its own rules for empty and repeated
    // names.
    void CollectProjectTags(CTagVector& tags) override {
        for (const auto& tag : used) tags.AddTag(tag.name, tag.address, tag.kind, tag.flag);
    }
    std::unique_ptr<CTagVector> NewTagVector() override { return std::make_unique<NodeTagVector>(); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    NodeTagDatabase database;
    std::map<std::string, NodeTagManager> managers;
    bool active = false, writeDefaults = false, modified = false;
    int dialogs = 0;
    // Empty stands for a cancelled dialog.
    std::optional<model::TagDbConnection> dialogAnswer;
    std::vector<CTagVector::Tag> used;
    std::vector<std::string> opened, kept, messages;
};

// Installs the doubles as the current services for one test. The constructor body runs after the
// members are built and the destructor body before they are destroyed, so the services never point
// at a dead double.
class NetNode : public ::testing::Test {
protected:
    NetNode() {
        model::SetCurrentProtocolHost(&protocols);
        model::SetCurrentTagHost(&tags);
        model::SetCurrentSecProtocol(&second);
        env.document.tags = &projectTags;
        // The display record is shared beyond this fixture and UseSecondProtocol changes it, so it
        // is saved here and put back in the destructor.
        saved_ = model::CurrentDisplayRecord();
    }
    ~NetNode() override {
        model::CurrentDisplayRecord() = saved_;
        model::SetCurrentSecProtocol(nullptr);
        model::SetCurrentTagHost(nullptr);
        model::SetCurrentProtocolHost(nullptr);
    }

    BYTE* Bytes() { return reinterpret_cast<BYTE*>(&image.Project()); }
    // The mode sits in bits 1 and 2 of byte 405: mode 1 stores 0x02 and mode 2 stores 0x04, with
    // the other bits kept. In the tests, mode 1 puts the internal controller in place of the first
    // one and mode 2 lists it as well.
    void SetInternalMode(int mode) { Bytes()[405] = static_cast<BYTE>((Bytes()[405] & ~0x06) | (mode << 1)); }
    void UseSecondProtocol() {
        // Sets the panel capability as well as the use of the second protocol. Controller type 33
        // then appears as "Drv33".
        model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
        second.used = 1;
        second.controllerType = 33;
    }
    // A network node with its own code and controller type.
    static sNETNODEREC Node(WORD code, WORD type) {
        sNETNODEREC node{};
        node.nodeId = code;
        // The type lies at offset 50 of the record and moreData starts at 45, so it goes to
        // moreData[5]. It is copied bytewise because that place need not be aligned for a WORD.
        std::memcpy(node.moreData + (50 - 45), &type, sizeof type);
        return node;
    }
    void AddNetworkNode(const sNETNODEREC& node) {
        Bytes()[411] = 1;
        // A failed ASSERT leaves this helper but not the test that called it, so the test runs on
        // after the failure is reported.
        ASSERT_TRUE(ExpRegisterNetNodeData(&image.Project().network, &node));
    }
    // A setup addressing the controllers with these node numbers.
    static void AddControllers(sNETNODEREC& setup, std::initializer_list<BYTE> numbers) {
        for (BYTE number : numbers) {
            sNETNODEREC child{};
            child.nodeId = number;
            child.nodeData[0] = number;  // node number at 36
            ASSERT_TRUE(ExpRegisterNetNodeData(&setup, &child));
        }
        // Marks the setup as one that addresses several controllers. Lists built from such a setup
        // show kind 2 for the first protocol and kind 3 for a network node.
        setup.flags |= 0x01;
    }
    // Flattens the entries into comparable tuples: kind, id word, controller number and brand. In
    // the id word the low part is the network node's code and the high bits tell the source:
    // 0x1000 and 0x2000 for the first and second protocol when both are used, 0x4000 for the
    // memory buffer, 0x8000 for the internal controller and 0xA000 for Forth. So 0x8005 is the
    // internal controller of node 5.
    std::vector<std::tuple<int, WORD, WORD, std::string>> Entries(const CNetNodeImp& list) {
        std::vector<std::tuple<int, WORD, WORD, std::string>> out;
        for (const MDCNetNodeItem* e : list.GetEntries())
            out.emplace_back(e->m_nNodeKind, e->m_wNetIdAndProtocol, e->m_wPlcNumber,
                             static_cast<const char*>(e->m_strBrand));
        return out;
    }

    ModelEnvironment env;
    // Has to come after env, whose document it takes in its constructor.
    TestImage image{env.document, 1};
    NodeProtocolHost protocols;
    NodeTagHost tags;
    CSecProtocolData second;
    NodeTagVector projectTags;

private:
    sDISPLAYREC saved_{};
};

using Entry = std::tuple<int, WORD, WORD, std::string>;

}  // namespace

// Walks one project through the setups without network nodes, rebuilding after each change to show
// that the old entries are replaced and not added to.
TEST_F(NetNode, SingleControllerVariants) {
    CNetNodeImp list;
    EXPECT_EQ(list.GetClassSignature(), 0x4D4E0044u);
    list.Rebuild();
    EXPECT_EQ(Entries(list), (std::vector<Entry>{{0, 0, 0, "Drv14"}}));
    EXPECT_EQ(list.GetNodeKinds(), 0);

    UseSecondProtocol();
    list.Rebuild();
    EXPECT_EQ(Entries(list), (std::vector<Entry>{{0, 0x1000, 0, "Drv14"}, {0, 0x2000, 0, "Drv33"}}));

    SetInternalMode(1);
    second.used = 0;
    list.Rebuild();
    ASSERT_EQ(Entries(list), (std::vector<Entry>{{0, 0x8000, 0, "Drv99"}}));
    EXPECT_EQ(list.GetEntries()[0]->m_bNoPlcNumber, 1);

    SetInternalMode(2);
    // Declared before the list that is given its address, so that it is destroyed after it.
    CForthTransferData forth;
    forth.SetTransfer(TRUE);
    forth.SetFileName("prog.fsm");
    CNetNodeImp withForth(&forth);
    withForth.Rebuild();
    EXPECT_EQ(Entries(withForth), (std::vector<Entry>{{0, 0, 0, "Drv14"},
                                                       {0, 0x8000, 0, "Drv99"},
                                                       {0, 0xA000, 0, "Forth controller"}}));
}

TEST_F(NetNode, InternalControllerDefaultsOnlyWhenAskedFor) {
    const VADDR holder = win32::heapCalloc(80);
    const VADDR setup = win32::heapCalloc(68);
    // The project points to an 80-byte holder, which has the address of the setup block at offset
    // 20. These are heap addresses, not pointers, and need win32::resolve before use.
    std::memcpy(win32::resolve(holder).data() + 20, &setup, sizeof setup);
    image.Project().setupBlock = holder;
    // Offset 4 of the block is the first byte of the setup the driver sees, the one
    // InitPlcDefaults overwrites with 0x77.
    win32::resolve(setup)[4] = 0x11;
    SetInternalMode(1);
    CNetNodeImp list;
    list.Rebuild();
    EXPECT_EQ(win32::resolve(setup)[4], 0x11);  // the user's setup stays
    tags.writeDefaults = true;
    list.Rebuild();
    EXPECT_EQ(win32::resolve(setup)[4], 0x77);
}

TEST_F(NetNode, SeveralControllersOfTheFirstProtocol) {
    // The first protocol's setup lies at offset 17 of the project image and has the layout of a
    // node record, so controllers can be registered in it directly.
    auto& first = *reinterpret_cast<sNETNODEREC*>(Bytes() + 17);
    AddControllers(first, {3, 5});
    SetInternalMode(2);
    CNetNodeImp list;
    list.Rebuild();
    EXPECT_EQ(Entries(list), (std::vector<Entry>{{2, 0, 3, "Drv14"}, {2, 0, 5, "Drv14"}, {2, 0x8000, 0, "Drv99"}}));
    // The second argument is the controller's node number, whereas GetControllerSetup below takes
    // a position counted from 0: position 1 is controller 5, and position 2 is past the end.
    EXPECT_EQ(list.GetEntryModelName(0, 5), "M5");
    EXPECT_EQ(list.GetNodeKinds(), 2);
    uPLCSETUP out{};
    ASSERT_TRUE(list.GetControllerSetup(0, 1, out));
    EXPECT_EQ(out.bytes[36], 5);
    EXPECT_FALSE(list.GetControllerSetup(0, 2, out));
}

// Node 1 yields three entries: its controller, the buffer and the internal controller. Nodes 3 and
// 4 yield none, but only node 3 is reported as missing.
TEST_F(NetNode, NetworkNodesAndMissingDrivers) {
    sNETNODEREC plain = Node(1, 40);
    plain.flags = 0x10;                 // internal memory buffer
    plain.moreData[62 - 45] = 1;        // internal controller
    sNETNODEREC several = Node(2, 14);
    AddControllers(several, {7});
    AddNetworkNode(plain);
    AddNetworkNode(several);
    AddNetworkNode(Node(3, 66));        // driver not installed
    AddNetworkNode(Node(4, 2));         // no controller
    AddNetworkNode(Node(5, 99));        // the internal controller driver
    CNetNodeImp list;
    ASSERT_TRUE(list.HasNetworkNodes());
    list.Rebuild();
    EXPECT_EQ(Entries(list), (std::vector<Entry>{{1, 1, 0, "Drv40"},
                                                  {1, 0x4001, 0, "Internal memory buffer"},
                                                  {1, 0x8001, 0, "Drv99"},
                                                  {3, 2, 7, "Drv14"},
                                                  {1, 0x8005, 0, "Drv99"}}));
    EXPECT_EQ(static_cast<const char*>(list.GetEntries()[0]->m_strAddress), std::string("10.0.0.1"));
    EXPECT_EQ(list.GetMissingDrivers(), std::vector<std::string>{"P32MPLC066.DLL   -   (Missing 66)"});
    EXPECT_EQ(list.GetMissingDriversMessage(),
              "The following dll's configured for Mirnet/RizAvi are Missing ...       \n"
              "P32MPLC066.DLL   -   (Missing 66)\r\n");
    // Kinds 1 and 3 both occur in the list, and the combined value is 3.
    EXPECT_EQ(list.GetNodeKinds(), 3);
}

TEST_F(NetNode, NamesComeFromTheImageAndMatchDictionaries) {
    UseSecondProtocol();
    tags.active = true;
    CNetNodeImp list;
    list.Rebuild();
    // This first store creates the block with a name record for each of the two entries, which the
    // test then fills in by hand.
    list.StoreIntoImage(image.Project());  // names are empty so far
    auto* block = win32::resolveAs<sPROJECTTAGBLOCK>(image.Project().networkTable);
    ASSERT_NE(block, nullptr);
    // The unary plus hands the macro a plain value instead of a reference into the image record.
    ASSERT_EQ(+block->nodeCount, 2);
    auto* names = reinterpret_cast<sNODENAMEREC*>(win32::resolve(block->nodes).data());
    for (int i = 0; i < 2; ++i) {
        win32::heapFree(names[i].name);
        // Eight zeroed bytes for five characters leave the name terminated. The old block is freed
        // first, as nothing would refer to it once the address is replaced.
        names[i].name = win32::heapCalloc(8);
        std::memcpy(win32::resolve(names[i].name).data(), i == 0 ? "Line1" : "Line2", 5);
    }
    tags.database.dictionaries["Line1"] = {"Drv14", ""};
    // The second entry's brand is "Drv33", so a dictionary for "Other" doesn't match. The entry
    // keeps the name "Line2", but its node name is empty and no tag manager is opened for it.
    tags.database.dictionaries["Line2"] = {"Other", ""};
    list.Rebuild();
    EXPECT_EQ(list.GetEntryName(0x1000, 0), "Line1");
    EXPECT_EQ(list.GetNodeName(0x1000, 0), "Line1");
    EXPECT_EQ(list.GetEntryName(0x2000, 0), "Line2");
    EXPECT_EQ(list.GetNodeName(0x2000, 0), "");
    EXPECT_EQ(tags.opened, std::vector<std::string>{"Line1"});
    EXPECT_EQ(tags.kept, (std::vector<std::string>{"Line1", "Line2"}));
    EXPECT_EQ(list.GetImageNodeIndex(0x2000, 0), 1);
    // No entry has controller number 9, and the answer is then the number of nodes, 2, one past
    // the last index.
    EXPECT_EQ(list.GetImageNodeIndex(0x2000, 9), 2);
}

TEST_F(NetNode, TagBlockRoundTrip) {
    tags.active = true;
    uPLCADR address{};
    address.common.offset = 12;
    tags.used = {{"Motors.Speed", address, 3, 1}, {"Level", {}, 0, 0}};
    CNetNodeImp list;
    // The file must not exist, because that is what makes the later load ask for another path.
    list.SetTagDatabasePath("/nonexistent/tags.mdb");
    list.Rebuild();
    list.StoreIntoImage(image.Project());
    const auto* block = win32::resolveAs<sPROJECTTAGBLOCK>(image.Project().networkTable);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(+block->tagCount, 2);
    EXPECT_EQ(+block->nodeCount, 1);
    // Storing also fills the document's tag list from the tags in use.
    ASSERT_EQ(projectTags.GetCount(), 2);
    EXPECT_EQ(+projectTags.tags[0].address.common.offset, 12);

    // Reading it back connects to the stored path and fills the tag list.
    projectTags.DeleteAll();
    tags.dialogAnswer = model::TagDbConnection{"/tmp/other.mdb", false};
    CNetNodeImp loaded;
    loaded.LoadFromProject(image.Project());
    EXPECT_EQ(tags.dialogs, 1);  // the stored file does not exist
    EXPECT_EQ(loaded.GetTagDatabasePath(), "/tmp/other.mdb");
    ASSERT_EQ(projectTags.GetCount(), 2);
    EXPECT_EQ(projectTags.tags[0].name, "Motors.Speed");
    EXPECT_EQ(projectTags.tags[0].kind, 3);
    EXPECT_EQ(projectTags.tags[0].flag, 1);

    // An inactive database releases the block and writes none.
    tags.active = false;
    // Counted just before the store, so the drop shows that the blocks were freed and not merely
    // unlinked from the project.
    const std::size_t before = win32::liveBlockCount();
    loaded.StoreIntoImage(image.Project());
    EXPECT_EQ(+image.Project().networkTable, 0u);
    EXPECT_LT(win32::liveBlockCount(), before);
}

TEST_F(NetNode, ConnectingToTheTagDatabase) {
    CNetNodeImp list;
    projectTags.AddTag("Old", {}, 0, 0);
    tags.active = true;
    // A cancelled dialog also switches the database off and empties the project's tag list, which
    // is why "Old" is added again for the next case.
    EXPECT_FALSE(list.ConnectTagDatabase(true, 0));  // the dialog is cancelled
    EXPECT_FALSE(tags.active);
    EXPECT_EQ(projectTags.GetCount(), 0);

    projectTags.AddTag("Old", {}, 0, 0);
    // The dialog is answered this time, but Init refuses the ending, so the attempt fails with a
    // message and the tags are cleared again.
    tags.dialogAnswer = model::TagDbConnection{"/tmp/tags.txt", false};
    EXPECT_FALSE(list.ConnectTagDatabase(true, 0));
    EXPECT_EQ(tags.messages, std::vector<std::string>{"Invalid database"});
    EXPECT_EQ(projectTags.GetCount(), 0);

    tags.dialogAnswer = model::TagDbConnection{"/tmp/tags.mdb", true};
    EXPECT_TRUE(list.ConnectTagDatabase(true, 0));
    EXPECT_TRUE(tags.active);
    EXPECT_TRUE(tags.modified);
    EXPECT_EQ(list.GetTagDatabasePath(), "/tmp/tags.mdb");
}

TEST_F(NetNode, ChecksumAndParameterDataFromTheDictionary) {
    // The dictionary is described as "Drv50" to match the brand of the first controller, otherwise
    // its tags would not be used for this driver.
    tags.database.dictionaries["Q"] = {"Drv50", ""};
    auto& manager = tags.managers.emplace("Q", NodeTagManager("Q")).first->second;
    manager.groups["###CheckSumGroup###"] = 1;
    manager.tags["###ChecksumTag###"] = "123456";
    manager.tags["###QEMIsNew###"] = "1";
    // The name comes from the image's node names.
    tags.active = true;
    protocols.firstType = 50;
    CNetNodeImp list;
    list.Rebuild();
    list.StoreIntoImage(image.Project());
    auto* block = win32::resolveAs<sPROJECTTAGBLOCK>(image.Project().networkTable);
    auto* names = reinterpret_cast<sNODENAMEREC*>(win32::resolve(block->nodes).data());
    win32::heapFree(names[0].name);
    // Two zeroed bytes hold the one-letter name and its terminator.
    names[0].name = win32::heapCalloc(2);
    win32::resolve(names[0].name)[0] = 'Q';

    // This rebuild finds the name "Q" in the image, opens its manager and passes the decimal text
    // "123456" to the driver as a number.
    list.Rebuild();
    EXPECT_EQ(protocols.log.checksum, 123456u);
    EXPECT_TRUE(protocols.log.isNew);
    EXPECT_TRUE(tags.messages.empty());

    manager.tags.erase("###ChecksumTag###");
    list.Rebuild();
    // Without the tag the driver is still called, with 0 in place of the earlier 123456, and the
    // user gets one message.
    EXPECT_EQ(protocols.log.checksum, 0u);
    EXPECT_EQ(tags.messages.size(), 1u);

    protocols.firstType = 51;
    // The description has to follow the new driver type, or "Q" would no longer match the entry.
    tags.database.dictionaries["Q"] = {"Drv51", ""};
    list.Rebuild();
    EXPECT_EQ(protocols.log.params, "");
    EXPECT_EQ(tags.messages.size(), 2u);
    manager.groups["###PLCPARAMDATA_GROUP###"] = 1;
    manager.tags["###PLCPARAMDATA_TAG###"] = "4711";
    list.Rebuild();
    EXPECT_EQ(protocols.log.params, "4711");
}

TEST_F(NetNode, SetupChangeNotificationRebuilds) {
    class Notification : public MvcCommand {
    public:
        explicit Notification(UINT type) : type_(type) {}
        UINT GetTypeID() const override { return type_; }

    private:
        UINT type_;
    };
    CNetNodeImp list;
    // Type 114 stands for a notification that does not concern the list.
    Notification other(114), changed(NOTIFY_PLC_SETUP_CHANGED);
    list.OnUpdate(nullptr, &other);
    // Also shows that a new list stays empty until it is first rebuilt.
    EXPECT_TRUE(list.GetEntries().empty());
    list.OnUpdate(nullptr, &changed);
    EXPECT_EQ(list.GetEntries().size(), 1u);
}
