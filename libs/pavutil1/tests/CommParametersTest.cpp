// The communication parameter dialogs driven offscreen, the port check over
// the layer's COM-port mapping, the INI keys, and the dialogs' pictures.
#include <gtest/gtest.h>

#include "testsupport/DialogPictures.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "CommParameters.h"
#include "CustomControls.h"
#include "pavutil1/resource.h"
#include "testsupport/TempFolder.h"
#include "win32/ini.h"
#include "win32/module.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

// The index of a name is the low four bits of the settings byte, so "9600" is 6 and "57600" is 9.
// The tests' expected bytes depend on this order.
const LPCSTR kBaudNames[] = {"150", "300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600"};
// The index is the parity value held in bits 5 and 6 of the settings byte: Odd adds 0x20 and Even
// 0x40.
const LPCSTR kParityNames[] = {"None", "Odd", "Even"};
const LPCSTR kPortNames[] = {"COM1", "COM2", "COM3", "COM4"};

// A pseudo-terminal that stands in for a serial port while it lives.
class FakePort {
public:
    // The path names the terminal side of the pair, which can be opened by name like a device. If
    // any step fails it stays empty. ptsname returns a shared buffer, so its text is copied at
    // once.
    FakePort() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) path_ = ptsname(master_);
    }
    // Closing the master ends the pair, so a mapping to this path is of use only while the object
    // lives.
    ~FakePort() {
        if (master_ >= 0) close(master_);
    }
    const std::string& path() const { return path_; }

private:
    int master_ = -1;
    std::string path_;
};

// Points COM1 to COM4 at the fake port or at nothing.
void mapPorts(const std::array<const FakePort*, 4>& ports) {
    // All four variables are written on each call, so nothing from an earlier mapping remains and
    // a port without a fake one gets a path that can't be opened. setenv copies the text, so the
    // strings may go.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "PAVIMO_COM" + std::to_string(i + 1);
        setenv(name.c_str(), ports[i] ? ports[i]->path().c_str() : "/nonexistent/pavimo-test-port", 1);
    }
}

// Clicks the upper (or lower) half of a vertical spin with the mouse.
void clickSpin(HWND spin, bool up) {
    QWidget* widget = win32::widgetOfWindow(spin);
    // Two pixels from the top, or three up from the height, is well away from the middle where the
    // halves meet.
    const QPointF at(widget->width() / 2.0, up ? 2.0 : widget->height() - 3.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // In a release event the button is the one let go, and the set of buttons still held is empty.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    // The step may arrive as a posted message, so the queue is run before the caller reads the
    // text.
    win32::DialogPilot::settle();
}

// Each test starts with COM1 on a pseudo-terminal and COM2 to COM4 unable to open; a test that
// needs other ports calls mapPorts again.
class CommParameters : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();
        win32::setManualTimers(true);
    }
    void SetUp() override {
        // A script left unused by an earlier test would otherwise run in this test's first dialog.
        win32::clearDialogScripts();
        mapPorts({&port_, nullptr, nullptr, nullptr});
    }
    void TearDown() override {
        // The environment belongs to the process, so the mapping would otherwise reach later
        // tests.
        for (int i = 1; i <= 4; ++i) unsetenv(("PAVIMO_COM" + std::to_string(i)).c_str());
    }
    // The default range 0 to 8 runs from "150" to "38400" and leaves out "57600". The dialog
    // writes through the settings pointer, so the byte must outlive the result.
    sCOMMPARAMS controllerParams(BYTE* settings, BYTE lowest = 0, BYTE highest = 8) {
        return sCOMMPARAMS{settings, 0, kBaudNames, lowest, highest};
    }
    sPORTSETUP portSetup(BYTE* settings, DWORD* port) {
        // Kept in the fixture because the returned struct holds only a pointer to the text. A
        // second call in the same test assigns it again, so earlier structs shouldn't be used
        // after that.
        ini_ = (folder_.path() / "comm.ini").string();
        return sPORTSETUP{settings, port, kPortNames, 0, kBaudNames, kParityNames, "Panel Link", ini_.c_str(), "Comm"};
    }
    static HINSTANCE library() { return GetModuleHandle("P32PAVUTIL1.dll"); }

    FakePort port_;
    testsupport::TempFolder folder_;
    std::string ini_;
    // Records the message boxes raised during a test, so their text and caption can be checked
    // afterwards.
    win32::MessageBoxSink boxes_;
};

// What the controller dialog displays. Parity is an index into kParityNames.
struct Shown {
    std::string baud;
    int parity;
    int dataBits;
    int stopBits;
};

// Starts from -1 and 0, values no button stands for, so a group with nothing checked is told apart
// from a real choice. The loop needs the three parity controls to have consecutive ids in the
// order None, Odd, Even.
Shown readControllerDialog(const win32::DialogPilot& p) {
    Shown shown{p.text(IDC_CP_BAUD_TEXT), -1, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (p.isChecked(IDC_CP_PARITY_NONE + i)) shown.parity = i;
    shown.dataBits = p.isChecked(IDC_CP_DATA_BITS_7) ? 7 : p.isChecked(IDC_CP_DATA_BITS_8) ? 8 : 0;
    shown.stopBits = p.isChecked(IDC_CP_STOP_BITS_1) ? 1 : p.isChecked(IDC_CP_STOP_BITS_2) ? 2 : 0;
    return shown;
}

TEST_F(CommParameters, ControllerDialogShowsTheSettingsByteAndCancelKeepsIt) {
    struct Case {
        BYTE settings;
        Shown expected;
    };
    // 0xB6 splits into index 6, 0x10 for 8 data bits, 0x20 for odd parity and 0x80 for 2 stop
    // bits. 0x48 is index 8 with even parity, its clear bits meaning 7 data bits and 1 stop bit.
    const Case cases[] = {
        {0xB6, {"9600", 1, 8, 2}},
        {0x48, {"38400", 2, 7, 1}},
        {0x00, {"150", 0, 7, 1}},
    };
    for (const Case& c : cases) {
        BYTE settings = c.settings;
        auto params = controllerParams(&settings);
        Shown shown{};
        // The script has to be queued before the call, which returns only when the dialog has
        // ended.
        win32::scriptNextDialog([&](win32::DialogPilot& p) {
            shown = readControllerDialog(p);
            EXPECT_EQ(p.caption(), "Communication Parameters Setup");
            clickSpin(p.control(IDC_CP_BAUD_SPIN), true);  // changes made before Cancel are dropped
            p.check(IDC_CP_PARITY_EVEN, true);
            p.press(IDCANCEL);
        });
        EXPECT_EQ(ExecCommParameters(nullptr, &params), FALSE);
        EXPECT_EQ(settings, c.settings);
        EXPECT_EQ(shown.baud, c.expected.baud);
        EXPECT_EQ(shown.parity, c.expected.parity);
        EXPECT_EQ(shown.dataBits, c.expected.dataBits);
        EXPECT_EQ(shown.stopBits, c.expected.stopBits);
    }
}

TEST_F(CommParameters, OkAfterChangingBaudRateAndParityWritesExactlyTheNewByte) {
    BYTE settings = 0x16;  // 9600, 8 data bits, no parity, 1 stop bit
    auto params = controllerParams(&settings);
    std::string baudShown;
    win32::scriptNextDialog([&](win32::DialogPilot& p) {
        clickSpin(p.control(IDC_CP_BAUD_SPIN), true);
        baudShown = p.text(IDC_CP_BAUD_TEXT);
        p.check(IDC_CP_PARITY_EVEN, true);
        p.press(IDOK);
    });
    EXPECT_EQ(ExecCommParameters(nullptr, &params), TRUE);
    EXPECT_EQ(baudShown, "19200");
    // 7 + 0x10 + 0x40 = 0x57: the data and stop bits that weren't touched come back unchanged.
    EXPECT_EQ(settings, 0x57);  // index 7, 8 data bits, even parity, 1 stop bit
}

TEST_F(CommParameters, ControllerDialogSitsOnTheParentsBottomEdge) {
    // The parent spans 100 to 600 across and 80 to 480 down, which gives the 480 expected for the
    // bottom edge below.
    const HWND parent = CreateWindowEx(0, "Static", "Setup", WS_POPUP | WS_VISIBLE, 100, 80, 500, 400, nullptr, nullptr,
                                       nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    BYTE settings = 0x16;
    auto params = controllerParams(&settings);
    RECT placed{};
    win32::scriptNextDialog([&](win32::DialogPilot& p) {
        GetWindowRect(p.dialog(), &placed);
        p.press(IDCANCEL);
    });
    ExecCommParameters(parent, &params);
    DestroyWindow(parent);
    // The dialog is indented by a third of its own width from the parent's left edge.
    EXPECT_EQ(placed.left, 100 + (placed.right - placed.left) / 3);
    EXPECT_EQ(placed.bottom, 480);
}

TEST_F(CommParameters, OkWithNoParityButtonCheckedMeansEven) {
    BYTE settings = 0x26;  // odd parity
    auto params = controllerParams(&settings);
    win32::scriptNextDialog([&](win32::DialogPilot& p) {
        // Clears the one checked button, leaving the group with none.
        SendDlgItemMessage(p.dialog(), IDC_CP_PARITY_ODD, BM_SETCHECK, BST_UNCHECKED, 0);
        p.press(IDOK);
    });
    EXPECT_EQ(ExecCommParameters(nullptr, &params), TRUE);
    // Only the parity part moves, from 0x20 to 0x40; index 6, 7 data bits and 1 stop bit stay.
    EXPECT_EQ(settings, 0x46);
}

TEST_F(CommParameters, SpinStepsWrapWithinTheOfferedRange) {
    struct Case {
        BYTE settings;
        BYTE lowest;
        BYTE highest;
        bool up;
        const char* shown;
        BYTE written;
    };
    // Stepping up from the highest index goes to the lowest and stepping down from the lowest goes
    // to the highest, also when the range starts at 3. The fourth case is a plain step from 5 to
    // 6.
    const Case cases[] = {
        {0x08, 0, 8, true, "150", 0x00},
        {0x00, 0, 8, false, "38400", 0x08},
        {0x03, 3, 9, false, "57600", 0x09},
        {0x05, 0, 9, true, "9600", 0x06},
        {0x0F, 0, 9, false, "150", 0x00},  // a damaged index above the range steps to the lowest
    };
    for (const Case& c : cases) {
        BYTE settings = c.settings;
        auto params = controllerParams(&settings, c.lowest, c.highest);
        std::string shown;
        win32::scriptNextDialog([&](win32::DialogPilot& p) {
            const HWND spin = p.control(IDC_CP_BAUD_SPIN);
            // Upward steps come from the mouse and downward ones from the keyboard, so both ways
            // of working the spin are covered.
            if (c.up) {
                clickSpin(spin, true);
            } else {
                SendMessage(spin, WM_KEYDOWN, VK_DOWN, 1);  // posts the step, as a key press does
                win32::DialogPilot::settle();
            }
            shown = p.text(IDC_CP_BAUD_TEXT);
            p.press(IDOK);
        });
        ASSERT_EQ(ExecCommParameters(nullptr, &params), TRUE);
        EXPECT_EQ(shown, c.shown) << int(c.settings);
        // Only the baud index is compared; the upper four bits hold the other settings.
        EXPECT_EQ(settings & 0x0F, c.written) << int(c.settings);
    }
}

TEST_F(CommParameters, ADamagedBaudIndexShowsNoNameInsteadOfReadingPastTheTable) {
    // Index 12, while the table has ten names.
    BYTE settings = 0x0C;
    auto params = controllerParams(&settings);
    // Starts as something other than the expected empty text, so the test fails if the script
    // never ran.
    std::string shown = "?";
    win32::scriptNextDialog([&](win32::DialogPilot& p) {
        shown = p.text(IDC_CP_BAUD_TEXT);
        p.press(IDCANCEL);
    });
    ExecCommParameters(nullptr, &params);
    EXPECT_EQ(shown, "");
}

TEST_F(CommParameters, PortSelectionTakesTheNextPortThatOpens) {
    struct Case {
        std::array<bool, 4> open;
        DWORD current;
        DWORD chosen;
    };
    // The current port is tried first, then the following ones, going round from COM4 to COM1. In
    // the second case COM3 opens itself and is kept; in the third, COM1 fails and the search goes
    // on to COM4.
    const Case cases[] = {
        {{false, true, false, false}, 2, 1},  // by way of COM4 and COM1
        {{true, false, true, false}, 2, 2},
        {{false, false, false, true}, 0, 3},
        {{false, false, false, false}, 1, kNoPortAvailable},
    };
    for (const Case& c : cases) {
        std::array<const FakePort*, 4> ports{};
        // One pseudo-terminal can serve for several ports, since only whether a port opens matters
        // here.
        for (int i = 0; i < 4; ++i) ports[i] = c.open[i] ? &port_ : nullptr;
        mapPorts(ports);
        BYTE settings = 0;
        DWORD port = c.current;
        auto setup = portSetup(&settings, &port);
        EXPECT_EQ(CheckPortSelection(nullptr, &setup), c.chosen);
    }
}

TEST_F(CommParameters, PortNamesThatAreNoComPortsAreNeverOpened) {
    // The file really exists, so an attempt to open it by name would succeed and 0 would be chosen
    // instead of 3.
    const auto file = folder_.write("not-a-port", "x");
    const std::string fileName = file.string();
    const LPCSTR names[] = {fileName.c_str(), "NUL", "\\\\.\\PIPE\\x", "COM1"};
    BYTE settings = 0;
    DWORD port = 0;
    auto setup = portSetup(&settings, &port);
    setup.portNames = names;
    EXPECT_EQ(CheckPortSelection(nullptr, &setup), 3u);
}

TEST_F(CommParameters, UnavailablePortIsReplacedWithAMessage) {
    // Index 2 is COM3, which doesn't open; the search passes COM4 and COM1 and ends at COM2, index
    // 1.
    mapPorts({nullptr, &port_, nullptr, nullptr});
    BYTE settings = 0;
    DWORD port = 2;
    auto setup = portSetup(&settings, &port);
    // FALSE is returned both when the port was replaced and when it was fine, so only the port
    // value and the message tell the two apart.
    EXPECT_FALSE(SetComPort(nullptr, &setup));
    EXPECT_EQ(port, 1u);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "COM 3 is unavailable.\nSwitching to COM 2");
    EXPECT_EQ(boxes_.shown()[0].caption, "Panel Link");
    boxes_.clear();
    // The port is now COM2, which opens, so the second call has nothing to report.
    EXPECT_FALSE(SetComPort(nullptr, &setup));
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(CommParameters, PortDialogEndsAtOnceWhenNoPortOpens) {
    mapPorts({nullptr, nullptr, nullptr, nullptr});
    BYTE settings = 0x16;
    DWORD port = 2;
    auto setup = portSetup(&settings, &port);
    // No dialog is scripted, because the call is expected to end before one needs an answer.
    EXPECT_EQ(StartPCSetupDlg(nullptr, &setup), FALSE);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text,
              "There are no communication ports available. Communications with Panel cannot be established on COM  3");
    EXPECT_EQ(settings, 0x16);
    win32::clearDialogScripts();
}

TEST_F(CommParameters, PortDialogStepsWithinThePcRatesAndWritesPortAndSettings) {
    struct Case {
        bool up;
        const char* first;
        const char* second;
        BYTE written;
    };
    // Index 9 is shown as it is until the first step.
    const Case cases[] = {{true, "9600", "19200", 0x97}, {false, "38400", "19200", 0x97}};  // 6→8→7 and 8→6→7
    for (const Case& c : cases) {
        mapPorts({nullptr, &port_, &port_, nullptr});
        BYTE settings = 0x99;  // 57600, 8 data bits, no parity, 2 stop bits
        DWORD port = 3;        // COM4 does not open: the dialog moves to COM1... COM2
        auto setup = portSetup(&settings, &port);
        std::string initial, first, second;
        // Starts as true so that the check for a disabled COM1 fails if the script doesn't run.
        bool com1Enabled = true;
        win32::scriptNextDialog([&](win32::DialogPilot& p) {
            initial = p.text(IDC_PS_BAUD_TEXT);
            com1Enabled = p.isEnabled(IDC_PS_PORT_1);
            const HWND spin = p.control(IDC_PS_BAUD_SPIN);
            clickSpin(spin, c.up);
            first = p.text(IDC_PS_BAUD_TEXT);
            clickSpin(spin, !c.up);
            // Two steps back from the first one pass the end of the range, which shows the wrap in
            // the other direction as well.
            clickSpin(spin, !c.up);
            second = p.text(IDC_PS_BAUD_TEXT);
            p.check(IDC_PS_PARITY_NONE, true);
            p.press(IDOK);
        });
        EXPECT_EQ(StartPCSetupDlg(nullptr, &setup), TRUE);
        EXPECT_EQ(initial, "57600");
        EXPECT_FALSE(com1Enabled);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(port, 1u);
        EXPECT_EQ(settings, c.written);
        boxes_.clear();
    }
}

TEST_F(CommParameters, IniValuesAreReadAndOutOfRangeOnesKeepThatPartOfTheByte) {
    struct Case {
        const char* lines;
        BYTE expected;
        DWORD result;
    };
    const BYTE start = 0x16;  // 9600, 8 data bits, no parity, 1 stop bit
    // Each key is judged alone, and one bad key makes the result 1. In the second case the unknown
    // rate keeps index 6 while 7 data bits and odd parity are taken, giving 0x26. In the fifth,
    // index 8, 0x10 and 0x20 are taken and the stop bit stays, giving 0x38.
    const Case cases[] = {
        {"BaudRate=19200\nDataBits=7\nParity=Even\nStopBits=2\n", 0xC7, 0},
        {"BaudRate=1234\nDataBits=7\nParity=Odd\nStopBits=1\n", 0x26, 1},
        {"BaudRate=38400\nDataBits=9\nParity=None\nStopBits=1\n", 0x18, 1},
        {"BaudRate=38400\nDataBits=8\nParity=Mark\nStopBits=1\n", 0x18, 1},
        {"BaudRate=38400\nDataBits=8\nParity=Odd\nStopBits=3\n", 0x38, 1},
        {"BaudRate=57600\nDataBits=8\nStopBits=1\n", 0x19, 0},  // missing parity reads as the first name
        {"", 0x16, 1},
    };
    for (const Case& c : cases) {
        // Reset for each case, since the parts kept must come from the starting byte and not from
        // the case before.
        BYTE settings = start;
        DWORD port = 0;
        auto setup = portSetup(&settings, &port);
        folder_.write("comm.ini", std::string("[Comm]\n") + c.lines);
        EXPECT_EQ(LoadIniCommParams(&setup), c.result) << c.lines;
        EXPECT_EQ(settings, c.expected) << c.lines;
    }
}

TEST_F(CommParameters, IniWriteStoresTheNamesOfTheByteAndReadsBackTheSameByte) {
    BYTE settings = 0xB6;  // 9600, 8 data bits, odd parity, 2 stop bits
    DWORD port = 0;
    auto setup = portSetup(&settings, &port);
    ASSERT_EQ(WriteIniCommParams(&setup), 0u);
    struct Key {
        const char* name;
        const char* value;
    };
    for (const Key k : {Key{"BaudRate", "9600"}, Key{"DataBits", "8"}, Key{"Parity", "Odd"}, Key{"StopBits", "2"}}) {
        char value[32] = {};
        // With an empty default, a key that wasn't written shows up as a mismatch.
        GetPrivateProfileString("Comm", k.name, "", value, sizeof value, ini_.c_str());
        EXPECT_STREQ(value, k.value) << k.name;
    }
    // Cleared first, so that all four parts of the byte must come from the file.
    settings = 0;
    EXPECT_EQ(LoadIniCommParams(&setup), 0u);
    EXPECT_EQ(settings, 0xB6);
    // Neither index 12 nor parity 3 has a name in the tables, and the write reports this with 1.
    settings = 0x6C;  // a damaged byte: index 12, parity 3
    EXPECT_EQ(WriteIniCommParams(&setup), 1u);
}

// Serves only to fill the picture of the controller dialog: 9600, no parity, 8 data bits and 1
// stop bit. Other messages are left to the default handling.
INT_PTR CALLBACK controllerPreview(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog procedure itself is not exported; a preview fills the same
    // controls the way it does.
    if (message == WM_INITDIALOG) {
        SetDlgItemText(dialog, IDC_CP_BAUD_TEXT, "9600");
        CheckRadioButton(dialog, IDC_CP_PARITY_NONE, IDC_CP_PARITY_EVEN, IDC_CP_PARITY_NONE);
        CheckRadioButton(dialog, IDC_CP_DATA_BITS_7, IDC_CP_DATA_BITS_8, IDC_CP_DATA_BITS_8);
        CheckRadioButton(dialog, IDC_CP_STOP_BITS_1, IDC_CP_STOP_BITS_2, IDC_CP_STOP_BITS_1);
        return TRUE;
    }
    return FALSE;
}

TEST_F(CommParameters, DialogsRenderToPicturesWithTheirControlsInsideAndApart) {
    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    std::filesystem::create_directories(folder);
    BYTE settings = 0x16;
    DWORD port = 0;
    // The port dialog gets a pointer to this, so it must stay alive until the loop below has
    // destroyed that dialog. Port 0 is COM1, which the fixture lets open.
    auto setup = portSetup(&settings, &port);
    struct Case {
        const char* name;
        DLGPROC procedure;
        LPARAM param;
        const char* picture;
    };
    const Case cases[] = {
        {kCommParametersDialog, controllerPreview, 0, "P32PAVUTIL1-COMM_PARAMETERS.png"},
        {kPortSettingsDialog, ComPCMsgProc, reinterpret_cast<LPARAM>(&setup), "P32PAVUTIL1-COMM.png"},
    };
    for (const Case& c : cases) {
        // Created without a modal loop, so no script is needed and the window can be examined and
        // drawn directly.
        const HWND dialog = CreateDialogParam(library(), c.name, nullptr, c.procedure, c.param);
        ASSERT_NE(dialog, nullptr) << c.name;
        const auto problems = win32::findLayoutProblems(dialog);
        // The text after the check is evaluated only when it fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << c.name << ": " << problems.front();
        const auto path = folder / c.picture;
        EXPECT_TRUE(win32::renderWindowToPng(dialog, path.string()));
        EXPECT_TRUE(std::filesystem::exists(path));
        // Destroyed in each round, so no dialog is left open for the next case or test.
        DestroyWindow(dialog);
    }
}

}  // namespace
