// Texts and neutral addresses no user or image should hold, through every
// fieldbus member: they are refused or read into an address the member can
// write back, never past what was given; and the address a new field takes.
#include "FieldbusFixture.h"

#include <string>
#include <vector>

#include "tagFIELDREC.h"

namespace {

using namespace fieldbus_test;

class HostileInput : public FieldbusMember {};

const std::vector<std::string>& hostileTexts() {
    static const std::vector<std::string> texts = {
        "", " ", ".", "..", "%", "%I", "%IX", "%IX1", "%IX1.", "%IX99999999999999.5", "%MD99999999999", "INT32-",
        "INT32-FFFFFFFFFFFF", "FLOAT-1.FFFFFFFFFFFF", "V99999999999999", "V1.9999999999", "IB", "IX.", "NNO  X",
        "MIRAK[I] I=", "MIRAK[I] I=99999999", "AC", "AC999999999 ", "TB999 ", "CN ", "CN FFFFFFFFFF", "PN 1.FFFFFFFF",
        "VAR", "VARFFFFFFFFFFFF", "IREG1.99999", std::string(300, '9'), "V" + std::string(300, '1'),
        "%IX1." + std::string(250, '5'), std::string(1, '\x80') + "INT32-1", "INT32-1" + std::string(1, '\xFF'),
    };
    return texts;
}

TEST_F(HostileInput, TextsAreRefusedOrWrittenBack) {
    for (const unsigned short dll : {107, 97, 120, 81, 64, 123, 82, 156}) {
        load(dll);
        for (const WORD model : {1, 2}) {
            for (const std::string& text : hostileTexts()) {
                uPLCADR address = addressOf(1, 0, 2);
                const uPLCADR before = address;
                if (!decode(text.c_str(), address, setupOf(model), 255)) {
                    EXPECT_EQ(std::memcmp(&address, &before, sizeof address), 0) << dll << " " << text;
                    continue;
                }
                const std::string written = encode(address, setupOf(model));
                EXPECT_FALSE(written.empty()) << dll << " took " << text;
                EXPECT_LT(written.size(), 32u) << dll << " " << text;
            }
        }
    }
}

// Every byte 0xFF, or a neutral address shorter than the member's: the way
// back refuses it (and leaves the address) or lands in an area of the member;
// a member without a default area (P32MPLC123) may leave it without one.
TEST_F(HostileInput, NeutralAddressesLandInAnArea) {
    const struct { unsigned short dll; WORD areas; bool defaultArea; } members[] = {
        {107, 2, true}, {97, 6, true}, {120, 1, true}, {81, 4, true}, {64, 10, true}, {123, 14, false}, {82, 62, true},
        {156, 103, false},
    };
    for (const auto& m : members) {
        load(m.dll);
        auto back = exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project");
        for (const int length : {0, 4, 5, 6, 8}) {
            BYTE neutral[8];
            std::memset(neutral, 0xFF, sizeof neutral);
            BYTE pair[2] = {0, 0xFF};
            uPLCSETUP setup = setupOf(1);
            uPLCADR address{};
            if (back(&address, neutral, &setup, pair, 0, length) == 0) {
                EXPECT_EQ(areaOf(address), 0) << m.dll << " refused but wrote, length " << length;
                continue;
            }
            EXPECT_LE(areaOf(address), m.areas) << m.dll << " length " << length;
            if (m.defaultArea) {
                EXPECT_GE(areaOf(address), 1) << m.dll << " length " << length;
            }
        }
    }
}

}  // namespace

namespace {

using namespace fieldbus_test;

class NewField : public FieldbusMember {};

// A new field's address (InitPlcDefaults request 4) in each member.
TEST_F(NewField, TakesTheMembersArea) {
    const struct { unsigned short dll; WORD area, offset, format; } members[] = {
        {107, 1, 1, 6}, {97, 1, 0, 2}, {120, 1, 0, 2}, {81, 1, 0, 4}, {64, 5, 0, 2}, {123, 0, 0, 0}, {82, 2, 0, 4},
    };
    for (const auto& m : members) {
        load(m.dll);
        uPLCSETUP setup = setupOf(1);
        tagFIELDREC field{};
        ASSERT_TRUE(driver.InitPlcDefaults(nullptr, nullptr, &setup, &field, 4)) << m.dll;
        EXPECT_EQ(areaOf(field.address), m.area) << m.dll;
        EXPECT_EQ(offsetOf(field.address), m.offset) << m.dll;
        EXPECT_EQ(formatOf(field.address), m.format) << m.dll;
    }
}

}  // namespace
