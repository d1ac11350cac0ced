// The network node page of a field: which node it shows and how leaving it
// moves the field.
#include "FieldSheetFixture.h"
#include "fieldsheet/FieldNetNodePpg.h"
#include "mdb/CNetNodeGrid.h"
#include "fieldsheet/resource.h"
#include "testsupport/DialogPictures.h"

namespace fieldsheettest {
namespace {

// Runs a sheet with the network node page in front of the controller page and checks what opening
// and leaving the node page do to the field's record. The fixture's three nodes lie in
// services.nodes, and the tests name them by position, so the order in SetUp matters. A script
// usually selects a grid row and calls ActivatePage for the controller page, which makes the node
// page accept or refuse the move. The record is changed in place, and the services note the driver
// loads and node setups that the move caused.
class NetNodePageTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        addNode(0x1000, 0, 2);
        addNode(0, 0, 2);
        addNode(0x2000, 4, 2);
    }
    void TearDown() override {
        // The list holds plain pointers made by addNode, so the fixture frees them. The sheets are
        // local to run() and are already gone.
        for (MDCNetNodeItem* node : services.nodes) delete node;
        FieldFixture::TearDown();
    }
    MDCNetNodeItem* addNode(WORD protocol, WORD node, int kind) {
        auto* item = new MDCNetNodeItem;
        item->m_wNetIdAndProtocol = protocol;
        item->m_wPlcNumber = node;
        item->m_nNodeKind = kind;
        item->m_strBrand = "Siemens";
        item->m_strModel = "3964R";
        services.nodes.push_back(item);
        return item;
    }
    void placeField(WORD protocol, WORD node) {
        field->address.record.protocolCode = protocol;
        field->address.record.nodeKey = node;
    }
    // Runs a sheet with the node page first and the controller page; the
    // script gets the node page.
    INT_PTR run(const std::function<void(CFieldNetNodePpg&, CFieldPropertySheet&, win32::DialogPilot&)>& script) {
        CFieldPropertySheet sheet(context.get(), &driver, "Field", nullptr, 0, &services);
        auto* page = new CFieldNetNodePpg(context.get(), services);
        sheet.AddPage(page);
        // Hands the page made with new to the sheet; the test does not delete it.
        sheet.OwnPage(page);
        sheet.AddControllerPage(FALSE, TRUE);
        // The script must end the sheet itself, because nothing here presses a button after it.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) { script(*page, sheet, pilot); });
        return sheet.DoModal();
    }

    TestServices services;
};

TEST_F(NetNodePageTest, AFieldWhoseNodeIsGoneFallsBackAndItsRecordFollows) {
    struct Case {
        WORD protocol, node;
        WORD expectProtocol, expectNode;
        int expectIndex;  // in the node list
    } cases[] = {
        {0x1000, 0, 0x1000, 0, 0},  // its own node
        {0x1000, 5, 0x1000, 0, 0},  // node 5 gone: the protocol's node 0
        {0x3000, 3, 0, 0, 1},       // neither: the node with codes 0 and 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        placeField(c.protocol, c.node);
        // The page exists only during run(), so the script brings out plain node pointers that
        // stay good until TearDown.
        MDCNetNodeItem* current = nullptr;
        MDCNetNodeItem* selected = nullptr;
        run([&](CFieldNetNodePpg& page, CFieldPropertySheet&, win32::DialogPilot& pilot) {
            current = page.GetCurrentNode();
            // Reads the node back from the selected row, to show that the grid marks the same node
            // that the page holds as current.
            selected = page.GetGrid()->GetNode(static_cast<ROWCOL>(page.GetGrid()->GetSelectedRow()));
            pilot.press(IDCANCEL);
        });
        EXPECT_EQ(current, services.nodes[static_cast<std::size_t>(c.expectIndex)]);
        EXPECT_EQ(selected, current);
        // The sheet was cancelled, yet the record has the codes of the fallback node: the move
        // happens on opening and is not undone.
        EXPECT_EQ(WORD{field->address.record.protocolCode}, c.expectProtocol);
        EXPECT_EQ(WORD{field->address.record.nodeKey}, c.expectNode);
    }
}

TEST_F(NetNodePageTest, LeavingOnTheCurrentNodeChangesNothing) {
    placeField(0x1000, 0);
    tagFIELDREC before{};
    bool left = false;
    run([&](CFieldNetNodePpg&, CFieldPropertySheet& sheet, win32::DialogPilot& pilot) {
        // Copied after the sheet has opened, because opening can itself move the field to a
        // fallback node.
        std::memcpy(&before, field, sizeof before);
        left = sheet.ActivatePage(fieldsheet::kControllerPage);
        pilot.press(IDCANCEL);
    });
    EXPECT_TRUE(left);
    EXPECT_EQ(std::memcmp(&before, field, sizeof before), 0);
    EXPECT_TRUE(services.loadedFor.empty()) << "no driver is loaded for the same node";
}

TEST_F(NetNodePageTest, LeavingWithoutARowIsRefused) {
    placeField(0x1000, 0);
    win32::MessageBoxSink boxes;
    // Starts true, so the false at the end can only come from a refused ActivatePage.
    bool left = true;
    run([&](CFieldNetNodePpg& page, CFieldPropertySheet& sheet, win32::DialogPilot& pilot) {
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(),
                                             (testsupport::dialogPictureFolder() / "FieldSheet-349.png").string()));
        // The grid's own SelectRow takes a node and hides the one of the base class, so the call
        // is qualified. The typed 0 is a row number; the test uses it to leave no node row
        // selected.
        page.GetGrid()->CGXGridWnd::SelectRow(ROWCOL{0});
        left = sheet.ActivatePage(fieldsheet::kControllerPage);
        pilot.press(IDCANCEL);
    });
    EXPECT_FALSE(left);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Select a Network Node");
}

TEST_F(NetNodePageTest, ANetworkFieldMovesToTheChosenNode) {
    services.network = true;
    placeField(0x1000, 0);
    // A value other than 0, so the 0 expected after the move proves that it was cleared.
    field->address.record.elementFlag = 9;
    bool left = false;
    run([&](CFieldNetNodePpg& page, CFieldPropertySheet& sheet, win32::DialogPilot& pilot) {
        page.GetGrid()->SelectRow(services.nodes[2]);
        // Leaving the page is what applies the chosen row: current node and protocol code are
        // already new here, before OK is pressed.
        left = sheet.ActivatePage(fieldsheet::kControllerPage);
        EXPECT_EQ(page.GetCurrentNode(), services.nodes[2]);
        EXPECT_EQ(sheet.GetProtocolCode(), 0x2000) << "the record was attached again";
        pilot.press(IDOK);
    });
    EXPECT_TRUE(left);
    EXPECT_EQ(WORD{field->address.record.protocolCode}, 0x2000);
    EXPECT_EQ(WORD{field->address.record.nodeKey}, 4);
    EXPECT_EQ(field->address.record.elementFlag, 0);
    // One setup, for node 4: the move asks for it exactly once.
    EXPECT_EQ(services.nodeSetups, (std::vector<WORD>{4}));
}

// Without a panel network the field still moves to the chosen controller's
// protocol, as applying a node does.
TEST_F(NetNodePageTest, AFieldWithoutANetworkMovesToTheChosenProtocol) {
    // Both cases take protocol 0x2000. A node of kind 1 leaves the node key at 0 and asks for no
    // setup; kind 2 stores the key 4 and asks for one setup.
    struct Case {
        int kind;
        WORD expectNode;
        std::vector<WORD> setups;
    } cases[] = {{1, 0, {}}, {2, 4, {4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        services.nodes[2]->m_nNodeKind = c.kind;
        // The services are shared by both cases, so the noted setups are cleared and the field is
        // put back on its first node before each run.
        services.nodeSetups.clear();
        placeField(0x1000, 0);
        run([&](CFieldNetNodePpg& page, CFieldPropertySheet& sheet, win32::DialogPilot& pilot) {
            page.GetGrid()->SelectRow(services.nodes[2]);
            EXPECT_TRUE(sheet.ActivatePage(fieldsheet::kControllerPage));
            pilot.press(IDOK);
        });
        EXPECT_EQ(WORD{field->address.record.protocolCode}, 0x2000);
        EXPECT_EQ(WORD{field->address.record.nodeKey}, c.expectNode);
        EXPECT_EQ(services.nodeSetups, c.setups);
    }
}

TEST_F(NetNodePageTest, ANodeWhoseDriverCannotBeHadLeavesTheNetworkFieldAlone) {
    services.network = true;
    // The services refuse the driver of the third node. Leaving must then fail before anything is
    // written, which the comparison of the whole record checks.
    services.refusedProtocol = 0x2000;
    placeField(0x1000, 0);
    tagFIELDREC before{};
    run([&](CFieldNetNodePpg& page, CFieldPropertySheet& sheet, win32::DialogPilot& pilot) {
        std::memcpy(&before, field, sizeof before);
        page.GetGrid()->SelectRow(services.nodes[2]);
        EXPECT_FALSE(sheet.ActivatePage(fieldsheet::kControllerPage));
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(std::memcmp(&before, field, sizeof before), 0);
}

}  // namespace
}  // namespace fieldsheettest
