// The plug-ins that share the word-area format table (AEG KS, CCM, easy800)
// keep each member's fixed-point formats: those alone take scaling and
// decimals in numeric fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "MemberFixture.h"
#include "plcframework/PlcExports.h"

namespace {

constexpr WORD kNumericField = 0, kOrdinary = 2, kDecimalBase = 2;

// No SetUp here, since the test loads several plug-ins in turn.
class WordFormats : public plctest::MemberFixture {};

TEST_F(WordFormats, EachMemberScalesItsFixedPointFormats) {
    // The lists differ on purpose: plug-in 12 leaves out the byte formats 2 and 3, while 193
    // leaves out only the BCD byte, format 3, and adds format 9.
    const struct {
        unsigned short plugin;
        std::vector<WORD> fixedPoint;
    } members[] = {
        {105, {2, 3, 4, 5, 6, 7}},
        {12, {4, 5, 6, 7}},
        {193, {2, 4, 5, 6, 7, 9}},
    };
    for (const auto& member : members) {
        load(member.plugin);
        // Both exports are fetched again after each load, because the pointers belong to the
        // plug-in just loaded.
        const auto scaling = exportOf<decltype(&ExpIsScalingSupported)>("ExpIsScalingSupported");
        const auto fixedPoint = exportOf<decltype(&ExpIsFixedPointSupported)>("ExpIsFixedPointSupported");
        uPLCSETUP setup = setupOf(1);
        for (WORD format = 1; format <= 14; ++format) {
            uPLCADR address{};
            // The format occupies two bytes from byte 1 of the address; memcpy writes it there
            // without needing an aligned WORD.
            std::memcpy(address.bytes + 1, &format, sizeof format);
            const bool fixed = std::ranges::find(member.fixedPoint, format) != member.fixedPoint.end();
            // Comparing with FALSE turns the BOOL into a bool, so any non-zero answer counts as
            // support.
            EXPECT_EQ(scaling(&setup, kNumericField, &address, kOrdinary) != FALSE, fixed)
                << member.plugin << " format " << format;
            EXPECT_EQ(fixedPoint(&setup, kNumericField, &address, kDecimalBase, kOrdinary) != FALSE, fixed)
                << member.plugin << " format " << format;
        }
    }
}

}  // namespace
