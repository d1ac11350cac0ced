// The transfer manager's commands in the started editor, against the
// simulated panel: the download of the open project over the serial line,
// the link probe, the Ethernet panel pick, the erase commands and the
// firmware rescue's loader.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// Before the fixture: its Qt headers define "slots".
#include "model/touch/PushTouchCellData.h"
#include "model/touch/TrendBufferData.h"
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendWndData.h"
#include "model/touch/InternalVarList.h"
#include "EditorFixture.h"
#include "SimulatedCardPanel.h"
#include "TrendWindowNotCarried.h"
#include "ProjectRecordOffsets.h"
#include "NetworkFolder.h"
#include "loader/LoaderLock.h"
#include "DibFunctions.h"
#include "model/pages/BitmapData.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/PanelDescription.h"
#include "model/fields/NumericFields.h"
#include "modelservices/ProtocolHost.h"
#include "model/text/StaticText.h"
#include "model/text/StaticTextRecord.h"
#include "panellink/EthLinkState.h"
#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "sSPROTINFO.h"
#include "shell/app/Managers.h"
#include "shell/document/MemoryUseCommand.h"
#include "shell/document/PavimoDoc.h"
#include "shell/panel/PanelFontSwitches.h"
#include "shell/project/ProjectData.h"
#include "simpanel/SimPanel.h"
#include "projecttext/PanelFontBlock.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/FixedClock.h"
#include "transfer/CodecCalls.h"
#include "win32/memory.h"
#include "win32/registry.h"

namespace {

using simpanel::Bytes;

constexpr UINT kDownload = 32794;
constexpr UINT kUpload = 32795;
using shelltest::kCardStampEnd;
constexpr int kPasswordEdit = 1001;
constexpr UINT kPickPanel = 33187;
constexpr UINT kEraseProtocols = 33005;
constexpr UINT kFirmwareRescue = 33102;
using shelltest::kCardLocation;
constexpr int kPanelList = 1003;

bool Until(const std::function<bool()>& condition) {
    for (int round = 0; round < 60000 && !condition(); ++round) {
        win32::DialogPilot::settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

class TransferCommandsTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        ASSERT_NE(startFrame(), nullptr);
        panellink::setWaitDivisor(2);
        ASSERT_TRUE(panel.startSerial());
        setenv("PAVIMO_COM7", panel.serialDevice().c_str(), 1);
        g_pOptionsMgr->nTransferPort = kTransferSerial;
        g_pOptionsMgr->nCommPort = 6;
        g_pOptionsMgr->nBaudRate = 9600;
        g_pOptionsMgr->bStartProgramAfterDownload = FALSE;
        SetEthAccess(0);
    }
    void TearDown() override {
        win32::clearDialogScripts();
        SetEthAccess(0);
        panellink::setWaitDivisor(1);
        EditorFixture::TearDown();
    }
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    // A command of a sub-menu: offered by the frame's menu, and enabled as
    // its update handler says through the frame's routing.
    bool offeredEnabled(UINT id) {
        EXPECT_NE(GetMenuState(GetMenu(frame()), id, MF_BYCOMMAND), UINT(-1)) << id;
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(app->m_pMainWnd, TRUE);
        return ui.m_bEnabled != FALSE;
    }
    HWND frame() const { return app->m_pMainWnd->m_hWnd; }

    // Over Ethernet the link probe waits under a transfer dialog of its own,
    // which closes once the panel has answered.
    static void passEthernetProbe() {
        if (g_pOptionsMgr->nTransferPort != kTransferEthernet) return;
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { EXPECT_TRUE(Until([&] { return pilot.ended(); })); });
    }

    // The progress dialog of a download: its status once OK shows.
    std::string runDownload(const char* picture = nullptr) {
        std::string status;
        passEthernetProbe();
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
            if (pilot.ended()) return;
            status = pilot.text(139);
            if (picture)
                win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / picture).string());
            pilot.press(IDOK);
        });
        command(kDownload);
        return status;
    }

    // The open project committed and encoded for the panel as a download
    // does it.
    static Bytes encodedForPanel(CPavimoDoc& doc, const Bytes& identification) {
        doc.SetImageExport(TRUE);
        Bytes bytes;
        if (doc.CommitToImage(doc.GetCommitTarget())) {
            const BYTE* block = model::GetPanelModelBlock(*g_pProject);
            HGLOBAL image = 0;
            const LONG size = transfer::EncodePanelImage({static_cast<DWORD>(g_hProject), 0, 0}, &image, nullptr,
                                                         identification.data(), true, {block[6], block[7], 0},
                                                         nullptr, EditorEncodeSettings(doc));
            if (size > 0) {
                const auto encoded = win32::resolve(image, static_cast<std::size_t>(size));
                bytes.assign(encoded.begin(), encoded.end());
            }
            if (image != 0) GlobalFree(image);
        }
        doc.RemoveCommitTouchCells();
        doc.SetImageExport(FALSE);
        return bytes;
    }

    // Every encoding of a test is made at the same time, so two encodings of
    // one project give the same bytes.
    testsupport::FixedClock clock{2026, 3, 14, 23, 59, 58};
    simpanel::SimPanel panel;
};

}  // namespace

TEST_F(TransferCommandsTest, DownloadSendsTheCommittedProjectAndItsDriverToThePanel) {
    EXPECT_FALSE(shelltest::enabledInMenu(frame(), kDownload)) << "no project";
    newProjectThroughWizard("Line");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(shelltest::enabledInMenu(frame(), kDownload));
    const Bytes identification = shelltest::cardPanelFor(panel, *g_pProject);

    // The new project's controller talks over Ethernet: without a board in
    // the panel setup nothing is sent.
    BYTE& ethernetBoard = reinterpret_cast<BYTE*>(g_pProject)[942];
    ASSERT_EQ(ethernetBoard, 0);
    boxes.clear();
    command(kDownload);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "You have selected a controller that uses an Ethernet connection.\nPlease "
                                     "configure Ethernet Board in the Panel Setup dialog box.");
    EXPECT_TRUE(panel.bank(2, kCardLocation, 32768).empty());

    ethernetBoard = 1;
    boxes.clear();
    EXPECT_EQ(runDownload("Pavimo-Download.png"), "Transfer successfull");
    EXPECT_FALSE(g_pTransferMgr->m_bDownloadRunning);
    for (const auto& box : boxes.shown()) ADD_FAILURE() << "unexpected box: " << box.text;

    // The project bank holds the image of the committed project, encoded
    // for this panel; the protocol bank the first protocol's panel driver
    // behind the card panel's 36-byte header.
    // The codec stamps the time of the encoding (and its checksum follows
    // it); at the test's fixed time an encoding made here gives the bytes
    // the download sent.
    const Bytes encoded = encodedForPanel(*doc, identification);
    const Bytes sent = panel.bank(2, kCardLocation, 32768);
    ASSERT_EQ(sent.size(), encoded.size());
    // The card panel's image carries the download's stamp behind its first
    // byte: seconds, minutes, hours, day, month, year.
    ASSERT_GT(sent.size(), kCardStampEnd);
    EXPECT_EQ(Bytes(sent.begin() + 1, sent.begin() + kCardStampEnd), (Bytes{58, 59, 23, 14, 3, 0xEA, 0x07}));
    std::vector<std::size_t> differing;
    for (std::size_t i = kCardStampEnd; i < sent.size(); ++i)
        if (sent[i] != encoded[i]) differing.push_back(i);
    EXPECT_TRUE(differing.empty()) << "first differing byte " << differing[0];

    sSPROTINFO info{};
    const std::vector<BYTE> driver = model::CurrentProtocolHost().LoadFirstProtocolDriver()->GetPanelDriverImage(info);
    ASSERT_FALSE(driver.empty());
    const Bytes protocol = panel.bank(1, kCardLocation, 16384);
    ASSERT_EQ(protocol.size(), 36 + driver.size());
    EXPECT_EQ(Bytes(protocol.begin() + 36, protocol.end()), driver);
}

// While a transfer runs the frame takes no input: a File > New from its menu
// would close the document the download and the upload still work on.
TEST_F(TransferCommandsTest, TheFrameTakesNoInputWhileATransferRuns) {
    newProjectThroughWizard("Line");
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    shelltest::cardPanelFor(panel, *g_pProject);
    reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board
    for (const UINT id : {kDownload, kUpload}) {
        bool frameEnabled = true;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            frameEnabled = IsWindowEnabled(frame()) != FALSE;
            EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
            if (!pilot.ended()) pilot.press(IDOK);
        });
        boxes.clear();
        command(id);
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << id << ": no transfer dialog";
        EXPECT_FALSE(frameEnabled) << id << ": the frame took input under the transfer dialog";
        EXPECT_TRUE(IsWindowEnabled(frame())) << id << ": the frame stays disabled after the transfer";
        win32::clearDialogScripts();
    }
}

// A panel of another display type: the download opens "Memory used" with
// the reason and is refused before anything is sent; a project without
// panel memory to compare with gets the reason in a box.
TEST_F(TransferCommandsTest, AnotherDisplayTypeIsShownInTheMemoryDialog) {
    for (const BYTE memoryCode : {BYTE{16}, BYTE{0}}) {
        newProjectThroughWizard(memoryCode != 0 ? "Line" : "Other");
        ASSERT_NE(app->GetCurrentDoc(), nullptr);
        reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs
        reinterpret_cast<BYTE*>(g_pProject)[projectrecord::kMemoryCode] = memoryCode;
        Bytes identification = shelltest::cardPanelFor(panel, *g_pProject);
        identification[31] = 99;
        panel.setIdentification(identification);
        std::string status, warning;
        bool memoryDialog = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
            if (pilot.ended()) return;
            status = pilot.text(139);
            pilot.press(IDOK);
        });
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            memoryDialog = true;
            warning = pilot.text(4004);
            pilot.press(IDOK);
        });
        boxes.clear();
        command(kDownload);
        win32::clearDialogScripts();
        const char* reason = "The target panel and current project have different display types.";
        EXPECT_EQ(memoryDialog, memoryCode != 0) << int(memoryCode);
        if (memoryCode != 0) {
            EXPECT_EQ(warning, reason);
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, reason);
        }
        EXPECT_EQ(status, "Incompatible options - Transfer aborted") << int(memoryCode);
        EXPECT_TRUE(panel.bank(2, kCardLocation, 32768).empty());
    }
}

TEST_F(TransferCommandsTest, DisabledUploadAnsweredNoProbesNothing) {
    newProjectThroughWizard("Line");
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    shelltest::cardPanelFor(panel, *g_pProject);
    g_pOptionsMgr->bDisableUpload = TRUE;
    boxes.clear();
    boxes.queueAnswer(IDNO);
    command(kDownload);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Upload info is not being transferred. You will not be able to Upload this "
                                     "project in future. Do you want to continue?");
    EXPECT_TRUE(panel.requests().empty());
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
}

TEST_F(TransferCommandsTest, ThePanelOnlyAt9600PassesTheProbeAndTheOptionsKeepTheirRate) {
    panel.setIdentification(Bytes(65, 0));
    panel.answerOnlyAtLineSpeeds({9600});
    g_pOptionsMgr->nBaudRate = 38400;
    EXPECT_TRUE(g_pTransferMgr->ProbeLink());
    EXPECT_EQ(g_pOptionsMgr->nBaudRate, 38400);
    EXPECT_TRUE(boxes.shown().empty());

    panellink::setWaitDivisor(50);
    panel.misbehave({.alwaysSilent = true});
    EXPECT_FALSE(g_pTransferMgr->ProbeLink());
    EXPECT_EQ(g_pOptionsMgr->nBaudRate, 38400);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Communications Failure - Transfer aborted");
}

TEST_F(TransferCommandsTest, EraseProtocolsClearsTheProtocolBankOnlyWhenConfirmed) {
    Bytes identification(65, 0);
    identification[15] = 'x';
    identification[17] = 23;  // packets in location 2
    panel.setIdentification(identification);
    panel.setApplicationResource(Bytes(64, 0));
    const Bytes stored(100, 0x5A);
    panel.setBank(1, 2, 32768, stored);  // protocol bank of location 2

    boxes.queueAnswer(IDNO);
    command(kEraseProtocols);
    EXPECT_EQ(panel.bank(1, 2, 32768), stored);
    EXPECT_TRUE(panel.requests().empty());

    boxes.clear();
    boxes.queueAnswer(IDYES);
    command(kEraseProtocols);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Do you really want to delete the protocol ?");
    EXPECT_EQ(boxes.shown()[1].text, "Protocol deleted");
    Bytes cleared = stored;
    std::fill(cleared.begin(), cleared.begin() + 20, 0);
    EXPECT_EQ(panel.bank(1, 2, 32768), cleared);
}

// With no panel answering at the Ethernet address, Download and Upload wait
// for it under their transfer dialog, not in the editor's window: the
// dialog's Cancel ends the wait, and nothing more is shown.
TEST_F(TransferCommandsTest, ASilentEthernetPanelIsWaitedForUnderTheTransferDialog) {
    simpanel::SimPanel ethernetPanel;
    ASSERT_TRUE(ethernetPanel.startUdp());
    ethernetPanel.misbehave({.alwaysSilent = true});
    panellink::setWaitDivisor(50);
    g_pOptionsMgr->nTransferPort = kTransferEthernet;
    unsigned octets[4] = {};
    ASSERT_EQ(std::sscanf(ethernetPanel.address().c_str(), "%u.%u.%u.%u", &octets[0], &octets[1], &octets[2],
                          &octets[3]), 4);
    g_pOptionsMgr->dwIPAddress = octets[0] | octets[1] << 8 | octets[2] << 16 | octets[3] << 24;
    g_pOptionsMgr->nPortNumber = 6918;
    newProjectThroughWizard("Line");
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    for (const UINT which : {kDownload, kUpload}) {
        boxes.clear();
        std::string caption;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            caption = pilot.caption();
            pilot.press(IDCANCEL);
        });
        command(which);
        win32::clearDialogScripts();
        EXPECT_FALSE(caption.empty()) << which << ": the wait shows the transfer dialog";
        for (const auto& box : boxes.shown()) ADD_FAILURE() << which << ": " << box.text;
    }
    EXPECT_TRUE(ethernetPanel.bank(2, kCardLocation, 32768).empty());
}

TEST_F(TransferCommandsTest, PickPanelTakesThePickedAddressOnThePanelPort) {
    simpanel::SimPanel ethernetPanel;
    ASSERT_TRUE(ethernetPanel.startUdp());
    panellink::setWaitDivisor(50);
    panellink::setBroadcastAddress(ethernetPanel.address());
    g_pOptionsMgr->nTransferPort = kTransferEthernet;
    g_pOptionsMgr->nPortNumber = 7000;
    EXPECT_TRUE(offeredEnabled(kPickPanel));
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Pick Panel");
        EXPECT_TRUE(Until([&] { return !pilot.items(kPanelList).empty(); }));
        ASSERT_TRUE(pilot.choose(kPanelList, 0));
        pilot.press(IDOK);
    });
    command(kPickPanel);
    panellink::setBroadcastAddress({});
    EXPECT_EQ(std::string(g_pOptionsMgr->GetIPAddressText().GetString()), ethernetPanel.address());
    EXPECT_EQ(g_pOptionsMgr->nPortNumber, 6918u);
    DWORD linkPort = 0;
    EthGetPortNumber(&linkPort);
    EXPECT_EQ(linkPort, 6918u);

    g_pOptionsMgr->nTransferPort = kTransferSerial;
    EXPECT_FALSE(offeredEnabled(kPickPanel));
}

TEST_F(TransferCommandsTest, FirmwareRescueStartsTheLoaderWithFolderPortAndRate) {
    const auto record = folder.path() / "loader-arguments.txt";
    const auto loader = folder.write("Mir Loader", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                                                       record.string() + ".part\"\nmv \"" + record.string() +
                                                       ".part\" \"" + record.string() + "\"\n");
    std::filesystem::permissions(loader, std::filesystem::perms::owner_all);
    constexpr const char* kLoaderKey = "Software\\Quen\\DIVazire";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, kLoaderKey, &key), ERROR_SUCCESS);
    const std::string path = loader.string();
    RegSetValueEx(key, "FullPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                  static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
    // The installation is read when the editor starts.
    TearDown();
    ASSERT_NE(startFrame(), nullptr);
    g_pOptionsMgr->nCommPort = 0;
    g_pOptionsMgr->nBaudRate = 38400;
    newProjectThroughWizard("Line");
    ASSERT_NE(g_pProject, nullptr);
    BYTE& flags = reinterpret_cast<BYTE*>(g_pProject)[406];
    flags &= static_cast<BYTE>(~0x40);
    EXPECT_FALSE(offeredEnabled(kFirmwareRescue)) << "firmware not downloadable";
    flags |= 0x40;
    EXPECT_TRUE(offeredEnabled(kFirmwareRescue));

    command(kFirmwareRescue);
    for (int tries = 0; tries < 500 && !std::filesystem::exists(record); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    RegDeleteTree(HKEY_LOCAL_MACHINE, kLoaderKey);
    const std::string firmware = (folder.path() / "FIRMWARE").string() + "/";
    EXPECT_EQ(lines, (std::vector<std::string>{"/FWDir", firmware, "/Com", "0", "/Baud", "8"}));
}

TEST_F(TransferCommandsTest, TheModemIsDialledFromTheMenuAndHungUpWhenTheEditorCloses) {
    constexpr UINT kDial = 32809;
    constexpr UINT kHangUp = 32810;
    panel.actAsModem({});
    g_pOptionsMgr->bUseModem = FALSE;
    EXPECT_FALSE(offeredEnabled(kDial));
    EXPECT_FALSE(offeredEnabled(kHangUp));
    g_pOptionsMgr->bUseModem = TRUE;
    EXPECT_TRUE(offeredEnabled(kDial));
    EXPECT_TRUE(offeredEnabled(kHangUp));

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Modem Dial Selection");
        pilot.setText(353, "0123");
        pilot.press(356);
        EXPECT_TRUE(Until([&] { return pilot.isEnabled(356) && pilot.isVisible(IDOK); }));
        pilot.press(IDOK);
    });
    command(kDial);
    EXPECT_EQ(std::string(g_pTransferMgr->m_strLastDialled.GetString()), "0123");
    EXPECT_TRUE(panel.waitUntil([&] { return panel.modemCommands().size() >= 2; }));
    EXPECT_EQ(panel.modemCommands(), (std::vector<std::string>{"AT", "ATDT0123"}));

    // "Hangup On Exit From Program" is on by default.
    closeFrame();
    EXPECT_TRUE(panel.waitUntil([&] { return panel.modemCommands().size() >= 3; }));
    EXPECT_EQ(panel.modemCommands().back(), "ATH0");
    EXPECT_FALSE(panel.modemOnLine());
}

TEST_F(TransferCommandsTest, PassthroughCommandsSendTheProjectsTextsOnTheCommPort) {
    constexpr UINT kConfigMode = 32776;
    termios raw{};
    cfmakeraw(&raw);
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
    setenv("PAVIMO_COM9", name, 1);
    g_pOptionsMgr->nCommPort = 8;
    newProjectThroughWizard("Line");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    sPASSTHROUGH& record = *doc->GetChunks()->report.GetRecord();
    record.mode = 0;
    EXPECT_FALSE(offeredEnabled(kConfigMode)) << "passthrough on the panel's own port";
    record.mode = 1;
    EXPECT_TRUE(offeredEnabled(kConfigMode));

    // No command text: nothing is sent and no dialog opens.
    record.texts[8][0] = '\0';
    command(kConfigMode);
    EXPECT_EQ(read(master, name, sizeof name), -1);

    std::snprintf(record.texts[8], sizeof record.texts[8], "CFG\r");
    record.texts[7][0] = '\0';
    std::string text;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Go to config mode");
        EXPECT_TRUE(Until([&] { return pilot.text(IDOK) == "OK"; }));
        text = pilot.text(3100);
        pilot.press(IDOK);
    });
    command(kConfigMode);
    EXPECT_EQ(text, "Remote pass throught command - Response O.K.");
    char sent[8] = {};
    EXPECT_EQ(read(master, sent, sizeof sent), 4);
    EXPECT_EQ(std::string(sent, 4), "CFG\r");
    unsetenv("PAVIMO_COM9");
    close(master);
    close(slave);
}

namespace {

// A 1-bit picture of `width` x `height` whose pixels follow the seed.
HGLOBAL PatternPicture(LONG width, LONG height, unsigned seed) {
    const DWORD row = static_cast<DWORD>((width + 31) / 32 * 4);
    const DWORD size = 40 + 8 + row * static_cast<DWORD>(height);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* bytes = win32::resolve(block).data();
    const DWORD header = 40;
    const WORD bits = 1;
    std::memcpy(bytes, &header, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    bytes[12] = 1;
    std::memcpy(bytes + 14, &bits, 2);
    bytes[44] = bytes[45] = bytes[46] = 255;  // white at index 1
    for (DWORD i = 48; i < size; ++i) bytes[i] = static_cast<BYTE>((i * 37 + seed) ^ (i >> 3));
    return block;
}

// What the graphics coder's round trip keeps of a picture: its size and
// the colour index of every pixel.
struct PicturePixels {
    LONG width = 0, height = 0;
    std::vector<BYTE> pixels;
    bool operator==(const PicturePixels&) const = default;
};

PicturePixels PixelsOf(HGLOBAL picture) {
    PicturePixels out;
    const auto bytes = win32::resolve(picture);
    if (bytes.size() < 40) return out;
    WORD bits = 0;
    std::memcpy(&out.width, bytes.data() + 4, 4);
    std::memcpy(&out.height, bytes.data() + 8, 4);
    std::memcpy(&bits, bytes.data() + 14, 2);
    const BYTE* rows = FindDIBBits(const_cast<BYTE*>(bytes.data()));
    const std::size_t stride = static_cast<std::size_t>((out.width * bits + 31) / 32 * 4);
    if (rows == nullptr || out.width <= 0 || out.height <= 0 ||
        static_cast<std::size_t>(rows - bytes.data()) + stride * out.height > bytes.size())
        return out;
    for (LONG y = 0; y < out.height; ++y) {
        const BYTE* row = rows + stride * y;
        for (LONG x = 0; x < out.width; ++x) {
            if (bits == 1) out.pixels.push_back((row[x / 8] >> (7 - x % 8)) & 1);
            else if (bits == 4) out.pixels.push_back((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
            else out.pixels.push_back(row[x * bits / 8]);
        }
    }
    return out;
}

std::vector<PicturePixels> PicturesOnFirstPage(CPavimoDoc* doc) {
    std::vector<PicturePixels> pictures;
    CPageData* page = doc != nullptr ? doc->GetPageVector()->FindPage(1) : nullptr;
    if (page == nullptr) return pictures;
    for (CObDataChunk* object : page->GetList(model::PageList::Bitmaps))
        pictures.push_back(PixelsOf(static_cast<CBitmapData*>(object)->GetDibHandle()));
    return pictures;
}

constexpr WORD kColourGraphicsModel = 0x0200;

// The round trip: a project with a numeric field goes to the panel and
// comes back into the open document.
class UploadCommandTest : public TransferCommandsTest {
protected:
    void SetUp() override {
        TransferCommandsTest::SetUp();
        previousPresenter = AfxSetFileDialogPresenter([this](CFileDialog& dialog) -> INT_PTR {
            saveDialogs.push_back(dialog.m_strTitle.GetString());
            dialog.m_strFileName = (folder.path() / "projects" / "Uploaded.ppr").string().c_str();
            return IDOK;
        });
    }
    void TearDown() override {
        AfxSetFileDialogPresenter(previousPresenter);
        TransferCommandsTest::TearDown();
    }

    // The field reads holding register 40001 of controller node 1, an
    // address the Modbus driver can carry to the panel and back.
    static void giveHoldingRegister(CNumericField& field) {
        uPLCADR& address = field.GetFieldRecord()->address;
        address.common.node = 1;
        address.common.format = 4;
        address.common.area = 3;
        address.common.offset = 40001;
    }

    // The new project leaves its read and write areas (the last two reserved
    // areas) at offset 0, below the holding registers' first number: the
    // image then names a negative register, which the upload cannot give
    // back. A user's setup puts them at a register.
    static void placeReadAndWriteAreas() {
        for (const std::size_t area : {307u, 341u}) {
            auto* address = reinterpret_cast<uPLCADR*>(reinterpret_cast<BYTE*>(g_pProject) + area);
            if (address->common.offset == 0) address->common.offset = 40001;
        }
    }

    // A new project with a picture of whole character cells, as the panel
    // keeps them, on a colour graphics model (the current display record,
    // which the caller gives back), downloaded with its panel font to a
    // panel with enhanced graphics; the picture as drawn, none when a step
    // failed. The panel's resource record then says its card holds a
    // project.
    std::vector<PicturePixels> downloadProjectWithPicture() {
        newProjectThroughWizard("Pictures");
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr) return {};
        model::CurrentDisplayRecord().displayFlags |= kColourGraphicsModel;
        reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs
        placeReadAndWriteAreas();
        const LONG cellWidth = model::CurrentPanelDescription().CharWidth();
        const LONG cellHeight = model::CurrentPanelDescription().CharHeight();
        EXPECT_GT(cellWidth, 0);
        EXPECT_GT(cellHeight, 0);
        if (cellWidth <= 0 || cellHeight <= 0) return {};
        auto* bitmap = new CBitmapData();
        bitmap->SetRectExact({cellWidth, 2 * cellHeight, 5 * cellWidth, 5 * cellHeight});
        bitmap->SetBitmapName("LOGO");
        bitmap->SetDibHandle(PatternPicture(4 * cellWidth, 3 * cellHeight, 5));
        if (!doc->GetChunks()->chunks.pages.FindPage(1)->AddObject(doc->GetChunks(), bitmap, false, false)) {
            ADD_FAILURE() << "the picture was not placed";
            return {};
        }
        doc->GetChunks()->chunks.pages.FindPage(1)->RebuildDrawList();
        doc->SetDataChanged(TRUE);
        // The images carry the panel font, whose cell the pictures are
        // measured in.
        text::PanelFontSetup font;
        font.width = static_cast<int>(cellWidth);
        font.height = static_cast<int>(cellHeight);
        font.faces = {"Monospace"};
        font.charSets = {0};
        WORD state = 0;
        EXPECT_TRUE(text::BuildPanelFontBitmap(*g_pProject, font, state));
        identification = shelltest::cardPanelFor(panel, *g_pProject);
        identification[33] = 2;  // enhanced graphics
        panel.setIdentification(identification);
        boxes.clear();
        EXPECT_EQ(runDownload(), "Transfer successfull");
        for (const auto& box : boxes.shown()) ADD_FAILURE() << "unexpected box: " << box.text;
        Bytes resource(64, 0);
        const BYTE protocol = reinterpret_cast<const BYTE*>(g_pProject)[81];
        resource[6] = resource[9] = resource[11] = resource[14] = protocol;
        panel.setApplicationResource(resource);
        return PicturesOnFirstPage(doc);
    }

    // A downloaded project with one numeric field; the panel's resource
    // record then says its card holds a project.
    Bytes downloadProjectWithField() {
        newProjectThroughWizard("Line");
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr) return {};
        reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs
        placeReadAndWriteAreas();
        CPageData* page = doc->GetPageVector()->FindPage(1);
        auto* field = new CNumericField();
        field->Init();
        giveHoldingRegister(*field);
        field->SetPositionInCells({1, 1});
        field->SetSizeInCells({4, 1});
        field->UpdateRecord();
        page->AddObject(doc->GetServices(), field, false, true);
        identification = shelltest::cardPanelFor(panel, *g_pProject);
        EXPECT_EQ(runDownload(), "Transfer successfull");
        Bytes resource(64, 0);
        const BYTE protocol = reinterpret_cast<const BYTE*>(g_pProject)[81];
        resource[6] = resource[11] = protocol;
        resource[9] = resource[14] = protocol;
        panel.setApplicationResource(resource);
        return panel.bank(2, kCardLocation, 32768);
    }

    // The open project replaced by the upload: a new document without fields.
    CPavimoDoc* emptyProject() {
        newProjectThroughWizard("Other");
        return app->GetCurrentDoc();
    }

    static std::size_t fieldsOnFirstPage(CPavimoDoc* doc) {
        CPageData* page = doc->GetPageVector()->FindPage(1);
        return page != nullptr ? page->GetList(model::PageList::Fields).size() : 0;
    }

    // The upload's progress dialog until its result shows.
    std::string runUpload() {
        std::string status;
        passEthernetProbe();
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
            if (pilot.ended()) return;
            status = pilot.text(139);
            pilot.press(IDOK);
        });
        answerModelChoice();
        command(kUpload);
        return status;
    }
    // The image names no installed panel model: the user takes the one
    // offered first.
    static void answerModelChoice() {
        win32::scriptNextDialog([](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Panel Model Selection");
            pilot.press(IDOK);
        });
    }

    Bytes identification;
    FileDialogPresenter previousPresenter;
    std::vector<std::string> saveDialogs;
};

// The card commands start the card program: a stand-in records each run's
// arguments (one line a run) and ends with the status its file names.
TEST_F(TransferCommandsTest, TheCardCommandsRunTheCardProgramWithTheirCommandLines) {
    const auto runs = folder.path() / "card-runs.txt";
    const auto status = folder.path() / "card-status";
    const auto program = folder.write("MirSSFDC", "#!/bin/sh\necho \"$*\" >> \"" + runs.string() +
                                                      "\"\nexit $(cat \"" + status.string() + "\")\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    folder.write("card-status", "0");
    constexpr const char* kCardKey = "Software\\Quen\\MirSSFDC";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, kCardKey, &key), ERROR_SUCCESS);
    const std::string path = program.string(), firmware = (folder.path() / "FW").string();
    RegSetValueEx(key, "FullPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), DWORD(path.size() + 1));
    RegSetValueEx(key, "FWPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(firmware.c_str()), DWORD(firmware.size() + 1));
    RegCloseKey(key);
    TearDown();
    ASSERT_NE(startFrame(), nullptr);
    // The answer queued for the first editor's closing question was not
    // taken (it had no project): it goes here.
    MessageBox(nullptr, "", "", MB_OK);
    newProjectThroughWizard("Card");
    ASSERT_NE(g_pProject, nullptr);
    reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs

    const auto lines = [&] {
        std::vector<std::string> read;
        std::ifstream in(runs);
        for (std::string line; std::getline(in, line);) read.push_back(line);
        return read;
    };
    // A panel without external memory asks for the ROM options: the
    // project alone.
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        dialog.check(265, true);
        dialog.press(IDOK);
    });
    boxes.clear();
    command(33003);
    std::vector<std::string> seen = lines();
    for (const auto& box : boxes.shown()) ADD_FAILURE() << box.text;
    ASSERT_GE(seen.size(), 1u);
    const std::string first = seen[0];
    EXPECT_EQ(first.rfind("/pathcode " + firmware + " /rom ", 0), 0u) << first;
    EXPECT_NE(first.find("/burn /dfab"), std::string::npos) << first;
    const std::string burn = first.substr(first.find(" /rom ") + 6, first.find(" /dfab") - first.find(" /rom ") - 6);
    EXPECT_FALSE(std::filesystem::exists(burn)) << "the burn file and its folder are gone";

    // A stop status of the first run ends the sequence there.
    std::filesystem::remove(runs);
    folder.write("card-status", "110");  // the card program's 4106
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        dialog.check(265, true);
        dialog.press(IDOK);
    });
    command(33003);
    EXPECT_EQ(lines().size(), 1u);

    // Format: the question, then "/format" on this panel.
    std::filesystem::remove(runs);
    folder.write("card-status", "0");
    boxes.clear();
    boxes.queueAnswer(IDYES);
    command(33009);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Do you want to Format the user memory?");
    for (int tries = 0; tries < 500 && lines().empty(); ++tries) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(lines(), std::vector<std::string>{"/format"});
    RegDeleteTree(HKEY_LOCAL_MACHINE, kCardKey);
}

}  // namespace

TEST_F(UploadCommandTest, TheDownloadedProjectComesBackIntoTheOpenDocument) {
    const Bytes downloaded = downloadProjectWithField();
    ASSERT_FALSE(downloaded.empty());
    CPavimoDoc* doc = emptyProject();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(fieldsOnFirstPage(doc), 0u);
    const HGLOBAL openImage = g_hProject;
    boxes.clear();
    boxes.queueAnswer(IDNO);  // the changes of the open project are not kept

    EXPECT_EQ(runUpload(), "Transfer successfull");
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown()[0].text.rfind("Save changes to ", 0), 0u);
    for (std::size_t i = 1; i < boxes.shown().size(); ++i) ADD_FAILURE() << "unexpected box: " << boxes.shown()[i].text;
    EXPECT_NE(g_hProject, openImage);
    ASSERT_EQ(app->GetCurrentDoc(), doc);
    EXPECT_EQ(fieldsOnFirstPage(doc), 1u);
    EXPECT_FALSE(g_pTransferMgr->m_bUploadedProject);

    // Encoded again for the same panel, the uploaded project gives the bytes
    // the panel holds, up to the encoding time and the checksums.
    const Bytes again = encodedForPanel(*doc, identification);
    ASSERT_EQ(again.size(), downloaded.size());
    EXPECT_EQ(shelltest::withoutStamps(again), shelltest::withoutStamps(downloaded));
}

TEST_F(UploadCommandTest, AProtectedProjectAsksForThePasswordUntilItIsRightAndIsClosedAgain) {
    ASSERT_FALSE(downloadProjectWithField().empty());
    panel.setUploadPassword("secret");
    CPavimoDoc* doc = emptyProject();
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> typed;
    const auto answerPassword = [&typed](const char* text) {
        win32::scriptNextDialog([text, &typed](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), "Upload Protection");
            pilot.setText(kPasswordEdit, text);
            typed.emplace_back(text);
            pilot.press(IDOK);
        });
    };
    // The progress dialog's script is taken first; the password dialogs
    // open while it runs.
    std::string status;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
        if (pilot.ended()) return;
        status = pilot.text(139);
        pilot.press(IDOK);
    });
    answerPassword("wrong");
    answerPassword("secret");
    answerModelChoice();
    boxes.clear();
    boxes.queueAnswer(IDNO);  // the open project's changes
    boxes.queueAnswer(IDRETRY);
    command(kUpload);
    EXPECT_EQ(status, "Transfer successfull");
    EXPECT_EQ(typed, (std::vector<std::string>{"wrong", "secret"}));
    ASSERT_GE(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, "Invalid password for project upload!");
    EXPECT_EQ(fieldsOnFirstPage(doc), 1u);
    // The upload closed the project again with the empty password.
    Bytes after(65, 0);
    BYTE settings = 0x06;
    ASSERT_EQ(StartComm(6, 3, 1000, nullptr, &settings), 0u);
    ASSERT_EQ(GetSystemIdentification(after.data()) & 0xFFFF, 0u);
    EndComm();
    EXPECT_EQ(after[58] & 0x03, 0x01);

    // Cancel at the password ends the upload with the communication failure
    // and leaves the open project.
    const HGLOBAL openImage = g_hProject;
    status.clear();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
        if (pilot.ended()) return;
        status = pilot.text(139);
        pilot.press(IDOK);
    });
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    command(kUpload);
    EXPECT_EQ(status, "Communications Failure - Transfer aborted");
    EXPECT_EQ(g_hProject, openImage);
}

TEST_F(UploadCommandTest, TheRoundTripAlsoRunsOverEthernet) {
    simpanel::SimPanel ethernetPanel;
    ASSERT_TRUE(ethernetPanel.startUdp());
    g_pOptionsMgr->nTransferPort = kTransferEthernet;
    unsigned octets[4] = {};
    ASSERT_EQ(std::sscanf(ethernetPanel.address().c_str(), "%u.%u.%u.%u", &octets[0], &octets[1], &octets[2],
                          &octets[3]), 4);
    g_pOptionsMgr->dwIPAddress = octets[0] | octets[1] << 8 | octets[2] << 16 | octets[3] << 24;
    g_pOptionsMgr->nPortNumber = 6918;

    newProjectThroughWizard("Line");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    reinterpret_cast<BYTE*>(g_pProject)[942] = 1;
    placeReadAndWriteAreas();
    CPageData* page = doc->GetPageVector()->FindPage(1);
    auto* field = new CNumericField();
    field->Init();
    giveHoldingRegister(*field);
    field->SetPositionInCells({1, 1});
    field->SetSizeInCells({4, 1});
    field->UpdateRecord();
    page->AddObject(doc->GetServices(), field, false, true);
    const Bytes identification = shelltest::cardPanelFor(ethernetPanel, *g_pProject);
    // The panel runs: the download asks to switch it to configuration mode.
    ethernetPanel.setMode(1);
    boxes.clear();
    boxes.queueAnswer(IDYES);
    EXPECT_EQ(runDownload(), "Transfer successfull");
    EXPECT_EQ(ethernetPanel.mode(), 0);
    const Bytes downloaded = ethernetPanel.bank(2, kCardLocation, 32768);
    ASSERT_FALSE(downloaded.empty());
    Bytes resource(64, 0);
    const BYTE protocol = reinterpret_cast<const BYTE*>(g_pProject)[81];
    resource[6] = resource[9] = resource[11] = resource[14] = protocol;
    ethernetPanel.setApplicationResource(resource);

    doc = emptyProject();
    ASSERT_NE(doc, nullptr);
    boxes.clear();
    boxes.queueAnswer(IDNO);  // the open project's changes
    EXPECT_EQ(runUpload(), "Transfer successfull");
    EXPECT_EQ(fieldsOnFirstPage(doc), 1u);
    const Bytes again = encodedForPanel(*doc, identification);
    ASSERT_EQ(again.size(), downloaded.size());
    EXPECT_EQ(shelltest::withoutStamps(again), shelltest::withoutStamps(downloaded));
    EXPECT_TRUE(panel.requests().empty()) << "nothing went over the serial line";
}

TEST_F(UploadCommandTest, AnImageLargerThanTheCardIsRefusedBeforeItIsRead) {
    Bytes stored = downloadProjectWithField();
    ASSERT_GT(stored.size(), 36u + 37u);
    // The end-of-data page of the image's head (behind the card's 36-byte
    // prefix) claims about 8 MB, beyond the panel's 2 MB card.
    stored[36 + 34] = 255;
    panel.setBank(2, kCardLocation, 32768, stored);
    CPavimoDoc* doc = emptyProject();
    ASSERT_NE(doc, nullptr);
    const HGLOBAL openImage = g_hProject;
    const std::size_t before = panel.requests().size();
    boxes.clear();
    boxes.queueAnswer(IDNO);  // the open project's changes
    EXPECT_EQ(runUpload(), "Communications Failure - Transfer aborted");
    win32::clearDialogScripts();  // no model choice follows
    EXPECT_EQ(g_hProject, openImage);
    // The bytes asked of the project bank: no more than its head.
    std::size_t askedBytes = 0;
    const auto requests = panel.requests();
    for (std::size_t i = before; i < requests.size(); ++i) {
        const auto& request = requests[i].request;
        if (requests[i].command != 68 || request.size() < 11 || request[1] != 2) continue;
        const std::size_t n = request[10] | (((request[2] >> 6) & 0x03) << 8);
        askedBytes += n == 0 ? 512 : n;
    }
    EXPECT_GT(askedBytes, 0u);
    EXPECT_LE(askedBytes, 36u + 256u) << "only the head was read";
}

namespace {

constexpr UINT kPanelResourcesCommand = 32796;

// Scripts the resources dialog of the next command: once the panel's
// resources show, the memory text goes to `memory` and `button` is pressed.
// The model chooser that follows Yes closes by itself: the panel names no
// model code.
void ScriptPanelResources(int button, std::string& memory) {
    win32::scriptNextDialog([&memory, button](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Panel Resources");
        EXPECT_TRUE(Until([&] { return pilot.isEnabled(IDCANCEL); })) << "the resources never showed";
        memory = pilot.text(1908);
        pilot.press(button);
    });
}

}  // namespace

TEST_F(TransferCommandsTest, PanelResourcesCopyTheCardIntoTheProject) {
    newProjectThroughWizard("Line");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    Bytes identification = shelltest::cardPanelFor(panel, *g_pProject);
    identification[16] = 131;  // a 16 MB card
    panel.setIdentification(identification);
    sPROJECT* project = doc->GetChunks()->GetProject();
    ASSERT_NE(project, nullptr);
    const BYTE protocol = reinterpret_cast<const BYTE*>(project)[81];
    Bytes resource(64, 0);
    resource[11] = resource[14] = protocol;  // the card holds the project's protocol
    panel.setApplicationResource(resource);
    boxes.clear();
    std::string memory;
    ScriptPanelResources(IDOK, memory);
    command(kPanelResourcesCommand);
    EXPECT_EQ(memory, "16MB SSFDC");
    const BYTE* bytes = reinterpret_cast<const BYTE*>(doc->GetChunks()->GetProject());
    EXPECT_EQ(bytes[404], 4);
    EXPECT_EQ(bytes[13], 22);
    EXPECT_EQ(bytes[81], protocol);
    EXPECT_TRUE(doc->IsModified());

    // No copies nothing.
    identification[16] = 133;  // 64 MB
    panel.setIdentification(identification);
    ScriptPanelResources(IDCANCEL, memory);
    command(kPanelResourcesCommand);
    EXPECT_EQ(memory, "64MB SSFDC");
    EXPECT_EQ(reinterpret_cast<const BYTE*>(doc->GetChunks()->GetProject())[404], 4);
}

TEST_F(TransferCommandsTest, PanelResourcesOfAnotherControllerFamilyAskBeforeSwitching) {
    newProjectThroughWizard("Line");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    Bytes identification = shelltest::cardPanelFor(panel, *g_pProject);
    identification[16] = 131;  // a 16 MB card
    panel.setIdentification(identification);
    const BYTE protocol = reinterpret_cast<const BYTE*>(doc->GetChunks()->GetProject())[81];
    Bytes resource(64, 0);
    resource[11] = 30;  // the Siemens 3964R driver's protocol
    resource[12] = 0x21;
    panel.setApplicationResource(resource);
    // The project's controller has a network node.
    auto* folder = reinterpret_cast<sNETNODEREC*>(g_pProject->targetSetup.plcSetup);
    sNETNODEREC node{};
    node.nodeId = 5;
    ASSERT_TRUE(ExpRegisterNetNodeData(folder, &node));
    sNETNODEREC found{};
    boxes.clear();
    boxes.queueAnswer(IDOK);  // the panel names no model
    boxes.queueAnswer(IDNO);
    std::string memory;
    ScriptPanelResources(IDOK, memory);
    command(kPanelResourcesCommand);
    bool asked = false;
    for (const auto& box : boxes.shown())
        asked |= box.text == "You are switching to a different PLC. Address information may be lost. Continue ?";
    std::string shown;
    for (const auto& box : boxes.shown()) shown += box.text + " | ";
    EXPECT_TRUE(asked) << shown;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(doc->GetChunks()->GetProject());
    EXPECT_EQ(bytes[81], protocol) << "No keeps the protocol";
    EXPECT_EQ(bytes[404], 4) << "the memory settings still apply";
    folder = reinterpret_cast<sNETNODEREC*>(g_pProject->targetSetup.plcSetup);
    EXPECT_TRUE(ExpGetNetNodeData(folder, TRUE, 5, &found)) << "the kept controller keeps its node";

    // Yes switches: the panel's protocol with its version's nibbles exchanged.
    boxes.clear();
    boxes.queueAnswer(IDOK);
    boxes.queueAnswer(IDYES);
    ScriptPanelResources(IDOK, memory);
    command(kPanelResourcesCommand);
    bytes = reinterpret_cast<const BYTE*>(doc->GetChunks()->GetProject());
    EXPECT_EQ(bytes[81], 30);
    EXPECT_EQ(bytes[82], 0x12);
    EXPECT_EQ(bytes[15], 30);
    folder = reinterpret_cast<sNETNODEREC*>(g_pProject->targetSetup.plcSetup);
    EXPECT_FALSE(ExpGetNetNodeData(folder, TRUE, 5, &found)) << "the old controller's nodes are gone";
}

// At 38400 the transfers open the line at 9600, where the panel answers,
// switch it to 38400 and leave it at 9600 again.
TEST_F(UploadCommandTest, TheRoundTripRunsAt38400) {
    g_pOptionsMgr->nBaudRate = 38400;
    panel.answerOnlyAtLineSpeeds({9600});
    panel.followRateSwitches(true);
    const Bytes downloaded = downloadProjectWithField();
    ASSERT_FALSE(downloaded.empty());
    EXPECT_TRUE(Until([&] { return panel.rateSwitches().size() >= 2; }));
    EXPECT_EQ(panel.rateSwitches(), (std::vector<unsigned>{38400, 9600}));
    CPavimoDoc* doc = emptyProject();
    ASSERT_NE(doc, nullptr);
    boxes.clear();
    boxes.queueAnswer(IDNO);  // the open project's changes
    EXPECT_EQ(runUpload(), "Transfer successfull");
    EXPECT_EQ(fieldsOnFirstPage(doc), 1u);
    EXPECT_EQ(g_pOptionsMgr->nBaudRate, 38400) << "the options keep their rate";
    EXPECT_TRUE(Until([&] { return panel.rateSwitches().size() >= 4; }));
    EXPECT_EQ(panel.rateSwitches(), (std::vector<unsigned>{38400, 9600, 38400, 9600}));
}

// With no document open the upload goes into a new one, saved where the
// user says.
TEST_F(UploadCommandTest, WithoutAnOpenDocumentTheUploadMakesOne) {
    ASSERT_FALSE(downloadProjectWithField().empty());
    app->CloseAllDocuments(FALSE);
    ASSERT_EQ(app->GetCurrentDoc(), nullptr);
    saveDialogs.clear();
    boxes.clear();
    EXPECT_EQ(runUpload(), "Transfer successfull");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(fieldsOnFirstPage(doc), 1u);
    EXPECT_FALSE(saveDialogs.empty()) << "a new document has no path: Save As asks for one";
}

TEST_F(TransferCommandsTest, FirmwareRescueStartsNoSecondLoader) {
    newProjectThroughWizard("Line");
    ASSERT_NE(g_pProject, nullptr);
    EXPECT_FALSE(loader::LoaderIsRunning());
    {
        const loader::LoaderWindowLock running;  // a loader's window is open for this user
        ASSERT_TRUE(running.held());
        EXPECT_TRUE(loader::LoaderIsRunning());
        const loader::LoaderWindowLock second;
        EXPECT_FALSE(second.held()) << "a second loader does not get the lock";
        boxes.clear();
        command(kFirmwareRescue);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Rescue mode already started");
        EXPECT_TRUE(loader::TakeLoaderRaiseRequest()) << "the running loader is asked to come to the front";
    }
    EXPECT_FALSE(loader::LoaderIsRunning()) << "the lock goes with the loader's window";
}

namespace {

// A card record of a code file as the panel lists it: head, header, name and
// version block (code 07).
Bytes CardCodeFile(BYTE kind, const std::string& name, const std::string& version) {
    Bytes record{0, 4, kind, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    record[5 + 12] = static_cast<BYTE>(name.size());
    record.insert(record.end(), name.begin(), name.end());
    Bytes v(23, ' ');
    v[4] = 100;
    for (int i = 5; i < 8; ++i) v[i] = 0;
    v[10] = '0';
    v[11] = '7';
    v[13] = version[0];
    v[15] = version[1];
    v[16] = version[2];
    v[17] = version[3];
    record.insert(record.end(), v.begin(), v.end());
    record[0] = static_cast<BYTE>(record.size());
    return record;
}

}  // namespace

// A project of firmware type 72 ('H') panels and such a card panel: its card
// holds boot and firmware 5650, the program's firmware folder a newer
// firmware 5660, whose bytes are returned.
class FirmwareCommandsTest : public TransferCommandsTest {
protected:
    Bytes prepareFirmwarePanel() {
        // The project's panel model knows firmware type 72: boot 72, firmware 12.
        std::string text = shelltest::shippedFile("Panels/MK40.dat");
        const auto section = text.find("[Firmware]");
        EXPECT_NE(section, std::string::npos);
        if (section != std::string::npos) text.insert(text.find('\n', section) + 1, "Boot072=v12,v13,v14\n");
        writeIni("Panels/MK40.dat", text);
        newProjectThroughWizard("Line");
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr || doc->GetMirakWindow() == nullptr || !doc->GetMirakWindow()->GetPanelDisplayData()) {
            ADD_FAILURE() << "no project";
            return {};
        }
        // As Panel Setup leaves it after the model was chosen.
        doc->GetMirakWindow()->GetPanelDisplayData()->SetModelFileName("MK40.dat");
        Bytes identification = shelltest::cardPanelFor(panel, *g_pProject);
        identification[3] = 'H';
        panel.setIdentification(identification);
        Bytes listing = CardCodeFile(1, "BT72boot", "0100");
        const Bytes firm = CardCodeFile(2, "FW12firm", "5650");
        listing.insert(listing.end(), firm.begin(), firm.end());
        panel.setListing(137, listing);
        Bytes card(30, 0);
        card[13] = 1;
        card[15] = 100;  // 1000 units of 100 bytes free
        card[16] = 0x03;
        card[17] = 0xE8;
        panel.setCardProperties(card);
        Bytes file(3000);
        for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<BYTE>(i * 11 + 1);
        folder.write("FIRMWARE/Firm12-5660  -07.bin", std::string(file.begin(), file.end()));
        return file;
    }
    BYTE& panelFlags() { return reinterpret_cast<BYTE*>(g_pProject)[406]; }
};

TEST_F(FirmwareCommandsTest, CheckFirmwareVersionsWritesTheChosenFirmwareToTheCard) {
    constexpr UINT kCheckFirmware = 33017;
    constexpr int kChoiceFirm = 3191;
    constexpr int kUpdate = 3194;
    const Bytes file = prepareFirmwarePanel();
    ASSERT_NE(g_pProject, nullptr);
    panelFlags() &= static_cast<BYTE>(~0x40);
    EXPECT_FALSE(offeredEnabled(kCheckFirmware)) << "firmware not downloadable";
    panelFlags() |= 0x40;
    EXPECT_TRUE(offeredEnabled(kCheckFirmware));

    std::string status;
    std::vector<std::string> offered;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
        if (pilot.ended()) return;
        status = pilot.text(139);
        pilot.press(IDOK);
    });
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        offered = pilot.items(kChoiceFirm);
        pilot.press(kUpdate);
    });
    command(kCheckFirmware);
    EXPECT_EQ(offered, (std::vector<std::string>{"<Do not update>", "12/5660-07"}));
    EXPECT_EQ(panel.cardWrite(4, 2), file);
    EXPECT_EQ(status.rfind("Done. To continue with upgrade", 0), 0u) << status;
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FirmwareCommandsTest, ADownloadWithBurnFirmwareSendsTheNewerFirmwareToo) {
    const Bytes file = prepareFirmwarePanel();
    ASSERT_NE(g_pProject, nullptr);
    panelFlags() |= 0x40;
    reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board of the project's controller
    g_pOptionsMgr->bBurnFW = TRUE;
    const std::string status = runDownload();
    g_pOptionsMgr->bBurnFW = FALSE;
    EXPECT_EQ(panel.cardWrite(4, 2), file);
    EXPECT_FALSE(panel.bank(2, kCardLocation, 32768).empty()) << "the project follows";
    for (const auto& box : boxes.shown()) ADD_FAILURE() << "unexpected box: " << box.text;
    EXPECT_EQ(status.rfind("Done. To continue with upgrade", 0), 0u) << status;
}

// A panel that keeps recipe data beside the project: the card's recipe file
// is looked for, the modified recipe data of bank 4 are read and judged by
// the codec, and data it finds unusable give way to the image's own.
TEST_F(UploadCommandTest, ModifiedRecipeDataAreReadAndJudgedBeforeTheDecode) {
    ASSERT_FALSE(downloadProjectWithField().empty());
    Bytes withRecipes = identification;
    withRecipes[26] = 64;  // 64 bytes of recipe data
    withRecipes[27] = 0;
    withRecipes[34] |= 0x08;  // the card keeps recipe files
    withRecipes[55] = 1;      // the panel keeps modified recipe data
    panel.setIdentification(withRecipes);
    panel.setBank(4, kCardLocation, 32768, Bytes(64, 0xA5));
    g_pOptionsMgr->nRecipeUpload = 1;
    CPavimoDoc* doc = emptyProject();
    ASSERT_NE(doc, nullptr);
    boxes.clear();
    boxes.queueAnswer(IDNO);  // the changes of the open project are not kept
    boxes.queueAnswer(IDOK);  // no recipe file on the card
    boxes.queueAnswer(IDNO);  // corrupt data are not taken, when the codec calls them so
    EXPECT_EQ(runUpload(), "Transfer successfull");
    g_pOptionsMgr->nRecipeUpload = 0;
    bool recipeBankRead = false;
    for (const auto& taken : panel.requests())
        recipeBankRead = recipeBankRead || (taken.command == 68 && taken.request.size() > 2 && taken.request[1] == 4);
    EXPECT_TRUE(recipeBankRead);
    std::vector<std::string> texts;
    for (const auto& box : boxes.shown()) texts.push_back(box.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Reciepdefault.dat file not found in the SSFDC"), texts.end());
    EXPECT_EQ(texts.back(), "The modified recipe data is unusable. Using the original recipe data instead.");
    EXPECT_EQ(fieldsOnFirstPage(doc), 1u) << "the image decodes with its own recipe data";
}

// The graphics bank is read only from a panel with enhanced graphics (byte
// 33 = 2); a graphics image the coder cannot use leaves the project as
// decoded.
TEST_F(UploadCommandTest, TheGraphicsBankIsReadOnlyFromAnEnhancedGraphicsPanel) {
    ASSERT_FALSE(downloadProjectWithField().empty());
    const auto graphicsReads = [this] {
        int reads = 0;
        for (const auto& taken : panel.requests())
            reads += taken.command == 68 && taken.request.size() > 2 && taken.request[1] == 6;
        return reads;
    };
    struct Case {
        BYTE graphicsByte;
        bool read;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        Bytes withGraphics = identification;
        withGraphics[33] = c.graphicsByte;
        panel.setIdentification(withGraphics);
        Bytes graphics(300, 0);
        graphics[8] = 0x2C;  // 300 bytes
        graphics[9] = 0x01;
        panel.setBank(6, kCardLocation, 32768, graphics);
        const int before = graphicsReads();
        CPavimoDoc* doc = emptyProject();
        ASSERT_NE(doc, nullptr);
        boxes.clear();
        boxes.queueAnswer(IDNO);  // the changes of the open project are not kept
        EXPECT_EQ(runUpload(), "Transfer successfull") << int(c.graphicsByte);
        EXPECT_EQ(graphicsReads() > before, c.read) << int(c.graphicsByte);
        EXPECT_EQ(fieldsOnFirstPage(app->GetCurrentDoc()), 1u) << int(c.graphicsByte);
    }
}

// A project with a picture on a colour graphics model goes to a panel with
// enhanced graphics: the graphics bank takes the coder's image, and the
// upload gives the picture back pixel for pixel.
TEST_F(UploadCommandTest, PicturesGoToTheGraphicsBankAndComeBack) {
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    const sDISPLAYREC original = display;
    const std::vector<PicturePixels> pictures = downloadProjectWithPicture();
    ASSERT_EQ(pictures.size(), 1u);
    const Bytes graphics = panel.bank(6, kCardLocation, 32768);
    ASSERT_GT(graphics.size(), 8u);
    EXPECT_EQ(graphics[1] | graphics[2] << 8 | graphics[3] << 16, panel.bank(2, kCardLocation, 32768)[1] |
                                                                      panel.bank(2, kCardLocation, 32768)[2] << 8 |
                                                                      panel.bank(2, kCardLocation, 32768)[3] << 16)
        << "image and graphics carry one stamp";

    CPavimoDoc* empty = emptyProject();
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(PicturesOnFirstPage(empty).empty());
    boxes.clear();
    boxes.queueAnswer(IDNO);  // the changes of the open project are not kept
    EXPECT_EQ(runUpload(), "Transfer successfull");
    EXPECT_EQ(PicturesOnFirstPage(app->GetCurrentDoc()), pictures);
    display = original;
}

// Pictures the coder cannot read into the uploaded project would be lost
// unseen: here the panel's graphics bank holds them, but its project image
// came from a later download without the panel font, whose cell they are
// measured in. The upload says so, frees the decoded project and leaves the
// open project as it was.
TEST_F(UploadCommandTest, PicturesTheCoderCannotReadFailTheUpload) {
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    const sDISPLAYREC original = display;
    ASSERT_EQ(downloadProjectWithPicture().size(), 1u);
    const Bytes graphics = panel.bank(6, kCardLocation, 32768);
    ASSERT_GT(graphics.size(), 8u);
    SetPanelFontBitmapMode(false, *g_pProject, 0);
    ASSERT_EQ(VADDR{g_pProject->graphicFont}, 0u);
    // As a project of a model without enhanced graphics it goes to the
    // panel without touching the graphics bank.
    display = original;
    identification[33] = 1;
    panel.setIdentification(identification);
    boxes.clear();
    EXPECT_EQ(runDownload(), "Transfer successfull");
    for (const auto& box : boxes.shown()) ADD_FAILURE() << "unexpected box: " << box.text;
    ASSERT_EQ(panel.bank(6, kCardLocation, 32768), graphics);
    identification[33] = 2;
    panel.setIdentification(identification);

    CPavimoDoc* empty = emptyProject();
    ASSERT_NE(empty, nullptr);
    const HGLOBAL openImage = g_hProject;
    boxes.clear();
    boxes.queueAnswer(IDNO);  // the changes of the open project are not kept
    EXPECT_EQ(runUpload(), "Transfer successfull") << "the panel's part of the upload";
    std::vector<std::string> texts;
    for (const auto& box : boxes.shown()) texts.push_back(box.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Insufficient memory. Quit some applications and try again."),
              texts.end());
    EXPECT_EQ(app->GetCurrentDoc(), empty);
    EXPECT_EQ(g_hProject, openImage);
    display = original;
}

namespace {

// The editor set up for a colour touch panel of model MC640 (firmware 5.30,
// which draws TrueType texts).
class TrueTypeDownloadTest : public TransferCommandsTest {
protected:
    void SetUp() override {
        std::string main = shelltest::mainIniWithPanelSetup(
            "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=530\n");
        writeIni("Pavimo32.ini", main);
        writeIni("Panels/MC640.dat", shelltest::shippedFile("Panels/MC640.dat"));
        TransferCommandsTest::SetUp();
    }

    void colourTouchPanel(bool cardFileSystem) {
        shelltest::colourTouchCardPanelFor(panel, *g_pProject, cardFileSystem);
    }

    // What was downloaded comes back from the panel into a new project (the
    // open project's changes are not kept): the upload's result.
    std::string uploadIntoNewProject() {
        Bytes resource(64, 0);
        const BYTE protocol = reinterpret_cast<const BYTE*>(g_pProject)[81];
        resource[6] = resource[9] = resource[11] = resource[14] = protocol;
        panel.setApplicationResource(resource);
        newProjectThroughWizard("Other");
        boxes.queueAnswer(IDNO);
        std::string status;
        passEthernetProbe();
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_TRUE(Until([&] { return pilot.ended() || pilot.isVisible(IDOK); }));
            if (pilot.ended()) return;
            status = pilot.text(139);
            pilot.press(IDOK);
        });
        win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDOK); });  // the panel model offered
        command(kUpload);
        return status;
    }
};

std::size_t TrueTypeTextsOn(CPavimoDoc& doc) {
    CObDataChunkVector objects;
    doc.GetPageVector()->FindPage(1)->CollectObjects(objects);
    std::size_t count = 0;
    for (CObDataChunk* chunk : objects)
        if (auto* text = dynamic_cast<CTTFText*>(chunk); text && text->GetKindCode() == TTF_TEXT_KIND) ++count;
    return count;
}

std::vector<BYTE> BytesOf(const sDISPLAYREC& record) {
    const auto* first = reinterpret_cast<const BYTE*>(&record);
    return {first, first + sizeof record};
}

}  // namespace

// A project with a TrueType text, saved and opened again, has the panel it
// was made for: the panel settings a download compares with the panel are
// those of the saved project, and the reopened project goes to a panel as
// the new one did. A model that draws TrueType texts needs the card file
// system for its graphics files: a panel without it refuses both alike.
TEST_F(TrueTypeDownloadTest, AReopenedProjectWithATrueTypeTextGoesToThePanelAsTheNewOneDid) {
    const struct {
        const char* panel;
        const char* project;
        bool cardFileSystem;
        const char* status;
    } kPanels[] = {
        {"without the card file system", "Refused", false, "Incompatible options - Transfer aborted"},
        {"with the card file system", "Sent", true, "Transfer successfull"},
    };
    for (const auto& target : kPanels) {
        SCOPED_TRACE(target.panel);
        newProjectThroughWizard(target.project);
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        auto* text = new CTTFText("Valve");
        text->UseTrueTypeFont(true);
        text->SetPositionInCells({4, 4});
        doc->GetPageVector()->FindPage(1)->AddObject(doc->GetServices(), text, false, true);
        reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs
        colourTouchPanel(target.cardFileSystem);
        boxes.clear();
        EXPECT_EQ(runDownload(), target.status) << "the new project";
        const std::vector<BYTE> saved = BytesOf(model::CurrentDisplayRecord());

        doc = saveCloseReopen(doc);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(TrueTypeTextsOn(*doc), 1u) << "the reopened project lost its TrueType text";
        const std::vector<BYTE> reopened = BytesOf(model::CurrentDisplayRecord());
        for (std::size_t at = 0; at < saved.size(); ++at)
            if (saved[at] != reopened[at])
                ADD_FAILURE() << "panel display record byte " << at << ": " << int(saved[at]) << " became "
                              << int(reopened[at]);
        colourTouchPanel(target.cardFileSystem);
        EXPECT_EQ(runDownload(), target.status) << "the reopened project";
        for (const auto& box : boxes.shown()) ADD_FAILURE() << "unexpected box: " << box.text;
        EXPECT_EQ(panel.bank(2, kCardLocation, 32768).empty(), !target.cardFileSystem);
        doc->OnCloseDocument();
    }
}

// What of a field's controller record the panel image does not carry, and
// what the upload puts there instead.
struct NotCarried {
    std::size_t from;
    std::size_t size;
};
constexpr NotCarried kFieldBytesNotCarried[] = {
    // Scaling travels only when it is on; a field without it comes back
    // with the identity scaling 1, 1, 0 (the plug-in's defaults for a new
    // field too).
    {offsetof(tagFIELDREC, display) + offsetof(sDISPFORMAT, numerator), 8},
    // The image's node byte is the controller setup's, not the field's:
    // the plug-in gives 255 for an address that comes with its data form.
    {offsetof(tagFIELDREC, address), 1},
};

// A numeric field and a date field go to the panel and come back with
// every byte of their controller records that the image carries.
TEST_F(UploadCommandTest, TheFieldRecordsComeBackButForWhatTheImageDoesNotCarry) {
    newProjectThroughWizard("Records");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs
    placeReadAndWriteAreas();
    CPageData* page = doc->GetPageVector()->FindPage(1);
    auto* numeric = new CNumericField();
    numeric->Init();
    giveHoldingRegister(*numeric);
    numeric->SetPositionInCells({1, 1});
    numeric->SetSizeInCells({6, 1});
    sDISPFORMAT& display = numeric->GetFieldRecord()->display;
    display.flags |= kDispFixedPoint;
    display.decimals = 2;
    display.minimum = 5;
    display.maximum = 5000;
    numeric->UpdateRecord();
    page->AddObject(doc->GetServices(), numeric, false, true);
    auto* date = new CDateField();
    date->Init();
    date->SetPositionInCells({1, 3});
    date->SetSizeInCells({8, 1});
    date->UpdateRecord();
    page->AddObject(doc->GetServices(), date, false, true);
    const auto records = [](CPageData* on) {
        std::vector<std::pair<std::string, Bytes>> read;
        for (CObDataChunk* chunk : on->GetList(model::PageList::Fields)) {
            const auto* field = dynamic_cast<CFieldRec*>(chunk);
            const auto* bytes = reinterpret_cast<const BYTE*>(field ? field->GetFieldRecord() : nullptr);
            if (bytes != nullptr)
                read.emplace_back(chunk->GetRuntimeClass()->m_lpszClassName, Bytes(bytes, bytes + sizeof(tagFIELDREC)));
        }
        return read;
    };
    const auto saved = records(page);
    ASSERT_EQ(saved.size(), 2u);
    identification = shelltest::cardPanelFor(panel, *g_pProject);
    ASSERT_EQ(runDownload(), "Transfer successfull");
    Bytes resource(64, 0);
    const BYTE protocol = reinterpret_cast<const BYTE*>(g_pProject)[81];
    resource[6] = resource[9] = resource[11] = resource[14] = protocol;
    panel.setApplicationResource(resource);
    doc = emptyProject();
    ASSERT_NE(doc, nullptr);
    boxes.queueAnswer(IDNO);  // the changes of the open project are not kept
    ASSERT_EQ(runUpload(), "Transfer successfull");

    const auto uploaded = records(doc->GetPageVector()->FindPage(1));
    ASSERT_EQ(uploaded.size(), saved.size());
    const auto notCarried = [](std::size_t at) {
        for (const NotCarried& range : kFieldBytesNotCarried)
            if (at >= range.from && at < range.from + range.size) return true;
        return false;
    };
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(uploaded[i].first, saved[i].first) << "field " << i;
        for (std::size_t at = 0; at < sizeof(tagFIELDREC); ++at) {
            if (notCarried(at)) continue;
            EXPECT_EQ(uploaded[i].second[at], saved[i].second[at]) << saved[i].first << " record byte " << at;
        }
    }
}

// A push button's controller record comes back from the panel as its data
// form and address only: the image keeps no more of a touch object's field
// record than the conversion of its address, so the rest comes back as a
// new record holds it (zero).
TEST_F(TrueTypeDownloadTest, APushButtonsAddressComesBackFromThePanel) {
    newProjectThroughWizard("Button");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs
    CPageData* page = doc->GetPageVector()->FindPage(1);
    auto* button = new CPushTouchCellData;
    button->SetDefaults();
    button->SetRect({96, 0, 144, 32});
    uPLCADR& address = button->GetReference().GetFieldRecord()->address;
    address.common.node = 1;
    address.common.format = 4;
    address.common.area = 3;
    address.common.offset = 40001;
    ASSERT_TRUE(page->AddObject(doc->GetChunks(), button, false, false));
    page->RebuildDrawList();
    const uPLCADR saved = address;
    colourTouchPanel(true);
    ASSERT_EQ(runDownload(), "Transfer successfull");
    ASSERT_EQ(uploadIntoNewProject(), "Transfer successfull");

    CObDataChunkVector objects;
    app->GetCurrentDoc()->GetPageVector()->FindPage(1)->CollectObjects(objects);
    CPushTouchCellData* back = nullptr;
    for (CObDataChunk* chunk : objects)
        if (auto* found = dynamic_cast<CPushTouchCellData*>(chunk)) back = found;
    ASSERT_NE(back, nullptr) << "the push button did not come back";
    const uPLCADR& uploaded = back->GetReference().GetFieldRecord()->address;
    const struct {
        const char* member;
        DWORD saved, uploaded;
    } kAddress[] = {
        {"data format", saved.common.format, uploaded.common.format},
        {"area", saved.common.area, uploaded.common.area},
        {"offset", saved.common.offset, uploaded.common.offset},
        {"bit", saved.common.bit, uploaded.common.bit},
        // As for a field, the controller setup's node stands for the
        // field's own node byte.
        {"node byte", 255, uploaded.common.node},
    };
    for (const auto& member : kAddress) EXPECT_EQ(member.uploaded, member.saved) << member.member;
}

// A trend window that names its panel variables (the X range and cursor,
// each curve's Y range and cursor) goes to the panel from the saved and
// reopened project and comes back with them: the image numbers them by
// their place in the project's list of panel variables and carries that
// list, and the uploaded project counts their uses again. The rest of the
// window comes back byte for byte, but for what the image does not carry.
TEST_F(TrueTypeDownloadTest, ATrendWindowComesBackWithItsPanelVariables) {
    newProjectThroughWizard("Trend");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    reinterpret_cast<BYTE*>(g_pProject)[942] = 1;  // the Ethernet board the controller needs
    CPageData* page = doc->GetPageVector()->FindPage(1);
    auto* buffer = new CTrendBufferData;
    buffer->SetId(1);
    buffer->SetName("Level");
    doc->GetChunks()->trendBuffers.Append(buffer);
    auto* drawn = new CTrendWndData;
    drawn->SetDefaults();
    drawn->SetRectExact({96, 32, 336, 192});
    drawn->AssignWindowVariableNames(page);
    auto curve = std::make_unique<CTrendCurveData>();
    curve->SetBuffer(1, "Level");
    drawn->AssignCurveVariableNames(*curve);
    drawn->AddCurve(std::move(curve));
    ASSERT_TRUE(page->AddObject(doc->GetChunks(), drawn, false, false));
    page->RebuildDrawList();
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    const auto windowOn = [](CPavimoDoc& in) -> CTrendWndData* {
        CObDataChunkVector objects;
        in.GetPageVector()->FindPage(1)->CollectObjects(objects);
        for (CObDataChunk* chunk : objects)
            if (auto* found = dynamic_cast<CTrendWndData*>(chunk)) {
                found->GetRecord()->link = 0;  // every save assigns it anew
                return found;
            }
        return nullptr;
    };
    const auto namesOf = [](const CTrendWndData& window) {
        std::vector<std::string> names{window.GetXMinName(), window.GetXMaxName(), window.GetXCurName()};
        for (int i = 0; i < window.GetCurveCount(); ++i)
            for (const std::string& name :
                 {window.GetCurve(i)->GetYMinName(), window.GetCurve(i)->GetYMaxName(), window.GetCurve(i)->GetYCurName()})
                names.push_back(name);
        return names;
    };
    CTrendWndData* saved = windowOn(*doc);
    ASSERT_NE(saved, nullptr) << "the reopened project lost its trend window";
    const std::vector<std::string> names = namesOf(*saved);
    ASSERT_EQ(names, (std::vector<std::string>{"TW1.XMin", "TW1.XMax", "TW1.XCur", "TW1.C1.YMin", "TW1.C1.YMax",
                                               "TW1.C1.YCur"}));
    const Bytes archived = shelltest::ArchivedAsTheImageCarriesIt(*saved);
    colourTouchPanel(true);
    ASSERT_EQ(runDownload(), "Transfer successfull");
    ASSERT_EQ(uploadIntoNewProject(), "Transfer successfull");

    CPavimoDoc* uploaded = app->GetCurrentDoc();
    ASSERT_NE(uploaded, nullptr);
    CTrendWndData* back = windowOn(*uploaded);
    ASSERT_NE(back, nullptr) << "the trend window did not come back";
    EXPECT_EQ(namesOf(*back), names);
    for (const std::string& name : names)
        EXPECT_EQ(uploaded->GetChunks()->variables.GetUseCount(name), 1) << name << " is not counted in the upload";
    const Bytes whole = shelltest::ArchivedAsTheImageCarriesIt(*back);
    ASSERT_EQ(whole.size(), archived.size()) << "the archived form";
    for (std::size_t at = 0; at < archived.size(); ++at)
        EXPECT_EQ(whole[at], archived[at]) << "archived form byte " << at;
}
