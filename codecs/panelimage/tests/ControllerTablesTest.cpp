// Small project blocks of the image: the table of 16-byte records (its
// layout, offsets that point at the records, the records an upload gives
// back) and the upload protection block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PageFixtures.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

class ControllerTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(fixture.codec.getProject, nullptr);
        fixture.setPages({{"One", {}}});
    }
    void setRecords(const std::vector<std::vector<BYTE>>& records) {
        const VADDR block = fixture.project.keep(16 * records.size() + 1);
        for (size_t i = 0; i < records.size(); ++i)
            std::memcpy(win32::resolve(block + 16 * i, 16).data(), records[i].data(), 16);
        const WORD count = static_cast<WORD>(records.size());
        std::memcpy(fixture.project.bytes() + 607, &count, 2);
        std::memcpy(fixture.project.bytes() + 609, &block, 4);
    }
    std::vector<BYTE> encode() {
        MessageLog log;
        EXPECT_GT(fixture.save(), 0);
        return fixture.bytes();
    }
    PageProject fixture;
};

std::vector<BYTE> record(BYTE seed) {
    std::vector<BYTE> r(16);
    for (BYTE i = 0; i < 16; ++i) r[i] = static_cast<BYTE>(seed + i);
    return r;
}

TEST_F(ControllerTablesTest, RecordTableComesBack) {
    EXPECT_EQ(DirectorySlot(encode(), 24), 0u);  // no records, no element

    const std::vector<std::vector<BYTE>> records = {record(0x10), record(0x40), record(0x70)};
    setRecords(records);
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 24);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(image[element + 4], 3);
    for (DWORD i = 0; i < 3; ++i) {
        const DWORD at = element / 0x8000 * 0x8000 + U16(image, element + 5 + 2 * i);
        EXPECT_EQ(at, element + 11 + 16 * i);
        const BYTE s = records[i][0];
        const std::vector<BYTE> expected = {0, 0, 0, 0, s, BYTE(s + 1), BYTE(s + 2), BYTE(s + 3), BYTE(s + 4),
                                            BYTE(s + 5), BYTE(s + 6), BYTE(s + 7), BYTE(s + 8), BYTE(s + 9),
                                            BYTE(s + 10), BYTE(s + 11)};
        EXPECT_EQ(std::vector<BYTE>(image.begin() + at, image.begin() + at + 16), expected) << i;
    }

    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    WORD count = 0;
    VADDR back = 0;
    std::memcpy(&count, p + 607, 2);
    std::memcpy(&back, p + 609, 4);
    ASSERT_EQ(count, 3);
    for (DWORD i = 0; i < 3; ++i) {
        const BYTE* r = win32::resolve(back + 16 * i, 16).data();
        // Bytes 12-15 are not carried by the panel.
        EXPECT_EQ(std::vector<BYTE>(r, r + 12), std::vector<BYTE>(records[i].begin(), records[i].begin() + 12)) << i;
    }
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

TEST_F(ControllerTablesTest, UploadProtectionOnlyWithAPassword) {
    BYTE* block = fixture.project.bytes() + 838;
    const BYTE word[4] = {1, 2, 3, 4};
    std::memcpy(block, word, 4);
    EXPECT_EQ(DirectorySlot(encode(), 87), 0u);  // empty password

    std::memcpy(block + 4, "secret1", 8);
    const auto image = encode();
    const DWORD element = DirectorySlot(image, 87);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(std::vector<BYTE>(image.begin() + element, image.begin() + element + 13),
              std::vector<BYTE>(block, block + 13));
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    EXPECT_EQ(std::vector<BYTE>(p + 838, p + 851), std::vector<BYTE>(block, block + 13));
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

}  // namespace
}  // namespace savegettest
