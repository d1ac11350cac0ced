// Protocol words of controller addresses kept in line with the project's
// protocols and panel network, and the re-addressing of a whole project.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/SecProtocolData.h"
#include "model/project/TransferPlcData.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/NumericFields.h"
#include "modelservices/ControllerMgr.h"
#include "modelservices/FieldKindHost.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/document/DocumentChunks.h"
#include "shell/project/ProjectDataFile.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

namespace {

// A network node in short form. addNode spreads the values over a real node record: the key as its
// id, the current number at byte 36, the protocol at byte 50 and the special mark at byte 62.
struct Node {
    WORD key;
    WORD current;
    WORD protocol;
    BYTE special;
};

// Gives each test a zeroed project image and a resolver that finds no plug-in but logs the words
// it is asked about. Tests switch on what they need by writing single bytes of the image through
// root().
class AddressValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The image is a plain member without an initialiser, so this is what makes it start with
        // empty folders, no network and no handles.
        std::memset(&project, 0, sizeof project);
        // No plug-in answers: the tests look at the normalised words only.
        previous = SetAddressDriverResolver([this](const sPROJECT&, WORD word, WORD, bool& owned) -> HMODULE {
            owned = false;
            asked.push_back(word);
            return nullptr;
        });
    }
    void TearDown() override {
        // Nodes are registered outside the image's own bytes, so both folders are emptied here and
        // a test need only clean up folders it roots elsewhere.
        ExpDeleteNetworkFolder(folder());
        ExpDeleteNetworkFolder(firstSetupFolder());
        // The installed resolver captures this; left in place it would be called on a destroyed
        // fixture by a later test.
        SetAddressDriverResolver(previous);
    }

    BYTE* root() { return reinterpret_cast<BYTE*>(&project); }
    sNETNODEREC* folder() { return reinterpret_cast<sNETNODEREC*>(root() + 630); }
    // The first controller setup starts at byte 17 and begins with its node folder, so the same
    // address serves as the folder's root.
    sNETNODEREC* firstSetupFolder() { return reinterpret_cast<sNETNODEREC*>(root() + 17); }
    // ASSERT_TRUE in a void helper leaves just the helper: after a failed registration the
    // parent's flag stays unset and the calling test goes on.
    static void addNode(sNETNODEREC* parent, const Node& n) {
        sNETNODEREC node{};
        node.nodeId = n.key;
        std::memcpy(reinterpret_cast<BYTE*>(&node) + 36, &n.current, 2);
        std::memcpy(reinterpret_cast<BYTE*>(&node) + 50, &n.protocol, 2);
        reinterpret_cast<BYTE*>(&node)[62] = n.special;
        ASSERT_TRUE(ExpRegisterNetNodeData(parent, &node));
        parent->flags |= 0x01;
    }
    // Makes the project a networked one: byte 411 switches the network on, the word at byte 15 is
    // the project's own protocol and the word at byte 409 the key of its own node. An empty node
    // list gives a network without nodes.
    void network(std::initializer_list<Node> nodes, WORD ownProtocol = 5, WORD ownNode = 0) {
        root()[411] = 1;
        std::memcpy(root() + 15, &ownProtocol, 2);
        std::memcpy(root() + 409, &ownNode, 2);
        for (const Node& n : nodes) addNode(folder(), n);
    }
    // Runs one word through the validation and returns what became of it. The address starts with
    // link flags 0x80 and the caller's flag is 0x11, so a test can tell from last whether the
    // address was matched or re-based. The networked argument is passed on as given and does not
    // depend on byte 411.
    WORD validated(WORD word, BOOL networked, WORD base = 0x0003, const AddressContext& context = {}) {
        uPLCADR address{};
        address.record.protocolCode = word;
        address.record.linkFlags = 0x80;
        ValidatePlcAddress(&project, &address, base, 0x11, networked, context);
        last = address;
        return address.record.protocolCode;
    }

    // The default field record's protocol word (it lies unaligned in the record).
    // A word that names no node, so that it takes the default word.
    static void resetDefaultWord() { GetDefaultFieldRecord().address.record.protocolCode = 0x0F99; }
    static WORD defaultWord() { return WORD{GetDefaultFieldRecord().address.record.protocolCode}; }

    sPROJECT project;
    uPLCADR last{};
    std::vector<WORD> asked;
    AddressDriverResolver previous;
};

TEST_F(AddressValidationTest, NetworkedAddressesFollowTheNodesThatStillExist) {
    // The last two nodes differ from the plain ones in one point each: 0x09 has protocol 214, 0x0A
    // has the special mark. Keys and current numbers differ on purpose; the expected words hold
    // the key, so 0x0005 stays 5 though that node's current number is 1.
    network({{0x05, 1, 5, 0}, {0x1007, 2, 5, 0}, {0x09, 3, 214, 0}, {0x0A, 4, 5, 1}});
    const struct {
        WORD word;
        WORD expected;
        const char* why;
    } cases[] = {{0x0005, 0x0005, "the key exists"},
                 {0x1305, 0x0005, "a key that is gone but whose low byte names a node"},
                 {0x1107, 0x1007, "low byte + 0x1000 names a node"},
                 {0x8005, 0x0005, "a plain node drops the top nibble 8"},
                 {0x8009, 0x8009, "an internal controller's node keeps it"},
                 {0x800A, 0x800A, "so does a special node"},
                 {0x4005, 0x4005, "nibble 4 keeps its word when the key exists"},
                 {0x1099, 0x1003, "nothing matches: re-based, first protocol"},
                 {0x2099, 0x2003, "re-based, second protocol"},
                 {0x4099, 0x4003, "re-based, fourth kind"},
                 {0x8099, 0x8003, "re-based, network"},
                 {0x0099, 0x0003, "re-based"},
                 {0xA099, 0x0003, "re-based from the Forth word"}};
    // The whole word is matched first, then its low byte, then the low byte plus 0x1000: 0x1107
    // finds no 0x07 but does find 0x1007. With no match the top nibble is joined to the base word
    // 0x0003, so 0x2099 becomes 0x2003, while nibble A is dropped.
    for (const auto& c : cases) EXPECT_EQ(validated(c.word, TRUE), c.expected) << c.why;
    validated(0x0099, TRUE);
    EXPECT_EQ(last.record.elementFlag, 0x11) << "a re-based address takes the caller's flag";
    EXPECT_EQ(last.record.linkFlags, 0) << "and loses its second flag";
    validated(0x0005, TRUE);
    EXPECT_EQ(last.record.linkFlags, 0x80) << "a matched address keeps it";
}

// Without a network there is no node to match, so a word is reduced to its kind: 0x1234 becomes
// 0x1000 when two protocols are on. A kind the project does not offer falls back to the base word
// 0x0003.
TEST_F(AddressValidationTest, AddressesWithoutNetworkTakeTheProjectsProtocolWords) {
    AddressContext twoProtocols;
    twoProtocols.panelAllowsTwoProtocols = TRUE;
    twoProtocols.secondProtocolOn = TRUE;
    AddressContext forth;
    forth.forthOn = TRUE;
    const struct {
        WORD word;
        AddressContext context;
        WORD expected;
        const char* why;
    } cases[] = {{0x1234, twoProtocols, 0x1000, "first protocol of two"},
                 {0x2234, twoProtocols, 0x2000, "second protocol of two"},
                 {0x2234, AddressContext{}, 0x0003, "a second protocol that is off"},
                 {0xA000, forth, 0xA000, "the Forth word while Forth is on"},
                 {0xA000, AddressContext{}, 0x0003, "the Forth word without Forth"},
                 {0x8012, AddressContext{}, 0x0003, "a network word without network roles"}};
    for (const auto& c : cases) EXPECT_EQ(validated(c.word, FALSE, 0x0003, c.context), c.expected) << c.why;
    root()[405] = 0x02;
    EXPECT_EQ(validated(0x8012, FALSE), 0x8000) << "a project with a network role";
    root()[405] = 0;
    // The panel's permission for nibble 4 is byte 127 of the panel model block. The block is
    // reached through the handle in the image, not through the address context, which stays at its
    // default here.
    const HGLOBAL model = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 131);
    static_cast<BYTE*>(GlobalLock(model))[127] = 1;
    GlobalUnlock(model);
    project.panelModel = model;
    EXPECT_EQ(validated(0x4321, FALSE), 0x4000) << "the panel takes addresses of the fourth kind";
    // The handle is taken out of the image before it is freed, so that nothing run afterwards can
    // follow it.
    project.panelModel = 0;
    GlobalFree(model);
    // This still looks at the address from the 0x4321 call, because validated() keeps its latest
    // result in last.
    EXPECT_EQ(last.record.nodeKey, 0) << "no folder, no node";
}

// The node key is looked up in the folder of the setup that serves the address and replaced by
// that node's current number: key 0x06 turns into 60. The second call needs a fresh key, as the
// first one has overwritten it.
TEST_F(AddressValidationTest, TheNodeNumberIsTheServingNodesCurrentNumber) {
    addNode(firstSetupFolder(), {0x04, 40, 5, 0});
    addNode(firstSetupFolder(), {0x06, 60, 5, 0});
    uPLCADR address{};
    address.record.nodeKey = 0x06;
    ValidatePlcAddress(&project, &address, 0, 0, FALSE, {});
    EXPECT_EQ(address.record.nodeKey, 60);
    address.record.nodeKey = 0x33;
    ValidatePlcAddress(&project, &address, 0, 0, FALSE, {});
    EXPECT_EQ(address.record.nodeKey, 40) << "an unknown node gives the folder's first";
    EXPECT_EQ(asked.size(), 2u) << "the plug-in is asked each time";
}

// A project without a document: the second protocol's switch and setup
// come from the image's record.
TEST_F(AddressValidationTest, WithoutADocumentTheImagesSecondProtocolServes) {
    // The display record is shared by the whole process, so its capability word is saved here and
    // put back at the end.
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    const WORD capabilities = display.capabilities;
    display.capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
    project.secondProtocol = win32::heapCalloc(sizeof(sSECPROTOCOL));
    auto* record = win32::resolveAs<sSECPROTOCOL>(project.secondProtocol);
    ASSERT_NE(record, nullptr);
    record->used = 1;
    // As with the first setup, the second protocol's setup begins with its folder. TearDown does
    // not know this one, so the test empties it itself.
    auto* secondFolder = reinterpret_cast<sNETNODEREC*>(&record->setup);
    addNode(secondFolder, {0x07, 9, 5, 0});

    const AddressContext context = CurrentAddressContext(project);
    EXPECT_TRUE(context.secondProtocolOn);
    // The context holds a pointer into the image's own record and not a copy, so it must not be
    // used after that record is freed.
    EXPECT_EQ(context.secondSetup, &record->setup);
    uPLCADR address{};
    // Nibble 2 sends the lookup to the second protocol. The first setup's folder is empty in this
    // test, so the number 9 can come from nowhere but the second folder.
    address.record.protocolCode = 0x2005;
    address.record.nodeKey = 0x07;
    ValidatePlcAddress(&project, &address, 0, 0, FALSE, context);
    EXPECT_EQ(WORD{address.record.nodeKey}, 9) << "the node of the second protocol's folder";

    // The nodes go before the record, since the folder's root lies inside the memory freed next.
    ExpDeleteNetworkFolder(secondFolder);
    win32::heapFree(project.secondProtocol);
    project.secondProtocol = 0;
    display.capabilities = capabilities;
}

TEST_F(AddressValidationTest, ReAddressingFindsTheDefaultWordInTheNetwork) {
    // The own node has another protocol; a second node has the own one.
    network({{0x01, 1, 7, 0}, {0x02, 2, 5, 0}}, 5, 0x01);
    resetDefaultWord();
    // The override 0 leaves the project's own protocol 5 in force. Own node 0x01 speaks 7 and is
    // passed over, so the default word becomes 0x02, the key of the node that speaks 5.
    EXPECT_TRUE(ValidateAllAddresses(&project, 0, {}));
    EXPECT_EQ(defaultWord(), 0x02);
}

// There are two default records, one behind GetDefaultFieldRecord and one in the model namespace.
// Both are re-based on the node 0x02, and the second keeps its nibble: 0x1F99 becomes 0x1002.
TEST_F(AddressValidationTest, BothDefaultFieldRecordsFollowTheDefaultWord) {
    network({{0x02, 2, 5, 0}}, 5, 0x02);
    resetDefaultWord();
    tagFIELDREC fieldDefault{};
    fieldDefault.display.displayType = 1;
    fieldDefault.address.record.protocolCode = 0x1F99;
    model::SetDefaultFieldRecord(fieldDefault);
    EXPECT_TRUE(ValidateAllAddresses(&project, 0, {}));
    EXPECT_EQ(defaultWord(), 0x02);
    EXPECT_EQ(WORD{model::PeekDefaultFieldRecord().address.record.protocolCode}, 0x1002);
    model::InvalidateDefaultFieldRecord();
    EXPECT_EQ(model::DefaultFieldAddress(), nullptr) << "a default not built is left alone";
}

TEST_F(AddressValidationTest, ANetworkWithoutControllersIsInconsistent) {
    // Nodes with protocol 2 do not count as controllers, so although two nodes exist there is none
    // to take the default word from. The result is FALSE and the word is cleared to 0.
    network({{0x01, 1, 2, 0}, {0x02, 2, 2, 0}}, 5, 0x01);
    resetDefaultWord();
    EXPECT_FALSE(ValidateAllAddresses(&project, 0, {}));
    EXPECT_EQ(defaultWord(), 0);
}

TEST_F(AddressValidationTest, AnOverrideChangesTheOwnProtocolAndOtherNodesAreTakenLast) {
    network({{0x01, 1, 2, 0}, {0x03, 3, 9, 0}, {0x04, 4, 8, 0}}, 5, 0x01);
    resetDefaultWord();
    // The override 8 is written into the image as the own protocol, and the search then finds node
    // 0x04, which speaks it.
    EXPECT_TRUE(ValidateAllAddresses(&project, 8, {}));
    WORD own;
    std::memcpy(&own, root() + 15, 2);
    EXPECT_EQ(own, 8);
    EXPECT_EQ(defaultWord(), 0x04);
    resetDefaultWord();
    // FALSE does not mean that nothing changed: the default word still moves to 0x03. Node 0x01
    // comes earlier but has protocol 2 and is no controller.
    EXPECT_FALSE(ValidateAllAddresses(&project, 6, {})) << "no node speaks protocol 6";
    EXPECT_EQ(defaultWord(), 0x03) << "the first controller node";
}

TEST_F(AddressValidationTest, WithoutNetworkTheRolesAndProtocolsGiveTheDefaultWord) {
    root()[405] = 0x02;
    EXPECT_TRUE(ValidateAllAddresses(&project, 0, {}));
    EXPECT_EQ(defaultWord(), 0x8000);
    AddressContext two;
    two.panelAllowsTwoProtocols = TRUE;
    two.secondProtocolOn = TRUE;
    root()[405] = 0;
    // The first call left 0x8000 in the default record. A word of the first protocol is put there
    // by hand, to show that it survives while two protocols are on.
    GetDefaultFieldRecord().address.record.protocolCode = 0x1000;
    EXPECT_TRUE(ValidateAllAddresses(&project, 0, two));
    EXPECT_EQ(defaultWord(), 0x1000);
}

// Nodes are found by key, and re-addressing files them again under their current numbers: keys 1
// and 2 with current numbers 7 and 9 end up as 7 and 9. The child count of 2 shows that no old
// entry stayed behind.
TEST_F(AddressValidationTest, FoldersAreKeyedByCurrentNumbersAgain) {
    addNode(firstSetupFolder(), {0x01, 7, 5, 0});
    addNode(firstSetupFolder(), {0x02, 9, 5, 0});
    ValidateAllAddresses(&project, 0, {});
    sNETNODEREC node{};
    EXPECT_TRUE(ExpGetNetNodeData(firstSetupFolder(), TRUE, 7, &node));
    EXPECT_TRUE(ExpGetNetNodeData(firstSetupFolder(), TRUE, 9, &node));
    EXPECT_FALSE(ExpGetNetNodeData(firstSetupFolder(), TRUE, 1, &node));
    EXPECT_EQ(WORD{firstSetupFolder()->childCount}, 2);
    EXPECT_NE(firstSetupFolder()->flags & 0x01, 0);

    // A network node's own folder is rebuilt in place.
    network({{0x05, 5, 5, 0}});
    // ExpGetNetNodeData fills a copy of the node. The child is therefore added to the copy's
    // folder, and the copy has to be registered again before the network knows of it.
    sNETNODEREC withFolder{};
    ASSERT_TRUE(ExpGetNetNodeData(folder(), TRUE, 0x05, &withFolder));
    addNode(&withFolder, {0x01, 11, 5, 0});
    ASSERT_TRUE(ExpRegisterNetNodeData(folder(), &withFolder));
    RefreshNetworkFolders(folder(), nullptr, TRUE, {});
    // The node is read afresh because the rebuild changed the stored one; the earlier copy still
    // has the old folder root.
    ASSERT_TRUE(ExpGetNetNodeData(folder(), TRUE, 0x05, &withFolder));
    EXPECT_TRUE(ExpGetNetNodeData(&withFolder, TRUE, 11, &node));
    EXPECT_FALSE(ExpGetNetNodeData(&withFolder, TRUE, 1, &node));
}

// An empty setup gives 0 and a node with protocol 2 is skipped. Protocol 107 makes a node special,
// and its key then carries nibble 8: node 0x02 gives 0x8002. A plain controller gives its bare
// key.
TEST_F(AddressValidationTest, ProtocolAndSpecialNodesOfASetup) {
    uPLCSETUP setup{};
    auto* setupFolder = reinterpret_cast<sNETNODEREC*>(&setup);
    EXPECT_EQ(FindProtocolNetNode(&setup), 0);
    EXPECT_FALSE(HasSpecialNetNode(&setup));
    addNode(setupFolder, {0x01, 1, 2, 0});
    addNode(setupFolder, {0x02, 2, 107, 0});
    EXPECT_EQ(FindProtocolNetNode(&setup), 0x8002);
    EXPECT_TRUE(HasSpecialNetNode(&setup));
    // The setup is a local variable that TearDown does not reach. Emptying its folder also makes
    // it ready for the second half of the test.
    ExpDeleteNetworkFolder(setupFolder);
    addNode(setupFolder, {0x03, 3, 9, 0});
    EXPECT_EQ(FindProtocolNetNode(&setup), 0x0003);
    EXPECT_FALSE(HasSpecialNetNode(&setup));
    ExpDeleteNetworkFolder(setupFolder);
}

TEST_F(AddressValidationTest, AddressTextsGoThroughTheProtocolsPlugin) {
    char text[kAddressTextSize] = "";
    uPLCADR address{};
    // The fixture's resolver is still installed at this point and returns no module, so the
    // conversion fails.
    EXPECT_FALSE(ConvertLogicalAddressString(&project, &address, 0, nullptr, TRUE, nullptr, text, 0, {}))
        << "no plug-in";
    int loads = 0;
    // Replaces the fixture's resolver with one that loads a real plug-in and marks the module as
    // owned by the one who asked. It captures a local counter, so it is meant for this test alone;
    // TearDown installs the previous resolver again.
    SetAddressDriverResolver([&](const sPROJECT&, WORD, WORD, bool& owned) -> HMODULE {
        owned = true;
        ++loads;
        return LoadLibrary("P32MPLC014.dll");
    });
    // A popup window without WS_VISIBLE stays off the screen, yet it holds text and a modify flag
    // like any edit control.
    const HWND edit = CreateWindowEx(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    // A flag word of the first model of the serial S5 plug-in.
    const WORD model = 1;
    // The model word lies one byte into the setup at byte 17. That is an odd place in the image,
    // hence the byte copy.
    std::memcpy(root() + 17 + 1, &model, sizeof model);
    address.reference.area = 4;
    address.reference.offset = 10;
    address.reference.format = 3;
    // The modify flag is set first so that finding it cleared after the conversion means
    // something.
    SendMessage(edit, EM_SETMODIFY, TRUE, 0);
    ASSERT_TRUE(ConvertLogicalAddressString(&project, &address, 0, nullptr, TRUE, edit, text, 0, {}));
    const std::string written = text;
    EXPECT_FALSE(written.empty());
    char shown[64] = "";
    GetWindowText(edit, shown, sizeof shown);
    EXPECT_EQ(written, shown);
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 0) << "the shown text is not a change";

    // The edit's text decodes into an address that writes the same text.
    uPLCADR decoded{};
    // Clearing the buffer keeps the text of the first conversion from passing as the result of the
    // second.
    std::memset(text, 0, sizeof text);
    // With FALSE the conversion runs the other way: it reads the edit's text, fills the address
    // and also writes the text it stands for.
    ASSERT_TRUE(ConvertLogicalAddressString(&project, &decoded, 0, nullptr, FALSE, edit, text, 0, {}));
    EXPECT_EQ(std::string(text), written);
    char again[kAddressTextSize] = "";
    ASSERT_TRUE(ConvertLogicalAddressString(&project, &decoded, 0, nullptr, TRUE, nullptr, again, 0, {}));
    EXPECT_EQ(std::string(again), written);
    // Three conversions since the counting resolver went in, and one load for each: the module is
    // not kept between calls.
    EXPECT_EQ(loads, 3);
    DestroyWindow(edit);
}

// The first argument works as a change mask: without bit 0x02 the menu is left alone and FALSE
// comes back. With the bit set and no plug-in, item 32861 is removed and the controller item
// stays.
TEST_F(AddressValidationTest, TheBridgeItemLeavesWithThePluginsCapability) {
    const HMENU bar = CreateMenu();
    const HMENU controller = CreatePopupMenu();
    AppendMenu(controller, MF_STRING, 32789, "&Controller...");
    AppendMenu(controller, MF_STRING, 32861, "Bridge");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(controller), "&Setup");
    EXPECT_FALSE(UpdateBridgeSetupMenu(0, nullptr, bar)) << "without bit 0x02 nothing happens";
    EXPECT_EQ(GetMenuItemCount(controller), 2);
    EXPECT_TRUE(UpdateBridgeSetupMenu(0x02, nullptr, bar));
    EXPECT_EQ(GetMenuItemCount(controller), 1) << "no plug-in, no bridge";
    EXPECT_EQ(GetMenuItemID(controller, 0), 32789u);
    // A plug-in writes its whole capability block.
    const HMODULE plugin = LoadLibrary("P32MPLC160.DLL");
    ASSERT_NE(plugin, nullptr);
    // The bridge item is already gone by now, so this checks just the return value with a real
    // plug-in.
    EXPECT_TRUE(UpdateBridgeSetupMenu(0x02, plugin, bar));
    FreeLibrary(plugin);
    // Destroying the bar also destroys the popup attached to it with MF_POPUP, so controller needs
    // no call of its own.
    DestroyMenu(bar);
}

// The open document's chunks, holding the test's project image.
class ProjectDocument : public CDocumentChunks {
public:
    explicit ProjectDocument(sPROJECT* project) : project_(project) {}
    // Re-addressing compares its image with this one to decide whether the document's pages belong
    // to it.
    sPROJECT* GetProject() override { return project_; }

    // A page holding one numeric field whose address carries the word.
    CNumericField* AddFieldPage(CPageVector& pages, WORD word) {
        auto* page = new CPageData;
        auto* field = new CNumericField;
        field->Init();
        field->GetFieldRecord()->address.record.protocolCode = word;
        page->GetList(model::PageList::Fields).push_back(field);
        pages.push_back(page);
        return field;
    }

private:
    sPROJECT* project_;
};

// Adds an open document to the fixture. The document holds the address of the base class's image,
// which exists before it and outlives it.
class DocumentAddressTest : public AddressValidationTest {
protected:
    void SetUp() override {
        // The base comes first, so the image is zeroed before the document that shows it becomes
        // the current one. TearDown goes the opposite way.
        AddressValidationTest::SetUp();
        model::SetCurrentDoc(&document);
    }
    void TearDown() override {
        model::SetCurrentDoc(nullptr);
        AddressValidationTest::TearDown();
    }
    static WORD wordOf(const CNumericField* field) {
        return WORD{const_cast<CNumericField*>(field)->GetFieldRecord()->address.record.protocolCode};
    }

    ProjectDocument document{&project};
};

TEST_F(DocumentAddressTest, ReAddressingReBasesTheOpenProjectsPagesAndSpecialPages) {
    // Node 0x05 is the own node and speaks the own protocol, so the default word is 0x0005. Words
    // that name no node are re-based on it: 0x0099 becomes 0x0005 and 0x1099 becomes 0x1005.
    network({{0x05, 1, 5, 0}}, 5, 0x05);
    const CNumericField* onPage = document.AddFieldPage(document.chunks.pages, 0x0099);
    const CNumericField* onSpecial = document.AddFieldPage(document.chunks.specialPages, 0x1099);
    const CNumericField* matching = document.AddFieldPage(document.chunks.pages, 0x0005);
    EXPECT_TRUE(ValidateAllAddresses(&project, 0, {}));
    EXPECT_EQ(wordOf(onPage), 0x0005) << "a node that is gone: the network's default word";
    EXPECT_EQ(wordOf(onSpecial), 0x1005) << "keeping the first-protocol bit";
    EXPECT_EQ(wordOf(matching), 0x0005);

    // Re-addressing another image (a new project being made) leaves the open
    // document alone.
    sPROJECT other{};
    // This field is added after the first pass, which would have rewritten its word. Finding
    // 0x0099 afterwards shows that the pass over the other image did not touch the document.
    document.AddFieldPage(document.chunks.pages, 0x0099);
    const CNumericField* untouched = dynamic_cast<CNumericField*>(
        document.chunks.pages.back()->GetList(model::PageList::Fields).front());
    ValidateAllAddresses(&other, 0, {});
    EXPECT_EQ(wordOf(untouched), 0x0099);
}

// The project manager's pass: in a network without nodes every address is
// re-based, taking the flag value of its kind.
TEST_F(AddressValidationTest, TheProjectsOwnAddressesAreReBasedWithTheirFlagValues) {
    root()[411] = 1;
    std::vector<std::pair<uPLCADR*, BYTE>> expected;
    // Byte offsets of the eight addresses that lie directly in the image. They are expected to
    // take the flag value 1, and so are those in the two memory blocks; the transfer job's
    // addresses take 0.
    for (const std::size_t area : {83, 116, 151, 187, 221, 264, 307, 341})
        expected.emplace_back(reinterpret_cast<uPLCADR*>(root() + area), 1);
    // The handle of a further block is stored at byte 466 of the image, and the address sits 8
    // bytes into that block. Both blocks stay locked until the checks are done, because the list
    // holds pointers into them.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40);
    std::memcpy(root() + 466, &block, sizeof block);
    expected.emplace_back(reinterpret_cast<uPLCADR*>(static_cast<BYTE*>(GlobalLock(block)) + 8), 1);
    // Three alarm entries counted, two in the block: only those two are read.
    const HGLOBAL alarms = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 * 118);
    project.alarmBlocks = alarms;
    project.alarmBlockCount = 3;
    BYTE* entries = static_cast<BYTE*>(GlobalLock(alarms));
    // Entries are 118 bytes long with the address at byte 12, so the two addresses start at bytes
    // 12 and 130.
    for (int i = 0; i < 2; ++i) expected.emplace_back(reinterpret_cast<uPLCADR*>(entries + i * 118 + 12), 1);
    CTransferPlcData jobs;
    auto* job = new CPlc2PlcJob;
    // The destinations get their final number before their addresses are noted; a later resize
    // could move them and leave the pointers dangling.
    job->destinations.resize(2);
    ASSERT_TRUE(jobs.InsertJob(job, 0));
    expected.emplace_back(reinterpret_cast<uPLCADR*>(job->source.address.data()), 0);
    for (CPlc2PlcDest& destination : job->destinations)
        expected.emplace_back(reinterpret_cast<uPLCADR*>(destination.address.data()), 0);
    for (auto& [address, flag] : expected) {
        address->record.protocolCode = 0x1099;
        // 0x77 is neither of the two expected flags, so an address that the pass misses is
        // noticed.
        address->record.elementFlag = 0x77;
    }

    ValidateProjectAddresses(&project, 0x0004, &jobs, {});
    for (const auto& [address, flag] : expected) {
        EXPECT_EQ(WORD{address->record.protocolCode}, 0x1004);
        EXPECT_EQ(address->record.elementFlag, flag);
    }
    GlobalUnlock(alarms);
    GlobalFree(alarms);
    GlobalUnlock(block);
    GlobalFree(block);
}

// A controller manager whose drivers log the fields they revalidate.
class RevalidatingControllers : public model::ControllerMgr {
public:
    std::unique_ptr<model::PlcDriverSession> LoadDriverForField(model::PavimoDocServices*,
                                                                const tagFIELDREC&) override {
        struct Session : model::PlcDriverSession {
            // The session writes into the manager's own list, so the list still has the entries
            // after the session is destroyed.
            explicit Session(std::vector<const tagFIELDREC*>& log) : log_(log) {}
            bool IsFieldSaveReqd() override { return true; }
            // Logs the record's address, not its content, so that a test can check that the
            // document's own record was handed over.
            void ValidateFieldOnPlcSetupChange(tagFIELDREC& field) override { log_.push_back(&field); }
            std::vector<const tagFIELDREC*>& log_;
        };
        return std::make_unique<Session>(revalidated);
    }
    std::vector<const tagFIELDREC*> revalidated;
};

TEST_F(DocumentAddressTest, AnAddressStateResetRevalidatesTheObjectsAndAsksEveryNetworkController) {
    RevalidatingControllers controllers;
    model::SetCurrentControllerMgr(&controllers);
    CNumericField* onPage = document.AddFieldPage(document.chunks.pages, 0x0001);
    CNumericField* onSpecial = document.AddFieldPage(document.chunks.specialPages, 0x0001);
    network({{0x05, 1, 5, 0}, {0x06, 2, 2, 0}, {0x07, 3, 9, 0}});
    // Drops what was logged before, so that the list compared below comes from the reset alone.
    asked.clear();
    // Takes no arguments: it works on the current document set by the fixture and on the current
    // controller manager set above.
    ResetAddressState();
    model::SetCurrentControllerMgr(nullptr);
    // Order counts in this comparison: ordinary pages come before special pages.
    const std::vector<const tagFIELDREC*> fields = {onPage->GetFieldRecord(), onSpecial->GetFieldRecord()};
    EXPECT_EQ(controllers.revalidated, fields);
    EXPECT_EQ(asked, (std::vector<WORD>{0x05, 0x07})) << "a node without a controller is left out";
}

// A field sheet that records what it was given and answers as told.
class RecordingFieldHost : public model::FieldKindHost {
public:
    struct Driver : model::FieldDialogDriver {
        // An arbitrary marker, which the test expects to find again as the setup in the block
        // given to the sheet.
        VADDR ControllerSetup() override { return 0x1234; }
    };
    std::unique_ptr<model::FieldDialogDriver> LoadDriverForField(const tagFIELDREC&) override {
        return std::make_unique<Driver>();
    }
    model::FieldSheetResult RunFieldSheet(const model::FieldSheetRequest& request, HWND) override {
        // The block, record and text are copied before the edits below, so the seen members show
        // what the caller sent and not the answer.
        seen = *request.block;
        tagFIELDREC* record = win32::resolveAs<tagFIELDREC>(request.block->field);
        seenRecord = *record;
        char* text = reinterpret_cast<char*>(win32::resolve(request.block->commandText, 260).data());
        seenText = text;
        // On a cancelled sheet nothing is altered. On OK the host changes more than the caller may
        // accept: the last byte of the record and a text that is too long are there to show what
        // is held back.
        if (ok) {
            record->address.record.protocolCode = 0x2345;
            record->variableIndex = 0x0607;
            record->hostByte = 0x99;
            std::snprintf(text, 260, "%s", "DB10.DBW4 and a text far longer than the field takes");
            request.block->kindFlags |= 0x03;
        }
        return {ok, ""};
    }
    bool ok = true;
    _tagDEFIELD seen{};
    tagFIELDREC seenRecord{};
    std::string seenText;
};

TEST(EditFieldDefinitionTest, TheSheetEditsACopyAndOnlyOKGivesItBack) {
    RecordingFieldHost host;
    model::SetCurrentFieldKindHost(&host);
    const struct {
        bool withRecord;
        bool ok;
        DWORD flags;
    } cases[] = {{true, true, 0xFF700000u | 0x8000u | 0x0800u}, {false, true, 0x00400000u}, {true, false, 0x8000u}};
    // The first two cases have bit 0x400000 in their flags and so expect 0xABCD as the indexed
    // result; the third lacks it and expects 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.withRecord << " ok " << c.ok);
        host.ok = c.ok;
        tagFIELDREC record{};
        record.fieldClass = 3;
        record.hostByte = 0x11;
        record.address.record.protocolCode = 0x0001;
        char text[kAddressTextSize] = "M10";
        DWORD flags = c.flags;
        // A null record stands for a new field: the sheet then gets a fresh record and the
        // newField mark.
        const BOOL result =
            EditFieldDefinition(nullptr, 0, text, c.withRecord ? &record : nullptr, flags, 0xABCD);
        EXPECT_EQ(result, c.ok ? TRUE : FALSE);
        EXPECT_EQ(host.seenText, "M10");
        EXPECT_EQ(DWORD{host.seen.kindFlags}, c.flags & kFieldDefinitionFlagsIn) << "bit 0x800 stays with the caller";
        EXPECT_EQ(DWORD{host.seen.indexedResult}, (c.flags & 0x400000u) ? 0xABCDu : 0u);
        EXPECT_EQ(VADDR{host.seen.plcSetup}, 0x1234u);
        EXPECT_EQ(DWORD{host.seen.newField}, c.withRecord ? 0u : 1u);
        if (c.withRecord) {
            EXPECT_EQ(WORD{host.seenRecord.fieldClass}, 3);
        } else {
            EXPECT_EQ(WORD{host.seenRecord.fieldClass}, 2) << "a new field starts as an ordinary field";
            EXPECT_EQ(reinterpret_cast<const BYTE*>(&host.seenRecord)[6], 0);
        }
        if (c.ok) {
            // The sheet works in a buffer of 260 characters, the caller's is smaller: 31
            // characters come back, followed by the closing zero.
            EXPECT_STREQ(text, std::string("DB10.DBW4 and a text far longer than the field takes").substr(0, 31).c_str());
            EXPECT_EQ(flags & 0x03u, 0x03u);
        } else {
            EXPECT_STREQ(text, "M10");
            EXPECT_EQ(flags, c.flags);
        }
        // In the case without a record the sheet's changes have nowhere to go, so the local record
        // must stay as it was even after OK.
        const bool changed = c.withRecord && c.ok;
        EXPECT_EQ(WORD{record.address.record.protocolCode}, changed ? 0x2345 : 0x0001);
        EXPECT_EQ(WORD{record.variableIndex}, changed ? 0x0607 : 0) << "the two bytes after the first 108 come back";
        EXPECT_EQ(record.hostByte, 0x11) << "the last byte stays the caller's";
    }
    // The host is a local object, so it is withdrawn before it goes out of scope.
    model::SetCurrentFieldKindHost(nullptr);
}

}  // namespace
