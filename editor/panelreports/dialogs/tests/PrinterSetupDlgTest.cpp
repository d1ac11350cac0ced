// "Printer Setup" and "Printer Properties": the printer list from the
// definition files, adding, editing and deleting a definition, and what OK
// stores in the report set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ReportSetFixture.h"
#include "controls/CInputString.h"
#include "panelreportdialogs/PrinterDialogs.h"
#include "panelreports/PrinterFile.h"
#include "panelreportdialogs/ReportDialogIds.h"
#include "win32ui/testing.h"

namespace {

// Runs the printer setup dialog against a temporary folder of definition files and checks the
// list, the files, the message boxes and the report set. RunSetup queues a script for the main
// dialog, and that script queues further ones for the dialogs its buttons open. Answers to message
// boxes are queued in boxes_ before the run, and boxes_ also records what was shown. The printer
// folder is a global setting, so SetUp points it at the test's own folder and TearDown resets it.
class PrinterSetupDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("prnsetup-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        SetPrinterFolder(folder_);
    }
    void TearDown() override {
        // Resets the global folder before the directory goes, so later tests do not look in a path
        // that no longer exists.
        SetPrinterFolder({});
        win32::clearDialogScripts();
        std::filesystem::remove_all(folder_);
    }
    INT_PTR RunSetup(win32::DialogScript script) {
        win32::scriptNextDialog(std::move(script));
        CPrinterSetupDlg dialog;
        // The dialog works on the fixture's set, so a test can read what OK stored after the
        // dialog object is gone.
        dialog.SetReportSet(set_.get());
        return dialog.DoModal();
    }
    std::filesystem::path folder_;
    reporttest::ReportSet set_{1};
    win32::MessageBoxSink boxes_;
};

TEST_F(PrinterSetupDlgTest, AnEmptyFolderOffersTheGenericPrinterAndOkStoresPortAndPaper) {
    // A directory whose name ends in .prn must not be taken for a definition file.
    std::filesystem::create_directories(folder_ / "dir.prn");
    const INT_PTR result = RunSetup([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST), (std::vector<std::string>{"Generic / Text Only"}));
        EXPECT_EQ(pilot.selection(IDC_PRINTER_LIST), 0);
        EXPECT_EQ(pilot.text(IDC_PRINTER_BAUD), "9600");
        EXPECT_TRUE(pilot.isChecked(IDC_PRINTER_DATA_8));
        EXPECT_EQ(pilot.text(IDC_PRINTER_HEIGHT), "60");
        pilot.press(IDC_PRINTER_DELETE);  // the generic printer stays
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST).size(), 1u);
        // Two steps up go from 9600 through 19200 to 38400, which is stored below as rate index 8.
        pilot.spin(IDC_PRINTER_BAUD_SPIN, true);
        pilot.spin(IDC_PRINTER_BAUD_SPIN, true);
        EXPECT_EQ(pilot.text(IDC_PRINTER_BAUD), "38400");
        pilot.check(IDC_PRINTER_PARITY_EVEN, true);
        pilot.check(IDC_PRINTER_STOP_2, true);
        pilot.check(IDC_PRINTER_PROTOCOL_RTS, true);
        pilot.setText(IDC_PRINTER_HEIGHT, "5");  // the report needs 6 lines
        pilot.setText(IDC_PRINTER_WIDTH, "132");
        pilot.press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(set_->port.baudRate, 8);
    // The port fields hold the position of the choice: 2 for even parity, 1 for two stop bits and
    // 2 for RTS.
    EXPECT_EQ(set_->port.parity, 2);
    EXPECT_EQ(set_->port.stopBits, 1);
    EXPECT_EQ(set_->port.protocol, 2);
    EXPECT_EQ(set_->paper.height, 60) << "refused silently";
    // The paper sizes are checked apart: the refused height does not keep the new width from being
    // stored.
    EXPECT_EQ(set_->paper.width, 132);
    EXPECT_EQ(set_->printer.name, "Generic / Text Only");
}

TEST_F(PrinterSetupDlgTest, AddAsksForAFileNameUntilItHasNoDot) {
    // Answers the message box that refuses the first file name.
    boxes_.queueAnswer(IDOK);
    RunSetup([](win32::DialogPilot& pilot) {
        // Scripts are used in the order they are queued: properties, first name, second name. All
        // three must be queued before Add is pressed, because that press returns after the nested
        // dialogs have closed.
        win32::scriptNextDialog([](win32::DialogPilot& properties) {
            EXPECT_EQ(properties.text(IDC_PRNPROP_NAME), "New Printer");
            EXPECT_EQ(properties.items(IDC_PRNPROP_SEQUENCES).size(), 21u);
            EXPECT_EQ(properties.items(IDC_PRNPROP_SEQUENCES)[1], "BOLD set");
            EXPECT_EQ(properties.items(IDC_PRNPROP_SEQUENCES)[20], "Font 8");
            properties.setText(IDC_PRNPROP_NAME, "Laser Jet");
            // The sequence box edits the chosen entry, so the codes typed next belong to entry 1,
            // "BOLD set".
            properties.choose(IDC_PRNPROP_SEQUENCES, 1);
            properties.setText(IDC_PRNPROP_SEQUENCE, "27, 69");
            properties.press(IDOK);
        });
        win32::scriptNextDialog([](win32::DialogPilot& name) {
            EXPECT_EQ(name.caption(), "Insert file name");
            // The dot makes this name invalid, so the name dialog opens a second time for the next
            // script.
            name.setText(IDC_INPUT_STRING_TEXT, "laser.jet");
            name.press(IDOK);
        });
        win32::scriptNextDialog([](win32::DialogPilot& name) {
            name.setText(IDC_INPUT_STRING_TEXT, "laser");
            name.press(IDOK);
        });
        pilot.press(IDC_PRINTER_ADD);
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST), (std::vector<std::string>{"Generic / Text Only", "Laser Jet"}));
        EXPECT_EQ(pilot.selection(IDC_PRINTER_LIST), 1);
        pilot.press(IDOK);
    });
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "File name can not contain characters \".;:\\/\"");
    const auto path = folder_ / "laser.prn";
    // The extension is added to the typed name: "laser" becomes laser.prn.
    ASSERT_TRUE(std::filesystem::exists(path));
    // The text "27, 69" is split at the comma into two numbers and stays at index 1 in the file.
    EXPECT_EQ(ReadPrinterFile(path)->escapes[1].elements, (std::vector<int>{27, 69}));
    EXPECT_EQ(set_->printer.name, "Laser Jet");
    // OK puts the whole definition in the report set, escape sequences included, not just the
    // printer's name.
    EXPECT_EQ(set_->printer.escapes[1].elements, (std::vector<int>{27, 69}));
}

TEST_F(PrinterSetupDlgTest, EditRewritesTheFileAndTheGenericPrinterIsReadOnly) {
    CPrinterDef dot("Dot");
    dot.formFeedDelay = 7;
    ASSERT_TRUE(WritePrinterFile(folder_ / "dot.prn", dot));
    // Lower case on purpose: the dialog has to match it with the "Dot" in the file when it picks
    // the first selection.
    set_->printer.name = "dot";
    RunSetup([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.selection(IDC_PRINTER_LIST), 1) << "the project's printer, whatever the case";
        win32::scriptNextDialog([](win32::DialogPilot& properties) {
            EXPECT_EQ(properties.text(IDC_PRNPROP_DELAY), "7");
            properties.setText(IDC_PRNPROP_DELAY, "40");
            properties.setText(IDC_PRNPROP_NAME, "Dot Matrix");
            properties.check(IDC_PRNPROP_GRAPHICS, true);
            properties.press(IDOK);
        });
        pilot.press(IDC_PRINTER_EDIT);
        // The edited printer keeps its place in the list and shows its new name.
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST)[1], "Dot Matrix");
        pilot.choose(IDC_PRINTER_LIST, 0);
        // The generic printer opens in the same properties dialog, but with OK disabled, so Cancel
        // is the way out.
        win32::scriptNextDialog([](win32::DialogPilot& properties) {
            EXPECT_FALSE(properties.isEnabled(IDOK));
            EXPECT_FALSE(properties.isEnabled(IDC_PRNPROP_DELAY));
            EXPECT_TRUE(properties.isEnabled(IDCANCEL));
            properties.press(IDCANCEL);
        });
        pilot.press(IDC_PRINTER_EDIT);
        pilot.press(IDCANCEL);
    });
    // The file is still dot.prn although the printer is now called "Dot Matrix": an edit changes
    // the name inside the file, not the file's own name.
    const auto read = ReadPrinterFile(folder_ / "dot.prn");
    EXPECT_EQ(read->formFeedDelay, 40);
    EXPECT_EQ(read->graphicsEnabled, 1);
    // The edit reached the file as soon as the properties dialog closed. Cancel in the main dialog
    // leaves the report set alone but does not undo the file.
    EXPECT_EQ(set_->printer.name, "dot") << "Cancel stores nothing";
}

TEST_F(PrinterSetupDlgTest, DeleteAsksAndRemovesTheFile) {
    ASSERT_TRUE(WritePrinterFile(folder_ / "old.prn", CPrinterDef("Old")));
    // Too short to be a definition. The count of 2 in the script stands for the generic printer
    // and "Old".
    std::filesystem::path bad = folder_ / "bad.PRN";
    std::ofstream(bad) << "Pavimo";
    // Answers are used in order: No keeps the printer at the first press of Delete, Yes removes it
    // at the second.
    boxes_.queueAnswer(IDNO);
    boxes_.queueAnswer(IDYES);
    RunSetup([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST).size(), 2u) << "a file cut short is not listed";
        pilot.choose(IDC_PRINTER_LIST, 1);
        pilot.press(IDC_PRINTER_DELETE);
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST).size(), 2u);
        pilot.press(IDC_PRINTER_DELETE);
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST).size(), 1u);
        // After the deletion the selection falls back to the generic printer.
        EXPECT_EQ(pilot.selection(IDC_PRINTER_LIST), 0);
        // The main dialog is cancelled, yet the file is gone at the end: a deletion takes effect
        // at once.
        pilot.press(IDCANCEL);
    });
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[0].text, "Are you sure you want to delete this printer?");
    EXPECT_EQ(boxes_.shown()[0].caption, "Pavimo");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "old.prn"));
}

// The shipped definitions are read from the program folder, read-only once
// installed; what the user adds or changes goes to the user's folder, and a
// user's file of the same name is the one offered.
TEST_F(PrinterSetupDlgTest, TheUsersDefinitionsAreWrittenToTheUsersFolderBesideTheShippedOnes) {
    // Both folders lie inside the test's folder, so TearDown removes them too.
    const std::filesystem::path shipped = folder_ / "program";
    const std::filesystem::path user = folder_ / "user" / "pavimo";
    std::filesystem::create_directories(shipped);
    ASSERT_TRUE(WritePrinterFile(shipped / "dot.prn", CPrinterDef("Dot")));
    ASSERT_TRUE(WritePrinterFile(shipped / "shared.prn", CPrinterDef("Shipped")));
    std::filesystem::create_directories(user);
    ASSERT_TRUE(WritePrinterFile(user / "shared.prn", CPrinterDef("Mine")));
    // Replaces the single folder set by SetUp. The user's folder comes first, the shipped one
    // second.
    SetPrinterFolders(user, shipped);
    boxes_.queueAnswer(IDYES);
    RunSetup([](win32::DialogPilot& pilot) {
        auto listed = pilot.items(IDC_PRINTER_LIST);
        // Directory order is not fixed, so the entries after the generic printer are sorted before
        // the comparison.
        std::sort(listed.begin() + 1, listed.end());
        // Both folders hold a shared.prn, and "Mine" from the user's folder is listed in place of
        // "Shipped".
        EXPECT_EQ(listed, (std::vector<std::string>{"Generic / Text Only", "Dot", "Mine"}));
        win32::scriptNextDialog([](win32::DialogPilot& properties) {
            properties.setText(IDC_PRNPROP_NAME, "Laser");
            properties.press(IDOK);
        });
        win32::scriptNextDialog([](win32::DialogPilot& name) {
            name.setText(IDC_INPUT_STRING_TEXT, "laser");
            name.press(IDOK);
        });
        pilot.press(IDC_PRINTER_ADD);
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST).back(), "Laser");
        const auto items = pilot.items(IDC_PRINTER_LIST);
        // Looks the row up by name, as the position of "Dot" depends on the order in which the
        // folder was read.
        const int dot = static_cast<int>(std::find(items.begin(), items.end(), "Dot") - items.begin());
        pilot.choose(IDC_PRINTER_LIST, dot);
        win32::scriptNextDialog([](win32::DialogPilot& properties) {
            properties.setText(IDC_PRNPROP_NAME, "My Dot");
            properties.press(IDOK);
        });
        // Editing a shipped printer writes a changed copy under the same file name in the user's
        // folder, so the Delete that follows removes that copy.
        pilot.press(IDC_PRINTER_EDIT);
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST)[static_cast<std::size_t>(dot)], "My Dot");
        pilot.press(IDC_PRINTER_DELETE);
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(boxes_.shown().size(), 1u) << "only the question";
    EXPECT_EQ(ReadPrinterName(user / "laser.prn"), std::optional<std::string>("Laser"));
    EXPECT_FALSE(std::filesystem::exists(user / "dot.prn")) << "the user's copy was deleted";
    EXPECT_EQ(ReadPrinterName(shipped / "dot.prn"), std::optional<std::string>("Dot")) << "the shipped file is kept";
    EXPECT_FALSE(std::filesystem::exists(shipped / "laser.prn"));
}

// A definition that cannot be written or removed is said to be so, and the
// list shows what the folder holds.
TEST_F(PrinterSetupDlgTest, AFailedWriteOrDeleteIsToldAndTheListKeepsWhatTheFolderHolds) {
    // A plain file stands where a parent folder is needed, so no definition can be written below
    // it, whatever rights the user has.
    std::ofstream(folder_ / "plain") << "x";
    const std::filesystem::path unwritable = folder_ / "plain" / "pavimo";
    SetPrinterFolder(unwritable);
    RunSetup([](win32::DialogPilot& pilot) {
        // Accepts the default properties, so the one thing that can fail is writing the file.
        win32::scriptNextDialog([](win32::DialogPilot& properties) { properties.press(IDOK); });
        win32::scriptNextDialog([](win32::DialogPilot& name) {
            name.setText(IDC_INPUT_STRING_TEXT, "laser");
            name.press(IDOK);
        });
        pilot.press(IDC_PRINTER_ADD);
        // The new printer is not listed, because its file was not written.
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST).size(), 1u);
        pilot.press(IDCANCEL);
    });
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text,
              "The printer definition could not be written to " + (unwritable / "laser.prn").string() + ".");

    // Empties the record of shown boxes so that the counts below start again from zero.
    boxes_.clear();
    SetPrinterFolder(folder_);
    ASSERT_TRUE(WritePrinterFile(folder_ / "old.prn", CPrinterDef("Old")));
    boxes_.queueAnswer(IDYES);
    const std::filesystem::path old = folder_ / "old.prn";
    // Capturing by reference works because RunSetup returns after the script has run, while old
    // still exists.
    RunSetup([&old](win32::DialogPilot& pilot) {
        // The file turns into a folder that cannot be removed as a file.
        std::filesystem::remove(old);
        // The dialog has already listed "Old". The folder inside makes the path a non-empty
        // directory, which a plain file removal cannot delete.
        std::filesystem::create_directories(old / "inside");
        pilot.choose(IDC_PRINTER_LIST, 1);
        pilot.press(IDC_PRINTER_DELETE);
        EXPECT_EQ(pilot.items(IDC_PRINTER_LIST), (std::vector<std::string>{"Generic / Text Only", "Old"}));
        pilot.press(IDCANCEL);
    });
    ASSERT_EQ(boxes_.shown().size(), 2u);
    // Box 0 is the question and box 1 reports the failure.
    EXPECT_EQ(boxes_.shown()[1].text, "The printer definition " + old.string() + " could not be deleted.");
}

}  // namespace
