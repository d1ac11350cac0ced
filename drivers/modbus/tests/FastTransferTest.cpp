// The scanner's fast data transfer: the setup dialog's controls, the check
// for a destination, and the Reference window that hosts the destination
// plug-in's page and writes the transfer block of an in-memory project.
#include "EngineFixture.h"

#include <functional>

#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "win32ui/findwindow.h"
#include "win32ui/window.h"

using namespace engine_test;

namespace {

constexpr std::size_t kFirstFileSize = 924, kFirstFileHandle = 967, kSecondFile = 991, kControllerMode = 405;
constexpr int kFastTransfer = 544, kSource = 525, kDestination = 533, kByteCount = 545;
constexpr int kReferenceOk = 23251, kReferenceCancel = 23252;

DWORD dwordAt(const BYTE* bytes, std::size_t at) { DWORD v; std::memcpy(&v, bytes + at, 4); return v; }
void setDword(BYTE* bytes, std::size_t at, DWORD v) { std::memcpy(bytes + at, &v, 4); }

// A project root in a global block, with the scanner as first protocol and,
// on request, a second protocol record and the internal controller.
class Project {
public:
    Project() {
        handle = GlobalAlloc(GHND, sizeof(sPROJECT));
        bytes = static_cast<BYTE*>(GlobalLock(handle));
        root()->targetSetup.protocolNumber = 192;
    }
    ~Project() {
        for (const HGLOBAL block : owned) GlobalFree(block);
        GlobalFree(handle);
    }
    sPROJECT* root() { return reinterpret_cast<sPROJECT*>(bytes); }
    uPLCSETUP& firstSetup() { return *reinterpret_cast<uPLCSETUP*>(root()->targetSetup.plcSetup); }
    void addSecondProtocol(WORD protocol, const uPLCSETUP& setup, bool active = true) {
        const HGLOBAL record = own(80);
        auto* r = static_cast<BYTE*>(GlobalLock(record));
        r[11] = active ? 1 : 0;
        std::memcpy(r + 12, &protocol, 2);
        std::memcpy(r + 16, &setup, sizeof setup);
        root()->secondProtocol = record;
    }
    void enableInternalController(WORD driver, const uPLCSETUP& setup) {
        bytes[kControllerMode] = 0x04;
        const HGLOBAL setupBlock = own(64), record = own(68);
        auto* r = static_cast<BYTE*>(GlobalLock(record));
        std::memcpy(r + 2, &driver, 2);
        std::memcpy(r + 4, &setup, sizeof setup);
        setDword(static_cast<BYTE*>(GlobalLock(setupBlock)), 20, record);
        root()->setupBlock = setupBlock;
    }
    // The first protocol's additional file.
    void setFirstFile(const std::vector<BYTE>& content) {
        const HGLOBAL file = own(content.size());
        std::memcpy(GlobalLock(file), content.data(), content.size());
        setDword(bytes, kFirstFileSize, static_cast<DWORD>(content.size()));
        setDword(bytes, kFirstFileHandle, file);
    }
    std::vector<BYTE> firstFile() {
        const DWORD size = dwordAt(bytes, kFirstFileSize);
        const auto* file = static_cast<const BYTE*>(GlobalLock(dwordAt(bytes, kFirstFileHandle)));
        return file ? std::vector<BYTE>(file, file + size) : std::vector<BYTE>{};
    }
    HGLOBAL handle = 0;
    BYTE* bytes = nullptr;

private:
    HGLOBAL own(std::size_t size) {
        owned.push_back(GlobalAlloc(GHND, size));
        return owned.back();
    }
    std::vector<HGLOBAL> owned;
};

// Acts on the Reference window from the GUI thread once it stands, while the
// setup dialog waits for it.
std::function<void(HWND)> g_onReference;
void CALLBACK lookForReference(HWND, UINT, UINT_PTR id, DWORD) {
    HWND window = FindWindow("DatalogicWndClass", nullptr);
    if (window == nullptr || GetDlgItem(window, kReferenceOk) == nullptr || !g_onReference) return;
    KillTimer(nullptr, id);
    auto act = std::move(g_onReference);
    g_onReference = nullptr;
    act(window);
}

class FastTransfer : public EngineMember {
protected:
    void SetUp() override {
        load(174);
        uPLCSETUP setup{};
        auto target = std::make_unique<sTARGSETUP>();
        ASSERT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        project.firstSetup() = setup;
    }
    void TearDown() override {
        g_onReference = nullptr;
        win32::clearDialogScripts();
        EngineMember::TearDown();
    }
    // Runs the setup dialog on the project's first setup with the script.
    bool runSetup(win32::DialogScript script) {
        win32::scriptNextDialog(std::move(script));
        return driver.DoPlc(nullptr, 1, &project.root()->targetSetup, &project.firstSetup(), nullptr,
                            static_cast<int>(project.handle), 0);
    }
    // Presses a button of the setup dialog that opens the Reference window,
    // which `act` then handles.
    static void openReference(win32::DialogPilot& pilot, int button, std::function<void(HWND)> act) {
        g_onReference = std::move(act);
        SetTimer(nullptr, 0, 10, lookForReference);
        pilot.press(button);
    }
    static void press(HWND window, int id) {
        SendMessage(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    Project project;
};

TEST_F(FastTransfer, WithoutADestinationTheBoxUnchecksAfterTheProblemIsShown) {
    win32::MessageBoxSink boxes;
    ASSERT_TRUE(runSetup([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Datalogic Barcode Scanners - PLC Setup");
        pilot.check(kFastTransfer, true);
        EXPECT_FALSE(pilot.isChecked(kFastTransfer));
        EXPECT_FALSE(pilot.isEnabled(kDestination));
        pilot.press(IDOK);
    }));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Problem found");
    EXPECT_EQ(project.firstSetup().bytes[6], 0);

    uPLCSETUP second{};
    second.common.model = 1;
    project.addSecondProtocol(30, second, false);  // present but not active
    boxes.clear();
    ASSERT_TRUE(runSetup([](win32::DialogPilot& pilot) {
        pilot.check(kFastTransfer, true);
        EXPECT_FALSE(pilot.isChecked(kFastTransfer));
        pilot.press(IDOK);
    }));
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(FastTransfer, TheByteCountStaysWithinOneToSixtyAndTheNodeIdIsKept) {
    project.firstSetup().common.nodeId = 5;
    uPLCSETUP second{};
    project.addSecondProtocol(30, second);
    const struct { const char* entered; BYTE stored; } cases[] = {{"0", 1}, {"61", 1}, {"60", 60}, {"7", 7}};
    for (const auto& c : cases) {
        ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
            pilot.check(kFastTransfer, true);
            EXPECT_TRUE(pilot.isChecked(kFastTransfer));
            EXPECT_TRUE(pilot.isEnabled(kByteCount));
            pilot.setText(kByteCount, c.entered);
            pilot.press(IDOK);
        }));
        EXPECT_EQ(project.firstSetup().bytes[7], c.stored) << c.entered;
        EXPECT_EQ(project.firstSetup().bytes[6], 1);
        EXPECT_EQ(WORD{project.firstSetup().common.nodeId}, 5) << "the dialog has no node edit";
    }
}

TEST_F(FastTransfer, TheDestinationPageOfTheSecondProtocolWritesItsAddressIntoTheBlock) {
    uPLCSETUP second{};
    second.common.model = 1;
    project.addSecondProtocol(30, second);  // the 3964R plug-in, file 014
    project.firstSetup().bytes[6] = 1;
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC174-500.png").string()));
        openReference(pilot, kDestination, [&](HWND window) {
            char title[32] = {};
            GetWindowText(window, title, sizeof title);
            EXPECT_STREQ(title, "Reference");
            EXPECT_NE(GetDlgItem(window, 23253), nullptr) << "an external destination offers its slaves";
            EXPECT_TRUE(win32::renderWindowToPng(window, (testsupport::dialogPictureFolder() / "P32MPLC174-Reference.png").string()));
            press(window, kReferenceOk);
        });
        pilot.press(IDOK);
    }));
    const std::vector<BYTE> block = project.firstFile();
    ASSERT_EQ(block.size(), 128u) << "a new block of 128 bytes in the first protocol's additional file";
    EXPECT_EQ(std::string(block.begin() + 120, block.begin() + 124), "DTLG");
    EXPECT_EQ(block[48], 1) << "the destination is the second protocol";
    EXPECT_EQ(block[49], 0);
    EXPECT_NE(block[3], 0) << "the 3964R page left a data format in its address";

    MECPlcDriver destination;
    ASSERT_TRUE(destination.LoadDriverByDllCode(14));
    uPLCADR address{};
    std::memcpy(address.bytes, block.data(), 22);
    BYTE panel[32] = {};
    BYTE bit = 0;
    auto convert = reinterpret_cast<decltype(&ExpConvertAddressProject2PLC)>(
        GetProcAddress(destination.GetHandle(), "ExpConvertAddressProject2PLC"));
    convert(panel, &address, &second, &bit, 0, 1);
    EXPECT_EQ(std::vector<BYTE>(block.begin() + 32, block.begin() + 47), std::vector<BYTE>(panel, panel + 15));
    EXPECT_EQ(block[47], bit);

    // The source: the scanner's own page; the destination's bytes stay.
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        openReference(pilot, kSource, [&](HWND window) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 23253))) << "one scanner, no slaves to choose";
            press(window, kReferenceOk);
        });
        pilot.press(IDOK);
    }));
    const std::vector<BYTE> withSource = project.firstFile();
    ASSERT_EQ(withSource.size(), 128u);
    EXPECT_EQ(std::vector<BYTE>(withSource.begin(), withSource.begin() + 64), std::vector<BYTE>(block.begin(), block.begin() + 64));
    EXPECT_EQ(areaOf(*reinterpret_cast<const uPLCADR*>(withSource.data() + 64)), 1u) << "the barcode string";
    EXPECT_EQ(withSource[97], 0) << "area code of the barcode string";
    EXPECT_EQ(withSource[98], 1) << "its first character";
}

TEST_F(FastTransfer, AScannerOnTheSecondProtocolKeepsItsBlockThere) {
    uPLCSETUP scanner = project.firstSetup();
    project.root()->targetSetup.protocolNumber = 30;  // the 3964R controller is the first protocol
    uPLCSETUP first{};
    first.common.model = 1;
    project.firstSetup() = first;
    project.addSecondProtocol(192, scanner);
    project.firstSetup().bytes[6] = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(kFastTransfer, true);
        openReference(pilot, kDestination, [&](HWND window) { press(window, kReferenceOk); });
        pilot.press(IDOK);
    });
    ASSERT_TRUE(driver.DoPlc(nullptr, 1, &project.root()->targetSetup, &scanner, nullptr, static_cast<int>(project.handle), 0));
    EXPECT_EQ(dwordAt(project.bytes, kFirstFileHandle), 0u) << "the first protocol's file is not the scanner's";
    const auto* record = static_cast<const BYTE*>(GlobalLock(dwordAt(project.bytes, kSecondFile)));
    ASSERT_NE(record, nullptr) << "the second protocol's file record was made";
    ASSERT_EQ(dwordAt(record, 0), 128u);
    const auto* block = static_cast<const BYTE*>(GlobalLock(dwordAt(record, 4)));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block + 120, block + 124), "DTLG");
    EXPECT_EQ(block[48], 2) << "the first protocol takes the data";
    EXPECT_NE(block[3], 0) << "the 3964R page's address";
}

TEST_F(FastTransfer, ABlockWithoutItsSignatureIsReportedAndStampedWithItsBytesKept) {
    uPLCSETUP second{};
    project.addSecondProtocol(30, second);
    std::vector<BYTE> old(128, 0x5A);
    project.setFirstFile(old);
    win32::MessageBoxSink boxes;
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        pilot.check(kFastTransfer, true);
        openReference(pilot, kSource, [&](HWND window) { press(window, kReferenceCancel); });
        pilot.press(IDOK);
    }));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Incompatible data found in the additional file");
    EXPECT_EQ(boxes.shown()[0].caption, "Datalogic");
    const std::vector<BYTE> block = project.firstFile();
    ASSERT_EQ(block.size(), 128u);
    EXPECT_EQ(std::string(block.begin() + 120, block.begin() + 124), "DTLG");
    old[120] = 'D', old[121] = 'T', old[122] = 'L', old[123] = 'G';
    EXPECT_EQ(block, old) << "Cancel changes nothing but the signature";
}

TEST_F(FastTransfer, ADestinationWithoutAPlugInClosesTheWindowAndLeavesTheBlock) {
    uPLCSETUP second{};
    project.addSecondProtocol(19, second);  // no driver has protocol 19
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        pilot.check(kFastTransfer, true);
        pilot.press(kDestination);  // returns: the window closes itself
        EXPECT_EQ(FindWindow("DatalogicWndClass", nullptr), nullptr);
        pilot.press(IDOK);
    }));
    const std::vector<BYTE> block = project.firstFile();
    ASSERT_EQ(block.size(), 128u);
    EXPECT_EQ(std::count(block.begin(), block.begin() + 120, 0), 120) << "no address was written";
}

TEST_F(FastTransfer, WithBothDestinationsTheChoiceIsAsked) {
    uPLCSETUP second{}, internal{};
    second.common.model = 1;
    project.addSecondProtocol(30, second);
    project.enableInternalController(14, internal);
    ASSERT_TRUE(runSetup([&](win32::DialogPilot& pilot) {
        pilot.check(kFastTransfer, true);
        win32::scriptNextDialog([](win32::DialogPilot& choice) {
            EXPECT_EQ(choice.caption(), "Destination choice");
            EXPECT_EQ(choice.text(534), "Current Destination: Not yet set");
            EXPECT_TRUE(win32::renderWindowToPng(choice.dialog(), (testsupport::dialogPictureFolder() / "P32MPLC174-101.png").string()));
            choice.press(1000);
        });
        openReference(pilot, kDestination, [&](HWND window) {
            EXPECT_EQ(GetDlgItem(window, 23253), nullptr) << "the internal controller has no slave list";
            press(window, kReferenceOk);
        });
        pilot.press(IDOK);
    }));
    const std::vector<BYTE> block = project.firstFile();
    ASSERT_EQ(block.size(), 128u);
    EXPECT_EQ(block[49], 1) << "the internal controller";
    EXPECT_EQ(block[48], 2);
}

}  // namespace
