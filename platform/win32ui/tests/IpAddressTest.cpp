// IP address controls: the address as a number and as text, blank fields,
// ranges, and what the parent hears while the user types.
#include <gtest/gtest.h>

#include "common_host.h"

using namespace commontest;

namespace {

class IpAddressTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = openHost();
        control = GetDlgItem(dialog, IDC_ADDRESS);
    }
    void TearDown() override { DestroyWindow(dialog); }
    std::string text() {
        char shown[32] = {};
        GetWindowText(control, shown, sizeof shown);
        return shown;
    }
    LRESULT address(DWORD& value) { return SendMessage(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value)); }

    HWND dialog = nullptr;
    HWND control = nullptr;
};

TEST_F(IpAddressTest, AddressMessagesAndTextAgree) {
    EXPECT_TRUE(SendMessage(control, IPM_ISBLANK, 0, 0));
    SendMessage(control, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 20));
    EXPECT_FALSE(SendMessage(control, IPM_ISBLANK, 0, 0));
    EXPECT_EQ(text(), "192.168.1.20");
    DWORD value = 0;
    EXPECT_EQ(address(value), 4);
    EXPECT_EQ(FIRST_IPADDRESS(value), 192u);
    EXPECT_EQ(SECOND_IPADDRESS(value), 168u);
    EXPECT_EQ(THIRD_IPADDRESS(value), 1u);
    EXPECT_EQ(FOURTH_IPADDRESS(value), 20u);

    struct Case {
        const char* set;
        const char* shown;
        LRESULT filled;
        DWORD value;
    };
    const Case cases[] = {
        {"10.0.0.1", "10.0.0.1", 4, 0x0A000001},
        {"10..7.", "10..7.", 2, 0x0A000700},  // blank fields read as 0
        {"300.1.x.4", "255.1..4", 3, 0xFF010004},
        {"", "...", 0, 0},
    };
    for (const Case& c : cases) {
        SetWindowText(control, c.set);
        EXPECT_EQ(text(), c.shown) << c.set;
        EXPECT_EQ(address(value), c.filled) << c.set;
        EXPECT_EQ(value, c.value) << c.set;
    }
    SendMessage(control, IPM_SETADDRESS, 0, MAKEIPADDRESS(1, 2, 3, 4));
    SendMessage(control, IPM_CLEARADDRESS, 0, 0);
    EXPECT_TRUE(SendMessage(control, IPM_ISBLANK, 0, 0));
    EXPECT_FALSE(SendMessage(control, IPM_SETRANGE, 4, MAKEIPRANGE(1, 2)));
}

TEST_F(IpAddressTest, TypingTellsTheParentAndKeepsFieldsInRange) {
    SendMessage(control, IPM_SETRANGE, 0, MAKEIPRANGE(10, 100));
    win32::DialogPilot pilot(dialog);
    pilot.setText(IDC_ADDRESS, "200.256.3.4");
    EXPECT_EQ(pilot.text(IDC_ADDRESS), "100.255.3.4");
    EXPECT_FALSE(host.of(WM_COMMAND, EN_CHANGE).empty());
    const auto changed = host.of(WM_NOTIFY, IPN_FIELDCHANGED);
    ASSERT_GE(changed.size(), 2u);
    EXPECT_EQ(changed[0].item, 0);
    EXPECT_EQ(changed[0].data, 100) << "the value in range is reported";

    EnableWindow(control, FALSE);
    host.heard.clear();
    pilot.setText(IDC_ADDRESS, "1.1.1.1");
    EXPECT_EQ(pilot.text(IDC_ADDRESS), "100.255.3.4") << "a disabled control takes no typing";
}

}  // namespace
