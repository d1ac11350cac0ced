// "Network Configuration" driven as a user drives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DialogFixture.h"
#include "afxui/CFileDialog.h"
#include "images/ProjectFile.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/LoadedLibraries.h"
#include "win32/module.h"

using namespace network;

namespace {

// Binary mode keeps carriage returns and the 0x1A byte as they are in the file. A file that cannot
// be opened gives an empty string, so a check of its beginning fails.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the dialog on data_, the working copy, which the tests examine during the script or after
// the dialog has closed.
class NetCfgDlg : public DialogFixture {
protected:
    INT_PTR Run(win32::DialogScript script) {
        // The script has to be queued first, because DoModal does not return until the dialog has
        // ended.
        win32::scriptNextDialog(std::move(script), IDCANCEL);
        CNetCfgDlg dialog(nullptr, &data_, Services());
        return dialog.DoModal();
    }
};

}  // namespace

// The limit is stored while the user types, between 1 and 31, but the typed text is left standing
// where it is a number.
TEST_F(NetCfgDlg, MaximumNodeNumberIsClampedRestoredAndWraps) {
    StartWith({NodeRecord(1)}, 5);
    Run([&](win32::DialogPilot& pilot) {
        struct Case {
            const char* typed;
            WORD stored;
            const char* shown;
        };
        // The order matters: "45" stores 31 and still shows 45, and "ab", which is no number, then
        // falls back to that stored 31. "0" is stored as 1 in the same way.
        const Case cases[] = {{"0", 1, "0"}, {"45", 31, "45"}, {"ab", 31, "31"}, {"12", 12, "12"}};
        for (const Case& c : cases) {
            pilot.setText(ids::kMaxNode, c.typed);
            EXPECT_EQ(+data_.network.maxNode, c.stored) << c.typed;
            EXPECT_EQ(pilot.text(ids::kMaxNode), c.shown) << c.typed;
        }
        pilot.setText(ids::kMaxNode, "31");
        // Up from 31 wraps to 1, and down from 1 wraps back to 31.
        pilot.spin(ids::kMaxSpin, true);
        EXPECT_EQ(pilot.text(ids::kMaxNode), "1");
        pilot.spin(ids::kMaxSpin, false);
        EXPECT_EQ(pilot.text(ids::kMaxNode), "31");
        EXPECT_EQ(+data_.network.maxNode, 31);
        // On a serial network the port field is hidden and the communication settings can be
        // reached; the Ethernet test expects the reverse.
        EXPECT_FALSE(pilot.isVisible(ids::kPort)) << "RS485 network";
        EXPECT_TRUE(pilot.isEnabled(ids::kComm));
        pilot.press(IDCANCEL);
    });
}

// Nodes 1, 2 and 4 leave 3 as the lowest free number, and the new record must carry it as node
// number and as printout node.
TEST_F(NetCfgDlg, AddProposesTheFreeNumberAndStoresTheNewNode) {
    StartWith({NodeRecord(1), NodeRecord(2), NodeRecord(4)});
    win32::MessageBoxSink boxes;
    Run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(ids::kNodes).size(), 3u);
        // The inner script is queued before Add is pressed, because the node dialog opens and
        // closes within that press.
        win32::scriptNextDialog([&](win32::DialogPilot& node) {
            EXPECT_EQ(node.caption(), "Add Panel Node");
            EXPECT_EQ(node.text(ids::kNodeNumber), "3");
            EXPECT_EQ(node.text(ids::kPrintout), "3");
            EXPECT_TRUE(node.isChecked(ids::kPlcPort));
            // The field shows 10000 while the record checked at the end holds 100, so the stored
            // value is the shown one divided by 100.
            EXPECT_EQ(node.text(ids::kTimeout), "10000");
            EXPECT_EQ(node.text(ids::kRetries), "3");
            node.press(43832);  // the first controller: driver 14
            EXPECT_EQ(node.text(ids::kFirstName), "Alpha");
            for (const auto& problem : win32::findLayoutProblems(node.dialog())) ADD_FAILURE() << problem;
            win32::renderWindowToPng(node.dialog(),
                                     (testsupport::dialogPictureFolder() / "Pavimo_NodeConfiguration.png").string());
            // The answer is queued ahead of OK, so that a question raised during the press finds
            // it waiting.
            boxes.queueAnswer(IDYES);
            node.press(IDOK);
            EXPECT_TRUE(node.ended());
        });
        pilot.press(ids::kAdd);
        const auto rows = pilot.items(ids::kNodes);
        ASSERT_EQ(rows.size(), 4u);
        // An item's text joins its columns with tabs. The new node must stand third, between 2 and
        // 4, and not at the end.
        EXPECT_EQ(rows[2].substr(0, 2), "3\t");
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "Pavimo_NetworkConfiguration.png").string());
        pilot.press(IDOK);
    });
    const auto three = FindNode(data_.network.root, 3);
    ASSERT_TRUE(three);
    // 14 comes from the fixture's scripted controller choice.
    EXPECT_EQ(three->projectCode, 14);
    EXPECT_EQ(three->panelPort, 2);
    EXPECT_EQ(three->printoutNode, 3);
    EXPECT_EQ(three->timeout, 100);
    // The project changes only through the network setup command.
    EXPECT_FALSE(FindNode(project_.network, 3));
}

// Deletion depends on the network state: the same row 0 is refused while the network is enabled
// and goes after it is disabled.
TEST_F(NetCfgDlg, ThePanelNodeCannotBeDeletedWhileTheNetworkIsEnabled) {
    project_.targetSetup.networkKind = 1;
    project_.targetSetup.networkNode = 1;
    // 0x1002 and 0x2002 are the two halves of double node 2. Four records thus make three rows: 1,
    // 3 and the double node.
    StartWith({NodeRecord(1), NodeRecord(0x1002), NodeRecord(0x2002, 20), NodeRecord(3)});
    win32::MessageBoxSink boxes;
    Run([&](win32::DialogPilot& pilot) {
        ASSERT_TRUE(pilot.choose(ids::kNodes, 0));
        pilot.press(ids::kDelete);
        ASSERT_EQ(boxes.shown().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this checks how the
        // message begins.
        EXPECT_EQ(boxes.shown()[0].text.rfind("This Node is used in the project file as the Node for the attached "
                                              "panel. It cannot be deleted.",
                                              0),
                  0u);
        // The refusal shows a single message and asks no question, and the working nodes stay
        // complete.
        EXPECT_EQ(WorkingKeys().size(), 4u);
        // The double node (listed last, by key) goes with both halves.
        ASSERT_TRUE(pilot.choose(ids::kNodes, 2));
        boxes.queueAnswer(IDYES);
        pilot.press(ids::kDelete);
        EXPECT_EQ(boxes.shown().back().text, "Do you really want to delete this Node ?");
        // One row was deleted, but both keys of the double node have to be gone.
        EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{1, 3}));
        // Disabled, the panel node may go.
        pilot.check(ids::kEnable, false);
        // Clearing the enable box also greys the clock option.
        EXPECT_FALSE(pilot.isEnabled(ids::kClock));
        ASSERT_TRUE(pilot.choose(ids::kNodes, 0));
        boxes.queueAnswer(IDYES);
        pilot.press(ids::kDelete);
        EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{3}));
        // Cancel comes last, so the key checks above look at the working nodes while the dialog is
        // still open.
        pilot.press(IDCANCEL);
    });
}

// Two rounds on the same project: the first enables the network and the second disables it, each
// ending with OK so that the target fields are stored.
TEST_F(NetCfgDlg, EnablingMarksTheFirstRowAndOkStoresTheNetworkFields) {
    project_.targetSetup.panelBlockFlags = 0x13;
    StartWith({NodeRecord(2), NodeRecord(5), NodeRecord(7, kClientCode)});
    {
        // The dialog is made here instead of through Run, because the script needs its node list
        // to read the marks. The inner block destroys it before the working data is released
        // below.
        CNetCfgDlg dialog(nullptr, &data_, Services());
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.items(ids::kNodes).size(), 2u) << "client nodes are not listed";
            EXPECT_FALSE(dialog.NodeList().IsMarked(0));
            pilot.check(ids::kEnable, true);
            // Enabling without a panel node picks the first listed row, node 2, and OK then stores
            // 2 as the network node.
            EXPECT_TRUE(dialog.NodeList().IsMarked(0));
            EXPECT_FALSE(dialog.NodeList().IsMarked(1));
            pilot.check(ids::kClock, true);
            pilot.press(IDOK);
        }, IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(+data_.target.networkNode, 2);
    EXPECT_EQ(data_.target.networkKind, 1);
    EXPECT_EQ(data_.target.panelBlockFlags, 0x13);
    // The client node is missing from the list but not from the network; OK must keep all three
    // records.
    EXPECT_EQ(NodesOf(data_.network.root).size(), 3u);

    // The working data is released and taken again from the project, whose panel node is now 5, so
    // the second round does not depend on what the first one stored.
    ReleaseNetworkSetup(data_);
    project_.targetSetup.networkNode = 5;
    ASSERT_TRUE(BeginNetworkSetup(data_, project_));
    Run([&](win32::DialogPilot& pilot) {
        pilot.check(ids::kEnable, false);
        pilot.press(IDOK);
    });
    // Disabling clears both the panel node and the network kind.
    EXPECT_EQ(+data_.target.networkNode, 0);
    EXPECT_EQ(data_.target.networkKind, 0);
    // Only the two low bits go: 0x13 without 0x03 is 0x10, so the remaining flag survives.
    EXPECT_EQ(data_.target.panelBlockFlags, 0x10);
}

// Typing 8 is accepted although node 9 exists; the comparison with the configured nodes comes at
// OK.
TEST_F(NetCfgDlg, OkRefusesAMaximumBelowAConfiguredNode) {
    StartWith({NodeRecord(1), NodeRecord(9)}, 12);
    win32::MessageBoxSink boxes;
    Run([&](win32::DialogPilot& pilot) {
        pilot.setText(ids::kMaxNode, "8");
        pilot.press(IDOK);
        // A refused OK leaves the dialog open, so the script has to cancel it to end the modal
        // loop.
        EXPECT_FALSE(pilot.ended());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.shown()[0].text.find("Maximum Node Number is smaller"), std::string::npos);
        pilot.press(IDCANCEL);
    });
}

// The panel is node 2, so OK has to copy that node's IP address into the TCP/IP block as well as
// the edited port.
TEST_F(NetCfgDlg, EthernetShowsThePortAndOkStoresTheAccessAndTheNodeAddress) {
    sSETUPNETINFO two = NodeRecord(2);
    const BYTE address[] = {10, 0, 0, 2};
    std::copy(std::begin(address), std::end(address), two.ipAddress);
    project_.targetSetup.networkKind = 1;
    project_.targetSetup.networkNode = 2;
    TcpIpSetupOf(project_).networkOverEthernet = 1;
    TcpIpSetupOf(project_).networkPort = 6917;
    StartWith({NodeRecord(1), two});
    Run([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isVisible(ids::kPort));
        // The serial settings do not apply over Ethernet, so their button is greyed.
        EXPECT_FALSE(pilot.isEnabled(ids::kComm));
        EXPECT_EQ(pilot.text(ids::kPort), "6917");
        pilot.setText(ids::kPort, "7000");
        pilot.check(ids::kRefuseClients, true);
        pilot.press(IDOK);
    });
    EXPECT_EQ(+data_.tcpIp.networkPort, 7000);
    // Refusing clients is bit 0 of the access field, so the other bits are masked out of the
    // check.
    EXPECT_EQ(data_.tcpIp.clientAccess & 1, 1);
    EXPECT_EQ(data_.tcpIp.tcpIpInUse, 1);
    EXPECT_EQ(data_.tcpIp.panelAddress[3], 2);
}

// The file name decides the format: the XML extension writes text, while .net or no extension
// writes the binary network file.
TEST_F(NetCfgDlg, ExportWritesXmlOrANetworkFileAndImportReadsItBack) {
    // The codec stays loaded through all exports and the import, and is freed only after the
    // dialog is gone.
    HMODULE codec = testsupport::loadWithApplicationAllocator(images::kProjectCodecFile);
    ASSERT_NE(codec, nullptr);
    const auto folder = std::filesystem::path(::testing::TempDir()) / "network-dialog";
    std::filesystem::create_directories(folder);
    StartWith({NodeRecord(1), NodeRecord(3)}, 9);
    HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(sPROJECT));
    std::string answer;
    // The presenter stands in for the file dialog. It captures the answer by reference, so each
    // press takes the name set just before it.
    auto previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) {
        dialog.m_strFileName = (folder / answer).string().c_str();
        return INT_PTR{IDOK};
    });
    auto services = Services();
    // The services carry the handle of the project image, so the memory has to live until the
    // dialog has closed.
    services.project = image;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The upper-case extension must be recognised too, and "plant" must be written under
        // exactly that name, with no extension added.
        for (const char* name : {"NET.XML", "plant.net", "plant"}) {
            answer = name;
            pilot.press(ids::kExport);
        }
        // Import replaces the working network by the file's.
        pilot.setText(ids::kMaxNode, "20");
        answer = "plant.net";
        pilot.press(ids::kImport);
        // 20 was typed after the export, so seeing 9 again proves that the limit came from the
        // file.
        EXPECT_EQ(pilot.text(ids::kMaxNode), "9");
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    {
        CNetCfgDlg dialog(nullptr, &data_, services);
        dialog.DoModal();
    }
    EXPECT_EQ(Contents(folder / "NET.XML").rfind("<?xml version=\"1.0\"?>\r\n", 0), 0u);
    // The length 19 counts the 18 characters of the text and the 0x1A byte after them, without the
    // terminating zero.
    for (const char* name : {"plant.net", "plant"})
        EXPECT_EQ(Contents(folder / name).rfind(std::string("Mirak Network File\x1A", 19), 0), 0u) << name;
    EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{1, 3}));
    EXPECT_EQ(+data_.network.maxNode, 9);
    // The presenter holds references to local variables, so the previous one is put back before
    // they go out of scope.
    AfxSetFileDialogPresenter(previous);
    GlobalFree(image);
    FreeLibrary(codec);
}

// The refusal has to come before the file dialog. The flag shows that the presenter was not
// called, and a single message explains why.
TEST_F(NetCfgDlg, ImportIsRefusedWhileTheNetworkIsEnabled) {
    project_.targetSetup.networkKind = 1;
    StartWith({NodeRecord(1)});
    win32::MessageBoxSink boxes;
    bool asked = false;
    auto previous = AfxSetFileDialogPresenter([&](CFileDialog&) {
        asked = true;
        return INT_PTR{IDCANCEL};
    });
    Run([&](win32::DialogPilot& pilot) {
        pilot.press(ids::kImport);
        pilot.press(IDCANCEL);
    });
    AfxSetFileDialogPresenter(previous);
    EXPECT_FALSE(asked);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Network files cannot be Imported while the MirNET network is enabled. To Import a network file you "
              "must first disable the MirNET network in the Panel Setup dialog.");
}

// Clients 2 and 3 are not listed, yet their numbers are taken, so the proposal has to skip to 4.
TEST_F(NetCfgDlg, AddNeverProposesTheNumberOfAnUnlistedClient) {
    StartWith({NodeRecord(1), NodeRecord(2, kClientCode), NodeRecord(3, kClientCode)});
    win32::MessageBoxSink boxes;
    std::string proposed;
    Run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(ids::kNodes).size(), 1u);
        win32::scriptNextDialog([&](win32::DialogPilot& node) {
            // The text is copied out because the node dialog no longer exists when the proposal is
            // checked.
            proposed = node.text(ids::kNodeNumber);
            node.press(IDCANCEL);
        });
        pilot.press(ids::kAdd);
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(proposed, "4");
    EXPECT_EQ(FindNode(data_.network.root, 2)->projectCode, kClientCode);
}

TEST_F(NetCfgDlg, TwoClicksOnTheNodeHeaderRestoreTheOrder) {
    // The records are given out of order; the list opens sorted by key as 1, 4 and then the double
    // node 2, whose keys are the highest.
    StartWith({NodeRecord(4), NodeRecord(1), NodeRecord(0x1002), NodeRecord(0x2002, 20)});
    Run([&](win32::DialogPilot& pilot) {
        const auto ascending = pilot.items(ids::kNodes);
        ASSERT_EQ(ascending.size(), 3u);
        EXPECT_EQ(ascending[0].substr(0, 2), "1\t");
        // Sends the dialog the notification a list view gives its parent for a header click. The
        // item index is -1 because no row is involved.
        auto clickHeader = [&](int column) {
            NMLISTVIEW click{};
            click.hdr.hwndFrom = pilot.control(ids::kNodes);
            click.hdr.idFrom = ids::kNodes;
            click.hdr.code = LVN_COLUMNCLICK;
            click.iItem = -1;
            click.iSubItem = column;
            ::SendMessage(pilot.dialog(), WM_NOTIFY, ids::kNodes, reinterpret_cast<LPARAM>(&click));
        };
        clickHeader(0);
        const auto descending = pilot.items(ids::kNodes);
        // The first click reverses the order, since the list already opened ascending, and brings
        // the double node to the top.
        EXPECT_EQ(descending[0].substr(0, 2), "2\t");
        EXPECT_EQ(descending[2].substr(0, 2), "1\t");
        clickHeader(2);  // another column sorts nothing
        EXPECT_EQ(pilot.items(ids::kNodes), descending);
        clickHeader(0);
        // Whole rows are compared, so every column has to come back along with its node number.
        EXPECT_EQ(pilot.items(ids::kNodes), ascending);
        pilot.press(IDCANCEL);
    });
}

TEST_F(NetCfgDlg, TheContextMenuSetsTheCurrentPanelNodeWhileTheNetworkIsEnabled) {
    project_.targetSetup.networkKind = 1;
    project_.targetSetup.networkNode = 1;
    // A limit of 2 with nodes 1 and 2 leaves no free number, which greys the Add entry in the
    // menu.
    StartWith({NodeRecord(1), NodeRecord(2)}, 2);
    win32::PopupMenuSink menus;
    CNetCfgDlg dialog(nullptr, &data_, Services());
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(dialog.NodeList().IsMarked(0));
        // The choice is queued before the right click, because the menu is shown and answered
        // within that call. 33083 is the command under test.
        menus.queueChoice(33083);
        pilot.rightClick(ids::kNodes, 1);
        ASSERT_EQ(menus.shown().size(), 1u);
        const auto& items = menus.shown()[0].items;
        ASSERT_GE(items.size(), 5u);
        EXPECT_EQ(items[0].text, "Set As Current Panel Node");
        EXPECT_TRUE(items[0].enabled);
        EXPECT_FALSE(items[2].enabled) << "Add: no room below the maximum node number";
        // The command takes effect at once, without OK: the target holds node 2 and the mark moves
        // from row 0 to row 1.
        EXPECT_EQ(+data_.target.networkNode, 2);
        EXPECT_FALSE(dialog.NodeList().IsMarked(0));
        EXPECT_TRUE(dialog.NodeList().IsMarked(1));
        // Disabled, the choice is greyed and makes no current node.
        pilot.check(ids::kEnable, false);
        menus.queueChoice(33083);
        pilot.rightClick(ids::kNodes, 0);
        ASSERT_EQ(menus.shown().size(), 2u);
        EXPECT_FALSE(menus.shown()[1].items[0].enabled);
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    dialog.DoModal();
}

TEST_F(NetCfgDlg, NetCommEditsTheNetworksSerialSettings) {
    StartWith({NodeRecord(1)});
    // Written straight into the working network after the start, so the bits that must survive are
    // known.
    data_.network.serialSettings = 0x17;
    Run([&](win32::DialogPilot& pilot) {
        win32::scriptNextDialog([](win32::DialogPilot& comm) {
            EXPECT_EQ(comm.caption(), "Communication Parameters Setup");
            // Checking even parity adds 0x40, which turns 0x17 into 0x57.
            comm.check(805, true);  // "Even"
            comm.press(IDOK);
        });
        pilot.press(ids::kComm);
        // An unused script would leave its expectations unchecked without any failure; a count of
        // 0 proves that the communication dialog opened.
        EXPECT_EQ(win32::pendingDialogScripts(), 0u);
        // The parity was stored when the inner dialog was confirmed, so the final check holds
        // although this one is cancelled.
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(data_.network.serialSettings, 0x17 | 0x40) << "even parity, the rest kept";
}
