// Protocol words of controller addresses kept in line with the project's
// protocols and panel network, and the re-addressing of a whole project.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NetworkFolder.h"
#include "shell/AddressValidation.h"
#include "shell/ProjectDataFile.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

namespace {

struct Node {
    WORD key;
    WORD current;
    WORD protocol;
    BYTE special;
};

class AddressValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&project, 0, sizeof project);
        // No plug-in answers: the tests look at the normalised words only.
        previous = SetAddressDriverResolver([this](const sPROJECT&, WORD word, WORD, bool& owned) -> HMODULE {
            owned = false;
            asked.push_back(word);
            return nullptr;
        });
    }
    void TearDown() override {
        ExpDeleteNetworkFolder(folder());
        ExpDeleteNetworkFolder(firstSetupFolder());
        SetAddressDriverResolver(previous);
    }

    BYTE* root() { return reinterpret_cast<BYTE*>(&project); }
    sNETNODEREC* folder() { return reinterpret_cast<sNETNODEREC*>(root() + 630); }
    sNETNODEREC* firstSetupFolder() { return reinterpret_cast<sNETNODEREC*>(root() + 17); }
    static void addNode(sNETNODEREC* parent, const Node& n) {
        sNETNODEREC node{};
        node.nodeId = n.key;
        std::memcpy(reinterpret_cast<BYTE*>(&node) + 36, &n.current, 2);
        std::memcpy(reinterpret_cast<BYTE*>(&node) + 50, &n.protocol, 2);
        reinterpret_cast<BYTE*>(&node)[62] = n.special;
        ASSERT_TRUE(ExpRegisterNetNodeData(parent, &node));
        parent->flags |= 0x01;
    }
    void network(std::initializer_list<Node> nodes, WORD ownProtocol = 5, WORD ownNode = 0) {
        root()[411] = 1;
        std::memcpy(root() + 15, &ownProtocol, 2);
        std::memcpy(root() + 409, &ownNode, 2);
        for (const Node& n : nodes) addNode(folder(), n);
    }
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
    for (const auto& c : cases) EXPECT_EQ(validated(c.word, TRUE), c.expected) << c.why;
    validated(0x0099, TRUE);
    EXPECT_EQ(last.record.elementFlag, 0x11) << "a re-based address takes the caller's flag";
    EXPECT_EQ(last.record.linkFlags, 0) << "and loses its second flag";
    validated(0x0005, TRUE);
    EXPECT_EQ(last.record.linkFlags, 0x80) << "a matched address keeps it";
}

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
    const HGLOBAL model = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 131);
    static_cast<BYTE*>(GlobalLock(model))[127] = 1;
    GlobalUnlock(model);
    project.panelModel = model;
    EXPECT_EQ(validated(0x4321, FALSE), 0x4000) << "the panel takes addresses of the fourth kind";
    project.panelModel = 0;
    GlobalFree(model);
    EXPECT_EQ(last.record.nodeKey, 0) << "no folder, no node";
}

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

TEST_F(AddressValidationTest, ReAddressingFindsTheDefaultWordInTheNetwork) {
    // The own node has another protocol; a second node has the own one.
    network({{0x01, 1, 7, 0}, {0x02, 2, 5, 0}}, 5, 0x01);
    resetDefaultWord();
    EXPECT_TRUE(ValidateAllAddresses(&project, 0, {}));
    EXPECT_EQ(defaultWord(), 0x02);
}

TEST_F(AddressValidationTest, ANetworkWithoutControllersIsInconsistent) {
    network({{0x01, 1, 2, 0}, {0x02, 2, 2, 0}}, 5, 0x01);
    resetDefaultWord();
    EXPECT_FALSE(ValidateAllAddresses(&project, 0, {}));
    EXPECT_EQ(defaultWord(), 0);
}

TEST_F(AddressValidationTest, AnOverrideChangesTheOwnProtocolAndOtherNodesAreTakenLast) {
    network({{0x01, 1, 2, 0}, {0x03, 3, 9, 0}, {0x04, 4, 8, 0}}, 5, 0x01);
    resetDefaultWord();
    EXPECT_TRUE(ValidateAllAddresses(&project, 8, {}));
    WORD own;
    std::memcpy(&own, root() + 15, 2);
    EXPECT_EQ(own, 8);
    EXPECT_EQ(defaultWord(), 0x04);
    resetDefaultWord();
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
    GetDefaultFieldRecord().address.record.protocolCode = 0x1000;
    EXPECT_TRUE(ValidateAllAddresses(&project, 0, two));
    EXPECT_EQ(defaultWord(), 0x1000);
}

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
    sNETNODEREC withFolder{};
    ASSERT_TRUE(ExpGetNetNodeData(folder(), TRUE, 0x05, &withFolder));
    addNode(&withFolder, {0x01, 11, 5, 0});
    ASSERT_TRUE(ExpRegisterNetNodeData(folder(), &withFolder));
    RefreshNetworkFolders(folder(), nullptr, TRUE, {});
    ASSERT_TRUE(ExpGetNetNodeData(folder(), TRUE, 0x05, &withFolder));
    EXPECT_TRUE(ExpGetNetNodeData(&withFolder, TRUE, 11, &node));
    EXPECT_FALSE(ExpGetNetNodeData(&withFolder, TRUE, 1, &node));
}

TEST_F(AddressValidationTest, ProtocolAndSpecialNodesOfASetup) {
    uPLCSETUP setup{};
    auto* setupFolder = reinterpret_cast<sNETNODEREC*>(&setup);
    EXPECT_EQ(FindProtocolNetNode(&setup), 0);
    EXPECT_FALSE(HasSpecialNetNode(&setup));
    addNode(setupFolder, {0x01, 1, 2, 0});
    addNode(setupFolder, {0x02, 2, 107, 0});
    EXPECT_EQ(FindProtocolNetNode(&setup), 0x8002);
    EXPECT_TRUE(HasSpecialNetNode(&setup));
    ExpDeleteNetworkFolder(setupFolder);
    addNode(setupFolder, {0x03, 3, 9, 0});
    EXPECT_EQ(FindProtocolNetNode(&setup), 0x0003);
    EXPECT_FALSE(HasSpecialNetNode(&setup));
    ExpDeleteNetworkFolder(setupFolder);
}

TEST_F(AddressValidationTest, AddressTextsGoThroughTheProtocolsPlugin) {
    char text[kAddressTextSize] = "";
    uPLCADR address{};
    EXPECT_FALSE(ConvertLogicalAddressString(&project, &address, 0, nullptr, TRUE, nullptr, text, 0, {}))
        << "no plug-in";
    int loads = 0;
    SetAddressDriverResolver([&](const sPROJECT&, WORD, WORD, bool& owned) -> HMODULE {
        owned = true;
        ++loads;
        return LoadLibrary("P32MPLC014.dll");
    });
    const HWND edit = CreateWindowEx(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    // A flag word of the first model of the serial S5 plug-in.
    const WORD model = 1;
    std::memcpy(root() + 17 + 1, &model, sizeof model);
    address.reference.area = 4;
    address.reference.offset = 10;
    address.reference.format = 3;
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
    std::memset(text, 0, sizeof text);
    ASSERT_TRUE(ConvertLogicalAddressString(&project, &decoded, 0, nullptr, FALSE, edit, text, 0, {}));
    EXPECT_EQ(std::string(text), written);
    char again[kAddressTextSize] = "";
    ASSERT_TRUE(ConvertLogicalAddressString(&project, &decoded, 0, nullptr, TRUE, nullptr, again, 0, {}));
    EXPECT_EQ(std::string(again), written);
    EXPECT_EQ(loads, 3);
    DestroyWindow(edit);
}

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
    DestroyMenu(bar);
}

}  // namespace
