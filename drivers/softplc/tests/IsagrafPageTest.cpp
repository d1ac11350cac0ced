// The reference page of P32MPLC089 ("FIELDREFPPG"), driven headlessly: the
// network address as the page's second number, the labels of the panel's
// own I/O areas, the byte and word buttons and the unused slave list.
#include <gtest/gtest.h>

#include "IsagrafMember.h"
#include "MemberPageFixture.h"

namespace {

using namespace isagraf_test;
enum : int { kFormatList = 402, kAreaList = 403, kOffset = 404, kNetwork = 405, kAddress = 407, kOffsetLabel = 411,
             kNetworkLabel = 412, kNetworkSpin = 418, kBitList = 428, kWord0 = 491, kByte0 = 494, kByte3 = 497,
             kPlcList = 5000, kSlaveList = 5001 };

class IsagrafPage : public softplctest::MemberPage {
protected:
    void SetUp() override { load(89, "FIELDREFPPG"); }
    // The host fills the page after creating it.
    win32::DialogPilot show() {
        win32::DialogPilot page = open();
        reinterpret_cast<decltype(&ExpInitFieldControls)>(GetProcAddress(driver.GetHandle(), "ExpInitFieldControls"))(
            softplctest::g_page, context.get(), 0);
        return page;
    }
};

TEST_F(IsagrafPage, NamesTheNumbersOfTheArea) {
    field->address = addressOf({kDword, kInteger, 0, 0, 0, 0x1A});
    win32::DialogPilot page = show();
    EXPECT_TRUE(picture("P32MPLC089-FIELDREFPPG.png"));
    EXPECT_EQ(page.text(kNetwork), "1A");
    EXPECT_EQ(page.text(kAddress), "I_1A 0");
    EXPECT_EQ(page.text(kOffsetLabel), "Offset (dec)");
    EXPECT_EQ(page.text(kNetworkLabel), "Network Address (hex)");

    ASSERT_TRUE(page.chooseText(kAreaList, "Analog I/O Word"));
    EXPECT_EQ(fieldsOf(field->address).area, kAnalogIo);
    EXPECT_EQ(page.text(kOffsetLabel), "SlotNr");
    EXPECT_EQ(page.text(kNetworkLabel), "I/O point");
    EXPECT_EQ(page.text(kNetwork), "0");
    ASSERT_TRUE(page.chooseText(kAreaList, "Internal Variable Integer"));
    EXPECT_EQ(page.text(kOffsetLabel), "Offset (dec)");
    EXPECT_EQ(page.text(kNetworkLabel), "Network Address (hex)");
    EXPECT_EQ(fieldsOf(field->address).network, 1);

    // The slave list always shows 0 and cannot be changed; the PLC list is off.
    EXPECT_EQ(page.text(kSlaveList), "0");
    EXPECT_FALSE(page.isEnabled(kSlaveList));
    EXPECT_FALSE(page.isEnabled(kPlcList));
    EXPECT_NE(field->address.record.nodeKey & 0x8000, 0);
}

TEST_F(IsagrafPage, TypedNetworkAddressesWrapInsideTheArea) {
    struct Case {
        WORD area;
        WORD format;
        const char* typed;
        WORD network;
        const char* shown;
    } cases[] = {
        {kAnalogIo, kWord, "200", 0, "0"},        // above 127 takes the first
        {kAnalogIo, kWord, "127", 127, "127"},
        {kInteger, kDword, "0", 65535, "FFFF"},   // below 1 takes the last
        {kInteger, kDword, "ab", 0xAB, "AB"},
    };
    for (const Case& c : cases) {
        field->address = addressOf({c.format, c.area, 0, 0, 0, 1});
        win32::DialogPilot page = show();
        enter(page, kNetwork, c.typed);
        EXPECT_EQ(fieldsOf(field->address).network, c.network) << c.typed;
        EXPECT_EQ(page.text(kNetwork), c.shown) << c.typed;
    }
    // The spin steps and wraps as well.
    field->address = addressOf({kDword, kInteger, 0, 0, 0, 0xFFFF});
    show();
    spin(kNetworkSpin, true);
    EXPECT_EQ(fieldsOf(field->address).network, 1);
}

TEST_F(IsagrafPage, ShowsByteWordAndBitChoicesByElement) {
    struct Case {
        WORD area;
        WORD format;
        bool words, bytes, bits;
    } cases[] = {
        {kInteger, kWord, true, false, false},
        {kInteger, kByte, false, true, false},
        {kInteger, kDword, false, false, false},
        {kInteger, kBit, false, false, true},
        {kBoolean, kBit, false, false, false},  // one bit per offset: no bit list
    };
    for (const Case& c : cases) {
        field->address = addressOf({c.format, c.area, 0, 1, 0, 1});
        win32::DialogPilot page = show();
        EXPECT_EQ(page.isVisible(kWord0), c.words) << c.area << "/" << c.format;
        EXPECT_EQ(page.isVisible(kByte0), c.bytes) << c.area << "/" << c.format;
        EXPECT_EQ(page.isVisible(kByte3), c.bytes) << c.area << "/" << c.format;
        EXPECT_EQ(page.isVisible(kBitList), c.bits) << c.area << "/" << c.format;
    }
    // An I_ bit list names the 32 bits of the element.
    field->address = addressOf({kBit, kInteger, 0, 1, 0, 1});
    win32::DialogPilot page = show();
    EXPECT_EQ(page.items(kBitList).size(), 32u);
    ASSERT_TRUE(page.chooseText(kBitList, "07"));
    EXPECT_EQ(page.text(kAddress), "I_1 0.07");
}

}  // namespace
