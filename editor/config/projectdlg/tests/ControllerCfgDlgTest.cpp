// "Configure Controllers" over a hand-made driver list and stand-ins of the
// controller manager: the mode group, the memory buffer alone, double
// protocol and its checks, the port labels and "Select protocol".
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DriverListFixture.h"
#include "projectdlg/ControllerCfgDlg.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

using projectdlg_test::AddDriver;

// Ids by which the scripts find the controls. kSelectList is in the dialog that the select button
// opens, the others are in the dialog under test.
constexpr int kModeGroup = 6130;
constexpr int kExternal = 43827;
constexpr int kInternal = 43826;
constexpr int kBoth = 43828;
constexpr int kMemoryOnly = 43838;
constexpr int kName1 = 43829;
constexpr int kPort1 = 43836;
constexpr int kSelect1 = 43832;
constexpr int kDouble = 43835;
constexpr int kName2 = 43830;
constexpr int kPort2 = 43837;
constexpr int kSelectList = 43804;
// Compared as a whole, so the closing "?." is part of what the test expects.
constexpr const char* kRemoveQuestion =
    "Some fields in this project refer to secondary node. Are you sure to remove Double protocol support?.";

// What the controller manager and the project answer.
struct FakeProject {
    // Flags by driver code. A code without an entry answers nullopt, which is not the same as
    // flags of 0.
    std::map<WORD, BYTE> pairFlags;
    bool fieldsUseSecond = false;
    // Empty means the two drivers may run together; otherwise it is the message the user should
    // get.
    std::string pairRefusal;
    int memoryBufferInits = 0;
    int internalSetups = 0;

    // The callbacks hold this object's address and read its fields when called. It must outlive
    // the dialog, and a test may still change the fields after calling this.
    CControllerCfgDlg::Services services(bool internalEnabled, DWORD memorySize) {
        CControllerCfgDlg::Services s;
        s.internalControllerEnabled = internalEnabled;
        s.internalControllerAvailable = internalEnabled;
        s.panelHasDoubleProtocol = true;
        s.readInternalMemorySize = [memorySize] { return memorySize; };
        s.driverPairFlags = [this](WORD code) -> std::optional<BYTE> {
            const auto found = pairFlags.find(code);
            if (found == pairFlags.end()) return std::nullopt;
            return found->second;
        };
        s.fieldsUseSecondNode = [this] { return fieldsUseSecond; };
        s.checkDoubleProtocol = [this](WORD, WORD) { return pairRefusal; };
        s.initMemoryBuffer = [this](sTARGSETUP& target) {
            ++memoryBufferInits;
            // Leaves a mark in the setup, so a test can see that the change reached the target it
            // passed in.
            target.plcSetup[0] = 222;
        };
        s.internalControllerSetup = [this](HWND) { ++internalSetups; };
        // Fills every byte of the setup with the driver code, so any byte later shows whose
        // defaults were taken: 30 for driver 30.
        s.select.initDefaults = [](WORD code, sTARGSETUP&, uPLCSETUP& setup) {
            std::memset(&setup, static_cast<int>(code), sizeof setup);
            return true;
        };
        // Answers as if the user had accepted the driver's own setup, without opening a window.
        s.select.runSetup = [](HWND, WORD, sTARGSETUP&, uPLCSETUP&, BOOL) { return true; };
        // Does nothing, so the hand-made list stays as SetUp built it.
        s.select.rescan = [](CPlcInfoList&) {};
        return s;
    }
};

class ControllerCfgDlgTest : public ::testing::Test {
protected:
    // Drivers 14 and 30 can do double protocol, the other three cannot. The target starts on 14
    // and the second controller on 30, so a test begins with a pair that passes unless it changes
    // one.
    void SetUp() override {
        projectdlg_test::UseOwnRegistryKey("ControllerCfgDlgTest");
        AddDriver(drivers, 14, "Simatic S7 (MPI)", "P32MPLC014.DLL", true);
        AddDriver(drivers, 30, "Modbus RTU", "P32MPLC030.DLL", true);
        AddDriver(drivers, 40, "Single only", "P32MPLC040.DLL", false);
        AddDriver(drivers, 107, "Internal controller", "P32MPLC107.DLL", false);
        AddDriver(drivers, 222, "Memory buffer", "P32MPLC222.DLL", false);
        target.protocolNumber = 14;
        second.used = 1;
        second.controllerType = 30;
        second.multiPort = 1;
    }

    CPlcInfoList drivers;
    FakeProject project;
    sTARGSETUP target{};
    CSecProtocolData second;
};

TEST_F(ControllerCfgDlgTest, MemoryBufferOnlyStoresProtocol222AndTurnsTheSecondProtocolOff) {
    // The script is queued before DoModal, which does not return until the dialog has ended.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isVisible(kMemoryOnly));
        EXPECT_TRUE(pilot.isChecked(kDouble));
        EXPECT_EQ(pilot.text(kName2), "P32MPLC030.DLL");
        pilot.check(kMemoryOnly, true);
        EXPECT_EQ(pilot.text(kName1), "") << "nothing to choose for the memory buffer";
        EXPECT_FALSE(pilot.isEnabled(kSelect1));
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        pilot.press(IDOK);
    });
    CControllerCfgDlg dialog(&drivers, target, second, 0, project.services(true, 64));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(WORD{target.protocolNumber}, 222);
    EXPECT_EQ(dialog.GetController1Code(), 222);
    EXPECT_EQ(dialog.GetMode(), 0);
    EXPECT_EQ(second.used, 0) << "whatever controller 2 was";
    EXPECT_EQ(project.memoryBufferInits, 1);
    EXPECT_EQ(target.plcSetup[0], 222) << "the memory buffer driver's defaults";
}

TEST_F(ControllerCfgDlgTest, WithoutTheInternalControllerTheModeIsExternalBesideTheMemoryBuffer) {
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_FALSE(pilot.isVisible(kInternal));
        EXPECT_FALSE(pilot.isVisible(kBoth));
        EXPECT_TRUE(pilot.isVisible(kModeGroup));
        EXPECT_TRUE(pilot.isVisible(kMemoryOnly));
        EXPECT_EQ(pilot.text(kExternal), "External + Internal memory buffer");
        EXPECT_TRUE(pilot.isChecked(kExternal));
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        pilot.press(IDOK);
    });
    // Opened in mode 2, which needs the internal controller, so the 0 read back shows that the
    // dialog changed it.
    CControllerCfgDlg withBuffer(&drivers, target, second, 2, project.services(false, 64));
    ASSERT_EQ(withBuffer.DoModal(), IDOK);
    EXPECT_EQ(withBuffer.GetMode(), 0) << "no internal controller: the mode is forced";

    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        for (const int id : {kModeGroup, kExternal, kInternal, kBoth, kMemoryOnly}) EXPECT_FALSE(pilot.isVisible(id)) << id;
        pilot.press(IDCANCEL);
    });
    // With neither an internal controller nor internal memory there is nothing to choose, and the
    // whole mode group is hidden.
    CControllerCfgDlg withoutBuffer(&drivers, target, second, 0, project.services(false, 0));
    withoutBuffer.DoModal();
}

// The box is unticked twice in one dialog. No puts the tick and the second driver's name back; Yes
// takes both away.
TEST_F(ControllerCfgDlgTest, UntickingDoubleProtocolWhileFieldsUseItAsksAndNoKeepsIt) {
    project.fieldsUseSecond = true;
    win32::MessageBoxSink boxes;
    // Answers are used in the order queued: No for the first question, Yes for the second.
    boxes.queueAnswer(IDNO);
    boxes.queueAnswer(IDYES);
    win32::scriptNextDialog([this](win32::DialogPilot& pilot) {
        pilot.check(kDouble, false);
        EXPECT_TRUE(pilot.isChecked(kDouble));
        EXPECT_TRUE(pilot.isVisible(kName2));
        // Read while the dialog is still open: the box changes the caller's object at once, not
        // when OK is pressed.
        EXPECT_EQ(second.used, 1);
        pilot.check(kDouble, false);
        EXPECT_FALSE(pilot.isChecked(kDouble));
        EXPECT_FALSE(pilot.isVisible(kName2));
        EXPECT_EQ(second.used, 0);
        pilot.press(IDCANCEL);
    });
    CControllerCfgDlg dialog(&drivers, target, second, 0, project.services(true, 64));
    dialog.DoModal();
    // Both attempts must have asked. The ASSERT also guards the index into the list below.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, kRemoveQuestion);
}

// In these cases a driver has a port label only if its flags include 0x80, so 0x08 alone gives an
// empty one. 0x08 or 0x10 on top of it moves that driver to the AUX port. When neither driver has
// them, the first gets the PLC port and the second the PC/Printer port or the AUX port, as
// printerPort is 1 or 0.
TEST_F(ControllerCfgDlgTest, PortLabelsFollowTheDriversPortBitsAndThePrinterPort) {
    struct Case {
        std::optional<BYTE> flags1, flags2;
        int printerPort;
        const char* port1;
        const char* port2;
    };
    const Case cases[] = {
        {0x80, 0x80, 1, "PLC port", "PC/Printer port"},
        {0x80, 0x80, 0, "PLC port", "AUX port"},
        {0x88, 0x80, 0, "AUX port", "PLC port"},
        {0x90, 0x80, 0, "AUX port", "PLC port"},
        {0x80, 0x90, 1, "PLC port", "AUX port"},
        {0x80, 0x88, 1, "PLC port", "AUX port"},
        {0x08, 0x80, 1, "", "PC/Printer port"},
        {std::nullopt, std::nullopt, 1, "", ""},
    };
    for (const Case& c : cases) {
        // The fixture's project serves every round, so flags of the case before must go, or a
        // nullopt case would still find them.
        project.pairFlags.clear();
        if (c.flags1) project.pairFlags[14] = *c.flags1;
        if (c.flags2) project.pairFlags[30] = *c.flags2;
        auto services = project.services(true, 0);
        // services() does not set the printer port, so it is filled in on this round's copy.
        services.printerPort = c.printerPort;
        // The script only collects the labels. They are compared after the dialog has closed,
        // where the output can name the failing case.
        std::string port1, port2;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            port1 = pilot.text(kPort1);
            port2 = pilot.text(kPort2);
            pilot.press(IDCANCEL);
        });
        CControllerCfgDlg dialog(&drivers, target, second, 0, services);
        dialog.DoModal();
        EXPECT_EQ(port1, c.port1) << int(c.flags1.value_or(0)) << " " << int(c.flags2.value_or(0)) << " " << c.printerPort;
        EXPECT_EQ(port2, c.port2) << int(c.flags1.value_or(0)) << " " << int(c.flags2.value_or(0)) << " " << c.printerPort;
    }
}

TEST_F(ControllerCfgDlgTest, OkWithDoubleProtocolNeedsTwoCapableDriversThatRunTogether) {
    struct Case {
        WORD code1, code2;
        std::string refusal;
        // nullptr stands for a pair that is accepted, where OK closes the dialog.
        const char* message;
    };
    const Case cases[] = {
        {40, 30, "", "The First protocol selected is not Double protocol Enabled"},
        {14, 40, "", "The Second protocol selected is not Double protocol Enabled"},
        {14, 30, "Both protocols use timers", "Both protocols use timers"},
        {14, 30, "", nullptr},
    };
    for (const Case& c : cases) {
        // Set again in each round, because the dialog works on these same two objects.
        target.protocolNumber = c.code1;
        second.controllerType = c.code2;
        second.used = 1;
        project.pairRefusal = c.refusal;
        // A new sink for each round, so that the count of boxes covers this case alone.
        win32::MessageBoxSink boxes;
        bool endedByOk = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.press(IDOK);
            endedByOk = pilot.ended();
            // A refused OK leaves the dialog open. Without this Cancel the modal loop would have
            // no end.
            if (!endedByOk) pilot.press(IDCANCEL);
        });
        CControllerCfgDlg dialog(&drivers, target, second, 0, project.services(true, 0));
        dialog.DoModal();
        EXPECT_EQ(endedByOk, c.message == nullptr) << c.code1 << "/" << c.code2;
        if (c.message != nullptr) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, c.message);
        }
    }
}

// The first controller's name is emptied on screen, yet the stored protocol number keeps its 14.
// Mode 1 and one call of the setup callback are the results to look for.
TEST_F(ControllerCfgDlgTest, InternalModeClearsTheControllersAndOkRunsTheInternalControllerSetup) {
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.check(kInternal, true);
        EXPECT_EQ(pilot.text(kName1), "");
        EXPECT_FALSE(pilot.isEnabled(kSelect1));
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        pilot.press(IDOK);
    });
    CControllerCfgDlg dialog(&drivers, target, second, 0, project.services(true, 0));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetMode(), 1);
    EXPECT_EQ(project.internalSetups, 1);
    EXPECT_EQ(WORD{target.protocolNumber}, 14) << "the first protocol is left to the command";
}

TEST_F(ControllerCfgDlgTest, SelectProtocolTakesTheChosenDriverAndItsSetup) {
    second.used = 0;
    // Driver 30 has 0x88, so the label of port 1 must turn to AUX port once it is chosen, which
    // shows the labels are worked out again.
    project.pairFlags = {{14, 0x80}, {30, 0x88}};
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(kName1), "P32MPLC014.DLL");
        // Opens the selection dialog, which takes the second script below. That one has run to its
        // end before the next line reads the new name.
        pilot.press(kSelect1);
        EXPECT_EQ(pilot.text(kName1), "P32MPLC030.DLL");
        EXPECT_EQ(pilot.text(kPort1), "AUX port");
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        // The picture is for looking at; nothing is compared with it.
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_ControllerCfg.png").string());
        pilot.press(IDOK);
    });
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        const std::vector<std::string> rows = pilot.items(kSelectList);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            EXPECT_EQ(rows[row].find("Internal controller"), std::string::npos);
            // A row is the driver's name, a tab and further columns. Matching up to the tab keeps
            // a longer name with the same beginning from being chosen.
            if (rows[row].rfind("Modbus RTU\t", 0) == 0) pilot.choose(kSelectList, static_cast<int>(row));
        }
        pilot.press(IDOK);
    });
    CControllerCfgDlg dialog(&drivers, target, second, 0, project.services(true, 64));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetController1Code(), 30);
    EXPECT_EQ(target.plcSetup[5], 30) << "the chosen driver's defaults";
}

}  // namespace
