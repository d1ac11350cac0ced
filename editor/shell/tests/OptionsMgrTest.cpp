// The options manager: what a first start and a stored key give, the link
// settings it hands to the panel links, and its small helpers.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <string>

#include "EditorFixture.h"
#include "panellink/EthPanLink.h"
#include "shell/app/Managers.h"
#include "shell/options/OptionsMgr.h"
#include "shell/options/OptionsPages.h"
#include "testsupport/DialogPictures.h"
#include "win32/registry.h"

namespace {

using shelltest::EditorFixture;

// Checks how the options travel between the registry key, the options manager, the transfer
// options sheet and the Ethernet link. Starting the frame loads the key into g_pOptionsMgr, and
// SaveOptions, closing the frame or OK in the sheet writes it back. A test therefore stores its
// values and sets up its serial ports before startFrame, and changes the manager directly when it
// wants a state for the sheet. Sheet tests run a script against the open dialog and check the
// manager afterwards. The helper tests at the end need no editor and work on a manager of their
// own.
constexpr const char* kOptionsKey = "Software\\Quen\\Pavimo\\Options";

// One registry value as read back. Number is filled for REG_DWORD and text for REG_SZ; otherwise
// they keep their defaults, so a number of 0 alone does not prove that a value is stored.
struct StoredValue {
    bool present = false;
    DWORD type = 0;
    DWORD number = 0;
    std::string text;
};

StoredValue stored(const char* name) {
    StoredValue value;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kOptionsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
    // Zero-filled, so a short text is terminated. A value longer than the buffer makes the query
    // fail and counts as not present.
    char buffer[1024] = {};
    DWORD size = sizeof buffer;
    value.present = RegQueryValueEx(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(buffer), &size) ==
                    ERROR_SUCCESS;
    RegCloseKey(key);
    if (value.type == REG_DWORD) std::memcpy(&value.number, buffer, sizeof value.number);
    if (value.type == REG_SZ) value.text = buffer;
    return value;
}

void storeNumber(const char* name, DWORD value) {
    HKEY key = nullptr;
    // RegCreateKey opens the key or creates it, so this works right after the key was deleted. A
    // failed ASSERT ends the helper, not the calling test.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kOptionsKey, &key), ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

void storeText(const char* name, const std::string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kOptionsKey, &key), ERROR_SUCCESS);
    // The size counts the terminating zero, which belongs to a REG_SZ value.
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                  static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
}

// A pseudo-terminal stands in for a serial port that is there.
class PresentPort {
public:
    PresentPort() {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        // The device can be opened after grantpt and unlockpt have succeeded; if a step fails,
        // device() stays empty.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) device_ = ptsname(master_);
    }
    ~PresentPort() {
        // The device lasts as long as its master side is open, so this object has to outlive every
        // use of the port.
        if (master_ >= 0) close(master_);
    }
    const std::string& device() const { return device_; }

private:
    int master_ = -1;
    std::string device_;
};

class OptionsMgrTest : public EditorFixture {
protected:
    // Leaves the frame unstarted, so that a test can first store values and announce ports. The
    // environment outlives a test within one process, so all 32 variables are overwritten,
    // including one an earlier test pointed at a real device.
    void SetUp() override {
        RegDeleteKey(HKEY_CURRENT_USER, kOptionsKey);
        // No serial port but the ones a test makes.
        for (int n = 1; n <= 32; ++n) setenv(("PAVIMO_COM" + std::to_string(n)).c_str(), "/nonexistent/tty", 1);
    }
    PresentPort port;
};

TEST_F(OptionsMgrTest, AFirstStartHasTheDefaultsOnTheFirstPortThatIsThere) {
    // Must come before startFrame, which picks the default port. Ports count from zero: COM3 is
    // nCommPort 2.
    setenv("PAVIMO_COM3", port.device().c_str(), 1);
    ASSERT_NE(startFrame(), nullptr);
    const COptionsMgr& o = *g_pOptionsMgr;
    EXPECT_EQ(o.nTransferPort, kTransferSerial);
    EXPECT_EQ(o.nCommPort, 2u) << "COM1 and COM2 are not there";
    EXPECT_EQ(o.nBaudRate, 38400);
    EXPECT_EQ(o.nParity, 0);
    EXPECT_EQ(o.nStopBits, 0);
    EXPECT_EQ(o.nCommRetries, 5);
    // The first part of the address is the lowest byte: C0, A8, 00, 01 from low to high are 192,
    // 168, 0, 1.
    EXPECT_EQ(o.dwIPAddress, 0x0100A8C0u);
    EXPECT_EQ(o.GetIPAddressText(), "192.168.0.1");
    EXPECT_EQ(o.nPortNumber, 6918u);
    EXPECT_TRUE(o.bLANPanel);
    EXPECT_EQ(o.nMPIAddress, 0);
    EXPECT_EQ(o.dwExternalMemorySize, 255u);
    EXPECT_TRUE(o.bSeparateAreas);

    ASSERT_TRUE(g_pOptionsMgr->SaveOptions());
    const char* numbers[] = {"iGrid", "iCommPort", "iBaudRate", "bStartProgramAfterDownload", "bReuseFontFiles",
                             "iCommRetries", "iProtocolLocation", "bDropDTR", "iDialTimeout", "iDialRetries",
                             "Colors1", "Colors7", "bUseModem", "IPAddrString", "PortNumber", "LANPanel",
                             "iTransferPort", "MPIAddress", "bPredefinedDirectory"};
    for (const char* name : numbers) {
        const StoredValue value = stored(name);
        EXPECT_TRUE(value.present && value.type == REG_DWORD) << name;
    }
    EXPECT_EQ(stored("IPAddrString").number, 0x0100A8C0u);
    EXPECT_EQ(stored("Colors4").number, 0xE0E0E0u);
    // Control characters are stored in their typed form, a caret and a letter, and not as the
    // character they stand for.
    EXPECT_EQ(stored("csHangUp").text, "~~~+++~~~ATH0^M");
    EXPECT_EQ(stored("csNOConnection2").text, "NO DIAL TONE");
    EXPECT_EQ(stored("csExtMemory").type, DWORD{REG_SZ});
    EXPECT_FALSE(stored("bUseEthPort").present) << "the older link switch is only read";
}

TEST_F(OptionsMgrTest, TheLinkKindFollowsItsStoredFormsAndTheMpiSupport) {
    // MPIAddress is stored as 7 in every case, but survives only where iTransferPort itself is
    // stored as 0 or 1. It becomes 0 when the link kind comes from the older switch, or when MPI
    // falls back to serial for want of an adapter.
    const struct {
        const char* name;
        DWORD transferPort;  // 99: not stored
        DWORD useEthPort;    // 99: not stored
        int linkKind;
        int mpiAddress;
    } cases[] = {
        {"the older Ethernet switch alone", 99, 1, kTransferEthernet, 0},
        {"the older switch off", 99, 0, kTransferSerial, 0},
        {"the link kind wins over the older switch", 0, 1, kTransferSerial, 7},
        {"MPI without an MPI adapter", 2, 99, kTransferSerial, 0},
        {"Ethernet", 1, 99, kTransferEthernet, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing the frame wrote iTransferPort in the previous case. Left in place, it would win
        // over bUseEthPort and hide what this case is about.
        RegDeleteKey(HKEY_CURRENT_USER, kOptionsKey);
        if (c.transferPort != 99) storeNumber("iTransferPort", c.transferPort);
        if (c.useEthPort != 99) storeNumber("bUseEthPort", c.useEthPort);
        storeNumber("MPIAddress", 7);
        ASSERT_NE(startFrame(), nullptr);
        EXPECT_EQ(g_pOptionsMgr->nTransferPort, c.linkKind);
        EXPECT_EQ(g_pOptionsMgr->nMPIAddress, c.mpiAddress);
        closeFrame();
        // The older form is converted by one start and close: bUseEthPort 1 alone leaves
        // iTransferPort 1 in the key.
        EXPECT_EQ(stored("iTransferPort").number, static_cast<DWORD>(c.linkKind)) << "closing writes the link kind";
    }
}

TEST_F(OptionsMgrTest, AnEthernetLinkHandsItsAddressAndPortToTheEthernetLink) {
    storeNumber("iTransferPort", 1);
    // This value reads the same from either end, so it does not test the byte order; the default
    // address in the first test does.
    storeNumber("IPAddrString", 0x0A00000Au);  // 10.0.0.10
    storeNumber("PortNumber", 7000);
    ASSERT_NE(startFrame(), nullptr);
    char address[32] = {};
    EthGetCurIPAddress(address);
    EXPECT_STREQ(address, "10.0.0.10");
    DWORD portNumber = 0;
    EthGetPortNumber(&portNumber);
    EXPECT_EQ(portNumber, 7000u);
}

TEST_F(OptionsMgrTest, StoredValuesOfAnotherTypeKeepTheDefaultsAndLongTextsAreCut) {
    // Text where a number is expected, and a number where text is expected, are both ignored. The
    // 700 characters are cut to 511. The well-typed iParity shows that the rest of the key is
    // still read.
    storeText("iBaudRate", "19200");
    storeNumber("csInitString", 5);
    storeText("csDialPrefix", std::string(700, 'D'));
    storeNumber("iParity", 2);
    ASSERT_NE(startFrame(), nullptr);
    EXPECT_EQ(g_pOptionsMgr->nBaudRate, 38400);
    EXPECT_EQ(g_pOptionsMgr->csInitString, "AT^M");
    EXPECT_EQ(g_pOptionsMgr->csDialPrefix.GetLength(), 511);
    EXPECT_EQ(g_pOptionsMgr->nParity, 2);
}

// ---- the transfer options sheet ----

constexpr UINT kTransferOptionsCommand = 32834;

// FromHandlePermanent finds existing window objects and makes no temporary wrapper, so the cast
// sees the real class. Gives null when the dialog is not a property sheet.
CPropertySheet* sheetOf(win32::DialogPilot& sheet) {
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
}

// The page of the sheet that is of the class, made active.
template <typename Page>
win32::DialogPilot activate(win32::DialogPilot& sheet) {
    // Searches by class because positions shift as the modem pages come and go. Without a matching
    // page the result is a pilot on a null window.
    CPropertySheet* object = sheetOf(sheet);
    for (int i = 0; object != nullptr && i < object->GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<Page*>(object->GetPage(i))) {
            // A property sheet creates the window of a page when the page is first shown, so the
            // handle is taken after activation.
            object->SetActivePage(i);
            win32::DialogPilot::settle();
            return win32::DialogPilot(page->m_hWnd);
        }
    }
    return win32::DialogPilot(nullptr);
}

void picture(win32::DialogPilot& sheet, const char* name) {
    win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() / name).string());
}

// Starts the editor with COM2 as the one serial port that is there, and opens the sheet through
// its menu command. Options set on g_pOptionsMgr before runSheet are what the sheet shows.
class TransferOptionsTest : public OptionsMgrTest {
protected:
    // Opens the sheet through the Transfers menu's command; the script runs
    // while it is open.
    void runSheet(const std::function<void(win32::DialogPilot&)>& script) {
        // Without this flag a command that opened no sheet would pass unnoticed, as none of the
        // script's expectations would run.
        bool ran = false;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            ran = true;
            script(sheet);
        });
        frame->SendMessage(WM_COMMAND, kTransferOptionsCommand);
        EXPECT_TRUE(ran);
    }
    void SetUp() override {
        // The base comes first, since it marks every port as missing and would undo COM2. The
        // frame comes last, since it reads both the key and the ports.
        OptionsMgrTest::SetUp();
        setenv("PAVIMO_COM2", port.device().c_str(), 1);
        frame = startFrame();
        ASSERT_NE(frame, nullptr);
    }
    CMainFrame* frame = nullptr;
};

TEST_F(TransferOptionsTest, TheModemPagesFollowUseModemAndTheLinkKind) {
    g_pOptionsMgr->bUseModem = TRUE;
    runSheet([](win32::DialogPilot& sheet) {
        CPropertySheet* object = sheetOf(sheet);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(sheet.caption(), "Properties") << "a properties title over an empty caption";
        EXPECT_EQ(object->GetPageCount(), 6) << "ports, transfer, advanced, compatibility and two modem pages";
        win32::DialogPilot ports = activate<CPppComPort>(sheet);
        EXPECT_EQ(ports.caption(), "Ports");
        EXPECT_TRUE(ports.isChecked(3458));
        ports.check(3458, false);
        // The two modem pages leave the open sheet at once, 6 - 2 = 4, and return when the box is
        // checked again; OK is not needed.
        EXPECT_EQ(object->GetPageCount(), 4);
        ports.check(3458, true);
        EXPECT_EQ(object->GetPageCount(), 6);
        ports.check(6408, true);
        EXPECT_FALSE(ports.isChecked(3458)) << "an Ethernet link has no modem";
        EXPECT_EQ(object->GetPageCount(), 4);
        sheet.press(IDCANCEL);
    });
    EXPECT_TRUE(g_pOptionsMgr->bUseModem) << "Cancel keeps the options";
}

TEST_F(TransferOptionsTest, PortsPageShowsTheLinkAndOkKeepsTheChosenOne) {
    runSheet([](win32::DialogPilot& sheet) {
        win32::DialogPilot ports = activate<CPppComPort>(sheet);
        EXPECT_TRUE(ports.isChecked(6407));
        EXPECT_FALSE(ports.isEnabled(6409)) << "no MPI adapter";
        EXPECT_FALSE(ports.isVisible(6409)) << "the panel takes no MPI download";
        EXPECT_EQ(ports.items(6335), (std::vector<std::string>{"COM2"}));
        EXPECT_EQ(ports.text(6335), "COM2");
        EXPECT_EQ(ports.text(3457), "38400");
        EXPECT_FALSE(ports.isEnabled(6174));
        EXPECT_FALSE(ports.isEnabled(2108));
        picture(sheet, "Pavimo_TransferOptions_Ports.png");
        // Choosing Ethernet turns the serial port list off and the address field on. The port
        // number 2108 stays locked while the LAN box 1277 is checked; clearing that box unlocks it
        // and locks 1270 instead.
        ports.check(6408, true);
        EXPECT_TRUE(ports.isEnabled(6174));
        EXPECT_FALSE(ports.isEnabled(6335));
        EXPECT_FALSE(ports.isEnabled(2108)) << "a panel in the LAN keeps its port";
        EXPECT_TRUE(ports.isEnabled(1270));
        ports.check(1277, false);
        EXPECT_TRUE(ports.isEnabled(2108));
        EXPECT_FALSE(ports.isEnabled(1270));
        ports.setText(2108, "7001");
        sheet.press(IDOK);
        EXPECT_TRUE(sheet.ended());
    });
    EXPECT_EQ(g_pOptionsMgr->nTransferPort, kTransferEthernet);
    EXPECT_EQ(g_pOptionsMgr->nPortNumber, 7001u);
    EXPECT_FALSE(g_pOptionsMgr->bLANPanel);
    EXPECT_EQ(g_pOptionsMgr->GetIPAddressText(), "192.168.0.1");
    EXPECT_EQ(stored("iTransferPort").number, 1u) << "OK saves the options";
    EXPECT_EQ(stored("PortNumber").number, 7001u);
    // The link is asked directly, because saving the options alone would not show that the running
    // link has changed over.
    DWORD portNumber = 0;
    EthGetPortNumber(&portNumber);
    EXPECT_EQ(portNumber, 7001u) << "the Ethernet link takes the new port";
}

TEST_F(TransferOptionsTest, SerialSettingsComeFromThePage) {
    runSheet([](win32::DialogPilot& sheet) {
        win32::DialogPilot ports = activate<CPppComPort>(sheet);
        ports.check(3454, true);
        ports.check(3456, true);
        // One step down from the default 38400 is 19200.
        ports.spin(1090, false);
        sheet.press(IDOK);
    });
    EXPECT_EQ(g_pOptionsMgr->nParity, 2);
    EXPECT_EQ(g_pOptionsMgr->nStopBits, 1);
    EXPECT_EQ(g_pOptionsMgr->nBaudRate, 19200);
    EXPECT_EQ(g_pOptionsMgr->nCommPort, 1u);
    // 0x10 + 2 * 0x20 for the parity + 0x80 for the stop bits + baud code 7 = 0xD7.
    EXPECT_EQ(*g_pOptionsMgr->GetCommParamByte(), 0xD7);
}

TEST_F(TransferOptionsTest, TheMpiAddressIsKeptBetweenOneAnd255) {
    // Set after the start, because loading would turn MPI into serial when there is no adapter.
    g_pOptionsMgr->nTransferPort = kTransferMpi;
    g_pOptionsMgr->nMPIAddress = 3;
    runSheet([](win32::DialogPilot& sheet) {
        win32::DialogPilot ports = activate<CPppComPort>(sheet);
        EXPECT_TRUE(ports.isChecked(6409));
        EXPECT_FALSE(ports.isEnabled(6409)) << "disabled without an MPI adapter, also when chosen";
        EXPECT_TRUE(ports.isEnabled(2109));
        EXPECT_EQ(ports.text(2109), "3");
        const struct {
            const char* typed;
            const char* kept;
        } cases[] = {{"300", "255"}, {"0", "1"}, {"-4", "1"}, {"42", "42"}};
        for (const auto& c : cases) {
            ports.setText(2109, c.typed);
            // setText does not move the focus, so the script sends the notification that the field
            // was left; that is when the number is brought into range.
            SendMessage(ports.dialog(), WM_COMMAND, MAKEWPARAM(2109, EN_KILLFOCUS),
                        reinterpret_cast<LPARAM>(ports.control(2109)));
            EXPECT_EQ(ports.text(2109), c.kept) << c.typed;
        }
        sheet.press(IDOK);
    });
    EXPECT_EQ(g_pOptionsMgr->nMPIAddress, 42);
}

TEST_F(TransferOptionsTest, TransferPagesKeepTheirRules) {
    g_pOptionsMgr->nCommRetries = 1;
    // Set to TRUE while the box will be disabled and shown unchecked. If OK copied the box
    // regardless, the option would come back FALSE.
    g_pOptionsMgr->bBurnFW = TRUE;
    g_pOptionsMgr->bDownloadProtocol = FALSE;
    runSheet([](win32::DialogPilot& sheet) {
        win32::DialogPilot transfer = activate<CPppTransfer>(sheet);
        EXPECT_EQ(transfer.caption(), "Transfer ");
        // Starts at the lower limit, so this step must change nothing; the two steps up then give
        // 3, and not 2.
        transfer.spin(3438, false);
        EXPECT_EQ(transfer.text(602), "1") << "the count never goes below 1";
        transfer.spin(3438, true);
        transfer.spin(3438, true);
        EXPECT_EQ(transfer.text(602), "3");
        // Control numbers are per page: 1277 here is the firmware box, on the ports page it is the
        // LAN box.
        EXPECT_FALSE(transfer.isEnabled(1277)) << "no project, no firmware update";
        EXPECT_FALSE(transfer.isChecked(1277));
        EXPECT_FALSE(transfer.isVisible(6333));
        picture(sheet, "Pavimo_TransferOptions_Transfer.png");

        win32::DialogPilot advanced = activate<CPppTransAdvanced>(sheet);
        EXPECT_TRUE(advanced.isChecked(617)) << "project only";
        EXPECT_FALSE(advanced.isEnabled(1409));
        EXPECT_TRUE(advanced.isVisible(1410));
        // 619 selects project and protocol together, which enables 1409 and checks it. After OK
        // both download options are TRUE.
        advanced.check(619, true);
        EXPECT_TRUE(advanced.isEnabled(1409));
        EXPECT_TRUE(advanced.isChecked(1409));
        advanced.check(1410, true);
        picture(sheet, "Pavimo_TransferOptions_Advanced.png");

        win32::DialogPilot compatibility = activate<CPppCompatibility>(sheet);
        EXPECT_FALSE(compatibility.isEnabled(608)) << "both locations internal";
        // Moves the project to location 1. One location that is not internal is enough to enable
        // 608.
        compatibility.check(607, true);
        EXPECT_TRUE(compatibility.isEnabled(608));
        picture(sheet, "Pavimo_TransferOptions_Compatibility.png");
        sheet.press(IDOK);
    });
    EXPECT_EQ(g_pOptionsMgr->nCommRetries, 3);
    EXPECT_TRUE(g_pOptionsMgr->bBurnFW) << "a firmware update that is not allowed is left as it was";
    EXPECT_TRUE(g_pOptionsMgr->bDownloadProtocol);
    EXPECT_TRUE(g_pOptionsMgr->bDownloadProject);
    EXPECT_TRUE(g_pOptionsMgr->bDisableUpload);
    EXPECT_EQ(g_pOptionsMgr->nProjectLocation, 1);
}

TEST_F(TransferOptionsTest, ModemPagesTakeTheirTexts) {
    // Needed before the sheet opens: without a modem the two pages do not exist and activate()
    // would find neither.
    g_pOptionsMgr->bUseModem = TRUE;
    runSheet([](win32::DialogPilot& sheet) {
        win32::DialogPilot commands = activate<CPppModemCmd>(sheet);
        EXPECT_EQ(commands.text(3462), "~~~+++~~~ATH0^M");
        commands.setText(3459, "ATZ^M");
        picture(sheet, "Pavimo_TransferOptions_ModemCommands.png");
        win32::DialogPilot messages = activate<CPppModemStr>(sheet);
        EXPECT_EQ(messages.text(3466), "NO DIAL TONE");
        // The range is checked on OK, not while typing. The refused sheet stays open with its
        // fields, so the script corrects the number in place; 20 is the highest count accepted.
        messages.setText(3471, "21");
        sheet.press(IDOK);
        EXPECT_FALSE(sheet.ended()) << "21 redials are refused";
        messages.setText(3471, "20");
        picture(sheet, "Pavimo_TransferOptions_ModemMessages.png");
        sheet.press(IDOK);
        EXPECT_TRUE(sheet.ended());
    });
    EXPECT_EQ(g_pOptionsMgr->csInitString, "ATZ^M");
    EXPECT_EQ(g_pOptionsMgr->nDialRetries, 20);
}

TEST(OptionsHelpers, SerialSettingsByte) {
    COptionsMgr options(nullptr);
    // In these cases the byte is the baud code in the low four bits, plus 0x10, plus parity *
    // 0x20, plus stop bits * 0x80. For 38400, 2, 1 that is 8 + 0x10 + 0x40 + 0x80 = 0xD8. The rate
    // 14400 gets the same code as 9600.
    const struct {
        int baud, parity, stopBits;
        int code;
        BYTE settings;
    } cases[] = {
        {38400, 2, 1, 8, 0xD8}, {9600, 0, 0, 6, 0x16}, {14400, 0, 0, 6, 0x16},
        {150, 1, 0, 0, 0x30},   {57600, 0, 1, 9, 0x99}, {19200, 0, 0, 7, 0x17},
    };
    for (const auto& c : cases) {
        options.nBaudRate = c.baud;
        options.nParity = c.parity;
        options.nStopBits = c.stopBits;
        EXPECT_EQ(options.GetBaudRateCode(), c.code) << c.baud;
        EXPECT_EQ(*options.GetCommParamByte(), c.settings) << c.baud;
    }
}

TEST(OptionsHelpers, ModemStringsAndMemoryNames) {
    // A caret and the character after it become that character's code minus 64: J is 74 and gives
    // 10, M is 77 and gives 13. Lower case is not folded, so "^a" gives 97 - 64 = 33, "!". A caret
    // at the end, or before a character below 64 such as a space, stays as it is.
    const struct {
        const char* text;
        const char* expanded;
    } codes[] = {
        {"~~~+++~~~ATH0^M", "~~~+++~~~ATH0\r"}, {"^J^M", "\n\r"}, {"^a", "!"}, {"AT^", "AT^"}, {"^ x", "^ x"},
        {"AT", "AT"},
    };
    for (const auto& c : codes) EXPECT_EQ(COptionsMgr::ExpandControlCodes(c.text), c.expanded) << c.text;

    // The number after the last space counts kilobytes: 128 * 1024 = 131072. If it is missing,
    // zero or not a number, the size is 512 KB, 524288.
    const struct {
        const char* name;
        DWORD size;
    } memories[] = {{"RAM 128", 131072}, {"RAM", 524288}, {"RAM 0", 524288}, {"RAM x", 524288},
                    {"Flash card 2048", 2097152}, {"RAM ", 524288}};
    for (const auto& m : memories) EXPECT_EQ(GetMemorySizeFromName(m.name), m.size) << m.name;
}

TEST(OptionsHelpers, ExternalMemorySplitsTheDownloadOnlyWhenEverythingGoesThere) {
    COptionsMgr options(nullptr);
    // The flags are derived and change when UpdateTransferParameters runs, so it is called after
    // each change of the inputs. With both locations at 1 and everything downloaded, the areas are
    // not separate.
    options.nProjectLocation = 1;
    options.nProtocolLocation = 1;
    options.UpdateTransferParameters();
    EXPECT_TRUE(options.bProjectInExternalMemory);
    EXPECT_FALSE(options.bSeparateAreas);
    EXPECT_FALSE(options.bProjectDownloadSwitch);
    // Leaving the graphics out is enough to make the areas separate and set the switch, with both
    // locations unchanged.
    options.bDownloadGraphics = FALSE;
    options.UpdateTransferParameters();
    EXPECT_TRUE(options.bSeparateAreas);
    EXPECT_TRUE(options.bProjectDownloadSwitch);
    // bDownloadGraphics is still FALSE from the step before, yet the switch goes off again now
    // that the project is internal and not downloaded.
    options.nProjectLocation = 0;
    options.bDownloadProject = FALSE;
    options.UpdateTransferParameters();
    EXPECT_FALSE(options.bProjectInExternalMemory);
    EXPECT_FALSE(options.bProjectDownloadSwitch);
}

}  // namespace
