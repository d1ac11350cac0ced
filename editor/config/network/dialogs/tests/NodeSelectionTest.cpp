// The node list boxes and the node selection of an imported element.
#include <gtest/gtest.h>

#include <cstring>

#include "DialogFixture.h"
#include "networkdialogs/NodeListBoxes.h"

using namespace network;

namespace {

constexpr int kNodes = 740;

// Stands in for the address of an element. The key is copied out bytewise, since a WORD inside a
// byte array need not be aligned.
struct Field {
    BYTE address[32] = {};
    WORD Key() const {
        WORD key = 0;
        std::memcpy(&key, address + kAddressNodeKeyAt, sizeof key);
        return key;
    }
};

class NodeSelection : public DialogFixture {
protected:
    // Runs the selection on the field's address and, when a vector is given, collects the keys for
    // which the defaults callback is called.
    INT_PTR Select(Field& field, std::vector<WORD>* defaultsFor = nullptr) {
        sNODESELECTION input{&data_.network, field.address, nullptr, &field};
        return RunNodeSelection(&input, [defaultsFor](const sNETCONFIG&, WORD key, void*) {
            if (defaultsFor) defaultsFor->push_back(key);
        });
    }
};

}  // namespace

TEST_F(NodeSelection, OneServerIsAcceptedWithoutAsking) {
    // Clients are not offered as choices, so node 3 is the only candidate. It is written to the
    // field and the defaults callback runs once, for key 3.
    StartWith({NodeRecord(3), NodeRecord(4, kClientCode), NodeRecord(5, kClientCode)});
    Field field;
    std::vector<WORD> defaults;
    EXPECT_EQ(Select(field, &defaults), IDOK);
    EXPECT_EQ(field.Key(), 3);
    EXPECT_EQ(defaults, (std::vector<WORD>{3}));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
}

TEST_F(NodeSelection, TheUserPicksANodeAndCancelKeepsTheField) {
    sSETUPNETINFO two = NodeRecord(2);
    two.internalFlags = 1;
    StartWith({NodeRecord(1), two, NodeRecord(12, kClientCode)});
    Field field;
    const WORD key = 2;
    // The field already names node 2, so the list must open with its second line (index 1)
    // selected.
    std::memcpy(field.address + kAddressNodeKeyAt, &key, sizeof key);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        // Client 12 is left out. Node 2 shows "dORO" because bit 0 of its internalFlags is set,
        // and the text after the second tab is empty for both nodes.
        EXPECT_EQ(pilot.items(kNodes), (std::vector<std::string>{"01\t\t", "02\tdORO\t"}));
        EXPECT_EQ(pilot.selection(kNodes), 1) << "the field's node";
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    // Cancel returns 0 and leaves key 2 in the field.
    EXPECT_EQ(Select(field), 0);
    EXPECT_EQ(field.Key(), 2);
    // A script serves one dialog, so the second run needs its own.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.choose(kNodes, 0);
        pilot.press(IDOK);
    }, IDCANCEL);
    EXPECT_EQ(Select(field), IDOK);
    EXPECT_EQ(field.Key(), 1);
}

TEST(NodeSelectionInput, WithoutANetworkTheSelectionEndsAtOnce) {
    BYTE address[32] = {};
    sNODESELECTION input{nullptr, address, nullptr, nullptr};
    EXPECT_EQ(RunNodeSelection(&input), 0);
}

TEST_F(NodeSelection, TheDocumentationsListKeepsClientsAndNamesDriversFromTheCompanion) {
    StartWith({NodeRecord(1), NodeRecord(0x1002), NodeRecord(2, kClientCode)});
    Field field;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The companion list pairs a driver name with a project code held as item data. Code 14
        // gives "Alpha", while the client's code 2 has no entry and its line ends empty.
        HWND companion = pilot.control(731);
        const LRESULT at = ::SendMessage(companion, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha"));
        ::SendMessage(companion, LB_SETITEMDATA, static_cast<WPARAM>(at), 14);
        FillNodeListBox(pilot.dialog(), kNodes, 731, FALSE, &data_.network);
        // The whole key is printed without masking the half bits, so 0x1002 appears as 4098. Only
        // keys below 10 get the leading "0".
        EXPECT_EQ(pilot.items(kNodes), (std::vector<std::string>{"01\t\tAlpha", "4098\t\tAlpha", "02\t\t"}));
        // The item data holds the node key, so a selected line leads back to its node without
        // parsing the text.
        EXPECT_EQ(::SendMessage(pilot.control(kNodes), LB_GETITEMDATA, 1, 0), 0x1002);
        // Filling again from a network without nodes must remove the earlier lines and disable the
        // list.
        sNETCONFIG empty{};
        FillNodeListBox(pilot.dialog(), kNodes, 731, FALSE, &empty);
        EXPECT_TRUE(pilot.items(kNodes).empty());
        EXPECT_FALSE(pilot.isEnabled(kNodes));
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    Select(field);
}
