// The reference page of P32MPLC219 ("FIELDREFPPG"), driven headlessly: the
// address text in its own edit, the node of a node area and the element of
// an array, whose area choice sets the array flag.
#include <gtest/gtest.h>

#include "MemberPageFixture.h"
#include "ProconosMember.h"

namespace {

constexpr WORD kWord = 4, kByte = 2, kInteger = 3, kIntArray = 17, kNodeIp = 29;
constexpr BYTE kArray = 0x04;
enum : int { kArea = 403, kSlave = 404, kAddress = 405, kIndex = 1001, kIndexSpin = 419 };

class ProconosPage : public softplctest::MemberPage {
protected:
    void SetUp() override { load(219, "FIELDREFPPG"); }
};

TEST_F(ProconosPage, ShowsTheAddressAndAnElementWithinItsBounds) {
    field->address = addressOf({kIntArray, 0x1A2B3C4D, kWord, 0, kArray, 3, 2, 5});
    win32::DialogPilot page = open();
    EXPECT_TRUE(picture("P32MPLC219-FIELDREFPPG.png"));
    EXPECT_EQ(page.text(kAddress), "INT[2..5] 1A2B3C4D ");
    EXPECT_FALSE(page.isVisible(kSlave));
    ASSERT_TRUE(page.isVisible(kIndex));
    EXPECT_EQ(page.text(kIndex), "3");
    enter(page, kIndex, "9");
    EXPECT_EQ(keyedOf(field->address).index, 5);
    spin(kIndexSpin, false);
    EXPECT_EQ(keyedOf(field->address).index, 4);

    // Another area clears the array flag; the address edit reads a text back.
    ASSERT_TRUE(page.chooseText(kArea, "Integer"));
    EXPECT_EQ(keyedOf(field->address).flags & kArray, 0);
    EXPECT_FALSE(page.isVisible(kIndex));
    enter(page, kAddress, "INT 00000042");
    EXPECT_EQ(keyedOf(field->address).key, 0x42u);
    EXPECT_EQ(page.text(kAddress), "INT 00000042 ");
}

TEST_F(ProconosPage, ANodeAreaShowsItsNode) {
    field->address = addressOf({kNodeIp, 7, kByte});
    win32::DialogPilot page = open();
    EXPECT_TRUE(page.isVisible(kSlave));
    EXPECT_EQ(page.text(kSlave), "7");
    enter(page, kSlave, "44");
    EXPECT_EQ(keyedOf(field->address).key, 31u);
    EXPECT_FALSE(page.isVisible(kIndex));
}

}  // namespace
