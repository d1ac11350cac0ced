// A family whose address member has a file number, an element and a
// sub-element: its texts go through the framework's accessors into the bytes
// of its member (node 0, format 1-2, file type 3-4, pass-through 5, file
// number 6-7, element 8-9, sub-element 10-11, bit number 12-13, byte select 14).
#include <array>
#include <vector>

#include "PluginFixture.h"

namespace {

enum FileFormat : WORD { kFileBit = 1, kFileWord = 4, kFileFloat = 10 };
constexpr BYTE kNode = 3, kPassThrough = 0xA5, kHostByte = 0xEE;
constexpr std::size_t kMemberSize = 15;

// An address whose node, format and pass-through byte are set and whose bytes
// behind the member carry a pattern that no routine may touch.
uPLCADR startAddress(WORD format) {
    uPLCADR a{};
    for (std::size_t i = kMemberSize; i < sizeof a.bytes; ++i) a.bytes[i] = kHostByte;
    a.bytes[0] = kNode;
    a.bytes[1] = static_cast<BYTE>(format);
    a.bytes[5] = kPassThrough;
    return a;
}

std::vector<int> memberOf(const uPLCADR& a) { return {a.bytes, a.bytes + sizeof a.bytes}; }

std::vector<int> expected(std::array<BYTE, kMemberSize> member) {
    std::vector<int> bytes(member.begin(), member.end());
    bytes.resize(sizeof(uPLCADR), kHostByte);
    return bytes;
}

}  // namespace

class FileAddressTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        driver.FreeDrivers();
        driver.LoadDriver(CString("TestPlcFilePlugin.dll"));
        ASSERT_TRUE(driver.IsValid());
    }
    bool read(const char* text, uPLCADR& address) {
        uPLCSETUP setup = setupOf(1);
        std::string copy = text;
        return PLC_EXPORT(ExpSetLogicalTag)(copy.data(), &setup, &address) != FALSE;
    }
    std::string write(uPLCADR address) {
        uPLCSETUP setup = setupOf(1);
        char text[64] = {};
        EXPECT_TRUE(PLC_EXPORT(ExpGetLogicalTag)(text, &setup, &address));
        return text;
    }
};

TEST_F(FileAddressTest, TextsReadIntoTheFileMemberAndWriteBack) {
    const struct { const char* text; WORD format; std::array<BYTE, kMemberSize> member; } cases[] = {
        {"N7:0", kFileWord, {kNode, 4, 0, 8, 0, kPassThrough, 7, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"B3:12\\5", kFileBit, {kNode, 1, 0, 4, 0, kPassThrough, 3, 0, 12, 0, 0, 0, 5, 0, 0}},
        {"T4:2.PRE", kFileWord, {kNode, 4, 0, 5, 0, kPassThrough, 4, 0, 2, 0, 1, 0, 0, 0, 0}},
        {"C5:0.ACC", kFileWord, {kNode, 4, 0, 6, 0, kPassThrough, 5, 0, 0, 0, 2, 0, 0, 0, 0}},
        {"F8:3", kFileFloat, {kNode, 10, 0, 9, 0, kPassThrough, 8, 0, 3, 0, 0, 0, 0, 0, 0}},
        {"N9:999", kFileWord, {kNode, 4, 0, 8, 0, kPassThrough, 9, 0, 0xE7, 3, 0, 0, 0, 0, 0}},
        {"B255:0\\0", kFileBit, {kNode, 1, 0, 4, 0, kPassThrough, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"T4:0.0\\13", kFileBit, {kNode, 1, 0, 5, 0, kPassThrough, 4, 0, 0, 0, 0, 0, 13, 0, 0}},
    };
    for (const auto& c : cases) {
        uPLCADR address = startAddress(c.format);
        ASSERT_TRUE(read(c.text, address)) << c.text;
        EXPECT_EQ(memberOf(address), expected(c.member)) << c.text;
        EXPECT_EQ(write(address), c.text);
    }
}

TEST_F(FileAddressTest, TextsInOtherSpellingsReadAsTheirAddress) {
    const struct { const char* text; WORD format; const char* written; } cases[] = {
        {"n7 : 5", kFileWord, "N7:5"},
        {"N:5", kFileWord, "N7:5"},             // no file number: the file type's default file
        {"N7:-5", kFileWord, "N7:5"},
        {"T4:2", kFileWord, "T4:2.0"},          // a timer always shows its sub-element
        {"C5:1.ACC\\3", kFileWord, "C5:1.ACC"}, // the bit part only counts for a bit address
        {"B3:12", kFileBit, "B3:12\\0"},
    };
    for (const auto& c : cases) {
        uPLCADR address = startAddress(c.format);
        ASSERT_TRUE(read(c.text, address)) << c.text;
        EXPECT_EQ(write(address), c.written) << c.text;
    }
}

TEST_F(FileAddressTest, RejectedTextsLeaveTheAddressAlone) {
    const struct { const char* text; WORD format; } cases[] = {
        {"X7:0", kFileWord},     {"S2:0", kFileWord},      // no such file type offered
        {"N5:0", kFileWord},     {"N256:0", kFileWord},    // outside default and user files
        {"N7", kFileWord},       {"N7:1000", kFileWord},   // no element; beyond the last element
        {"T4:2.3", kFileWord},   {"N7:0.1", kFileWord},    // a sub-element the file type lacks
        {"B3:1\\16", kFileBit},  {"B3:1\\5X", kFileBit},   // a bit beyond the element; trailing text
        {"N7:0X", kFileWord},    {"", kFileWord},
    };
    for (const auto& c : cases) {
        uPLCADR address = startAddress(c.format);
        address.bytes[8] = 0x42;
        const uPLCADR before = address;
        EXPECT_FALSE(read(c.text, address)) << c.text;
        EXPECT_EQ(memberOf(address), memberOf(before)) << c.text;
    }
}

// A tag hands the member's bytes to a field: the size comes from the layout.
TEST_F(FileAddressTest, ATagHandsTheWholeFileMember) {
    uPLCADR tag;
    std::memset(tag.bytes, 0x11, sizeof tag.bytes);
    uPLCADR field{};
    uPLCSETUP setup = setupOf(1);
    PLC_EXPORT(SetToTagAddress)(&field, &tag, &setup);
    for (std::size_t i = 0; i < sizeof field.bytes; ++i) EXPECT_EQ(field.bytes[i], i < kMemberSize ? 0x11 : 0) << i;
}
