// The main dialog: start-up from the command line, settings, the two lists,
// the status display, the menu commands and the small dialogs.
#include <filesystem>
#include <regex>

#include "CommDlg.h"
#include "CommandDispatch.h"
#include "ForceCfgDlg.h"
#include "MyFileDialog.h"
#include "SmallDialogs.h"
#include "afxui/SECSplashWnd.h"
#include "ZedoFixture.h"
#include "panellink/LinkMessages.h"
#include "zedoderodizur/resource.h"
#include "win32ui/controls.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/menus.h"
#include "testsupport/MenuItems.h"

namespace {

using namespace zedotest;
using Lines = std::vector<std::string>;

// The entries are in no alphabetical order, so sorting would show. Their place in the list differs
// from their number: entry 3 is command 5. Number 99 has no command behind it but is listed all
// the same.
constexpr const char* kListIni =
    "[Commands]\n"
    "Upload recipes=0\n"
    "Zeta download=7\n"
    "Download recipes=1\n"
    "Download project=5\n"
    "No such command=99\n"
    "Events=12\n";

// settle() handles what the command posted, so a test can read the display right after the call.
void command(win32::DialogPilot& pilot, UINT id, LPARAM value = 0) {
    ::SendMessage(pilot.dialog(), WM_COMMAND, id, value);
    win32::DialogPilot::settle();
}

int progress(win32::DialogPilot& pilot) { return int(::SendDlgItemMessage(pilot.dialog(), IDC_PROGRESS, PBM_GETPOS, 0, 0)); }

// Either flag is enough to make an item count as switched off.
bool menuEnabled(win32::DialogPilot& pilot, UINT id) {
    return (GetMenuState(dialogOf(pilot).Menu(), id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

bool menuChecked(win32::DialogPilot& pilot, UINT id) {
    return (GetMenuState(dialogOf(pilot).Menu(), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// --- start-up -------------------------------------------------------------------------

TEST_F(ZedoRun, HelpShowsTheCommandLineSyntaxAndEnds) {
    // Filled inside the run, because the dialog is gone by the time run() returns.
    std::string caption;
    const int code = run("/h", [&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        EXPECT_EQ(pilot.text(IDOK), "OK");
        picture(pilot.dialog(), "1462-command-line-help");
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(caption, "Command line syntax");
}

TEST_F(ZedoRun, AnInteractiveRunSavesItsSettingsAndABatchRunDoesNot) {
    // The settings are written when the run ends, so they are read only after this call.
    run("", [](win32::DialogPilot& pilot) {
        EXPECT_EQ(dialogOf(pilot).TemplateId(), UINT(IDD_MAIN));
        picture(pilot.dialog(), "1020-main");
    });
    // Reads the values through an application object of its own. The defaults passed in differ
    // from the expected values, so a missing entry can't go unnoticed; for UsbDisk the "-" tells a
    // stored empty text from none.
    CApp reader;
    reader.SetRegistryKey("QUEN R&D");
    EXPECT_EQ(reader.GetProfileInt("Preferences", "MPI Add", 0), 2u);
    EXPECT_EQ(reader.GetProfileInt("Preferences", "IsagrafEthPort", 0), 1100u);
    EXPECT_EQ(std::string(reader.GetProfileString("Preferences", "Separator Character", "-").GetString()), ",");
    EXPECT_EQ(std::string(reader.GetProfileString("Preferences", "Binaries Directory", "-").GetString()), ".");
    EXPECT_EQ(std::string(reader.GetProfileString("Preferences", "UsbDisk", "-").GetString()), "");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, (std::string(kSettingsKey) + "\\Preferences").c_str(), &key), 0);
    DWORD values = 0;
    RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    // The count also catches a setting that is added or dropped without a check of its own above.
    EXPECT_EQ(values, 16u);

    // Removes what the first run wrote; otherwise its values would hide whether the second run
    // saves anything.
    RegDeleteTree(HKEY_CURRENT_USER, kSettingsKey);
    setSetting("Force 9600", 1);
    run("-port 3", [](win32::DialogPilot& pilot) {
        // Ports count from 1 on the command line and from 0 in the dialog.
        EXPECT_EQ(dialogOf(pilot).PortIndex(), 2);
        EXPECT_FALSE(g_force9600) << "without -9600 a command line turns the limit off";
    });
    CApp after;
    after.SetRegistryKey("QUEN R&D");
    // 77 is just the default of this call and comes back because the entry is absent.
    EXPECT_EQ(after.GetProfileInt("Preferences", "MPI Add", 77), 77u) << "nothing was written";
}

TEST_F(ZedoRun, LinkSwitchesChooseTheLink) {
    struct Case {
        const char* line;
        int kind;
    };
    // The first line names both an address and a port, and the address wins.
    for (const Case& c : {Case{"-tcpip 10.0.0.2 -port 2", kLinkEthernet}, Case{"-port 2", kLinkSerial},
                          Case{"-9600", kLinkSerial}}) {
        run(c.line, [&](win32::DialogPilot& pilot) {
            EXPECT_EQ(dialogOf(pilot).TransferPort(), c.kind) << c.line;
            // The link routines go by the global, so it has to agree with the dialog's own choice.
            EXPECT_EQ(g_linkKind, c.kind) << c.line;
        });
    }
    // A colon between switch and value works like the blank used above.
    run("-tcpip:10.0.0.2", [](win32::DialogPilot& pilot) {
        const BYTE* address = dialogOf(pilot).IpAddress();
        EXPECT_EQ(std::vector<int>(address, address + 4), (std::vector<int>{10, 0, 0, 2}));
        EXPECT_TRUE(menuEnabled(pilot, IDM_CONFIGURATION_MODE));
    });
    run("-9600 -start", [](win32::DialogPilot& pilot) {
        EXPECT_TRUE(g_force9600);
        EXPECT_TRUE(dialogOf(pilot).StartAfter());
        EXPECT_TRUE(menuChecked(pilot, IDM_START_AFTER));
        EXPECT_FALSE(menuEnabled(pilot, IDM_CONFIGURATION_MODE)) << "serial link";
    });
}

// --- batch runs ---------------------------------------------------------------------------

TEST_F(ZedoRun, ABatchRunEndsWithItsCommandAndReportsTheResultInTheExitCode) {
    RegisterCommandStarter(5, [](CMirZedoDerodizurDlg& dialog, std::unique_ptr<TransferJob>) {
        // The starter returns true because a worker now runs; starters that return false in these
        // tests have started none.
        dialog.StartWorker([] {
            PostStatus(IDS_START_DONE);  // start after download comes first ...
            // The gap gives the program time to end too early, on the first status. The message
            // read below must be the second one.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            PostStatus(IDS_DOWNLOAD_DONE);
        });
        return true;
    });
    RegisterCommandStarter(0, [](CMirZedoDerodizurDlg& dialog, std::unique_ptr<TransferJob>) {
        dialog.StartWorker([] { PostStatus(IDS_START_REFUSED); });
        return true;
    });
    std::string lastMessage;
    const int done = run("-cmd 5 -quit", [&](win32::DialogPilot& pilot) {
        EXPECT_EQ(dialogOf(pilot).TemplateId(), UINT(IDD_MAIN_BATCH));
        EXPECT_FALSE(pilot.isVisible(IDC_COMMAND_LIST));
        EXPECT_FALSE(pilot.isVisible(IDC_START));
        EXPECT_EQ(dialogOf(pilot).Menu(), nullptr);
        // With -quit the dialog closes by itself once the final status has arrived, so the test
        // waits and presses nothing.
        EXPECT_TRUE(settleUntil([&] { return pilot.ended(); }));
        lastMessage = pilot.text(IDC_LAST_MESSAGE);
    });
    EXPECT_EQ(done, 0);
    EXPECT_EQ(lastMessage, " Download successful.") << "the program waited for the worker";
    // A slash, capitals and a colon are accepted as well. The refused start that this worker posts
    // becomes exit code 1.
    EXPECT_EQ(run("/CMD:0 -quit"), 1);
    EXPECT_EQ(run("-cmd 12 -quit"), 1) << "a command that is not built ends without success";
    // Without -quit the batch dialog stays, its button reading "Done".
    run("-cmd 0", [](win32::DialogPilot& pilot) {
        // The worker's status turns the button to "Done", and the dialog then waits to be closed.
        EXPECT_TRUE(settleUntil([&] { return pilot.text(IDOK) == "Done"; }));
        EXPECT_EQ(pilot.caption(), "ZedoDerodizur");
        EXPECT_FALSE(pilot.ended());
        picture(pilot.dialog(), "1502-batch");
    });
}

TEST_F(ZedoRun, TheDialogsFileChoiceAnswersFromTheCommandLineInABatchRun) {
    std::string chosen, name, extension, title;
    RegisterCommandStarter(13, [&](CMirZedoDerodizurDlg&, std::unique_ptr<TransferJob>) {
        CMyFileDialog dialog(FALSE, "csv", nullptr);
        // No script is queued for this dialog: in a batch run it returns at once with the path
        // from -file.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        chosen = dialog.GetPathName().GetString();
        name = dialog.GetFileName().GetString();
        extension = dialog.GetFileExt().GetString();
        title = dialog.GetFileTitle().GetString();
        return false;
    });
    writeIni("[Commands]\nAlarms=13\n");
    // The quotes keep the path together despite its blank.
    run("-cmd 13 -file \"c:\\my data\\trend.csv\" -quit");
    EXPECT_EQ(chosen, "c:\\my data\\trend.csv");
    // The file name is the whole path as given, while the title has lost both folder and
    // extension.
    EXPECT_EQ(name, chosen);
    EXPECT_EQ(extension, "csv");
    EXPECT_EQ(title, "trend");
}

// --- the lists ----------------------------------------------------------------------------

TEST_F(ZedoRun, TheCommandListKeepsTheOrderOfTheIniFile) {
    writeIni(kListIni);
    // The list has 6 entries, so a stored 40 points past its end.
    setSetting("Last Option", 40);
    setSetting("Firmware", 5);
    run("-9600", [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_COMMAND_LIST), (Lines{"Upload recipes", "Zeta download", "Download recipes",
                                                         "Download project", "No such command", "Events"}));
        EXPECT_EQ(pilot.selection(IDC_COMMAND_LIST), 0) << "a stored entry past the list selects the first";
        // Command 0 offers no firmware families, so the list is empty and disabled; the stored
        // family is kept for a command that has some.
        EXPECT_FALSE(pilot.isEnabled(IDC_FIRMWARE_LIST));
        EXPECT_TRUE(pilot.items(IDC_FIRMWARE_LIST).empty());
        // Command 7 offers the families 1 to 5; the stored family stays chosen.
        ASSERT_TRUE(pilot.choose(IDC_COMMAND_LIST, 1));
        EXPECT_EQ(pilot.items(IDC_FIRMWARE_LIST), (Lines{"FW32, FW34, FW52, FW53", "FW33", "FW45, FW54, FW55, FW56",
                                                          "FW37", "FW38 (Boot 38/39/48/49)"}));
        EXPECT_EQ(pilot.text(IDC_FIRMWARE_LIST), "FW38 (Boot 38/39/48/49)");
        // Entry 3 is family 4, since families count from 1.
        ASSERT_TRUE(pilot.choose(IDC_FIRMWARE_LIST, 3));
        // Command 12 offers 1, 3, 5 and 6: FW37 is not among them.
        ASSERT_TRUE(pilot.choose(IDC_COMMAND_LIST, 5));
        EXPECT_EQ(pilot.items(IDC_FIRMWARE_LIST).size(), 4u);
        EXPECT_EQ(pilot.selection(IDC_FIRMWARE_LIST), 0);
        // The list had to fall back to its first entry, but the chosen family 4 is still
        // remembered.
        EXPECT_EQ(dialogOf(pilot).FirmwareFamily(), 4);
        // Choosing a command leaves a single blank as the last message.
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), " ");
    });
}

TEST_F(ZedoRun, OnTheMemoryCardOnlyItsCommandsAreListed) {
    writeIni(kListIni);
    // The registry holds unsigned numbers, so the negative link kind is stored as its DWORD
    // pattern and must be read back as signed.
    setSetting("Transfer Port", DWORD(-1));
    // This switch names no link, so the stored one stays in force.
    run("-9600", [](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_COMMAND_LIST), (Lines{"Upload recipes", "Download recipes"}));
    });
}

TEST_F(ZedoRun, CommandAndFirmwareFromTheCommandLine) {
    writeIni(kListIni);
    // This is a place in the list and not a command number: entry 3 is "Download project", command
    // 5. That is why "5" is recorded below.
    setSetting("Last Option", 3);
    setSetting("Firmware", 1);
    std::vector<std::string> selected;
    RegisterCommandStarter(5, [&](CMirZedoDerodizurDlg&, std::unique_ptr<TransferJob>) {
        selected.push_back("5");
        return false;
    });
    RegisterCommandStarter(7, [&](CMirZedoDerodizurDlg& dialog, std::unique_ptr<TransferJob>) {
        (void)dialog;
        selected.push_back("7");
        return false;
    });
    std::string firmware;
    // An unknown -cmd number starts the stored entry while someone watches ...
    run("-cmd 42 -fw 39", [&](win32::DialogPilot& pilot) {
        firmware = pilot.text(IDC_FIRMWARE_LIST);
        // Waits for the starter, since the dialog can be up before the command is started.
        EXPECT_TRUE(settleUntil([&] { return !selected.empty(); }));
    });
    EXPECT_EQ(selected, (std::vector<std::string>{"5"}));
    EXPECT_EQ(firmware, "FW38 (Boot 38/39/48/49)");
    // ... but a run that quits by itself runs nothing and says why.
    for (const char* arguments : {"-cmd 42 -fw 39 -quit", "-quit -cmd:42 -file x.csv"}) {
        // Captured anew for each line, so the message of the first run can't satisfy the check of
        // the second.
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(arguments), 1) << arguments;
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find("command number 42"), std::string::npos) << arguments << ": " << error;
    }
    // Unchanged, so neither of the two runs fell back to the stored command.
    EXPECT_EQ(selected, (std::vector<std::string>{"5"}));
    run("-cmd 7 -fw 49 -quit", [&](win32::DialogPilot& pilot) {
        firmware = pilot.text(IDC_FIRMWARE_LIST);
        EXPECT_TRUE(settleUntil([&] { return pilot.ended(); }));
    });
    EXPECT_EQ(selected, (std::vector<std::string>{"5", "7"}));
    // Although the text of family 5 names 49, the number isn't accepted, and the stored family 1
    // stays selected.
    EXPECT_EQ(firmware, "FW32, FW34, FW52, FW53") << "-fw 49 selects nothing";
}

// --- the status display ---------------------------------------------------------------------

TEST_F(ZedoRun, StatusCodesFillTheDisplay) {
    run("", [](win32::DialogPilot& pilot) {
        // Small values are indexes into the table of speeds: 7 reads 19200 and 9 reads LAN. A
        // value outside the table, such as 115200, is shown as it is, and -1 clears the field.
        command(pilot, kStatusBaudIndex, 7);
        EXPECT_EQ(pilot.text(IDC_BAUD_RATE), "19200");
        command(pilot, kStatusBaudIndex, 9);
        EXPECT_EQ(pilot.text(IDC_BAUD_RATE), "LAN");
        command(pilot, kStatusBaudIndex, 115200);
        EXPECT_EQ(pilot.text(IDC_BAUD_RATE), "115200");
        command(pilot, kStatusBaudIndex, -1);
        EXPECT_EQ(pilot.text(IDC_BAUD_RATE), "");
        command(pilot, kStatusProgress, 40);
        EXPECT_EQ(progress(pilot), 40);
        ::SendMessage(pilot.dialog(), panellink::kLinkStatusMessage, panellink::kProgressPercentKind, 101);
        EXPECT_EQ(progress(pilot), 40) << "more than 100 % is ignored";
        ::SendMessage(pilot.dialog(), panellink::kLinkStatusMessage, panellink::kProgressBytesKind, 512);
        // The remaining time is worked out from the file size, so byte counts that come before it
        // leave the field empty.
        EXPECT_EQ(pilot.text(IDC_ESTIMATED), "") << "no file size yet";
        // From here on an estimate is possible: the 1024 bytes reported next are half of the file.
        command(pilot, kStatusFileSize, 2048);
        EXPECT_EQ(pilot.text(IDC_FILE_SIZE), "2048");
        // Lets some time pass, so the average speed has a measurable duration to divide by.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::SendMessage(pilot.dialog(), panellink::kLinkStatusMessage, panellink::kProgressBytesKind, 1024);
        // The speed differs from run to run, so only its form is checked: three decimals and the
        // unit.
        EXPECT_TRUE(std::regex_match(pilot.text(IDC_LAST_MESSAGE), std::regex("Average speed = [0-9]+\\.[0-9]{3} KB/s")))
            << pilot.text(IDC_LAST_MESSAGE);
        // Far less than a second has gone by and about as much is left, so both fields read zero.
        EXPECT_EQ(pilot.text(IDC_ELAPSED), "00:00");
        EXPECT_EQ(pilot.text(IDC_ESTIMATED), "00:00");
        // Intermediate notices leave the run going; a final status ends it.
        dialogOf(pilot).BeginRun();
        EXPECT_FALSE(pilot.isEnabled(IDC_START));
        // Counted by position, 1 is the second popup; popups have no command id to ask for.
        EXPECT_NE(GetMenuState(dialogOf(pilot).Menu(), 1, MF_BYPOSITION) & MF_GRAYED, 0u) << "Options greyed";
        for (const UINT notice : {UINT(IDS_UPLOADING), UINT(IDS_FORMATTING), UINT(IDS_ESTABLISHING)}) {
            command(pilot, notice);
            EXPECT_FALSE(pilot.isEnabled(IDC_START)) << notice;
        }
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), "Establishing communication...");
        // A refusal ends the run just as a success does: the button and the Options menu come
        // back.
        command(pilot, IDS_START_REFUSED);
        EXPECT_TRUE(pilot.isEnabled(IDC_START));
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), " Panel did not acknowledge Start command");
        EXPECT_EQ(GetMenuState(dialogOf(pilot).Menu(), 1, MF_BYPOSITION) & MF_GRAYED, 0u);
        PostStatusText(IDS_CANNOT_LOAD, "P32X");
        // The text was posted and not sent, so it is on display only after the queue has been
        // worked off.
        win32::DialogPilot::settle();
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), " Cannot load P32X");
    });
}

TEST_F(ZedoRun, TheBatchLayoutShowsTheBaudRateAsItsLastMessage) {
    // 77 has no starter and -quit is missing, so the dialog stays open with nothing running that
    // could overwrite the message.
    run("-cmd 77", [](win32::DialogPilot& pilot) {
        // The batch layout has no field for the speed. Index 8 therefore appears as a sentence in
        // the message line.
        command(pilot, kStatusBaudIndex, 8);
        EXPECT_EQ(pilot.text(IDC_LAST_MESSAGE), "Baud rate: 38400");
    });
}

// --- the menu -----------------------------------------------------------------------------

// Every command the dialog's menu gives a text stands there with it, under
// its popup, and the dialog has a handler for it (the two folder commands it
// answers have no item in the menu); the system menu holds the About box.
// The texts name no shortcut key.
TEST_F(ZedoRun, TheMenuHoldsEachCommandWithItsTextAndAHandler) {
    run("", [](win32::DialogPilot& pilot) {
        CMirZedoDerodizurDlg& dialog = dialogOf(pilot);
        // Items are looked up by command id, and each is compared with its popup and its text.
        const auto items = testsupport::menuItems(dialog.Menu());
        struct Row {
            const char* path;
            UINT command;
            const char* text;
        };
        const Row rows[] = {
            {"&File", IDM_EXIT, "Exit"},
            {"&Options", IDM_COMMUNICATION, "Communication..."},
            {"&Options", IDM_SEPARATOR, "Separator character"},
            {"&Options", IDM_START_AFTER, "Start After Download"},
            {"&Options", IDM_PLC_DIRECTORY, "MPLC DLL Directory"},
            {"&Commands", IDM_OPERATION_MODE, "Switch to operation mode"},
            {"&Commands", IDM_CONFIGURATION_MODE, "Switch to configuration mode"},
            {"&Help", IDM_HELP_CONTENTS, "Contents"},
            {"&Help", IDM_ABOUT, "About"},
        };
        // Inside this loop `command` is the id of the row and hides the helper function of the
        // same name.
        for (const auto& [path, command, text] : rows) {
            SCOPED_TRACE(text);
            EXPECT_TRUE(testsupport::holds(items, command, {path, text})) << command << " is not under " << path;
            AFX_CMDHANDLERINFO handler;
            // With a handler structure passed in, OnCmdMsg only looks for the handler and doesn't
            // run it, so testing Exit doesn't close the dialog.
            EXPECT_TRUE(dialog.OnCmdMsg(command, CN_COMMAND, nullptr, &handler)) << "no handler for " << command;
        }
        for (const UINT unlisted : {IDM_IMPORT_EXPORT_DIRECTORY, IDM_BINARIES_DIRECTORY})
            EXPECT_EQ(items.count(unlisted), 0u) << unlisted;
        // The system menu's last item is the About box.
        const auto system = testsupport::menuItems(dialog.GetSystemMenuHandle(FALSE));
        // The path is empty because the item stands directly in the system menu and not in a
        // popup.
        EXPECT_TRUE(testsupport::holds(system, IDM_ABOUT_SYSTEM, {"", "&About ZedoDerodizur..."}));
    });
}

TEST_F(ZedoRun, MenuCommands) {
    // The requests are recorded for the whole process; left-over ones would spoil the count of 1
    // below.
    win32::clearHelpRequests();
    run("", [](win32::DialogPilot& pilot) {
        EXPECT_FALSE(menuChecked(pilot, IDM_START_AFTER));
        // The command toggles, so two calls bring back the first state.
        command(pilot, IDM_START_AFTER);
        EXPECT_TRUE(menuChecked(pilot, IDM_START_AFTER));
        command(pilot, IDM_START_AFTER);
        EXPECT_FALSE(menuChecked(pilot, IDM_START_AFTER));

        command(pilot, IDM_HELP_CONTENTS);
        const auto requests = win32::helpRequests();
        ASSERT_EQ(requests.size(), 1u);
        // Only the end is compared, as the folder depends on where the program lies.
        EXPECT_TRUE(requests[0].file.ends_with("/MirZedoDerodizur.chm")) << requests[0].file;
        EXPECT_EQ(requests[0].command, UINT(HH_DISPLAY_TOPIC));

        // The separator dialog: an empty entry becomes ','.
        win32::scriptNextDialog([](win32::DialogPilot& separator) {
            EXPECT_EQ(separator.caption(), "Define separator character");
            EXPECT_EQ(separator.text(IDC_SEPARATOR), ",");
            separator.setText(IDC_SEPARATOR, ";");
            picture(separator.dialog(), "1390-separator");
            separator.press(IDOK);
        });
        // Returns only when the separator dialog has closed, so its script had to be set up
        // before.
        command(pilot, IDM_SEPARATOR);
        EXPECT_EQ(std::string(dialogOf(pilot).Separator().GetString()), ";");
        win32::scriptNextDialog([](win32::DialogPilot& separator) {
            separator.setText(IDC_SEPARATOR, "");
            separator.press(IDOK);
        });
        command(pilot, IDM_SEPARATOR);
        // The separator was ";" until now, so the comma comes from the empty entry and isn't
        // simply the old value.
        EXPECT_EQ(std::string(dialogOf(pilot).Separator().GetString()), ",");

        // The default feature mask has no shared about box: the splash shows and stays.
        command(pilot, IDM_ABOUT);
        // An ASSERT, because the next line uses the pointer.
        ASSERT_NE(SECSplashWnd::Current(), nullptr);
        picture(SECSplashWnd::Current()->m_hWnd, "splash");
        // The click is passed straight to the filter that sees messages before they are
        // dispatched. The filter takes it and closes the splash.
        MSG click{SECSplashWnd::Current()->m_hWnd, WM_LBUTTONDOWN, 0, 0};
        EXPECT_TRUE(SECSplashWnd::PreTranslateAppMessage(&click));
        EXPECT_EQ(SECSplashWnd::Current(), nullptr);
        MSG later = click;
        // With no splash showing, the same click isn't swallowed and would reach its window.
        EXPECT_FALSE(SECSplashWnd::PreTranslateAppMessage(&later));
        // The About entry of the system menu, whatever its low four bits.
        ::SendMessage(pilot.dialog(), WM_SYSCOMMAND, IDM_ABOUT_SYSTEM | 3, 0);
        ASSERT_NE(SECSplashWnd::Current(), nullptr);
        SECSplashWnd::Hide();
        // Lets the window finish closing before the check that none is left.
        win32::DialogPilot::settle();
        EXPECT_EQ(SECSplashWnd::Current(), nullptr);
    });
}

// Started without arguments, the program shows its splash over the main
// dialog, and the splash goes by itself.
TEST_F(ZedoRun, TheStartSplashGoesByItself) {
    run("", [&](win32::DialogPilot& pilot) {
        // The splash goes by a timed step of its own, so the test waits for it and sends no click.
        EXPECT_TRUE(settleUntil([] { return SECSplashWnd::Current() == nullptr; }));
        pilot.press(IDOK);
    });
}

TEST_F(ZedoRun, TheCommunicationDialogChangesTheLink) {
    // The list text ends with a line break, so the new section starts on its own line. The blank
    // before "=" belongs to the test: the MPI choice must appear in spite of it.
    writeIni(std::string(kListIni) + "[Preferences]\nEnableMPI =1\n");
    setSetting("Transfer Port", DWORD(-2));
    run("", [](win32::DialogPilot& pilot) {
        // The USB disk, stored as -2, offers the same short list as the memory card: 2 of the 6
        // entries.
        EXPECT_EQ(pilot.items(IDC_COMMAND_LIST).size(), 2u);
        EXPECT_FALSE(menuEnabled(pilot, IDM_CONFIGURATION_MODE));
        win32::scriptNextDialog([](win32::DialogPilot& comm) {
            EXPECT_TRUE(comm.isChecked(IDC_LINK_USB));
            EXPECT_TRUE(comm.isEnabled(IDC_DRIVE_LIST));
            EXPECT_FALSE(comm.isEnabled(IDC_LINK_CARD)) << "no card program";
            EXPECT_TRUE(comm.isVisible(IDC_LINK_MPI));
            EXPECT_FALSE(comm.isEnabled(IDC_LINK_MPI)) << "no MPI adapter";
            EXPECT_FALSE(comm.isVisible(IDC_ISAGRAF_SLAVE));
            picture(comm.dialog(), "1451-communication-mpi");
            // Choosing one link clears the other and moves the enabled fields along with it: the
            // address opens and the drive list closes.
            comm.check(IDC_LINK_ETHERNET, true);
            EXPECT_FALSE(comm.isChecked(IDC_LINK_USB));
            EXPECT_TRUE(comm.isEnabled(IDC_IP_ADDRESS));
            EXPECT_FALSE(comm.isEnabled(IDC_DRIVE_LIST));
            comm.press(IDOK);
        });
        command(pilot, IDM_COMMUNICATION);
        EXPECT_EQ(dialogOf(pilot).TransferPort(), kLinkEthernet);
        EXPECT_EQ(g_linkKind, kLinkEthernet);
        EXPECT_TRUE(menuEnabled(pilot, IDM_CONFIGURATION_MODE));
        EXPECT_EQ(pilot.items(IDC_COMMAND_LIST).size(), 6u) << "the list was rebuilt";
        // Out-of-range numbers keep the dialog open; Cancel changes nothing.
        win32::scriptNextDialog([](win32::DialogPilot& comm) {
            comm.setText(IDC_MPI_ADDRESS, "300");
            comm.press(IDOK);
            EXPECT_FALSE(comm.ended());
            // Changes the choice before Cancel, so a dialog that saved its fields anyway would be
            // noticed.
            comm.check(IDC_LINK_SERIAL, true);
            comm.press(IDCANCEL);
        });
        command(pilot, IDM_COMMUNICATION);
        EXPECT_EQ(dialogOf(pilot).TransferPort(), kLinkEthernet);
    });
}

// The folder browser's path edit.
constexpr int kBrowserPath = 14148;

void chooseFolderInBrowser(const std::string& folder) {
    // The folder is captured by value, because the script runs after this function has returned.
    win32::scriptNextDialog([folder](win32::DialogPilot& browser) {
        browser.setText(kBrowserPath, folder);
        browser.press(IDOK);
    });
}

TEST_F(ZedoRun, FolderCommands) {
    std::filesystem::create_directories(folder_.path() / "empty");
    std::filesystem::create_directories(folder_.path() / "drivers");
    // The content is plain text: the check goes by the file's name and doesn't load it. The ending
    // is in capitals to cover the comparison without regard to case.
    folder_.write("drivers/p32mplc030.SO", "not a plug-in");
    const std::string empty = (folder_.path() / "empty").string();
    const std::string drivers = (folder_.path() / "drivers").string();
    run("", [&](win32::DialogPilot& pilot) {
        chooseFolderInBrowser(empty);
        command(pilot, IDM_PLC_DIRECTORY);
        // The folder is taken over in spite of the warning; the box informs and doesn't reject.
        EXPECT_EQ(std::string(dialogOf(pilot).DriverFolder().GetString()), empty);
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boxes_.shown()[0].text, "Selected directory does not contain any PLC dll.");
        chooseFolderInBrowser(drivers);
        command(pilot, IDM_PLC_DIRECTORY);
        EXPECT_EQ(std::string(dialogOf(pilot).DriverFolder().GetString()), drivers);
        // The boxes add up over the run, so a count that stays at 1 means there was no second
        // warning.
        EXPECT_EQ(boxes_.shown().size(), 1u) << "a plug-in file whatever the case of its name";

        chooseFolderInBrowser(empty);
        command(pilot, IDM_BINARIES_DIRECTORY);
        EXPECT_EQ(std::string(dialogOf(pilot).BinariesFolder().GetString()), empty);
        chooseFolderInBrowser(drivers);
        command(pilot, IDM_IMPORT_EXPORT_DIRECTORY);
        EXPECT_EQ(std::string(dialogOf(pilot).ImportExportFolder().GetString()), drivers);
        // Cancel must leave the folder chosen just before, not clear it.
        win32::scriptNextDialog([](win32::DialogPilot& browser) { browser.press(IDCANCEL); });
        command(pilot, IDM_IMPORT_EXPORT_DIRECTORY);
        EXPECT_EQ(std::string(dialogOf(pilot).ImportExportFolder().GetString()), drivers) << "cancelled";
    });
    // Read after the run, because the settings are saved when it ends.
    CApp reader;
    reader.SetRegistryKey("QUEN R&D");
    EXPECT_EQ(std::string(reader.GetProfileString("Preferences", "Binaries Directory", "").GetString()), empty);
}

// --- small dialogs --------------------------------------------------------------------------

TEST_F(ZedoRun, SmallDialogs) {
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "How many bytes to upload ?");
        pilot.setText(IDC_UPLOAD_SIZE, "4096");
        picture(pilot.dialog(), "148-upload-size");
        pilot.press(IDOK);
    });
    // The script above is only queued and runs inside DoModal(); the entered size is in the member
    // once that returns IDOK.
    CGetUploadSizeDlg size;
    ASSERT_EQ(size.DoModal(), IDOK);
    EXPECT_EQ(size.m_byteCount, 4096u);

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(IDC_MEMORY_INTERNAL));
        picture(pilot.dialog(), "149-mass-memory");
        pilot.check(IDC_MEMORY_USB, true);
        pilot.press(IDOK);
    });
    // The 1 preselects the internal memory, which the script finds checked; USB comes back as 2.
    CSelSsfdcDlg memory(nullptr, 1);
    ASSERT_EQ(memory.DoModal(), IDOK);
    EXPECT_EQ(memory.m_memory, 2);

    // Runs inside the DoModal() call further down and therefore sees the members that are set in
    // between.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isVisible(IDC_LINK_MPI));
        EXPECT_TRUE(pilot.isChecked(IDC_LINK_SERIAL)) << "without the card program the card becomes serial";
        EXPECT_TRUE(pilot.isVisible(IDC_ISAGRAF_ETH_PORT));
        EXPECT_EQ(pilot.text(IDC_ISAGRAF_ETH_PORT), "1100");
        picture(pilot.dialog(), "1451-communication");
        pilot.press(IDOK);
    });
    const BYTE address[4] = {192, 168, 1, 7};
    // Starts on the memory card, which isn't available here, so that OK returns the serial link
    // instead.
    CCommDlg comm(kLinkMemoryCard, address, 0, nullptr);
    // Set before DoModal(), as the dialog reads it while building up; the ISaGRAF fields appear
    // only with it.
    comm.m_isagrafShown = 1;
    comm.m_mpiAddress = 2;
    comm.m_isagrafSlave = comm.m_isagrafEthSlave = 1;
    comm.m_isagrafEthPort = 1100;
    ASSERT_EQ(comm.DoModal(), IDOK);
    EXPECT_EQ(comm.m_linkKind, kLinkSerial);
    // The address passes through unchanged even though the link chosen isn't Ethernet.
    EXPECT_EQ(std::vector<int>(comm.m_ipAddress, comm.m_ipAddress + 4), (std::vector<int>{192, 168, 1, 7}));

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_FORCE_TEXT), "Press 'Start' and then turn on your Mirak device");
        picture(pilot.dialog(), "1503-force-configuration");
        ::SendMessage(pilot.dialog(), WM_COMMAND, IDCANCEL, 0);  // Escape before Start
    });
    // No link is opened for this one: the dialog is left before Start, so it never needs a panel.
    CForceCfgDlg force;
    EXPECT_EQ(force.DoModal(), IDCANCEL);
}

}  // namespace
