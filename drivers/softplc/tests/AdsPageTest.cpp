// The reference page of P32MPLC167 ("FIELDREFPPG2"), driven headlessly: the
// offset of an IEC type as its index group and index offset, the node of a
// node area and the index of an element within its bounds.
#include <gtest/gtest.h>

#include "AdsMember.h"
#include "MemberPageFixture.h"

namespace {

constexpr WORD kWord = 4, kByte = 2, kInteger = 6, kIntArray = 20, kNodeIp = 23, kNodePort = 24;
enum : int { kSlave = 404, kGroup = 405, kOffset = 407, kGroupSpin = 418, kOffsetSpin = 420, kIndex = 1001,
             kIndexSpin = 419 };

class AdsPage : public softplctest::MemberPage {
protected:
    void SetUp() override { load(167, "FIELDREFPPG2"); }
};

TEST_F(AdsPage, EditsTheIndexGroupAndOffsetAsHexadecimalHalves) {
    field->address = addressOf({kInteger, 0x4020000A, kWord});
    win32::DialogPilot page = open();
    EXPECT_TRUE(picture("P32MPLC167-FIELDREFPPG2.png"));
    EXPECT_EQ(page.text(kGroup), "4020");
    EXPECT_EQ(page.text(kOffset), "A");
    EXPECT_FALSE(page.isVisible(kSlave));
    EXPECT_FALSE(page.isVisible(kIndex));
    enter(page, kOffset, "ff1c");
    EXPECT_EQ(adsOf(field->address).offset, 0x4020FF1Cu);
    EXPECT_EQ(page.text(kOffset), "FF1C");
    enter(page, kGroup, "f021");
    EXPECT_EQ(adsOf(field->address).offset, 0xF021FF1Cu);
    spin(kGroupSpin, true);
    EXPECT_EQ(adsOf(field->address).offset, 0xF022FF1Cu);
    // A half stays within its 16 bits.
    enter(page, kOffset, "FFFF");
    spin(kOffsetSpin, true);
    EXPECT_EQ(adsOf(field->address).offset, 0xF022FFFFu);
}

TEST_F(AdsPage, KeepsAnElementIndexWithinItsBounds) {
    field->address = addressOf({kIntArray, 0x40200000, kWord, 0, 1, 3, 2, 5});
    win32::DialogPilot page = open();
    ASSERT_TRUE(page.isVisible(kIndex));
    EXPECT_EQ(page.text(kIndex), "3");
    enter(page, kIndex, "9");
    EXPECT_EQ(adsOf(field->address).index, 5);
    spin(kIndexSpin, true);
    EXPECT_EQ(adsOf(field->address).index, 5);
    enter(page, kIndex, "0");
    EXPECT_EQ(adsOf(field->address).index, 2);

    // An IP address has four octets.
    field->address = addressOf({kNodeIp, 3, kByte, 0, 0, 1});
    page = open();
    EXPECT_TRUE(page.isVisible(kSlave));
    EXPECT_FALSE(page.isVisible(kGroup));
    EXPECT_EQ(page.text(kSlave), "3");
    enter(page, kIndex, "7");
    EXPECT_EQ(adsOf(field->address).index, 4);
}

TEST_F(AdsPage, KeepsANodeWithinTheNodeList) {
    field->address = addressOf({kNodePort, 30, kWord});
    win32::DialogPilot page = open();
    enter(page, kSlave, "40");
    EXPECT_EQ(adsOf(field->address).offset, 31u);
    EXPECT_FALSE(page.isVisible(kIndex));
}

}  // namespace
