// "Panel Printer Setup" over a caller's record: what it shows, the rate
// spin that wraps, and what OK and Cancel leave in the record.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "panelreportdialogs/PanelPrinterSetup.h"
#include "panelreportdialogs/ReportDialogIds.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

// Runs the "Panel Printer Setup" dialog procedure over a raw byte record and checks the controls,
// the return value and the bytes left behind. SetUp builds a table of ten rate texts in the win32
// heap and puts its address in the record. Run queues a script and opens the dialog, and the
// script then acts as the user until it presses a button. The tests compare the record with the
// expected bytes once the dialog has closed.
class PanelPrinterSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        table_ = win32::heapCalloc(10 * sizeof(VADDR));
        const char* rates[] = {"150", "300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600"};
        for (int i = 0; i < 10; ++i) {
            texts_[i] = win32::heapCalloc(8);
            // Copies the digits without a terminator. The zeroed 8-byte block supplies it, as the
            // longest rate has five characters.
            std::memcpy(win32::resolve(texts_[i]).data(), rates[i], std::strlen(rates[i]));
            std::memcpy(win32::resolve(table_).data() + i * sizeof(VADDR), &texts_[i], sizeof(VADDR));
        }
        // The dialog reaches the rate texts through the table address at byte 92. The record must
        // be at least 92 + sizeof(VADDR) bytes long.
        std::memcpy(record_.data() + 92, &table_, sizeof table_);
    }
    void TearDown() override {
        for (VADDR text : texts_) win32::heapFree(text);
        win32::heapFree(table_);
    }
    INT_PTR Run(win32::DialogScript script, LPARAM record) {
        // The script has to be queued first, because DialogBoxParam returns after the dialog has
        // ended.
        win32::scriptNextDialog(std::move(script));
        return DialogBoxParam(reports::PanelPrinterSetupModule(), MAKEINTRESOURCE(IDD_PANEL_PRINTER_SETUP), nullptr,
                              reports::PanelPrinterSetupProc, record);
    }
    LPARAM Record() { return reinterpret_cast<LPARAM>(record_.data()); }

    std::array<BYTE, reports::kPanelPrinterRecordSize> record_{};
    VADDR table_ = 0;
    std::array<VADDR, 10> texts_{};
};

TEST_F(PanelPrinterSetupTest, ThePortByteShowsAndTheRateWraps) {
    // 0x98 is 0x80 + 0x10 + 8: two stop bits, 8 data bits, no parity in bits 5 and 6, and rate
    // index 8, which is "38400".
    record_[80] = 0x98;
    record_[81] = 0xC1;
    record_[82] = 80;
    record_[83] = 66;
    const INT_PTR result = Run(
        [](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.text(IDC_PPS_BAUD_TEXT), "38400");
            EXPECT_TRUE(pilot.isChecked(IDC_PPS_DATA_8));
            EXPECT_TRUE(pilot.isChecked(IDC_PPS_STOP_2));
            EXPECT_TRUE(pilot.isChecked(IDC_PPS_PARITY_NONE));
            EXPECT_TRUE(pilot.isChecked(IDC_PPS_PROTOCOL_XON));
            EXPECT_TRUE(pilot.isChecked(IDC_PPS_CRLF));
            EXPECT_TRUE(pilot.isChecked(IDC_PPS_EJECT_FF));
            EXPECT_EQ(pilot.items(IDC_PPS_TYPE), (std::vector<std::string>{"TTY-printer"}));
            EXPECT_EQ(pilot.text(IDC_PPS_WIDTH), "80");
            pilot.spin(IDC_PPS_BAUD_SPIN, true);
            EXPECT_EQ(pilot.text(IDC_PPS_BAUD_TEXT), "57600");
            pilot.spin(IDC_PPS_BAUD_SPIN, true);
            EXPECT_EQ(pilot.text(IDC_PPS_BAUD_TEXT), "150") << "up from 9 gives 0";
            pilot.spin(IDC_PPS_BAUD_SPIN, false);
            EXPECT_EQ(pilot.text(IDC_PPS_BAUD_TEXT), "57600") << "down from 0 gives 9";
            pilot.spin(IDC_PPS_BAUD_SPIN, false);
            EXPECT_EQ(pilot.text(IDC_PPS_BAUD_TEXT), "38400");
            pilot.check(IDC_PPS_PARITY_EVEN, true);
            pilot.check(IDC_PPS_DATA_7, true);
            pilot.check(IDC_PPS_CR, true);
            pilot.setText(IDC_PPS_LENGTH, "300");
            pilot.press(IDOK);
        },
        Record());
    EXPECT_EQ(result, 1);
    // Rate index 8 stays, even parity puts 2 in bits 5 and 6, and two stop bits keep 0x80.
    // Choosing 7 data bits clears 0x10, so the byte goes from 0x98 to 0xC8.
    EXPECT_EQ(record_[80], 0x08 | (2 << 5) | 0x80);
    // Going from CR+LF to CR clears 0x40, so 0xC1 becomes 0x81 and the other choices in the byte
    // stay.
    EXPECT_EQ(record_[81], 0x81);
    // The length is stored in one byte, so 300 is kept as 44.
    EXPECT_EQ(record_[83], 300 & 0xFF);
    EXPECT_EQ(record_[88], 0);
}

TEST_F(PanelPrinterSetupTest, CancelChangesNothingAndNoRecordEndsAtOnce) {
    record_[80] = 0x98;
    const auto before = record_;
    const INT_PTR result = Run(
        [](win32::DialogPilot& pilot) {
            pilot.spin(IDC_PPS_BAUD_SPIN, true);
            pilot.check(IDC_PPS_PARITY_ODD, true);
            pilot.press(IDCANCEL);
        },
        Record());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(record_[80], before[80]);
    // With the check above, this covers the bytes from 80 to the end of the record.
    EXPECT_EQ(std::memcmp(record_.data() + 81, before.data() + 81, record_.size() - 81), 0);
    // With no script queued, nothing presses a button below, so the dialog must end by itself when
    // the record is null.
    win32::clearDialogScripts();
    EXPECT_EQ(DialogBoxParam(reports::PanelPrinterSetupModule(), MAKEINTRESOURCE(IDD_PANEL_PRINTER_SETUP), nullptr,
                             reports::PanelPrinterSetupProc, 0),
              0);
}

}  // namespace

#include "panelreportdialogs/CenterOnScreen.h"

namespace {

TEST(CenterOnScreenTest, TheLeftEdgeLandsOnAMultipleOf8) {
    for (int width : {100, 203, 317}) {
        // The start position 3, 5 is no multiple of 8, so the checks pass only if the window is
        // moved.
        const HWND window = CreateWindowEx(0, "STATIC", "", WS_POPUP, 3, 5, width, 50, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        CenterOnScreen(window);
        RECT frame{};
        GetWindowRect(window, &frame);
        // Adding 4 and clearing the low three bits rounds to the nearest multiple of 8. On a
        // screen 1024 wide, width 100 gives 462, then 466, then 464.
        EXPECT_EQ(frame.left, ((GetSystemMetrics(SM_CXSCREEN) - width) / 2 + 4) & ~7) << width;
        EXPECT_EQ(frame.left % 8, 0);
        EXPECT_EQ(frame.right - frame.left, width) << "the size stays";
        // The top edge is centred without rounding.
        EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - 50) / 2);
        DestroyWindow(window);
    }
}

}  // namespace
