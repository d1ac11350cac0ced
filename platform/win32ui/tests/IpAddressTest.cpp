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
    win32::MessageBoxSink refusals;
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

// Typed key by key as a person types into the control with the caret in its
// first field: the caret entering a field selects its text, so the digits
// typed replace it; three digits or a dot move on; a dot in the last field
// or a blank one types nothing; a number outside the field's range is
// refused with a message naming the range, the nearest bound put in and
// selected, so the next digits replace it.
TEST_F(IpAddressTest, TypedKeysGiveTheAddressTypedAndRefuseNumbersOutOfRange) {
    struct Case {
        const char* what;
        const char* before;  // the control's text before the typing
        int narrowField;     // a field given the range 10..100, or -1
        const char* typed;
        const char* shown;
        std::vector<std::string> messages;
    };
    const std::string byte = "Please specify a value between 0 and 255.";
    const Case cases[] = {
        {"an address over zeros", "0.0.0.0", -1, "192.168.0.10", "192.168.0.10", {}},
        {"an address over another", "10.20.30.40", -1, "9.8.7.6", "9.8.7.6", {}},
        {"three digits move on without a dot", "1.2.3.4", -1, "19216800010", "192.168.0.10", {}},
        {"a dot typed after three digits moved on is the same step", "1.2.3.4", -1, "192.168.000.10", "192.168.0.10", {}},
        {"a dot in a field the caret entered keeps its number and moves on", "1.2.3.4", -1, "7..9", "7.2.9.4", {}},
        {"a dot in the last field types nothing", "", -1, "10.1.2.3.", "10.1.2.3", {}},
        {"a dot in a blank field types nothing", "", -1, ".5", "5...", {}},
        {"a number over 255 is refused and the bound put in", "0.0.0.0", -1, "300", "255.0.0.0",
         {"300 is not a valid entry. " + byte}},
        {"the bound put in is selected: the next digits replace it", "0.0.0.0", -1, "30012.7", "12.7.0.0",
         {"300 is not a valid entry. " + byte}},
        {"a number over 255 in the last field", "1.2.3.4", -1, "1.2.3.999", "1.2.3.255",
         {"999 is not a valid entry. " + byte}},
        {"a number below a field's range is refused when the field is left", "", 1, "1.5.50.2.3", "1.50.2.3",
         {"5 is not a valid entry. Please specify a value between 10 and 100."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int field = 0; field < 4; ++field)
            SendMessage(control, IPM_SETRANGE, field, field == c.narrowField ? MAKEIPRANGE(10, 100) : MAKEIPRANGE(0, 255));
        SetWindowText(control, c.before);
        win32::MessageBoxSink refusals;
        win32::DialogPilot pilot(dialog);
        // The caret comes into the control from another control.
        SetFocus(GetDlgItem(dialog, IDC_LIST));
        pilot.type(IDC_ADDRESS, c.typed);
        EXPECT_EQ(text(), c.shown);
        std::vector<std::string> messages;
        for (const auto& shown : refusals.shown()) {
            messages.push_back(shown.text);
            EXPECT_EQ(shown.caption, "Error");
            EXPECT_EQ(shown.owner, dialog) << "the message belongs to the control's dialog";
        }
        EXPECT_EQ(messages, c.messages);
    }
}

}  // namespace
