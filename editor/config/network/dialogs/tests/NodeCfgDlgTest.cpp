// "Node Configuration" driven as a user drives it.
#include <gtest/gtest.h>

#include <cstring>

#include "DialogFixture.h"
#include "networkdialogs/NodeCfgDlg.h"
#include "networkdialogs/resource.h"

using namespace network;

namespace {

// Fixture for tests that run CNodeCfgDlg modally on the fixture's working data. A script acts as
// the user while DoModal runs, and the test then inspects the data the dialog left behind.
class NodeCfgDlg : public DialogFixture {
protected:
    // Opens node `key` for editing, runs the script and answers the
    // overwrite question with Yes.
    INT_PTR Edit(WORD key, win32::DialogScript script, UINT caption = IDS_EDIT_PANEL_NODE) {
        // The script is queued before DoModal, because that call does not return until the dialog
        // has ended.
        win32::scriptNextDialog(std::move(script), IDCANCEL);
        CNodeCfgDlg dialog(key, &data_, false, caption, Services().node);
        return dialog.DoModal();
    }
    // Scripts queue the answer to the overwrite question here before they press OK. The texts that
    // were shown can be read back afterwards.
    win32::MessageBoxSink boxes_;
};

}  // namespace

TEST_F(NodeCfgDlg, PrintoutNodesAndRetriesAsTyped) {
    struct Case {
        const char* printout;
        const char* retries;
        bool stored;
        WORD storedPrintout;
        BYTE storedRetries;
    };
    // "0" is a number within the range, so it is kept and then refused because no node 0 is
    // configured. "abc" and "40" (above 31) both fall back to the node's own number, 4. Retries
    // are held to 1 to 255: "0" and "x" give 1, "300" gives 255.
    const Case cases[] = {
        {"0", "3", false, 0, 0}, {"abc", "0", true, 4, 1}, {"40", "300", true, 4, 255}, {"1", "x", true, 1, 1},
    };
    // Node 1 has to exist so that the last case names a configured printout node. The data is not
    // reset between cases, but each case types both fields again.
    StartWith({NodeRecord(1), NodeRecord(4)});
    for (const Case& c : cases) {
        boxes_.clear();
        const INT_PTR result = Edit(4, [&](win32::DialogPilot& pilot) {
            pilot.setText(ids::kPrintout, c.printout);
            pilot.setText(ids::kRetries, c.retries);
            boxes_.queueAnswer(IDYES);
            pilot.press(IDOK);
            // A refused OK leaves the dialog open, so the script has to cancel it or DoModal would
            // not return.
            if (!pilot.ended()) pilot.press(IDCANCEL);
        });
        EXPECT_EQ(result == IDOK, c.stored) << c.printout;
        const auto four = *FindNode(data_.network.root, 4);
        if (!c.stored) {
            // The refusal is the second box, after the overwrite question, so the index below
            // depends on clearing the sink for each case.
            ASSERT_EQ(boxes_.shown().size(), 2u);
            EXPECT_EQ(boxes_.shown()[1].text,
                      "Node 4 uses Node 0 for Printouts. The Node used for Printouts is not in the list of Configured "
                      "Nodes.");
            continue;
        }
        EXPECT_EQ(four.printoutNode, c.storedPrintout) << c.printout;
        EXPECT_EQ(four.retries, c.storedRetries) << c.retries;
    }
}

TEST_F(NodeCfgDlg, DoubleProtocolOffAndOnReKeysTheNode) {
    // Node 2 is stored as two records: 0x1002 is 2 with kFirstHalf, 0x2002 is 2 with kSecondHalf.
    // Code 20 on the second half is the driver shown as "Beta".
    StartWith({NodeRecord(1), NodeRecord(0x1002, 14), NodeRecord(0x2002, 20)});
    Edit(0x1002, [&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(ids::kDouble));
        EXPECT_EQ(pilot.text(ids::kSecondName), "Beta");
        pilot.check(ids::kDouble, false);
        EXPECT_FALSE(pilot.isVisible(ids::kSecondName));
        boxes_.queueAnswer(IDYES);
        pilot.press(IDOK);
    });
    // Both half keys are gone and one record with the plain key 2 remains.
    EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{1, 2}));
    Edit(1, [&](win32::DialogPilot& pilot) {
        pilot.check(ids::kDouble, true);
        EXPECT_TRUE(pilot.isVisible(ids::kSecondName));
        EXPECT_FALSE(pilot.isEnabled(IDOK)) << "the second controller is not chosen yet";
        pilot.press(43833);
        EXPECT_EQ(pilot.text(ids::kSecondName), "Beta");
        boxes_.queueAnswer(IDYES);
        pilot.press(IDOK);
    });
    // Node 1 gains a second protocol, so its plain key 1 gives way to 0x1001 and 0x2001. A
    // leftover key 1 would list the node twice.
    EXPECT_EQ(WorkingKeys(), (std::vector<WORD>{2, 0x1001, 0x2001}));
    EXPECT_EQ(FindNode(data_.network.root, 0x2001)->projectCode, 20);
}

TEST_F(NodeCfgDlg, TheInternalControllerDriverClearsTheNodesInternalControllerBit) {
    sSETUPNETINFO three = NodeRecord(3);
    // Bit 0 is kInternalControllerBit. It starts set so that the final check proves storing
    // cleared it.
    three.internalFlags = 1;
    StartWith({three});
    chosenCode_ = kInternalControllerCode;
    Edit(3, [&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(ids::kDoro));
        EXPECT_TRUE(pilot.isEnabled(ids::kDoro));
        pilot.press(43832);
        EXPECT_EQ(pilot.text(ids::kFirstName), "dORO");
        // With the internal controller as the node's driver the option can no longer be changed,
        // and the stored record carries code 107 with bit 0 clear.
        EXPECT_FALSE(pilot.isEnabled(ids::kDoro));
        boxes_.queueAnswer(IDYES);
        pilot.press(IDOK);
    });
    const auto stored = *FindNode(data_.network.root, 3);
    EXPECT_EQ(stored.projectCode, kInternalControllerCode);
    EXPECT_EQ(stored.internalFlags & 1, 0);
}

TEST_F(NodeCfgDlg, NoOnTheOverwriteQuestionKeepsTheDialogAndTheData) {
    StartWith({NodeRecord(5)});
    Edit(5, [&](win32::DialogPilot& pilot) {
        pilot.setText(ids::kRetries, "9");
        boxes_.queueAnswer(IDNO);
        pilot.press(IDOK);
        // No returns the user to the open dialog, so the typed 9 is still only in the edit.
        // Cancelling then drops it and the record keeps 3.
        EXPECT_FALSE(pilot.ended());
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(FindNode(data_.network.root, 5)->retries, 3);
}

TEST_F(NodeCfgDlg, TheChosenDriversTargetSetupKeepsTheFirstProtocolsTree) {
    StartWith({NodeRecord(1), NodeRecord(2)});
    // The dialog changes data_.target in place, so the comparison needs a copy taken beforehand.
    const sTARGSETUP before = data_.target;
    auto services = Services().node;
    // The chooser is replaced in a local copy of the services, which is why this test builds the
    // dialog itself instead of calling Edit.
    services.chooseController = [](HWND, sSETUPNETINFO& record, sTARGSETUP& target, bool) {
        record.projectCode = record.projectCodeLow = 20;
        target.protocolVersion = 0x42;
        std::memset(target.plcSetup, 0xEE, sizeof target.plcSetup);  // a driver's defaults
        return true;
    };
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.press(43832);
        EXPECT_EQ(pilot.text(ids::kFirstName), "Beta");
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    CNodeCfgDlg dialog(2, &data_, false, IDS_EDIT_PANEL_NODE, services);
    dialog.DoModal();
    // The new protocol version stays although the dialog was cancelled, so the target setup is
    // taken over when the driver is chosen. The plcSetup bytes must not follow it: the 0xEE fill
    // would show up in the comparison.
    EXPECT_EQ(data_.target.protocolVersion, 0x42);
    EXPECT_EQ(std::memcmp(data_.target.plcSetup, before.plcSetup, sizeof before.plcSetup), 0);
}
